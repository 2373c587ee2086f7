// Layers, undo, erasing and listing, isolation, and the switch between paper and model space.
#include "commands_fixture.h"

#include "ap/KoApDocManager.h"
#include "db/KoCmColor.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbFiler.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbUndoController.h"
#include "KoText.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbLine.h"
#include "db/entities/KoDbViewport.h"
#include "ed/KoEdSysVars.h"
#include "ed/KoEdViewports.h"
#include "ed/select/KoEdSelection.h"
#include "kogi.h"
#include "rx/KoRxDynamicLinker.h"

namespace {

// A copy of a layer's flags, so a test can check them after the layer record is closed. While
// exists is false the other members hold only their defaults.
struct LayerState {
    bool exists = false, off = false, frozen = false, locked = false;
    int color = 0;
};

class LayerSession : public CommandSession {
protected:
    // Finds the layer by name and copies its state. A name the table lacks gives exists false
    // instead of a failure, so tests can also check that a layer was not made. Both pointers close
    // what they opened on return, which leaves the table free for the next command.
    LayerState layer(const wchar_t* name)
    {
        LayerState s;
        KoDbObjectPointer<KoDbLayerTable> table(db()->layerTableId(), KoDb::kForRead);
        KoDbObjectId id;
        if (table->getAt(name, id) != Kova::eOk)
            return s;
        KoDbObjectPointer<KoDbLayerTableRecord> l(id, KoDb::kForRead);
        return {true, l->isOff(), l->isFrozen(), l->isLocked(), l->color().colorIndex()};
    }
    std::wstring current()
    {
        KoDbObjectPointer<KoDbLayerTableRecord> l(db()->clayer(), KoDb::kForRead);
        return l->name();
    }
};

TEST_F(LayerSession, OptionsChangeTheLayerTable)
{
    // One stream of answers, read in order. N takes a comma list: the spaces around A-2 are
    // dropped, and bad<name is refused without losing the other two names. Blue, colour 5, goes to
    // a-*, which matches A-1 and A-2 whatever the case of the letters.
    run(L"LAYER", {L"Make", L"Walls", L"N", L"A-1, A-2 ,bad<name", L"C", L"blue", L"a-*", L"F", L"A-1", L"LO", L"A-2",
                   L"OFF", L"walls", L"Color", L"300", L"7", L""});
    EXPECT_EQ(current(), L"Walls");
    // WALLS finds the layer made as Walls, so lookup ignores case.
    LayerState walls = layer(L"WALLS"), a1 = layer(L"A-1"), a2 = layer(L"A-2");
    EXPECT_TRUE(walls.exists && walls.off && !walls.frozen);
    EXPECT_EQ(walls.color, 7); // "300" was refused, 7 given on the next try
    EXPECT_TRUE(a1.exists && a1.frozen && !a1.locked);
    EXPECT_TRUE(a2.exists && a2.locked && !a2.frozen);
    EXPECT_EQ(a1.color, 5);
    EXPECT_EQ(a2.color, 5);
    EXPECT_FALSE(layer(L"bad<name").exists);

    // The current layer cannot be frozen; a frozen layer cannot become current.
    run(L"LAYER", {L"Freeze", L"", L"Set", L"A-1", L"S", L"nosuch", L"T", L"*", L"ON", L"*", L"U", L"*", L""});
    // The empty answer after Freeze meant the current layer, Walls, which must stay unfrozen.
    EXPECT_FALSE(layer(L"WALLS").frozen);
    EXPECT_EQ(current(), L"Walls");
    // The order of the answers matters: A-1 was still frozen when Set asked for it, and only the
    // later T with * thawed it. With T first, Set would have had no frozen layer to refuse.
    EXPECT_FALSE(layer(L"A-1").frozen);
    EXPECT_FALSE(layer(L"WALLS").off);
    EXPECT_FALSE(layer(L"A-2").locked);

    // New objects go on the current layer; "?" lists layers with their states.
    run(L"CIRCLE", {L"0,0", L"1"});
    KoDbObjectPointer<KoDbEntity> c(entities().at(0), KoDb::kForRead);
    EXPECT_EQ(c->layer(), L"Walls");
    // Closed by hand, since the pointer would otherwise hold the circle open for read until the
    // test ends, through the next command.
    c.close();
    clearLog();
    run(L"LAYER", {L"?", L"A*", L""});
    EXPECT_NE(log().find(L"A-1"), std::wstring::npos);
    // Looks for the name with its bracket, as a listed layer is printed, so that a mere mention of
    // Walls elsewhere does not fail the test.
    EXPECT_EQ(log().find(L"Walls ("), std::wstring::npos) << "only the layers asked for are listed";
}

TEST_F(CommandSession, UndoStepsMarksAndRedo)
{
    run(L"CIRCLE", {L"0,0", L"1"});
    // The mark lies between the two circles: one entity exists before it, and the second circle
    // and the line come after it.
    run(L"UNDO", {L"M"});
    run(L"CIRCLE", {L"0,0", L"2"});
    run(L"LINE", {L"0,0", L"1,1", L""});
    ASSERT_EQ(entities().size(), 3u);

    run(L"U");
    EXPECT_EQ(classNames(), (std::vector<std::wstring>{L"KoDbCircle", L"KoDbCircle"}));
    run(L"REDO");
    EXPECT_EQ(entities().size(), 3u);
    // Back takes two steps here, the redone line and the second circle, and stops at the mark with
    // the first circle left.
    run(L"UNDO", {L"Back"});
    EXPECT_EQ(entities().size(), 1u) << "back to the mark";
    // An empty answer takes the default of one step, which removes the first circle.
    run(L"UNDO", {L""});
    EXPECT_TRUE(entities().empty());
    clearLog();
    // Asking for three steps with none left is reported, and must not spend what REDO can still
    // bring back: the REDO below returns one step, the first circle.
    run(L"UNDO", {L"3"});
    EXPECT_NE(log().find(L"Nothing to undo"), std::wstring::npos);
    run(L"REDO");
    EXPECT_EQ(entities().size(), 1u);
}

// An object whose former state, once marked, it will not read back.
class RefusesItsFormerState : public KoDbObject {
public:
    KORX_DECLARE(RefusesItsFormerState);
    // Written out with the object's fields, so a state recorded for undo carries the value the
    // flag had at that time.
    bool refuses = false;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* f) const override
    {
        if (Kova::ErrorStatus es = KoDbObject::dwgOutFields(f))
            return es;
        return f->writeBool(refuses);
    }
    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* f) override
    {
        bool marked = false;
        // Reads in the order dwgOutFields wrote, base fields first and then the flag. Another
        // order would take the flag from the wrong place in the data.
        if (Kova::ErrorStatus es = KoDbObject::dwgInFields(f); es || (es = f->readBool(&marked)))
            return es;
        return marked ? Kova::eDwgObjectImproperlyRead : Kova::eOk;
    }
};
KORX_DEFINE_CREATABLE(RefusesItsFormerState, KoDbObject, L"TESTREFUSESITSFORMERSTATE", L"EditTests")

// U that cannot take a step back says which object stood in the way, and takes nothing back.
TEST_F(CommandSession, UndoThatAnObjectRefusesNamesIt)
{
    KoDbObjectId id;
    {
        KoDbObjectPointer<KoDbDictionary> nod(db()->namedObjectsDictionaryId(), KoDb::kForWrite);
        auto* o = new RefusesItsFormerState();
        // Set before the object is changed in the group below, so that the state recorded there is
        // the marked one.
        o->refuses = true;
        ASSERT_EQ(nod->setAt(L"REFUSING", o, id), Kova::eOk);
        // The dictionary owns the object after setAt, but it is still open from its creation. It
        // must be closed before it can be opened for write again.
        o->close();
    }
    run(L"CIRCLE", {L"0,0", L"1"});
    KoDbUndoController* undo = db()->undoController();
    // The change to the object and the ERASE share one group, so a single U has to take back both
    // or neither, and the message can name the group, CHANGE.
    undo->beginGroup(L"CHANGE");
    {
        KoDbObjectPointer<RefusesItsFormerState> o(id, KoDb::kForWrite);
        // The flag goes from true to false, so the object accepts its present state and refuses
        // the earlier one that U tries to read back.
        o->refuses = false;
    }
    run(L"ERASE", {L"ALL", L""});
    undo->endGroup();
    clearLog();
    run(L"U");
    EXPECT_NE(log().find(L"Cannot undo CHANGE"), std::wstring::npos) << log();
    EXPECT_NE(log().find(L"RefusesItsFormerState " + id.handle().ascii()), std::wstring::npos) << log();
    EXPECT_EQ(log().find(L"Undone:"), std::wstring::npos) << log();
    // The circle's erase could be undone by itself. That it stays erased shows that a refused step
    // is not left half taken back.
    EXPECT_TRUE(entities().empty()) << "the erase is not taken back";
}

TEST_F(CommandSession, EraseAndListWorkOnTheSelection)
{
    run(L"CIRCLE", {L"0,0", L"1"});
    run(L"LINE", {L"10,0", L"20,0", L""});
    run(L"CIRCLE", {L"50,50", L"3"});
    std::vector<KoDbObjectId> ids = entities();
    ASSERT_EQ(ids.size(), 3u);

    clearLog();
    // A # and a handle pick one object, and the empty answer ends the selection.
    run(L"LIST", {L"#" + ids[1].handle().ascii(), L""});
    EXPECT_NE(log().find(L"KoDbLine"), std::wstring::npos);
    EXPECT_NE(log().find(L"Handle = " + ids[1].handle().ascii()), std::wstring::npos);
    EXPECT_NE(log().find(L"Layer: \"0\""), std::wstring::npos);
    EXPECT_NE(log().find(L"X=20.0000"), std::wstring::npos) << "geometry listed";
    EXPECT_EQ(log().find(L"KoDbCircle"), std::wstring::npos);

    // The window from -1,-1 to 25,5 holds the line and the first circle, whose extents start
    // exactly at -1,-1, so touching the edge counts as inside. The circle at 50,50 lies outside.
    run(L"ERASE", {L"W -1,-1 25,5", L""});
    EXPECT_EQ(entities(), std::vector<KoDbObjectId>{ids[2]});
    // Two objects went in one ERASE, and one U brings both back.
    run(L"U");
    EXPECT_EQ(entities().size(), 3u);
}

namespace {

// Explodes into a line and a reference to the space it lies in, which that space refuses.
class ExplodesIntoItsSpace : public KoDbEntity {
public:
    KORX_DECLARE(ExplodesIntoItsSpace);
    bool worldDraw(KoGiWorldDraw* wd) override
    {
        KoGePoint3d pts[2] = {{0, 0, 0}, {10, 0, 0}};
        return wd->geometry().polyline(2, pts);
    }
    Kova::ErrorStatus explode(KoRxObjectArray& pieces) const override
    {
        pieces.append(new KoDbLine({0, 0, 0}, {10, 0, 0}));
        // The reference names the block that owns this object, so adding it there would make the
        // space contain itself. It sits between two good lines, so the test covers a piece
        // accepted before the refusal and one still waiting after it.
        pieces.append(new KoDbBlockReference({0, 0, 0}, ownerId()));
        pieces.append(new KoDbLine({0, 5, 0}, {10, 5, 0}));
        return Kova::eOk;
    }
};

} // namespace

KORX_DEFINE_CREATABLE(ExplodesIntoItsSpace, KoDbEntity, L"TESTEXPLODESINTOITSSPACE", L"EditTests")

// A piece its space refuses leaves the object whole and adds none of the others.
TEST_F(CommandSession, AnExplodeWhosePieceIsRefusedKeepsTheObject)
{
    KoDbObjectId id;
    {
        auto* e = new ExplodesIntoItsSpace;
        e->setDatabaseDefaults(db());
        KoDbObjectPointer<KoDbBlockTableRecord> space(db()->currentSpaceId(), KoDb::kForWrite);
        ASSERT_EQ(space->appendKoDbEntity(id, e), Kova::eOk);
        // The entity is closed here and the space at the end of the block, so that EXPLODE can
        // open both.
        e->close();
    }
    clearLog();
    run(L"EXPLODE", {L"#" + id.handle().ascii(), L""});
    // The same single id means that the object was not replaced and that the first line, although
    // acceptable, was not left behind.
    EXPECT_EQ(entities(), std::vector<KoDbObjectId>{id});
    EXPECT_NE(log().find(L"1 could not be exploded"), std::wstring::npos) << kohost::toUtf8(log());
}

// ^C at a selection, a window's corner or a single pick cancels the command, as at any other
// request, and the drawing keeps what it had.
TEST_F(CommandSession, CancellingASelectionCancelsTheCommand)
{
    run(L"CIRCLE", {L"0,0", L"1"});
    const std::vector<KoDbObjectId> before = entities();
    struct Case {
        const wchar_t* command;
        std::initializer_list<std::wstring> answers;
    };
    // The requests differ in what is already given when ^C comes: a pick at 0,1 on the circle,
    // nothing, the first corner of a window, and nothing at a single pick.
    const Case cases[] = {
        {L"ERASE", {L"0,1", L"^C"}},
        {L"EXPLODE", {L"^C"}},
        {L"ERASE", {L"W", L"-5,-5", L"^C"}},
        {L"DDATTE", {L"^C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<std::wstring>(c.answers)));
        EXPECT_EQ(run(c.command, c.answers), Kova::eUserBreak) << c.command;
        EXPECT_EQ(entities(), before) << c.command;
    }
}

TEST_F(CommandSession, IsolationHidesAndTheServiceCountsIt)
{
    for (const wchar_t* c : {L"0,0", L"10,0", L"20,0"})
        run(L"CIRCLE", {c, L"1"});
    std::vector<KoDbObjectId> ids = entities();
    using CountFn = bool (*)(KoDbDatabase*, int&, int&);
    // The linker returns an untyped address and the cast is not checked, so CountFn must match the
    // exported function's signature exactly.
    auto count = reinterpret_cast<CountFn>(
        korxDynamicLinker()->getSymbolAddress(L"KoSelection", L"koselGetHiddenObjectsCount"));
    ASSERT_NE(count, nullptr) << "the service must export its function";
    auto visible = [&] {
        int n = 0;
        for (KoDbObjectId id : ids) {
            KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForRead);
            n += e->isVisible();
        }
        return n;
    };
    int isolated = 0, hidden = 0;

    // The pick-first set answers the selection of ISOLATEOBJECTS.
    kods_name ss{}, en{};
    ASSERT_EQ(koedSSGet(L"X", nullptr, nullptr, nullptr, ss), KoRes::kNorm);
    kodbGetKodsName(en, ids[0]);
    kods_name one{};
    // Adding to no set makes a new set, here with the first circle alone.
    ASSERT_EQ(koedSSAdd(en, nullptr, one), KoRes::kNorm);
    koedSSSetFirst(one, nullptr);
    run(L"ISOLATEOBJECTS");
    EXPECT_EQ(visible(), 1);
    ASSERT_TRUE(count(db(), isolated, hidden));
    EXPECT_EQ(isolated, 1);
    // Of three circles one is isolated, so the other two count as hidden.
    EXPECT_EQ(hidden, 2);

    run(L"UNISOLATEOBJECTS");
    EXPECT_EQ(visible(), 3);
    run(L"HIDEOBJECTS", {L"#" + ids[2].handle().ascii(), L""});
    EXPECT_EQ(visible(), 2);
    ASSERT_TRUE(count(db(), isolated, hidden));
    EXPECT_EQ(hidden, 1);
    run(L"UNISOLATEOBJECTS");
    ASSERT_TRUE(count(db(), isolated, hidden));
    EXPECT_EQ(hidden, 0);
    EXPECT_FALSE(count(nullptr, isolated, hidden));
    koedSSFree(one);
    koedSSFree(ss);
}

TEST_F(CommandSession, ModelAndPaperSpaceInALayout)
{
    clearLog();
    run(L"_MSPACE");
    EXPECT_NE(log().find(L"not allowed in Model Tab"), std::wstring::npos);

    ASSERT_EQ(db()->setTilemode(false), Kova::eOk);
    // CVPORT 1 is paper space itself, so MSPACE has to look for a floating viewport and finds
    // none.
    kohost::setSysvarInt(L"CVPORT", 1);
    clearLog();
    run(L"_MSPACE");
    EXPECT_NE(log().find(L"no active model space viewports"), std::wstring::npos);

    {
        // The layout's own viewport first (if it has none yet), then a floating one.
        KoDbObjectPointer<KoDbBlockTableRecord> paper(db()->paperSpaceId(), KoDb::kForWrite);
        for (int i = 0; i < 2; ++i) {
            auto* vp = new KoDbViewport();
            vp->setCenterPoint(KoGePoint3d(100, 100, 0));
            vp->setWidth(100);
            vp->setHeight(80);
            ASSERT_EQ(paper->appendKoDbEntity(vp), Kova::eOk);
            vp->setOn();
            vp->close();
        }
    }
    // Modules switch from inside their own commands.
    ASSERT_EQ(koedCommand(KoRt::kStr, L"_MSPACE", 0), KoRes::kNorm);
    // Number 1 is paper space, so 2 or more means that a floating viewport is active.
    EXPECT_GE(kohost::sysvarInt(L"CVPORT", 0), 2);
    auto count = [&](KoDbObjectId space) {
        KoDbObjectPointer<KoDbBlockTableRecord> b(space, KoDb::kForRead);
        return b->entityIds().length();
    };
    // Paper space already holds viewports, so its count is compared with this one, while the
    // model, empty until now, is checked for exactly 1.
    size_t paperBefore = count(db()->paperSpaceId());
    run(L"CIRCLE", {L"0,0", L"1"}); // drawn through the viewport, into the model
    EXPECT_EQ(count(db()->modelSpaceId()), 1);
    EXPECT_EQ(run(L"_PSPACE"), Kova::eOk);
    EXPECT_EQ(kohost::sysvarInt(L"CVPORT", 0), 1) << log();
    run(L"CIRCLE", {L"0,0", L"1"});
    EXPECT_EQ(count(db()->paperSpaceId()), paperBefore + 1);
    EXPECT_EQ(count(db()->modelSpaceId()), 1);
}

// MSPACE goes back to the floating viewport last worked in; once that one is off or erased,
// to the first that is on.
TEST_F(CommandSession, ModelSpaceResumesInTheViewportLastWorkedIn)
{
    run(L"LAYOUT", {L"Set", L"Layout1"});
    // Makes three viewports side by side, numbered 2, 3 and 4. For 110 the corners are 110,10 and
    // 200,100.
    for (const wchar_t* x : {L"10", L"110", L"210"})
        run(L"MVIEW", {std::wstring(x) + L",10", std::to_wstring(std::stoi(x) + 90) + L",100"});
    auto cvport = [] { return kohost::sysvarInt(L"CVPORT", 0); };
    auto viewport = [](int number, bool erase) {
        KoDbObjectPointer<KoDbViewport> vp(koedViewportIdFromNumber(number), KoDb::kForWrite);
        // A failed assertion returns from the lambda alone: it is reported, but the test goes on.
        ASSERT_EQ(vp.openStatus(), Kova::eOk);
        if (erase)
            EXPECT_EQ(vp->erase(), Kova::eOk);
        else
            vp->setOff();
    };
    run(L"_MSPACE");
    ASSERT_EQ(cvport(), 2);
    run(L"CVPORT", {L"4"});
    run(L"_PSPACE");
    run(L"_MSPACE");
    // Without a memory of the last viewport this would be 2, the first that is on.
    EXPECT_EQ(cvport(), 4);
    run(L"LAYOUT", {L"Set", L"Model"});
    run(L"LAYOUT", {L"Set", L"Layout1"});
    run(L"_MSPACE");
    EXPECT_EQ(cvport(), 4) << "a visit to another layout forgets nothing";

    run(L"_PSPACE");
    viewport(4, false);
    run(L"_MSPACE");
    // Viewport 4 was worked in last but is now off, so the first one on is taken.
    EXPECT_EQ(cvport(), 2);
    run(L"CVPORT", {L"3"});
    run(L"_PSPACE");
    viewport(3, true);
    run(L"_MSPACE");
    // 3 is erased and 4 is still off, which leaves 2.
    EXPECT_EQ(cvport(), 2);
}

TEST_F(CommandSession, RegenMeasuresWhatIsShown)
{
    run(L"CIRCLE", {L"0,0", L"1"});
    run(L"LAYER", {L"M", L"OTHER", L""});
    run(L"LINE", {L"100,100", L"200,300", L""});
    // Layer 0 is made current first, so OTHER is not the current layer when it is turned off.
    run(L"LAYER", {L"S", L"0", L"OFF", L"OTHER", L""});
    run(L"REGEN");
    auto point = [&](const wchar_t* name) { return db()->headerVars().getPoint(name); };
    EXPECT_TRUE(point(L"EXTMIN").isEqualTo(KoGePoint3d(-1, -1, 0))) << "the line's layer is off";
    EXPECT_TRUE(point(L"EXTMAX").isEqualTo(KoGePoint3d(1, 1, 0)));
    run(L"LAYER", {L"ON", L"*", L""});
    run(L"REGEN");
    // With the line shown again, its end at 200,300 sets the maximum.
    EXPECT_TRUE(point(L"EXTMAX").isEqualTo(KoGePoint3d(200, 300, 0)));
}

TEST_F(CommandSession, ZoomShowsAWindowOrTheExtents)
{
    run(L"CIRCLE", {L"0,0", L"10"});
    kohost::KoSysVarValue ctr;
    // As modules send it: the international name with the "_." prefix and keyword.
    run(L"_.ZOOM", {L"_Window", L"0,0", L"100,50"});
    ASSERT_TRUE(kohost::sysvars().value(L"VIEWCTR", ctr));
    EXPECT_NEAR(ctr.pt[0], 50, 1e-9);
    EXPECT_NEAR(ctr.pt[1], 25, 1e-9);
    // The window is wider than the screen's 4:3, so its width decides the height shown.
    EXPECT_NEAR(kohost::sysvarReal(L"VIEWSIZE", 0), 75, 1e-9);

    run(L"ZOOM", {L"E"});
    ASSERT_TRUE(kohost::sysvars().value(L"VIEWCTR", ctr));
    EXPECT_NEAR(ctr.pt[0], 0, 1e-9);
    EXPECT_NEAR(ctr.pt[1], 0, 1e-9);
    // The circle's extents are 20 by 20. On a 4:3 screen the height decides, and no margin is
    // added.
    EXPECT_NEAR(kohost::sysvarReal(L"VIEWSIZE", 0), 20, 1e-9);
}

} // namespace
