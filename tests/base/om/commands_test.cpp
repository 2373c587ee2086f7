// The base library's commands make its objects from the command line, on the current layer.
#include "om_fixture.h"

#include "KoText.h"
#include "OxaAppNol.h"
#include "OxaBasePreferences.h"
#include "OxaBaseServices.h"
#include "OxaDbColumn.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDbEntRef.h"
#include "OxaDbUtils.h"
#include "OxaDbWall.h"
#include "OxaDispRepMgr.h"
#include "OxaObjRelGraph.h"
#include "RefusingReactor.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbLine.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdCommandStack.h"
#include "ed/KoEdIo.h"

#include <stdexcept>

namespace {

using namespace omtest;

class PlainApp : public OxaAppNol {
public:
    PlainApp() : OxaAppNol(L"OxaOmTest", nullptr, m_ext, L"OmTest") {}

private:
    AFX_EXTENSION_MODULE m_ext;
};

class BaseCommands : public OmTest {
protected:
    void SetUp() override
    {
        OmTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(OxaBaseServices::registerService(&app), Kova::eOk);
        KoDbObjectId layer;
        ASSERT_EQ(Oxa::addNewLayer(L"A-WALL", db(), layer), Kova::eOk);
        ASSERT_EQ(db()->setClayer(layer), Kova::eOk);
    }
    void TearDown() override
    {
        OxaBaseServices::unRegisterService(&app);
        OmTest::TearDown();
    }
    std::vector<KoDbObjectId> objectsOf(const KoRxClass* cls)
    {
        KoDbObjectIdArray ids;
        OxaBaseServices::service()->objRelGraph(db())->getObjectsOfType(cls, ids);
        return {ids.begin(), ids.end()};
    }
    PlainApp app;
};

TEST_F(BaseCommands, WallsChainFromPointToPointAndRefuseAZeroLengthOne)
{
    answer({L"", L"3000", L"0,0", L"4000,0", L"4000,0", L"4000,3000", L""});
    EXPECT_EQ(kohost::runCommandLine(L"OXAWALL"), Kova::eOk);
    const auto walls = objectsOf(OxaDbWall::desc());
    ASSERT_EQ(walls.size(), 2u);
    KoDbObjectPointer<OxaDbWall> second(walls[1], KoDb::kForRead);
    EXPECT_EQ(second->startPoint(), KoGePoint3d(4000, 0, 0));
    EXPECT_EQ(second->endPoint(), KoGePoint3d(4000, 3000, 0));
    EXPECT_EQ(second->width(), 200);
    EXPECT_EQ(second->height(), 3000);
    EXPECT_EQ(second->layer(), L"A-WALL");
    EXPECT_NE(log().find(L"2 wall(s) made"), std::wstring::npos);
}

TEST_F(BaseCommands, ColumnsAndAReferenceThatShowsOne)
{
    answer({L"1000,1000", L"500", L"0", L"", L"C9"});
    ASSERT_EQ(kohost::runCommandLine(L"OXACOLUMN"), Kova::eOk);
    const auto cols = objectsOf(OxaDbColumn::desc());
    ASSERT_EQ(cols.size(), 1u);
    {
        KoDbObjectPointer<OxaDbColumn> c(cols[0], KoDb::kForRead);
        EXPECT_TRUE(c->isRound());
        EXPECT_EQ(c->width(), 500);
        EXPECT_EQ(c->height(), 3000);
        EXPECT_EQ(c->tag(), L"C9");
    }
    answer({L"#" + cols[0].handle().ascii(), L"0,0", L"0,2000"});
    ASSERT_EQ(kohost::runCommandLine(L"OXAENTREF"), Kova::eOk);
    const auto refs = objectsOf(OxaDbEntRef::desc());
    ASSERT_EQ(refs.size(), 1u);
    KoDbObjectPointer<OxaDbEntRef> r(refs[0], KoDb::kForRead);
    EXPECT_EQ(r->referencedId(), cols[0]);
    EXPECT_EQ(r->xform() * KoGePoint3d(1000, 1000, 0), KoGePoint3d(1000, 3000, 0));
}

// A column a reactor refuses by a throw as it joins the drawing fails the command; the column is
// freed (the sanitizers' leak check holds that) and the space closed again: the next column goes in.
TEST_F(BaseCommands, AColumnARefusedAppendGivesBackIsFreedAndTheNextGoesIn)
{
    RefusingReactor refusing;
    refusing.refuse(OxaDbColumn::desc());
    db()->addReactor(&refusing);
    answer({L"1000,1000", L"500", L"0", L"", L""});
    EXPECT_NE(kohost::runCommandLine(L"OXACOLUMN"), Kova::eOk);
    EXPECT_NE(log().find(L"refused"), std::wstring::npos);
    refusing.refuse(nullptr);
    EXPECT_TRUE(objectsOf(OxaDbColumn::desc()).empty());
    EXPECT_EQ(KoDbObjectPointer<KoDbBlockTableRecord>(db()->currentSpaceId(), KoDb::kForWrite).openStatus(),
              Kova::eOk);
    answer({L"1000,1000", L"500", L"0", L"", L""});
    EXPECT_EQ(kohost::runCommandLine(L"OXACOLUMN"), Kova::eOk);
    db()->removeReactor(&refusing);
    EXPECT_EQ(objectsOf(OxaDbColumn::desc()).size(), 1u);
}

TEST_F(BaseCommands, AReferenceOnlyShowsProductObjects)
{
    const KoDbObjectId line = add(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)));
    answer({L"#" + line.handle().ascii()});
    ASSERT_EQ(kohost::runCommandLine(L"OXAENTREF"), Kova::eOk);
    EXPECT_TRUE(objectsOf(OxaDbEntRef::desc()).empty());
    EXPECT_NE(log().find(L"Only product objects"), std::wstring::npos);
}

TEST_F(BaseCommands, TheDrawingsConfigurationIsChosenByName)
{
    answer({L"model"});
    ASSERT_EQ(kohost::runCommandLine(L"OXADISPCONFIG"), Kova::eOk);
    KoDbObjectId model;
    ASSERT_EQ(OxaDictDispRepConfig(db(), false).getAt(L"Model", model), Kova::eOk);
    EXPECT_EQ(OxaBaseServices::service()->dispRepMgr(db())->defaultViewConfigId(), model);
    answer({L"Nowhere"});
    ASSERT_EQ(kohost::runCommandLine(L"OXADISPCONFIG"), Kova::eOk);
    EXPECT_EQ(OxaDispRepMgr(db()).defaultViewConfigId(), model);
}

// On a drawing without configurations the prompt offers the standard default; the standard ones are
// made only for a choice among them, so that a cancel, no choice or an unknown name leave the drawing
// as it was.
TEST_F(BaseCommands, TheStandardConfigurationsAreMadeOnlyForAChoiceAmongThem)
{
    ASSERT_FALSE(OxaDictDispRepConfig(db(), false).kodbDictionaryExists());
    for (const wchar_t* reply : {L"^C", L"", L"Nowhere"}) {
        SCOPED_TRACE(kohost::toUtf8(reply));
        clearLog();
        answer({reply});
        kohost::runCommandLine(L"OXADISPCONFIG"); // a cancelled command says so
        EXPECT_NE(log().find(L"Display configuration of the drawing <Standard>"), std::wstring::npos);
        EXPECT_FALSE(OxaDictDispRepConfig(db(), false).kodbDictionaryExists());
    }
    answer({L"plan"});
    ASSERT_EQ(kohost::runCommandLine(L"OXADISPCONFIG"), Kova::eOk);
    KoDbObjectId plan;
    ASSERT_EQ(OxaDictDispRepConfig(db(), false).getAt(L"Plan", plan), Kova::eOk);
    EXPECT_EQ(OxaDispRepMgr(db()).defaultViewConfigId(), plan);
}

// The standard configurations that cannot be made for a choice among them say why, rather than
// that the drawing has none of that name.
TEST_F(BaseCommands, StandardConfigurationsThatCannotBeMadeAreReported)
{
    kohost::clearNumberedMessages();
    clearLog();
    {
        KoDbObjectPointer<KoDbObject> held(db()->namedObjectsDictionaryId(), KoDb::kForRead);
        ASSERT_EQ(held.openStatus(), Kova::eOk);
        answer({L"plan"});
        ASSERT_EQ(kohost::runCommandLine(L"OXADISPCONFIG"), Kova::eOk);
    }
    EXPECT_FALSE(OxaDictDispRepConfig(db(), false).kodbDictionaryExists());
    EXPECT_EQ(log().find(L"no display configuration named"), std::wstring::npos);
    const auto& printed = kohost::numberedMessages();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].module, L"OxaBase70");
    EXPECT_EQ(printed[0].number, 101);
    ASSERT_FALSE(printed[0].args.empty());
    EXPECT_EQ(printed[0].args.back(), std::to_wstring(Kova::eWasOpenForRead));
}

// A choice that cannot be written says why and leaves the drawing's configuration as it was.
TEST_F(BaseCommands, AConfigurationThatCannotBeMadeTheDefaultIsReported)
{
    ASSERT_EQ(OxaDictDispRepConfig::createStandardConfigs(db()), Kova::eOk);
    KoDbObjectId model;
    ASSERT_EQ(OxaDictDispRepConfig(db(), false).getAt(L"Model", model), Kova::eOk);
    const KoDbObjectId before = OxaDispRepMgr(db()).defaultViewConfigId();
    ASSERT_NE(before, model);
    kohost::clearNumberedMessages();
    {
        KoDbObjectPointer<KoDbObject> held(model, KoDb::kForRead);
        ASSERT_EQ(held.openStatus(), Kova::eOk);
        answer({L"model"});
        ASSERT_EQ(kohost::runCommandLine(L"OXADISPCONFIG"), Kova::eOk);
    }
    EXPECT_EQ(OxaDispRepMgr(db()).defaultViewConfigId(), before);
    const auto& printed = kohost::numberedMessages();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].module, L"OxaBase70");
    EXPECT_EQ(printed[0].number, 101);
    EXPECT_EQ(printed[0].args.back(), std::to_wstring(Kova::eWasOpenForRead));
}

TEST_F(BaseCommands, TheCommandsGoWithTheServices)
{
    EXPECT_NE(koedCommandStack()->lookupGlobalCmd(L"OXAWALL"), nullptr);
    OxaBaseServices::unRegisterService(&app);
    EXPECT_EQ(koedCommandStack()->lookupGlobalCmd(L"OXAWALL"), nullptr);
    ASSERT_EQ(OxaBaseServices::registerService(&app), Kova::eOk);
}

} // namespace

namespace {

using namespace omtest;

class ExportPreferences : public BaseCommands {};

TEST_F(ExportPreferences, StoredValuesComeBackFromTheRegistryAndCachedOnesDoNot)
{
    using P = OxaBasePreferences;
    P::setExportExplodedToKovaExportFormat(27, true);
    P::setExportExplodedToKovaBindXrefs(false, true);
    P::setExportExplodedToKovaInsertWhenBinding(true, true);
    P::setExportExplodedToKovaFilePrefix(L"pre-", true);
    P::setExportExplodedToKovaFileSuffix(L"-s\u00fcf", true);
    P::setMaintainExplodedObjectBlockProps(true, true);
    // Changed only in the cache: what the next read of the registry replaces.
    P::setExportExplodedToKovaExportFormat(12, false);
    P::setExportExplodedToKovaFileSuffix(L"other", false);
    EXPECT_EQ(P::exportExplodedToKovaExportFormat(false), 12);
    EXPECT_EQ(P::exportExplodedToKovaFileSuffix(false).str(), L"other");

    EXPECT_EQ(P::exportExplodedToKovaExportFormat(true), 27);
    EXPECT_FALSE(P::exportExplodedToKovaBindXrefs(true));
    EXPECT_TRUE(P::exportExplodedToKovaInsertWhenBinding(true));
    EXPECT_EQ(P::exportExplodedToKovaFilePrefix(true).str(), L"pre-");
    EXPECT_EQ(P::exportExplodedToKovaFileSuffix(true).str(), L"-s\u00fcf");
    EXPECT_TRUE(P::maintainExplodedObjectBlockProps(true));

    // The user's value stands over the machine's.
    P::setExportExplodedToKovaFilePrefix(L"machine-", true, true);
    EXPECT_EQ(P::exportExplodedToKovaFilePrefix(true).str(), L"pre-");
}

} // namespace
