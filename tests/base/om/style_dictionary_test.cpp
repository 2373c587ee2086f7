// Style dictionaries reached directly and through a stand-in: the same records, the same
// refusals, and a stand-in that makes its dictionary when the first record comes.
#include "om_fixture.h"

#include "OxaDbDictRecord.h"
#include "OxaDbUtils.h"
#include "OxaDictBlockRefPath.h"
#include "OxaDisplayThemeUtils.h"
#include "OxaDict.h"
#include "OxaStrObjIdList.h"
#include "db/KoDbDatabaseReactor.h"
#include "db/entities/KoDbLine.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace omtest;

class StyleDictionaryTest : public OmTest {
protected:
    // Makes the dictionary on the first call, with OxaDict as its class, and finds the same one
    // later.
    KoDbObjectId dictId() { return Oxa::namedDictionaryId(db(), L"TEST_STYLES", true, OxaDict::desc()); }
    // Nothing is sorted here. The names come in the order the dictionary lists them, so comparing
    // the result tests that order too.
    static std::vector<std::wstring> sortedNames(const OxaDict& d)
    {
        OxaStrObjIdList list;
        EXPECT_EQ(d.getRecordList(list), Kova::eOk);
        std::vector<std::wstring> out;
        for (int i = 0; i < list.count(); ++i)
            out.push_back(list.nameAt(i));
        return out;
    }
};

// What makes a named dictionary on first use hands on why it could not be made.
TEST_F(StyleDictionaryTest, MakersOfANamedDictionaryPassOnWhyItCannotBeMade)
{
    struct Case {
        const char* what;
        std::function<Kova::ErrorStatus()> make;
    };
    OxaDbDisplayTheme theme;
    KoDbObjectId themeId;
    const Case cases[] = {
        {"a first display theme",
         [&] { return OxaDisplayThemeUtils::addTheme(db(), L"Walls orange", &theme, themeId); }},
        {"the block-reference paths", [&] { return OxaDictBlockRefPath::create(db()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Held open for reading, the parent dictionary can't be opened for writing, which adding a
        // new dictionary to it needs. It is closed again at the end of each round.
        KoDbObjectPointer<KoDbObject> held(db()->namedObjectsDictionaryId(), KoDb::kForRead);
        ASSERT_EQ(held.openStatus(), Kova::eOk);
        EXPECT_EQ(c.make(), Kova::eWasOpenForRead);
    }
    // The refused theme was not filed, neither in the id given back nor in the object itself.
    EXPECT_TRUE(themeId.isNull());
    EXPECT_TRUE(theme.objectId().isNull());
    // With the parent free again the same maker succeeds, so the refusal left nothing behind.
    EXPECT_EQ(OxaDictBlockRefPath::create(db()), Kova::eOk);
    EXPECT_FALSE(OxaDictBlockRefPath(db()).dictionaryId().isNull());
}

TEST_F(StyleDictionaryTest, AStandInAndTheDictionaryItselfAnswerAlike)
{
    const KoDbObjectId id = dictId();
    for (bool standIn : {true, false}) {
        // One of the two is filled in each round, and d refers to whichever it is. The resident
        // one stays open for writing until the round ends.
        std::unique_ptr<OxaDict> wrapper;
        KoDbObjectPointer<OxaDict> resident;
        if (standIn)
            wrapper = std::make_unique<OxaDict>(db(), L"TEST_STYLES");
        else
            resident.open(id, KoDb::kForWrite);
        OxaDict& d = standIn ? *wrapper : *resident.object();
        // Both rounds file into the same dictionary, so the prefix keeps their names from
        // clashing.
        const std::wstring prefix = standIn ? L"s" : L"r";
        EXPECT_TRUE(d.isValid(false));
        EXPECT_EQ(d.dictId(), id);

        KoDbObjectId beta, alpha, taken;
        OxaDbDictRecord* first = d.newRecord();
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(d.addRecord((prefix + L"beta").c_str(), first, beta), Kova::eOk);
        // An added record is still open for writing, so it can be changed until it is closed. The
        // copy below opens it for reading and needs it closed.
        first->setDescription(L"first");
        first->close();
        OxaDbDictRecord* second = d.newRecord();
        ASSERT_EQ(d.addRecord((prefix + L"Alpha").c_str(), second, alpha), Kova::eOk);
        second->close();

        // A taken name (in any case) is refused and leaves the record filed under it alone.
        std::unique_ptr<OxaDbDictRecord> third(d.newRecord());
        // A refused record still belongs to the caller, and the unique_ptr deletes it.
        EXPECT_EQ(d.addRecord((prefix + L"BETA").c_str(), third.get(), taken), Kova::eDuplicateKey);
        EXPECT_TRUE(taken.isNull());
        KoDbObjectId found;
        EXPECT_EQ(d.getAt((prefix + L"Beta").c_str(), found), Kova::eOk);
        EXPECT_EQ(found, beta);

        {
            KoDbObjectPointer<OxaDbDictRecord> src(beta, KoDb::kForRead);
            KoDbObjectId copy;
            ASSERT_EQ(d.copyRecord(src.object(), (prefix + L"gamma").c_str(), copy), Kova::eOk);
            EXPECT_NE(copy, beta);
            KoDbObjectPointer<OxaDbDictRecord> c(copy, KoDb::kForRead);
            EXPECT_EQ(c->description(), L"first");
            EXPECT_EQ(c->ownerId(), id);
        }
        // A free name is accepted. The second rename fails because alpha is taken by Alpha, and
        // the third because there is no record to rename.
        EXPECT_TRUE(d.renameRecord((prefix + L"gamma").c_str(), (prefix + L"Delta").c_str()));
        EXPECT_FALSE(d.renameRecord((prefix + L"Delta").c_str(), (prefix + L"alpha").c_str()));
        EXPECT_FALSE(d.renameRecord((prefix + L"none").c_str(), (prefix + L"x").c_str()));
        EXPECT_TRUE(d.hasRecord((prefix + L"delta").c_str()));
        EXPECT_FALSE(d.hasRecord((prefix + L"gamma").c_str()));

        // Only records of the dictionary are purge candidates.
        const KoDbObjectId line = add(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)));
        KoDbObjectIdArray candidates{alpha, line, beta};
        d.filterForPurge(candidates);
        // The line drops out and the others keep their order.
        EXPECT_EQ(candidates, (KoDbObjectIdArray{alpha, beta}));
    }
    OxaDict standIn(db(), L"TEST_STYLES");
    // Each round leaves three records, gamma having become Delta. The order ignores case: by
    // character code rDelta would come before rbeta.
    EXPECT_EQ(sortedNames(standIn),
              (std::vector<std::wstring>{L"rAlpha", L"rbeta", L"rDelta", L"sAlpha", L"sbeta", L"sDelta"}));
    KoDbObjectIdArray ids;
    EXPECT_EQ(standIn.getRecordList(ids), Kova::eOk);
    EXPECT_EQ(ids.length(), 6);
}

// A record whose adding a reactor refuses by a throw: the stand-in's dictionary is closed again and
// takes the record later.
TEST_F(StyleDictionaryTest, AStandInsDictionaryIsClosedWhenAnAddThrows)
{
    // Refuses the first dictionary record and lets everything after it pass. The flag is cleared
    // before the throw, and objects of other classes don't clear it.
    struct Refusing : KoDbDatabaseReactor {
        bool armed = true;
        void objectAppended(const KoDbDatabase*, const KoDbObject* obj) override
        {
            if (OxaDbDictRecord::cast(obj) && std::exchange(armed, false))
                throw std::runtime_error("refused");
        }
    } refusing;
    // The dictionary is made beforehand, so the throw comes while a record is added to an existing
    // one.
    const KoDbObjectId id = dictId();
    OxaDict d(db(), L"TEST_STYLES");
    std::unique_ptr<OxaDbDictRecord> record(d.newRecord());
    KoDbObjectId added;
    db()->addReactor(&refusing);
    EXPECT_THROW(d.addRecord(L"Refused", record.get(), added), std::runtime_error);
    db()->removeReactor(&refusing);
    {
        // Opening for writing would fail if the add had left the dictionary open. The scope closes
        // it for the next add.
        KoDbObjectPointer<OxaDict> dict(id, KoDb::kForWrite);
        EXPECT_EQ(dict.openStatus(), Kova::eOk);
    }
    ASSERT_EQ(d.addRecord(L"Taken", record.get(), added), Kova::eOk);
    // The drawing owns the record once it is added, so the unique_ptr must let go of it without
    // deleting it.
    record.release()->close();
    EXPECT_EQ(sortedNames(d), std::vector<std::wstring>{L"Taken"});
}

TEST_F(StyleDictionaryTest, AStandInWithoutItsDictionary)
{
    OxaDict d(db(), L"TEST_NEW_STYLES");
    // Asking with false makes nothing, so the dictionary is still missing for the checks below.
    EXPECT_FALSE(d.isValid(false));
    EXPECT_TRUE(d.dictId().isNull());
    KoDbObjectId id;
    // A missing dictionary is told apart from a missing name by its status.
    EXPECT_EQ(d.getAt(L"Any", id), Kova::eNullObjectId);
    EXPECT_TRUE(sortedNames(d).empty());

    // The first record makes the dictionary, of the stand-in's class.
    OxaDbDictRecord* record = d.newRecord();
    ASSERT_EQ(d.addRecord(L"First", record, id), Kova::eOk);
    record->close();
    EXPECT_TRUE(d.isValid(false));
    KoDbObjectPointer<OxaDict> made(d.dictId(), KoDb::kForRead);
    ASSERT_EQ(made.openStatus(), Kova::eOk);
    EXPECT_TRUE(made->has(L"First"));

    OxaDict unnamed(db(), L"");
    EXPECT_FALSE(unnamed.isValid(true));
}

} // namespace
