// The objects that the document and drawing data own: reactors on one document or drawing.
#include "HostSession.h"

#include "App/OxaAppEditorServicesKova.h"
#include "App/OxaEdInputContextReactor.h"
#include "App/OxaVisualStyleReactor.h"
#include "Keying/OxaLayerKeyAPI.h"
#include "OxaDbVarsDwgSetup.h"
#include "OxaRmCString.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbLine.h"
#include "db/entities/KoDbViewport.h"
#include "ed/KoEdCommandLine.h"
#include "ed/select/KoEdSelection.h"
#include "ed/select/KoEdSelectionSet.h"

#include <memory>

namespace {

class DataPartsTest : public HostSession {};

TEST_F(DataPartsTest, TheInputContextReactorKeepsTheLastCompletedSelection)
{
    // Prepares the replies to the prompts of the LINE command: two points and an empty reply that
    // ends it. The drawing then holds a single line for the selection below to find.
    answer({L"0,0", L"10,0", L""});
    ASSERT_EQ(kohost::runCommandLine(L"LINE"), Kova::eOk);
    // Made after the LINE command, so what it records can only come from the selections that
    // follow.
    OxaEdInputContextReactor reactor(doc());

    kods_name ss = {0, 0};
    answer({L"ALL", L""});
    ASSERT_EQ(koedSSGet(nullptr, nullptr, nullptr, nullptr, ss), KoRes::kNorm);
    // The selection set is freed before the reactor is asked, which shows that the reactor keeps
    // object ids and does not depend on the set staying alive.
    koedSSFree(ss);
    KoDbObjectIdArray ids{KoDbObjectId()}; // replaced, not appended to
    reactor.getLastSelSet(ids);
    ASSERT_EQ(ids.length(), 1);
    EXPECT_EQ(ids[0].objectClass(), KoDbLine::desc());

    // A cancelled selection still replaces it with what the host returned (nothing).
    answer({L"^C"});
    EXPECT_EQ(koedSSGet(nullptr, nullptr, nullptr, nullptr, ss), KoRes::kCancel);
    reactor.getLastSelSet(ids);
    // The line found earlier is gone from the list. A caller cannot rely on the last successful
    // selection surviving a cancelled one.
    EXPECT_EQ(ids.length(), 0);
}

TEST_F(DataPartsTest, VisualStyleReactorListsClassesOnce)
{
    OxaVisualStyleReactor reactor(db());
    EXPECT_EQ(reactor.database(), db());
    EXPECT_EQ(reactor.addNotRegenEntityType(nullptr, true), Kova::eInvalidInput);
    EXPECT_EQ(reactor.addNotRegenEntityType(KoDbLine::desc(), true), Kova::eOk);
    // A class is refused the second time even with a different flag, and the first entry stays as
    // it was: the flag read back below is still true, not false.
    EXPECT_EQ(reactor.addNotRegenEntityType(KoDbLine::desc(), false), Kova::eDuplicateClassEntry);
    bool flag = false;
    EXPECT_TRUE(reactor.isNotRegenEntityType(KoDbLine::desc(), &flag));
    EXPECT_TRUE(flag);
    EXPECT_EQ(reactor.removeNotRegenEntityType(nullptr), Kova::eInvalidInput);
    EXPECT_EQ(reactor.removeNotRegenEntityType(KoDbLine::desc()), Kova::eOk);
    // The flag pointer may be left out when only the listing matters.
    EXPECT_FALSE(reactor.isNotRegenEntityType(KoDbLine::desc()));
}

TEST_F(DataPartsTest, ADrawingReactorOutlivingItsDrawingForgetsIt)
{
    // The drawing is held by a smart pointer so that it can be destroyed while the reactor on the
    // stack lives on. If the reactor did not clear its pointer, database() would return a dangling
    // one.
    auto side = std::make_unique<KoDbDatabase>(true, true);
    OxaVisualStyleReactor reactor(side.get());
    side.reset();
    EXPECT_EQ(reactor.database(), nullptr);
}

// Appends the entities to the named block; their ids in order.
KoDbObjectIdArray append(KoDbDatabase* db, const wchar_t* block, std::initializer_list<KoDbEntity*> ents)
{
    // The block table is closed as soon as the record is open, and each entity is closed after it
    // is appended, so that callers can open them again. The checks are non-fatal because a fatal
    // one cannot be used in a function that returns a value.
    KoDbObjectIdArray ids;
    KoDbBlockTable* table = nullptr;
    EXPECT_EQ(db->getBlockTable(table, KoDb::kForRead), Kova::eOk);
    KoDbBlockTableRecord* btr = nullptr;
    EXPECT_EQ(table->getAt(block, btr, KoDb::kForWrite), Kova::eOk);
    table->close();
    for (KoDbEntity* e : ents) {
        KoDbObjectId id;
        EXPECT_EQ(btr->appendKoDbEntity(id, e), Kova::eOk);
        e->close();
        ids.append(id);
    }
    btr->close();
    return ids;
}

TEST_F(DataPartsTest, EditorServicesCollectABlocksEntities)
{
    OxaAppEditorServicesKova services;
    const KoDbObjectIdArray model = append(
        db(), KOVA_MODEL_SPACE, {new KoDbLine({0, 0, 0}, {1, 0, 0}), new KoDbLine({0, 1, 0}, {1, 1, 0})});
    {
        // The inner scope closes the line again at its end. The erased line stays in the block,
        // which gives the two calls below something to tell apart.
        KoDbObjectPointer<KoDbEntity> first(model[0], KoDb::kForWrite);
        ASSERT_EQ(first->erase(), Kova::eOk);
    }
    // The viewports stand before and after the line on purpose: the first one in the block counts
    // as the overall viewport, so paper[0] is skipped and paper[2] is reported.
    const KoDbObjectIdArray paper = append(
        db(), KOVA_PAPER_SPACE, {new KoDbViewport(), new KoDbLine({0, 0, 0}, {2, 0, 0}), new KoDbViewport()});

    KoDbBlockTable* table = nullptr;
    ASSERT_EQ(db()->getBlockTable(table, KoDb::kForRead), Kova::eOk);
    KoDbBlockTableRecord* ms = nullptr;
    KoDbBlockTableRecord* ps = nullptr;
    ASSERT_EQ(table->getAt(KOVA_MODEL_SPACE, ms, KoDb::kForRead), Kova::eOk);
    ASSERT_EQ(table->getAt(KOVA_PAPER_SPACE, ps, KoDb::kForRead), Kova::eOk);
    table->close();

    // Starts with a null id in it. The exact comparisons below would fail if collecting appended
    // to the array instead of replacing its content.
    KoDbObjectIdArray ids{KoDbObjectId()};
    // With true the erased line is skipped and only model[1] is left. With false, both ids come
    // back in block order.
    EXPECT_EQ(services.collectBlkEnts(ms, ids, true), Kova::eOk);
    EXPECT_EQ(ids, KoDbObjectIdArray{model[1]});
    EXPECT_EQ(services.collectBlkEnts(ms, ids, false), Kova::eOk);
    EXPECT_EQ(ids, model);

    KoDbObjectIdArray ents, viewports;
    EXPECT_EQ(services.collectPaperSpaceBlkEnts(ps, ents, viewports, true), Kova::eOk);
    EXPECT_EQ(ents, KoDbObjectIdArray{paper[1]});
    EXPECT_EQ(viewports, KoDbObjectIdArray{paper[2]}) << "the overall viewport is left out";
    EXPECT_EQ(services.collectBlkEnts(nullptr, ids, true), Kova::eNullObjectPointer);
    ms->close();
    ps->close();
}

TEST_F(DataPartsTest, TheCurrentLayerKeyStyleIsTheDrawingSetupsLayerStandard)
{
    // Filled with text beforehand so that the failed lookup below can be seen to empty it. An
    // unchanged name would otherwise look like a valid answer.
    OxaRmCString name(L"stale");
    EXPECT_EQ(OxaLayerKeyAPI(nullptr, true).currentLayerKeyStyle(name), Kova::eExplodeBeforeTransform);
    OxaLayerKeyAPI api(db(), true);
    EXPECT_EQ(api.currentLayerKeyStyle(name), Kova::eOutOfMemory) << "no setup object yet";
    EXPECT_TRUE(name.IsEmpty());

    OxaDbVarsDwgSetup* setup = nullptr;
    // This call succeeds although the lookup just before found no setup object, so opening it for
    // write also creates it.
    ASSERT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, db()), Kova::eOk);
    setup->setLayerStandard(L"Office");
    // Closed before the next lookup, because an object still open for write cannot be opened for
    // reading elsewhere.
    setup->close();
    EXPECT_EQ(api.currentLayerKeyStyle(name), Kova::eOk);
    EXPECT_STREQ(name, L"Office");
}

} // namespace
