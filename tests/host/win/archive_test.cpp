/*
 * Checks that archives and the files beneath them keep values and objects intact and turn bad
 * input into typed exceptions. The usual path is to store into a memory file, take its bytes, cut
 * or patch them, and load them again through a second archive. A helper reduces such a load to the
 * cause it threw, so many damaged streams can be checked in a loop. The last two tests leave
 * archives aside and check memory files, disk files, file status and line reading directly.
 * Exceptions arrive as pointers, and the handler that catches one must delete it.
 */
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "KoText.h"
#include "WinTestHome.h"
#include "win/CArchive.h"

// A versionable object: schema 3 added the note.
class ArTestPart : public CObject {
    DECLARE_SERIAL(ArTestPart)
public:
    int size = 0;
    std::wstring note;
    ArTestPart* child = nullptr;
    // A part owns its child, so deleting the outermost part frees the whole chain.
    ~ArTestPart() override { delete child; }
    // One method serves both directions, so the two branches must name the fields in the same
    // order. An object stored before schema 3 has no note in the stream; reading one anyway would
    // consume the child's bytes, so the note is skipped and stays empty.
    void Serialize(CArchive& ar) override
    {
        CObject::Serialize(ar);
        if (ar.IsStoring()) {
            ar << size << note << static_cast<const CObject*>(child);
        } else {
            // Taken before the child is read, because the child is an object with a schema of its
            // own.
            UINT schema = ar.GetObjectSchema();
            ar >> size;
            if (schema >= 3)
                ar >> note;
            ar >> child;
        }
    }
};
// VERSIONABLE_SCHEMA lets Serialize see an older schema number and adapt to it, instead of the
// load being refused.
IMPLEMENT_SERIAL(ArTestPart, CObject, VERSIONABLE_SCHEMA | 3)

class ArTestFixed : public CObject {
    DECLARE_SERIAL(ArTestFixed)
};
// Without VERSIONABLE_SCHEMA only schema 1 can be loaded, which the badSchema check relies on.
IMPLEMENT_SERIAL(ArTestFixed, CObject, 1)

namespace {

// The defaults are picked to expose a wrong width or sign: 250 does not fit a signed char, 54321
// exceeds the short maximum of 32767, 4000000000 exceeds the int maximum, and -2.25e300 is far
// outside the range of a float. The text includes a character above U+FFFF.
struct Values {
    bool b = true;
    char c = -5;
    BYTE by = 250;
    short s = -12345;
    WORD w = 54321;
    int i = -2000000000;
    UINT u = 4000000000u;
    LONGLONG ll = -0x123456789ALL;
    ULONGLONG ull = 0xFEDCBA9876543210ull;
    float f = 1.5f;
    double d = -2.25e300;
    wchar_t wc = L'\u00e9';
    std::wstring text = L"Grundri\u00df \U0001F600";
    std::wstring empty;
};

// The stream holds no names or type marks for these values, so this order is the format and
// loadValues must repeat it exactly.
void store(CArchive& ar, const Values& v)
{
    ar << v.b << v.c << v.by << v.s << v.w << v.i << v.u << v.ll << v.ull << v.f << v.d << v.wc << v.text << v.empty;
}

Values loadValues(CArchive& ar)
{
    // Each member starts different from its expected value, so a read that leaves one untouched is
    // noticed. That is why even the string expected to be empty starts as "x".
    Values v{false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, L"x", L"x"};
    ar >> v.b >> v.c >> v.by >> v.s >> v.w >> v.i >> v.u >> v.ll >> v.ull >> v.f >> v.d >> v.wc >> v.text >> v.empty;
    return v;
}

void expectSame(const Values& a, const Values& b)
{
    EXPECT_EQ(a.b, b.b);
    EXPECT_EQ(a.c, b.c);
    EXPECT_EQ(a.by, b.by);
    EXPECT_EQ(a.s, b.s);
    EXPECT_EQ(a.w, b.w);
    EXPECT_EQ(a.i, b.i);
    EXPECT_EQ(a.u, b.u);
    EXPECT_EQ(a.ll, b.ll);
    EXPECT_EQ(a.ull, b.ull);
    EXPECT_EQ(a.f, b.f);
    EXPECT_EQ(a.d, b.d);
    EXPECT_EQ(a.wc, b.wc);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.empty, b.empty);
}

// The bytes a storing archive wrote into a memory file.
std::vector<BYTE> bytesOf(CMemFile& mem)
{
    std::vector<BYTE> out(static_cast<size_t>(mem.GetLength()));
    // Writing left the position at the end, so it is moved back first. The read leaves it at the
    // end again, and a caller who goes on using the file must rewind it too.
    mem.SeekToBegin();
    mem.Read(out.data(), static_cast<UINT>(out.size()));
    return out;
}

// Runs read on an archive over the bytes and returns the cause of the CArchiveException it throws,
// or none if it finishes. Any other exception passes through and fails the test, so running out of
// memory on a huge count would not count as a proper refusal.
template <class F>
int archiveCause(const std::vector<BYTE>& bytes, F read)
{
    // The memory file works directly on the block it is given and wants it writable, so it gets a
    // copy.
    std::vector<BYTE> copy = bytes;
    CMemFile mem(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&mem, CArchive::load);
    try {
        read(ar);
    } catch (CArchiveException* e) {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return CArchiveException::none;
}

} // namespace

class ArchiveTest : public WinTestHome {};

TEST_F(ArchiveTest, EveryTypeRoundTripsThroughMemoryAndDisk)
{
    Values v;
    // A growth step of 16 bytes makes this stream outgrow the block several times.
    CMemFile mem(16);
    {
        // The archive lives in its own block so that it is closed, and anything it buffered is
        // written, before the bytes are read.
        CArchive ar(&mem, CArchive::store);
        store(ar, v);
    }
    std::vector<BYTE> bytes = bytesOf(mem);
    // The documented form: fixed little-endian widths; strings as a count and UTF-32 units.
    const size_t fixed = 1 + 1 + 1 + 2 + 2 + 4 + 4 + 8 + 8 + 4 + 8 + 4;
    // The fixed part is 47 bytes. The text adds a count of 4 and 10 units of 4, and the empty
    // string only its count, so the total is 47 + 4 + 40 + 4 = 95.
    EXPECT_EQ(bytes.size(), fixed + 4 + v.text.size() * 4 + 4);
    // The bool, char and BYTE fill offsets 0 to 2, so the short begins at 3; -12345 is 0xCFC7 in
    // 16 bits.
    EXPECT_EQ(bytes[3], 0xC7) << "short -12345 starts with its low byte";

    mem.SeekToBegin();
    CArchive back(&mem, CArchive::load);
    expectSame(loadValues(back), v);

    // Mixed separators and a step through sub and back must still lead to values.bin in the home
    // directory. The directory sub has to exist for the system to resolve such a path.
    std::wstring path = kohost::fromUtf8(home) + L"\\sub\\..\\values.bin";
    std::filesystem::create_directories(home + "/sub");
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        store(ar, v);
        ar.Close();
    }
    CFile f(path.c_str(), CFile::modeRead);
    EXPECT_EQ(f.GetLength(), bytes.size());
    CArchive ar(&f, CArchive::load);
    expectSame(loadValues(ar), v);
}

TEST_F(ArchiveTest, CutAtEveryByteThrowsNeverCrashes)
{
    Values v;
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        store(ar, v);
    }
    std::vector<BYTE> bytes = bytesOf(mem);
    // The loop stops one short of the full stream, which would load without error. Both causes are
    // accepted because a cut can fall inside a fixed-width value or inside the text, where the
    // count promises more than is left: at cut 60 only 9 of its 40 bytes remain.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        std::vector<BYTE> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        int cause = archiveCause(part, [](CArchive& ar) { loadValues(ar); });
        EXPECT_TRUE(cause == CArchiveException::endOfFile || cause == CArchiveException::badIndex) << "cut " << cut;
    }
}

TEST_F(ArchiveTest, BadCountsAndLengthsAreRefused)
{
    auto le32 = [](std::uint32_t x) {
        std::vector<BYTE> b(4);
        std::memcpy(b.data(), &x, 4);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        int cause;
    };
    // This count claims 2147483647 units, about 8 GiB, with no data behind it.
    std::vector<BYTE> hugeString = le32(0x7FFFFFFF);
    std::vector<BYTE> shortString = le32(3);
    // Eight bytes make two units, while the count of three needs twelve bytes.
    shortString.insert(shortString.end(), 8, 0x41);
    std::vector<BYTE> badChar = le32(1);
    // 0x110000 is one past the last Unicode code point, 0x10FFFF.
    for (BYTE b : le32(0x110000))
        badChar.push_back(b);
    const Case cases[] = {
        {"string longer than the data", hugeString, CArchiveException::badIndex},
        {"string of 3 with 2 units", shortString, CArchiveException::badIndex},
        {"character beyond Unicode", badChar, CArchiveException::badIndex},
    };
    for (const Case& c : cases)
        EXPECT_EQ(archiveCause(c.bytes, [](CArchive& ar) {
                      std::wstring s;
                      ar >> s;
                  }),
                  c.cause)
            << c.what;
    // The count is the last thing in the data, so ReadCount itself must see that 1000 items cannot
    // follow.
    EXPECT_EQ(archiveCause(le32(1000), [](CArchive& ar) { ar.ReadCount(4); }), CArchiveException::badIndex);
    // A stored bool of 2 is refused rather than read as true.
    EXPECT_EQ(archiveCause({2}, [](CArchive& ar) {
                  bool b;
                  ar >> b;
              }),
              CArchiveException::badIndex);

    // Direction is checked too.
    CMemFile mem;
    CArchive storing(&mem, CArchive::store);
    int x;
    try {
        storing >> x;
        FAIL();
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
        e->Delete();
    }
}

TEST_F(ArchiveTest, ObjectsCarryClassAndSchema)
{
    ArTestPart part;
    part.size = 7;
    part.note = L"outer";
    part.child = new ArTestPart();
    part.child->size = 8;
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        ar << static_cast<const CObject*>(&part) << static_cast<const CObject*>(nullptr);
    }
    std::vector<BYTE> bytes = bytesOf(mem);
    {
        CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&in, CArchive::load);
        EXPECT_EQ(ar.GetObjectSchema(), static_cast<UINT>(-1));
        ArTestPart* back = nullptr;
        // Starts as a non-null pointer, so the later check proves that loading a stored null
        // overwrites it.
        ArTestPart* none = reinterpret_cast<ArTestPart*>(&part);
        ar >> back >> none;
        // Ownership is taken before the assertions, since a failing ASSERT returns from the test
        // at once.
        std::unique_ptr<ArTestPart> owned(back);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(none, nullptr);
        EXPECT_EQ(back->size, 7);
        EXPECT_EQ(back->note, L"outer");
        ASSERT_NE(back->child, nullptr);
        EXPECT_EQ(back->child->size, 8);
        EXPECT_EQ(back->child->child, nullptr);
        EXPECT_EQ(ar.GetObjectSchema(), static_cast<UINT>(-1)) << "the schema belongs to the object being read";
    }
    // Every cut of an object stream fails cleanly and leaks nothing.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        std::vector<BYTE> partBytes(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        int cause = archiveCause(partBytes, [](CArchive& ar) {
            ArTestPart* p = nullptr;
            ArTestPart* q = nullptr;
            try {
                // If the second read throws, p already holds a complete object that nobody else
                // will free. Rethrowing lets archiveCause see the same exception. Reading q as
                // well makes even the last bytes of the stream matter.
                ar >> p >> q;
            } catch (...) {
                delete p;
                throw;
            }
            delete p;
        });
        EXPECT_NE(cause, CArchiveException::none) << "cut " << cut;
    }
    // An object read where another class is expected, or at a schema its class cannot read.
    EXPECT_EQ(archiveCause(bytes, [](CArchive& ar) {
                  ArTestFixed* p = nullptr;
                  ar >> p;
                  delete p;
              }),
              CArchiveException::badClass);
    ArTestFixed fixed;
    CMemFile fmem;
    {
        CArchive ar(&fmem, CArchive::store);
        ar << static_cast<const CObject*>(&fixed);
    }
    std::vector<BYTE> fbytes = bytesOf(fmem);
    // tag (4), name length (4), "ArTestFixed" (11), then the schema
    fbytes[4 + 4 + 11] = 2; // stored at schema 2, the class reads only 1
    EXPECT_EQ(archiveCause(fbytes, [](CArchive& ar) {
                  ArTestFixed* p = nullptr;
                  ar >> p;
                  delete p;
              }),
              CArchiveException::badSchema);
}

TEST_F(ArchiveTest, MemoryFileGrowsAttachesAndDetaches)
{
    CMemFile grows(8192);
    std::vector<BYTE> data(20000, 7);
    grows.Write(data.data(), static_cast<UINT>(data.size()));
    EXPECT_EQ(grows.GetLength(), 20000u);
    // Seeking past the end is allowed and the length follows only with the write: one byte at
    // 30000 gives 30001, and 20000 to 29999 become the gap.
    grows.Seek(30000, CFile::begin);
    BYTE one = 9;
    grows.Write(&one, 1);
    EXPECT_EQ(grows.GetLength(), 30001u);
    grows.Seek(25000, CFile::begin);
    BYTE gap = 1;
    EXPECT_EQ(grows.Read(&gap, 1), 1u);
    EXPECT_EQ(gap, 0) << "a gap reads as zeros";
    // Detach passes the block to the caller, who must free it, and leaves the file empty.
    BYTE* block = grows.Detach();
    EXPECT_EQ(grows.GetLength(), 0u);
    EXPECT_EQ(block[30000], 9);
    std::free(block);

    BYTE fixedBlock[4] = {1, 2, 3, 4};
    // This block belongs to the stack. With no growth step the file may use its 4 bytes but not
    // move or enlarge them, so writing at offset 4 must throw.
    CMemFile fixed(fixedBlock, 4);
    EXPECT_EQ(fixed.GetLength(), 4u);
    fixed.Seek(4, CFile::begin);
    try {
        fixed.Write(&one, 1);
        FAIL() << "a block attached without growth cannot grow";
    } catch (CMemoryException* e) {
        e->Delete();
    }
    try {
        fixed.Seek(-1, CFile::begin);
        FAIL();
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::badSeek);
        e->Delete();
    }
}

TEST_F(ArchiveTest, FileErrorsAndStatus)
{
    CFile f;
    CFileException err;
    // Given an exception object, Open returns false and fills it in, whereas the constructor used
    // next has no result to return and throws.
    EXPECT_FALSE(f.Open((kohost::fromUtf8(home) + L"/missing/file.bin").c_str(), CFile::modeRead, &err));
    EXPECT_EQ(err.m_cause, CFileException::fileNotFound);
    try {
        CFile g(L"/no/such/dir/x.bin", CFile::modeCreate | CFile::modeWrite);
        FAIL();
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        wchar_t msg[128];
        EXPECT_TRUE(e->GetErrorMessage(msg, 128));
        e->Delete();
    }

    std::wstring path = kohost::fromUtf8(home) + L"/ro.txt";
    {
        CStdioFile t(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        t.WriteString(L"first line\r\nzweite \u00fc\nlast");
    }
    CFileStatus st;
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), st));
    EXPECT_EQ(st.m_attribute & CFile::readOnly, 0);
    EXPECT_GT(st.m_size, 0u);
    // Replaces all permissions with owner read, so the missing write permission must show up as
    // the readOnly attribute.
    std::filesystem::permissions(home + "/ro.txt", std::filesystem::perms::owner_read);
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), st));
    EXPECT_EQ(st.m_attribute & CFile::readOnly, CFile::readOnly);
    EXPECT_FALSE(CFile::GetStatus(L"/no/such/file", st));

    CStdioFile t(path.c_str(), CFile::modeRead);
    CStdStr line;
    std::vector<std::wstring> lines;
    // Both line endings are stripped, and the last line is returned although no newline ends it.
    while (t.ReadString(line))
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"first line", L"zweite \u00fc", L"last"}));
}
