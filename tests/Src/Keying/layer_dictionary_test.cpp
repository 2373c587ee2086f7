// The layer-manager dictionary of a drawing, read and written directly and through the buffer.
#include "../App/AppSession.h"

#include "Keying/OxaLayerDictionary.h"
#include "KoOxaBinRecord.h"
#include "KoResbuf.h"
#include "RefusingReactor.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbXrecord.h"
#include "ed/KoEditor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const wchar_t* kSection = OxaLayerDictKey::LAYER_SHEET;

class LayerDictionaryTest : public AppSession {
protected:
    void SetUp() override
    {
        AppSession::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(start(), KoRx::kRetOK);
    }
    // The bytes of the drawing's own entry, "-" without one.
    static std::string stored(KoDbDatabase* db, const wchar_t* key)
    {
        return bytesOf(OxaLayerDictionary(db, 0).getBinary(kSection, key));
    }
    static std::string bytesOf(KoOxaBinRecord* record)
    {
        if (!record)
            return "-";
        std::uint8_t* bytes = nullptr;
        std::uint32_t length = 0;
        record->getData(bytes, length);
        OxaLayerDictionary::closeRecord(record);
        std::string out(reinterpret_cast<const char*>(bytes), length);
        delete[] bytes;
        return out;
    }
    static bool hasRoot(KoDbDatabase* db)
    {
        KoDbDictionary* nod = nullptr;
        EXPECT_EQ(db->getNamedObjectsDictionary(nod, KoDb::kForRead), Kova::eOk);
        const bool has = nod->has(OXADICT);
        nod->close();
        return has;
    }
    static void put(OxaLayerDictionary& d, const wchar_t* key, const std::string& bytes)
    {
        d.set(kSection, key, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }
};

TEST_F(LayerDictionaryTest, ReadsCreateNoSectionAndBufferedReadsNothingAtAll)
{
    OxaLayerDictionary buffered(db(), OxaLayerDictionary::kBuffered);
    ASSERT_TRUE(buffered.isBuffered());
    EXPECT_EQ(buffered.getBinary(OxaLayerDictKey::DICT, OxaLayerDictKey::LAYER_DEFINITIONS), nullptr);
    EXPECT_FALSE(hasRoot(db()));

    OxaLayerDictionary direct(db(), 0);
    EXPECT_EQ(direct.getBinary(OxaLayerDictKey::DICT, OxaLayerDictKey::LAYER_DEFINITIONS), nullptr);
    EXPECT_TRUE(hasRoot(db())) << "a direct read makes the product dictionary";
    EXPECT_EQ(direct.open(OxaLayerDictKey::DICT, KoDb::kForRead), nullptr) << "but no section";
    KoDbDictionary* section = direct.open(OxaLayerDictKey::DICT, KoDb::kForWrite);
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(section->isTreatElementsAsHard());
    OxaLayerDictionary::close(section);

    // A drawing other than the current document's is always worked on directly.
    KoDbDatabase side(true, true);
    OxaLayerDictionary other(&side, OxaLayerDictionary::kBuffered);
    EXPECT_FALSE(other.isBuffered());
    put(other, L"A", "one");
    EXPECT_EQ(stored(&side, L"A"), "one");
}

// Refuses every change of a document's lock, as a command holding the document would.
struct LockVeto : KoApDocManagerReactor {
    void documentLockModeWillChange(KoApDocument*, KoAp::DocLockMode, KoAp::DocLockMode, KoAp::DocLockMode,
                                    const wchar_t*) override
    {
        veto();
    }
};

// A drawing whose document refuses the write lock is not written: neither an entry nor the
// dictionaries a direct read or write would make; granted, the same calls write.
TEST_F(LayerDictionaryTest, ARefusedDocumentLockWritesNothing)
{
    OxaLayerDictionary direct(db(), 0);
    LockVeto veto;
    kodocManager()->addReactor(&veto);
    EXPECT_EQ(direct.getBinary(kSection, L"A"), nullptr);
    put(direct, L"A", "one");
    KoDbDictionary* refused = direct.open(kSection, KoDb::kForWrite);
    EXPECT_EQ(refused, nullptr);
    OxaLayerDictionary::close(refused);
    kodocManager()->removeReactor(&veto);
    EXPECT_FALSE(hasRoot(db()));

    put(direct, L"A", "one");
    EXPECT_EQ(stored(db(), L"A"), "one");
    kodocManager()->addReactor(&veto);
    put(direct, L"A", "two");
    direct.remove(kSection, L"A");
    kodocManager()->removeReactor(&veto);
    EXPECT_EQ(stored(db(), L"A"), "one") << "an entry there already stays as it was";
}

// Buffered changes that a refused document lock keeps out of the drawing are not lost: they
// stay pending, still read back, and reach the drawing at the next apply.
TEST_F(LayerDictionaryTest, BufferedChangesARefusedLockKeepsOutStayForTheNextApply)
{
    put(*std::make_unique<OxaLayerDictionary>(db(), 0), L"Gone", "g");
    OxaLayerDictionary d(db(), OxaLayerDictionary::kBuffered);
    put(d, L"New", "n");
    d.remove(kSection, L"Gone");
    LockVeto veto;
    kodocManager()->addReactor(&veto);
    d.applyChanges();
    kodocManager()->removeReactor(&veto);
    EXPECT_EQ(stored(db(), L"New"), "-");
    EXPECT_EQ(stored(db(), L"Gone"), "g");
    EXPECT_EQ(bytesOf(d.getBinary(kSection, L"New")), "n");
    EXPECT_TRUE(d.isPending(kSection, L"Gone"));
    EXPECT_EQ(d.pendingKeys(kSection), std::vector<std::wstring>{L"New"}) << "the removal is still marked";

    d.applyChanges();
    EXPECT_EQ(stored(db(), L"New"), "n");
    EXPECT_EQ(stored(db(), L"Gone"), "-");
    EXPECT_FALSE(d.isPending(kSection, L"New"));
    EXPECT_FALSE(d.isPending(kSection, L"Gone"));
}

TEST_F(LayerDictionaryTest, BufferedChangesReachTheDrawingOnlyWhenApplied)
{
    put(*std::make_unique<OxaLayerDictionary>(db(), 0), L"Kept", "old");
    OxaLayerDictionary d(db(), OxaLayerDictionary::kBuffered);
    put(d, L"New", "first");
    put(d, L"New", "second");
    put(d, L"Kept", "changed");
    EXPECT_EQ(bytesOf(d.getBinary(kSection, L"New")), "second");
    EXPECT_EQ(stored(db(), L"New"), "-");
    EXPECT_EQ(stored(db(), L"Kept"), "old");

    d.revertChanges();
    EXPECT_EQ(bytesOf(d.getBinary(kSection, L"New")), "-");
    EXPECT_EQ(bytesOf(d.getBinary(kSection, L"Kept")), "old") << "read through from the drawing";

    put(d, L"New", "second");
    d.applyChanges();
    EXPECT_EQ(stored(db(), L"New"), "second");
    EXPECT_TRUE(d.isBuffered());
    EXPECT_TRUE(d.pendingKeys(kSection).empty());

    // Dropped with the accessor.
    {
        OxaLayerDictionary lost(db(), OxaLayerDictionary::kBuffered);
        put(lost, L"Lost", "x");
    }
    EXPECT_EQ(stored(db(), L"Lost"), "-");
}

TEST_F(LayerDictionaryTest, RemovalsInTheBuffer)
{
    OxaLayerDictionary direct(db(), 0);
    put(direct, L"Gone", "g");
    put(direct, L"Back", "b");
    OxaLayerDictionary d(db(), OxaLayerDictionary::kBuffered);
    d.remove(kSection, L"Gone");
    d.remove(kSection, L"Back");
    put(d, L"Back", "again");
    d.remove(kSection, L"Never");
    EXPECT_EQ(bytesOf(d.getBinary(kSection, L"Gone")), "g") << "still there until applied";
    EXPECT_EQ(d.pendingKeys(kSection), std::vector<std::wstring>{L"Back"});
    d.applyChanges();
    EXPECT_EQ(stored(db(), L"Gone"), "-");
    EXPECT_EQ(stored(db(), L"Back"), "again");
    EXPECT_EQ(stored(db(), L"Never"), "-");

    direct.remove(kSection, L"Back");
    EXPECT_EQ(stored(db(), L"Back"), "-");
}

TEST_F(LayerDictionaryTest, ChainsKeepOnlyTheTypesOfALayerManagerValue)
{
    resbuf* chain = koutBuildList(1, L"Office", 62, 3, 330, nullptr, 0);
    resbuf* copy = OxaLayerDictionary::copyChain(chain);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->restype, 1);
    EXPECT_STREQ(copy->resval.rstring, L"Office");
    ASSERT_NE(copy->rbnext, nullptr);
    EXPECT_EQ(copy->rbnext->restype, 330) << "the colour (62) is not kept";
    EXPECT_EQ(copy->rbnext->rbnext, nullptr);
    koutRelRb(copy);

    // Through the buffer into an Xrecord of the drawing.
    OxaLayerDictionary d(db(), OxaLayerDictionary::kBuffered);
    resbuf* plain = koutBuildList(1, L"Office", 62, 3, 0);
    d.set(OxaLayerDictKey::DICT, OxaLayerDictKey::LAYER_STANDARD, plain);
    koutRelRb(plain);
    koutRelRb(chain);
    d.applyChanges();
    resbuf* read = OxaLayerDictionary(db(), 0).getResbuf(OxaLayerDictKey::DICT, OxaLayerDictKey::LAYER_STANDARD);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->resval.rstring, L"Office");
    EXPECT_EQ(read->rbnext, nullptr);
    koutRelRb(read);
    EXPECT_EQ(OxaLayerDictionary(db(), 0).getResbuf(OxaLayerDictKey::DICT, L"Missing"), nullptr);
}

TEST_F(LayerDictionaryTest, AWholeSectionIsLoadedIntoTheBuffer)
{
    OxaLayerDictionary direct(db(), 0);
    put(direct, L"B", "bee");
    put(direct, L"A", "ay");
    resbuf* chain = koutBuildList(1, L"text", 0);
    direct.set(kSection, L"C", chain);
    koutRelRb(chain);

    OxaLayerDictionary d(db(), OxaLayerDictionary::kBuffered);
    put(d, L"A", "pending");
    d.initMapFromDwg(kSection);
    EXPECT_EQ(d.pendingKeys(kSection), (std::vector<std::wstring>{L"A", L"B"})) << "Xrecords are skipped";
    EXPECT_EQ(bytesOf(d.getBinary(kSection, L"A")), "ay") << "the drawing's value replaces the pending one";
    d.applyChanges();
    EXPECT_EQ(stored(db(), L"A"), "ay") << "loaded values are not written back";
}

// A dictionary or record a write makes that a reactor refuses by a throw as it joins: the throw
// reaches the caller, what was made is freed (the sanitizers' leak check holds that), no dictionary
// is left open, and the same write then goes in.
TEST_F(LayerDictionaryTest, AWriteARefusedAddCutsShortLeavesNothingOpenAndThenGoesIn)
{
    RefusingReactor refusing;
    const auto text = [this](const wchar_t* section, const wchar_t* key) {
        resbuf* read = OxaLayerDictionary(db(), 0).getResbuf(section, key);
        const std::wstring got = read && read->restype == 1 ? read->resval.rstring : L"-";
        koutRelRb(read);
        return got;
    };
    struct Case {
        const char* what;
        const KoRxClass* made;
        const wchar_t* section;
        const wchar_t* key;
        bool binary;
    };
    const Case cases[] = {
        {"the product's dictionary", KoDbDictionary::desc(), kSection, L"Root", true},
        {"a section", KoDbDictionary::desc(), OxaLayerDictKey::DICT, L"Section", false},
        {"a binary record", KoOxaBinRecord::desc(), kSection, L"Binary", true},
        {"a chain's record", KoDbXrecord::desc(), kSection, L"Chain", false},
    };
    ASSERT_FALSE(hasRoot(db()));
    db()->addReactor(&refusing);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = "bytes";
        resbuf* chain = koutBuildList(1, L"text", 0);
        const auto write = [&] {
            OxaLayerDictionary d(db(), 0);
            if (c.binary)
                put(d, c.key, bytes);
            else
                d.set(c.section, c.key, chain);
        };
        refusing.refuse(c.made);
        EXPECT_THROW(write(), std::runtime_error);
        refusing.refuse(nullptr);
        EXPECT_EQ(
            KoDbObjectPointer<KoDbDictionary>(db()->namedObjectsDictionaryId(), KoDb::kForWrite).openStatus(),
            Kova::eOk);
        write();
        koutRelRb(chain);
        if (c.binary)
            EXPECT_EQ(stored(db(), c.key), bytes);
        else
            EXPECT_EQ(text(c.section, c.key), L"text");
        KoDbDictionary* section = OxaLayerDictionary(db(), 0).open(c.section, KoDb::kForWrite);
        EXPECT_NE(section, nullptr) << "the section was left open";
        OxaLayerDictionary::close(section);
    }
    db()->removeReactor(&refusing);
}

} // namespace
