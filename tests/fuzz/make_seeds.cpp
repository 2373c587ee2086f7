// Writes the seed inputs of the harnesses into $OXA_FUZZ_SEEDS/<harness>/ (run by hand when
// a reader's format changes; the seeds are kept in tests/fuzz/corpus).
#include "../Src/Keying/LayerStandardSession.h"
#include "../host/db/file_sample.h"

#include "Keying/CLayerInfo.h"
#include "Keying/SnapShot.h"
#include "KoText.h"
#include "db/entities/KoDbArc.h"
#include "db/entities/KoDbText.h"
#include "win/CArchive.h"
#include "win/CFile.h"
#include "win/KoRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives the harness's seed folder, made on first use, or an empty path when the variable is unset.
// An empty path would make `seeds(x) / name` a name in the working folder, so the fixture skips
// its tests before they get here.
fs::path seeds(const std::string& harness)
{
    const char* root = std::getenv("OXA_FUZZ_SEEDS");
    if (!root)
        return {};
    fs::path p = fs::path(root) / harness;
    fs::create_directories(p);
    return p;
}

// Read as binary so that the bytes arrive unchanged on a platform that translates line ends. A
// file that can't be opened gives an empty string and no error.
std::string slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces a seed of the same name; the temporary stream is closed, and so the file complete, at
// the end of the statement.
void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// An entity of a class no harness knows: its drawing reads as a proxy whose graphics are the
// pieces it explodes into, of several kinds and properties, so the graphics reader has work.
class SeedWidget : public KoDbEntity {
public:
    static void registerClass()
    {
        // The dictionary is asked first, so a second call registers nothing.
        if (!korxClassDictionary()->at(L"SeedWidget"))
            newKoRxClass(L"SeedWidget", L"KoDbEntity", 0, [] { return static_cast<KoRxObject*>(new SeedWidget()); },
                         L"SEEDWIDGET", L"SeedApp");
    }
    // Found by name in the dictionary, so registerClass() has to run before an object of this
    // class is used.
    KoRxClass* isA() const override { return KoRxClass::cast(korxClassDictionary()->at(L"SeedWidget")); }
    Kova::ErrorStatus explode(KoRxObjectArray& out) const override
    {
        // The colour is set after the properties taken over from this entity, so that each piece
        // keeps its own.
        auto add = [&](KoDbEntity* e, int color) {
            e->setPropertiesFrom(this);
            e->setColorIndex(color);
            out.append(e);
        };
        add(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(4, 0, 0)), 1);
        add(new KoDbLine(KoGePoint3d(4, 0, 0), KoGePoint3d(4, 3, 0)), 1);
        add(new KoDbLine(KoGePoint3d(4, 3, 0), KoGePoint3d(0, 3, 0)), 2);
        add(new KoDbCircle(KoGePoint3d(2, 1.5, 0), KoGeVector3d::kZAxis, 1), 3);
        add(new KoDbArc(KoGePoint3d(2, 1.5, 0), KoGeVector3d::kZAxis, 1.2, 0, 3), 3);
        add(new KoDbText(KoGePoint3d(0, 4, 0), L"seed", 0.5), 4);
        return Kova::eOk;
    }
    Kova::ErrorStatus getGeomExtents(KoDbExtents& ext) const override
    {
        // The height comes from the topmost piece: the text stands at y = 4 and is 0.5 high, which
        // gives 4.5.
        return ext.set(KoGePoint3d(0, 0, 0), KoGePoint3d(4, 4.5, 0));
    }
};

class Seeds : public LayerStandardSession {
protected:
    void SetUp() override
    {
        // The skip returns from SetUp() before the base opens its session, and the test's body
        // does not run.
        if (!std::getenv("OXA_FUZZ_SEEDS"))
            GTEST_SKIP() << "OXA_FUZZ_SEEDS names no folder";
        LayerStandardSession::SetUp();
    }
    // A drawing as the file reader sees it, and without its trailer for the sealed harness.
    void drawing(const std::string& name)
    {
        const fs::path file = tempDir("out") / name;
        // A failed save ends only this helper: the name gets no seed, and the test goes on to its
        // next drawing.
        ASSERT_EQ(db()->saveAs(file.wstring().c_str()), Kova::eOk);
        const std::string bytes = slurp(file);
        put(seeds("dwg") / name, bytes);
        // Both seeds come from one save, so they differ only in the last 16 bytes: a file of 1000
        // bytes gives a sealed seed of 984.
        put(seeds("dwg_sealed") / name, bytes.substr(0, bytes.size() - 16));
    }
};

// The drawing grows from seed to seed and is never reset, so each file also holds what the ones
// before it had: nested.dwg still has the line of line.dwg.
TEST_F(Seeds, Drawings)
{
    drawing("empty.dwg");
    const KoDbObjectId ms = db()->modelSpaceId();
    filetest::append(ms, new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 1, 0)), db());
    drawing("line.dwg");
    // Nested blocks: a reference to a block holding a reference.
    const KoDbObjectId inner = addBlock(L"Inner");
    filetest::append(inner, new KoDbCircle(KoGePoint3d(0, 0, 0), KoGeVector3d::kZAxis, 1), db());
    const KoDbObjectId outer = addBlock(L"Outer");
    filetest::append(outer, new KoDbBlockReference(KoGePoint3d(2, 0, 0), inner), db());
    filetest::append(ms, new KoDbBlockReference(KoGePoint3d(5, 5, 0), outer), db());
    drawing("nested.dwg");
    filetest::buildSample(db());
    drawing("sample.dwg");
    SeedWidget::registerClass();
    auto* w = new SeedWidget();
    w->setDatabaseDefaults(db());
    filetest::append(ms, w, db());
    drawing("proxies.dwg");
}

// Each seed starts with a byte for its form: 0 for the LDF, 1 for the archived list, 2 for the
// text. It is built with the count constructor because a zero given as a plain literal would end
// the string before it began.
TEST_F(Seeds, LayerStandards)
{
    KoOxaUkLayerStandard& s = office();
    const fs::path out = tempDir("out");
    s.saveToLDF((out / "office.ldf").wstring().c_str());
    put(seeds("layer_standards") / "office.ldf", std::string(1, '\0') + slurp(out / "office.ldf"));
    s.writeToTextFile((out / "office.txt").wstring().c_str());
    put(seeds("layer_standards") / "office.txt", std::string(1, '\2') + slurp(out / "office.txt"));
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        ar.SetObjectSchema(KoOxaUkLayerStandardsList::kSchema);
        list().Serialize(ar);
        // Closing flushes what the archive still buffers into the memory file; the length taken
        // below would otherwise be short.
        ar.Close();
    }
    const auto length = static_cast<std::size_t>(memory.GetLength());
    // Detaching hands the buffer over and leaves the file empty, so the length is taken before it,
    // and the buffer is freed here.
    BYTE* bytes = memory.Detach();
    put(seeds("layer_standards") / "list.bin", std::string(1, '\1') + std::string(reinterpret_cast<char*>(bytes), length));
    std::free(bytes);
}

// The first byte of each seed is the form fuzz_snapshots.cpp takes modulo 5: 0 to 2 are the
// filters in the order of its table, 3 a drawing, 4 the stored bytes. The order of the filters
// here has to follow that table.
TEST_F(Seeds, Snapshots)
{
    SnapShot s(db());
    s.setName(L"Plan");
    for (const wchar_t* name : {L"Wall", L"Door"}) {
        CLayerStateInfo r(nullptr);
        r.setName(name);
        r.setColumnState(LAYERCOL_ON, LAYERSTATE_TRUE);
        r.setColumnState(LAYERCOL_FROZEN, LAYERSTATE_FALSE);
        r.setColumnState(LAYERCOL_THISVP, LAYERSTATE_TRUE);
        KoCmColor c;
        c.setColorIndex(3);
        r.setColor(c);
        r.setLineWeight(25);
        r.setUserDescription(L"typed");
        s.addLayer(r);
    }
    const fs::path out = tempDir("out");
    const unsigned filters[] = {11908, 11909, 11910};
    for (unsigned i = 0; i < 3; ++i) {
        const fs::path file = out / ("snap" + std::to_string(i));
        ASSERT_TRUE(s.exportData(L"", file.wstring().c_str(), oxalayer::moduleString(filters[i]).GetString(), nullptr));
        put(seeds("snapshots") / ("form" + std::to_string(i)), std::string(1, char(i)) + slurp(file));
    }
    const std::vector<std::uint8_t> bytes = s.toBytes();
    put(seeds("snapshots") / "stored", std::string(1, '\4') + std::string(bytes.begin(), bytes.end()));
    // The snapshot goes into the drawing before the drawing is saved; the file would otherwise
    // hold none.
    s.saveInDwg(false);
    const fs::path file = out / "with-snapshot.dwg";
    ASSERT_EQ(db()->saveAs(file.wstring().c_str()), Kova::eOk);
    put(seeds("snapshots") / "drawing", std::string(1, '\3') + slurp(file));
}

TEST_F(Seeds, Registry)
{
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Morvik\\Profiles\\Plan", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &k, nullptr),
              ERROR_SUCCESS);
    const std::wstring text = L"value";
    // The size is in bytes and counts the terminator: "value" is 5 characters, so 6 times the size
    // of a wchar_t.
    RegSetValueExW(k, L"Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    const DWORD number = 42;
    RegSetValueExW(k, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    const BYTE raw[] = {1, 2, 3, 0xff};
    RegSetValueExW(k, L"Raw", 0, REG_BINARY, raw, sizeof raw);
    // Two strings, "a" and "bc". The literal's own terminator follows the written one, and sizeof
    // counts both, which gives the double null that ends a REG_MULTI_SZ list.
    const wchar_t multi[] = L"a\0bc\0";
    RegSetValueExW(k, L"Multi", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi), sizeof multi);
    RegCloseKey(k);
    kohost::setCurrentProfile(L"Plan");
    put(seeds("registry") / "registry.json", slurp(kohost::toUtf8(kohost::registryFilePath())));
}

TEST_F(Seeds, Archive)
{
    // Reads: int, real, text, count, object, text; then the data they read.
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        ar << 7 << 2.5 << std::wstring(L"W\u00e4nde");
        ar.WriteCount(2);
        ar.WriteObject(nullptr);
        ar << std::wstring(L"");
        ar.Close();
    }
    const auto length = static_cast<std::size_t>(memory.GetLength());
    BYTE* bytes = memory.Detach();
    // Six bytes follow the leading 6, one for each read, in the order of the writes above: 0 goes
    // with the int, 1 with the real, 2 with either text. The braces keep the zero as a character
    // of the string.
    const std::string ops = {6, 0, 1, 2, 7 + 12, 8, 2};
    put(seeds("archive") / "values", ops + std::string(reinterpret_cast<char*>(bytes), length));
    std::free(bytes);
}

} // namespace
