/*
 * Encodes and decodes a little-endian stream over a CFile that the archive uses but does not own.
 * Strings and class names are stored as a 32-bit length followed by their units, and objects as a
 * tag, class name, schema and whatever their Serialize writes. The direction is fixed at
 * construction, and Read and Write refuse the wrong one. Objects nest when Serialize calls back
 * into the same archive, so the depth count and current schema are state shared by those calls.
 */
#include "win/CArchive.h"

#include <bit>
#include <cstring>
#include <string>

static_assert(std::endian::native == std::endian::little, "the archive encoding is little-endian");

namespace {
// A string longer than this is taken for damage, whatever the file length says.
constexpr std::uint32_t kMaxStringLength = 1u << 26;
constexpr std::uint32_t kMaxNameLength = 256;
// Bounds the recursion through Serialize in both directions, so a cyclic object graph or a damaged
// stream ends in an exception.
constexpr int kMaxObjectDepth = 1000;
constexpr std::uint32_t kNullObject = 0;
constexpr std::uint32_t kNewObject = 1;
} // namespace

CArchive::CArchive(CFile* file, UINT mode, int, void*) : m_file(file), m_loading(mode & load) {}

CArchive::~CArchive()
{
    if (m_file && !m_loading) {
        // An exception leaving a destructor would end the program, so it stops here and its heap
        // object is released.
        try {
            m_file->Flush();
        } catch (CException* e) {
            e->Delete();
        }
    }
}

// Throws a pointer in the MFC manner, so whoever catches it must release it with Delete.
void CArchive::fail(int cause) const
{
    throw new CArchiveException(cause, m_file ? m_file->GetFilePath().c_str() : nullptr);
}

void CArchive::Flush()
{
    if (m_file && !m_loading)
        m_file->Flush();
}

// Lets go of the file without closing it; the CFile stays open for its owner.
void CArchive::Close()
{
    Flush();
    m_file = nullptr;
}

// May return fewer bytes than asked at the end of the file; readExactly turns such a short count
// into an error.
UINT CArchive::Read(void* buffer, UINT count)
{
    if (!m_loading)
        fail(CArchiveException::writeOnly);
    if (!m_file)
        fail(CArchiveException::genericException);
    return m_file->Read(buffer, count);
}

void CArchive::Write(const void* buffer, UINT count)
{
    if (m_loading)
        fail(CArchiveException::readOnly);
    if (!m_file)
        fail(CArchiveException::genericException);
    m_file->Write(buffer, count);
}

void CArchive::readExactly(void* buffer, std::size_t count)
{
    if (Read(buffer, static_cast<UINT>(count)) != count)
        fail(CArchiveException::endOfFile);
}

// Serves as an upper bound for lengths taken from the stream. A position past the end gives 0
// instead of wrapping round.
ULONGLONG CArchive::remaining() const
{
    if (!m_file)
        return 0;
    try {
        ULONGLONG len = m_file->GetLength(), at = m_file->GetPosition();
        return at <= len ? len - at : 0;
    } catch (CException* e) {
        e->Delete();
        // A file that cannot tell its length counts as unlimited; a short read is then left to
        // readExactly to catch.
        return static_cast<ULONGLONG>(-1);
    }
}

CArchive& CArchive::operator>>(bool& v)
{
    BYTE b;
    get(b);
    if (b > 1)
        fail(CArchiveException::badIndex);
    v = b != 0;
    return *this;
}

CArchive& CArchive::operator>>(int& v)
{
    std::int32_t x;
    get(x);
    v = x;
    return *this;
}

CArchive& CArchive::operator>>(UINT& v)
{
    std::uint32_t x;
    get(x);
    v = x;
    return *this;
}

CArchive& CArchive::operator>>(wchar_t& v)
{
    std::uint32_t x;
    get(x);
    if (x > 0x10FFFF)
        fail(CArchiveException::badIndex);
    v = static_cast<wchar_t>(x);
    return *this;
}

CArchive& CArchive::operator<<(const std::wstring& s)
{
    if (s.size() > kMaxStringLength)
        fail(CArchiveException::badIndex);
    put(static_cast<std::uint32_t>(s.size()));
    // One 32-bit unit per wchar_t keeps the layout independent of the platform's wchar_t size: two
    // characters take 4 + 2 * 4 = 12 bytes.
    std::u32string units(s.begin(), s.end());
    Write(units.data(), static_cast<UINT>(units.size() * 4));
    return *this;
}

CArchive& CArchive::operator>>(std::wstring& s)
{
    std::uint32_t n;
    get(n);
    // The product is formed in 64 bits so that it cannot wrap. A count of 5 needs 20 bytes left;
    // with 19 it is refused before anything is allocated.
    if (n > kMaxStringLength || static_cast<ULONGLONG>(n) * 4 > remaining())
        fail(CArchiveException::badIndex);
    std::u32string units(n, U'\0');
    readExactly(units.data(), static_cast<std::size_t>(n) * 4);
    // Built aside and moved in at the end, so a failure halfway leaves s as it was.
    std::wstring out;
    out.reserve(n);
    for (char32_t c : units) {
        if (c > 0x10FFFF)
            fail(CArchiveException::badIndex);
        out += static_cast<wchar_t>(c);
    }
    s = std::move(out);
    return *this;
}

void CArchive::WriteCount(std::size_t count)
{
    if (count > 0xFFFFFFFFu)
        fail(CArchiveException::badIndex);
    put(static_cast<std::uint32_t>(count));
}

// minElementSize is the least one element takes in the stream, so a damaged count is caught before
// a caller sizes a container from it. With size 8 and 80 bytes left, 10 passes and 11 fails; size
// 0 skips the check.
std::size_t CArchive::ReadCount(std::size_t minElementSize)
{
    std::uint32_t n;
    get(n);
    if (minElementSize && static_cast<ULONGLONG>(n) * minElementSize > remaining())
        fail(CArchiveException::badIndex);
    return n;
}

void CArchive::writeName(const char* name)
{
    std::uint32_t n = static_cast<std::uint32_t>(std::strlen(name));
    put(n);
    Write(name, n);
}

// Keeps no table of objects already written: one reached by two paths is stored twice and read
// back as two objects.
void CArchive::WriteObject(const CObject* obj)
{
    if (!obj) {
        put(kNullObject);
        return;
    }
    const CRuntimeClass* cls = obj->GetRuntimeClass();
    if (cls->m_wSchema == 0xFFFF || !cls->m_pfnCreateObject)
        fail(CArchiveException::badClass); // not serialisable: it could never be read back
    if (++m_depth > kMaxObjectDepth) {
        // The exception carries the enclosing calls past their decrement, so the count starts
        // again from zero.
        m_depth = 0;
        fail(CArchiveException::badIndex);
    }
    put(kNewObject);
    writeName(cls->m_lpszClassName);
    put(static_cast<std::uint32_t>(cls->m_wSchema & ~VERSIONABLE_SCHEMA));
    const_cast<CObject*>(obj)->Serialize(*this);
    --m_depth;
}

// Returns null for a stored null, otherwise a new object that the caller owns. The checks come
// before CreateObject, so a refused record leaves no object to delete.
CObject* CArchive::ReadObject(const CRuntimeClass* expected)
{
    std::uint32_t tag;
    get(tag);
    if (tag == kNullObject)
        return nullptr;
    if (tag != kNewObject)
        fail(CArchiveException::badIndex);
    std::uint32_t n;
    get(n);
    if (n == 0 || n > kMaxNameLength)
        fail(CArchiveException::badIndex);
    std::string name(n, '\0');
    readExactly(name.data(), n);
    std::uint32_t schema;
    get(schema);
    const CRuntimeClass* cls = CRuntimeClass::FromName(name.c_str());
    if (!cls || !cls->m_pfnCreateObject || cls->m_wSchema == 0xFFFF || (expected && !cls->IsDerivedFrom(expected)))
        fail(CArchiveException::badClass);
    // A versionable class accepts any stored number, which m_schema holds while the object loads;
    // other classes need an exact match.
    if (!(cls->m_wSchema & VERSIONABLE_SCHEMA) && schema != cls->m_wSchema)
        fail(CArchiveException::badSchema);
    if (m_depth >= kMaxObjectDepth)
        fail(CArchiveException::badIndex);
    CObject* obj = cls->CreateObject();
    // A nested ReadObject overwrites m_schema, so the outer value is kept and put back on both
    // ways out.
    UINT outer = m_schema;
    m_schema = schema;
    ++m_depth;
    try {
        obj->Serialize(*this);
    } catch (...) {
        --m_depth;
        m_schema = outer;
        delete obj;
        throw;
    }
    --m_depth;
    m_schema = outer;
    return obj;
}
