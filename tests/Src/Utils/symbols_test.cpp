// Asking for new and existing symbol names, and finding styles by their alternate names.
#include "UtilsFixture.h"
#include "OxaDbDictRecord.h"
#include "OxaDict.h"
#include "Utils/OxauSymbols.h"
#include "Utils/OxauVariables.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbObjectPointer.h"
#include "kodb.h"

#include <gtest/gtest.h>

namespace {

class SymbolsTest : public UtilsSession {
protected:
    void SetUp() override
    {
        UtilsSession::SetUp();
        if (HasFatalFailure())
            return;
        KoDbObjectPointer<KoDbLayerTable> layers(db()->layerTableId(), KoDb::kForWrite);
        auto* walls = new KoDbLayerTableRecord;
        walls->setName(L"Walls");
        ASSERT_EQ(layers->add(walls), Kova::eOk);
        walls->close();
    }
};

TEST_F(SymbolsTest, NewNameIsAskedAgainUntilValidAndUnused)
{
    answer({L"", L"bad<name", L"walls", L"Doors"});
    OxaRmCString name(L"kept");
    EXPECT_EQ(Oxau::getNewSymbolName(L"New layer", KoDbLayerTableRecord::desc(), name, db()), 3);
    EXPECT_STREQ(name.GetString(), L"Doors");
    EXPECT_EQ(numbersOf(L"OxaCore70"), (std::vector<int>{11773, 11773, 11862}))
        << "empty and invalid names, then a name in use (case ignored)";

    answer({L"^C"});
    EXPECT_EQ(Oxau::getNewSymbolName(L"New layer", KoDbLayerTableRecord::desc(), name, db()), 0);
    EXPECT_STREQ(name.GetString(), L"Doors") << "cancel leaves the name alone";
}

TEST_F(SymbolsTest, BlanksInNamesFollowExtnames)
{
    ASSERT_EQ(Oxau::setSysVar(L"EXTNAMES", 0), Kova::eOk);
    EXPECT_FALSE(Oxau::useExtendedSymbolNames());
    // Without extended names a blank ends the reply, as Enter does; the rest answers the next request.
    answer({L"Walls East"});
    OxaRmCString name;
    EXPECT_EQ(Oxau::getNewSymbolName(L"New layer", KoDbLayerTableRecord::desc(), name, db()), 3);
    EXPECT_STREQ(name.GetString(), L"East");
    EXPECT_EQ(numbersOf(L"OxaCore70"), std::vector<int>{11862}) << "Walls alone was tested first";

    ASSERT_EQ(Oxau::setSysVar(L"EXTNAMES", 1), Kova::eOk);
    EXPECT_TRUE(Oxau::useExtendedSymbolNames());
    answer({L"Walls East"});
    EXPECT_EQ(Oxau::getNewSymbolName(L"New layer", KoDbLayerTableRecord::desc(), name, db()), 3);
    EXPECT_STREQ(name.GetString(), L"Walls East");
}

TEST_F(SymbolsTest, ExistingNameIsAskedAgainUntilFound)
{
    answer({L"Roof", L"ref|Walls", L"WALLS"});
    OxaRmCString name;
    EXPECT_EQ(Oxau::getExistingSymbolName(L"Layer", KoDbLayerTableRecord::desc(), name, db(), false), 3);
    EXPECT_STREQ(name.GetString(), L"WALLS");
    EXPECT_EQ(numbersOf(L"OxaCore70"), (std::vector<int>{11862, 11773}));

    clearLog();
    answer({L"ref|Walls", L"^C"});
    EXPECT_EQ(Oxau::getExistingSymbolName(L"Layer", KoDbLayerTableRecord::desc(), name, db(), true), 0);
    EXPECT_EQ(numbersOf(L"OxaCore70"), std::vector<int>{11862}) << "with the bar allowed the name is valid but unknown";
}

TEST_F(SymbolsTest, StylesFoundByAlternateOrOwnName)
{
    auto* styles = new OxaDict;
    KoDbObjectId dictId;
    {
        KoDbObjectPointer<KoDbDictionary> nod(db()->namedObjectsDictionaryId(), KoDb::kForWrite);
        ASSERT_EQ(nod->setAt(L"OXA_TEST_STYLES", styles, dictId), Kova::eOk);
    }
    const struct {
        const wchar_t* name;
        const wchar_t* alternate;
    } records[] = {{L"A", L"Brick"}, {L"B", L""}, {L"C", L"brick"}, {L"Brick", L"Stone"}};
    KoDbObjectId ids[4];
    for (int i = 0; i < 4; ++i) {
        auto* rec = new OxaDbDictRecord;
        rec->setAlternateName(records[i].alternate);
        ASSERT_EQ(styles->setAt(records[i].name, rec, ids[i]), Kova::eOk);
        rec->close();
    }
    auto* plain = new KoDbDictionary; // not a style record: skipped
    KoDbObjectId plainId;
    ASSERT_EQ(styles->setAt(L"Z", plain, plainId), Kova::eOk);
    plain->close();

    KoDbObjectIdArray found;
    found.append(plainId);
    EXPECT_EQ(Oxau::getStyleBasedOnAlternateName(styles, OxaRmCString(L"BRICK"), found), 0);
    ASSERT_EQ(found.length(), 2) << "the record named Brick is known as Stone";
    EXPECT_EQ(found[0], ids[0]);
    EXPECT_EQ(found[1], ids[2]);

    EXPECT_EQ(Oxau::getStyleBasedOnAlternateName(styles, OxaRmCString(L"b"), found), 0);
    ASSERT_EQ(found.length(), 1);
    EXPECT_EQ(found[0], ids[1]);

    EXPECT_EQ(Oxau::getStyleBasedOnAlternateName(styles, OxaRmCString(L"Slate"), found), 3);
    EXPECT_TRUE(found.isEmpty());
    found.append(ids[0]);
    EXPECT_EQ(Oxau::getStyleBasedOnAlternateName(styles, OxaRmCString(), found), 3);
    EXPECT_TRUE(found.isEmpty()) << "the array is emptied first";
    styles->close();
}

} // namespace
