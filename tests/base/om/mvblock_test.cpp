// Multi-view block references show the block of the view they are seen in; exploded, they
// leave references to those blocks for the blocks' own explosion.
#include "om_fixture.h"

#include "OxaAppNol.h"
#include "OxaBaseServices.h"
#include "OxaDbAnchorTagToEnt.h"
#include "OxaDbEntRef.h"
#include "OxaDbMvBlock.h"
#include "OxaDbUtils.h"
#include "OxaObjRelGraph.h"
#include "OxaStreamObjExplode.h"
#include "db/KoDbDictionary.h"
#include "db/entities/KoDbAttributeDefinition.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbLine.h"
#include "ed/KoEdCommandLine.h"
#include "ge/KoGeExtents3d.h"
#include "db/KoDbExtents.h"

#include <filesystem>

#include <cmath>

namespace {

using namespace omtest;

// The drawn primitives tell which view block a reference chose. In the base fixture the plan block
// holds a circle, recorded as an arc, and the side block a line, recorded as a polyline. A
// definition maps views to those blocks, and one reference to it stands at 10,0,0 with scale 2.
// The tests then move, draw, explode, save and erase around that reference, or run the placing
// command with scripted replies. A second fixture maps front and left to different blocks to
// follow the view through nested references.
constexpr double kPi = 3.14159265358979323846;

// Derived fixtures call this SetUp first and build on it. Tests that count references must count
// the one made here as well.
class MvBlocks : public OmTest {
protected:
    void SetUp() override
    {
        OmTest::SetUp();
        // A fatal assertion in the base SetUp leaves that function alone, so the failure has to be
        // asked for here before the drawing is used.
        if (HasFatalFailure())
            return;
        plan = makeBlock(L"CHAIR-PLAN", new KoDbCircle(KoGePoint3d(0, 0, 0), KoGeVector3d::kZAxis, 1));
        // The line runs along z, so its height shows the reference's scale in the extents.
        side = makeBlock(L"CHAIR-SIDE", new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(0, 0, 2)));
        auto* d = new OxaDbMvBlockDef();
        ASSERT_EQ(d->setViewBlock(OxaDbDispRepConfig::kTop, plan), Kova::eOk);
        ASSERT_EQ(d->setViewBlock(OxaDbDispRepConfig::kOther, side), Kova::eOk);
        // A layer is no block and is refused. The front is thus left without a block of its own,
        // and a front view falls back to the one set for kOther.
        EXPECT_EQ(d->setViewBlock(OxaDbDispRepConfig::kFront, db()->layerZero()), Kova::eInvalidInput);
        KoDbObjectPointer<KoDbDictionary> dict(OxaDictMvBlockDef::dictionaryId(db(), true), KoDb::kForWrite);
        // The dictionary takes the definition and fills def, which the reference below needs. The
        // definition is still open after this and is closed before anything draws it.
        ASSERT_EQ(dict->setAt(L"CHAIR", d, def), Kova::eOk);
        d->close();
        ref = add(new OxaDbMvBlockRef(def, KoGePoint3d(10, 0, 0), 0, 2));
    }
    // Makes a block with one entity in it and gives back its id. The block starts out anonymous
    // and then gets its name. The entity passes to the block, so the caller must not delete it.
    // Checks are EXPECT since ASSERT can't be used in a function that returns a value.
    KoDbObjectId makeBlock(const wchar_t* name, KoDbEntity* ent)
    {
        KoDbBlockTableRecord* blk = nullptr;
        KoDbObjectId id;
        EXPECT_EQ(Oxa::defineNewAnonymousBlock(db(), blk, id), Kova::eOk);
        blk->setName(name);
        ent->setDatabaseDefaults(db());
        EXPECT_EQ(blk->appendKoDbEntity(ent), Kova::eOk);
        ent->close();
        blk->close();
        return id;
    }
    KoDbObjectId plan, side, def, ref;
};

// Tags anchored to each other: moving one moves the other once, and itself not again.
TEST_F(MvBlocks, TagsAnchoredToEachOtherEachMoveOnce)
{
    const KoDbObjectId other = add(new OxaDbMvBlockRef(def, KoGePoint3d(20, 0, 0), 0, 2));
    // An ASSERT that fails in here ends the lambda and not the test, which would go on without the
    // anchor.
    const auto anchor = [](KoDbObjectId tag, KoDbObjectId to) {
        KoDbObjectPointer<OxaDbMvBlockRef> t(tag, KoDb::kForWrite);
        auto* a = new OxaDbAnchorTagToEnt();
        ASSERT_EQ(a->setReferencedId(to), Kova::eOk);
        ASSERT_EQ(t->setAnchor(a), Kova::eOk);
    };
    const auto at = [](KoDbObjectId tag) {
        KoDbObjectPointer<OxaDbMvBlockRef> t(tag, KoDb::kForRead);
        return t->position();
    };
    // The two anchors form a ring, ref to other and other to ref, so a move that was passed on
    // without end would come back to its start.
    anchor(ref, other);
    anchor(other, ref);
    {
        // The scope closes the reference before its position is read again.
        KoDbObjectPointer<OxaDbMvBlockRef> t(ref, KoDb::kForWrite);
        ASSERT_EQ(t->transformBy(KoGeMatrix3d::translation({0, 5, 0})), Kova::eOk);
    }
    // The move of 5 in y is found once. Had it come back round the ring, ref would stand at 10,10.
    EXPECT_TRUE(at(ref).isEqualTo({10, 5, 0})) << at(ref).y;
    EXPECT_TRUE(at(other).isEqualTo({20, 5, 0})) << at(other).y;
    // The anchors saw the last places: a second move is followed as the first was.
    {
        KoDbObjectPointer<OxaDbMvBlockRef> t(other, KoDb::kForWrite);
        ASSERT_EQ(t->transformBy(KoGeMatrix3d::translation({3, 0, 0})), Kova::eOk);
    }
    // The tag moved by hand is the other one this time, and ref follows from 10 to 13 in x.
    EXPECT_TRUE(at(ref).isEqualTo({13, 5, 0})) << at(ref).x;
    EXPECT_TRUE(at(other).isEqualTo({23, 5, 0})) << at(other).x;
}

TEST_F(MvBlocks, TheViewDecidesTheBlockShown)
{
    const auto top = kinds(drawFrom(ref, KoGeVector3d::kZAxis));
    EXPECT_EQ(top.at(kohost::KoGiPrimitiveKind::Arc), 1);
    EXPECT_EQ(top.count(kohost::KoGiPrimitiveKind::Polyline), 0u);
    // The view from the front finds no block set for kFront and shows the side block given for
    // kOther.
    const kohost::KoGiRecording front = drawFrom(ref, KoGeVector3d(0, -1, 0));
    ASSERT_EQ(front.size(), 1u);
    EXPECT_EQ(front[0].kind, kohost::KoGiPrimitiveKind::Polyline);
    // Placed and scaled: the side line stands at x 10 and reaches 4 up.
    const KoGeExtents3d ext = kohost::extentsOf(front);
    EXPECT_NEAR(ext.minPoint().x, 10, 1e-9);
    EXPECT_NEAR(ext.maxPoint().z, 4, 1e-9);
}

TEST_F(MvBlocks, ExplodedTheyLeaveACollectedReferenceToTheViewsBlock)
{
    // The list is declared before the stream that is given its address, so it outlives it.
    OxaEntityPtrArray list(8, 8);
    OxaStreamObjExplode s(db(), &list, nullptr);
    {
        KoDbObjectPointer<KoDbEntity> e(ref, KoDb::kForRead);
        // This direction lies along no axis, so the block for kOther is expected. The push and the
        // pop enclose the streaming, which takes the view from there.
        s.pushViewDir(KoGeVector3d(1, 1, 1));
        s.stream(e.object());
        s.popViewDir();
    }
    // One entity comes out, a reference to the side block. The line inside that block is not
    // reached at this stage.
    ASSERT_EQ(list.length(), 1);
    KoDbObjectIdArray refs;
    KoDbDatabase* got = nullptr;
    KoDbObjectId ms = db()->modelSpaceId();
    // The exploded reference is added to model space, and its id is collected in refs for a later
    // explosion.
    ASSERT_EQ(s.addExplodedEntsToSpaceAndCollectBlockRefs(ms, refs, got), Kova::eOk);
    ASSERT_EQ(refs.length(), 1);
    KoDbObjectPointer<KoDbBlockReference> br(refs[0], KoDb::kForRead);
    EXPECT_EQ(br->blockTableRecord(), side);
    EXPECT_EQ(br->position(), KoGePoint3d(10, 0, 0));
}

TEST_F(MvBlocks, AViewBlockHoldingItsOwnMultiViewBlockShowsItOnce)
{
    // The plan block holds a reference to the multi-view block it is the plan of, as INSERT of a
    // drawing whose plan block is named like the drawing leaves it.
    add(new OxaDbMvBlockRef(def, KoGePoint3d(5, 0, 0)), plan);
    // An ordinary reference to the plan block enters the loop from the block's side, while ref
    // enters it from the multi-view side.
    const KoDbObjectId plainRef = add(new KoDbBlockReference(KoGePoint3d(0, 9, 0), plan));
    for (KoDbObjectId id : {ref, plainRef}) {
        const auto top = kinds(drawFrom(id, KoGeVector3d::kZAxis));
        // One arc is the plan's own circle. The reference nested in the plan would lead back to
        // the plan, and it adds nothing.
        EXPECT_EQ(top.at(kohost::KoGiPrimitiveKind::Arc), 1);
        KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForRead);
        KoDbExtents ext;
        // The extents themselves are not compared. What counts is that the call comes back from a
        // block that contains itself.
        e->getGeomExtents(ext);
        // Exploded pieces belong to the caller and are in no drawing, hence the delete below.
        KoRxObjectArray pieces;
        EXPECT_EQ(e->explode(pieces), Kova::eOk);
        for (KoRxObject* p : pieces)
            delete p;
    }
    // Saving files each one's graphics: drawn too.
    const std::wstring file = (std::filesystem::temp_directory_path() / "mvblock-self.dwg").wstring();
    EXPECT_EQ(db()->saveAs(file.c_str()), Kova::eOk);
    std::filesystem::remove(file);
}

TEST_F(MvBlocks, WithoutItsDefinitionAReferenceShowsNothing)
{
    {
        // The scope closes the erased definition before the reference is drawn.
        KoDbObjectPointer<KoDbObject> d(def, KoDb::kForWrite);
        ASSERT_EQ(d->erase(), Kova::eOk);
    }
    EXPECT_TRUE(drawFrom(ref, KoGeVector3d::kZAxis).empty());
    KoDbObjectPointer<OxaDbMvBlockRef> r(ref, KoDb::kForWrite);
    // The id of a block is not that of a multi-view definition, so it is refused.
    EXPECT_EQ(r->setDefinitionId(plan), Kova::eInvalidInput);
    // The last argument is the scale, as in the constructor, and a scale of 0 is refused.
    EXPECT_EQ(r->setPlacement(KoGePoint3d(0, 0, 0), 0, 0), Kova::eInvalidInput);
}

// A bare application for the command tests. It is registered by address, so each of those tests
// unregisters it before it goes out of scope.
class PlainApp : public OxaAppNol {
public:
    PlainApp() : OxaAppNol(L"OxaOmMvTest", nullptr, m_ext, L"OmTest") {}

private:
    AFX_EXTENSION_MODULE m_ext;
};

TEST_F(MvBlocks, TheCommandPlacesADefinitionAndMakesOneFromBlocksByName)
{
    PlainApp app;
    ASSERT_EQ(OxaBaseServices::registerService(&app), Kova::eOk);
    // The replies serve two runs. CHAIR exists, so the first run takes a point and a rotation.
    // STOOL is new, so the second run takes a block name and an empty reply first, then a point
    // and an empty reply for the rotation.
    answer({L"CHAIR", L"0,5", L"90", L"STOOL", L"CHAIR-PLAN", L"", L"0,9", L""});
    ASSERT_EQ(kohost::runCommandLine(L"OXAMVBLOCK"), Kova::eOk);
    ASSERT_EQ(kohost::runCommandLine(L"OXAMVBLOCK"), Kova::eOk);
    KoDbObjectIdArray refs;
    OxaBaseServices::service()->objRelGraph(db())->getObjectsOfType(OxaDbMvBlockRef::desc(), refs);
    // The fixture's own reference is refs[0], and the two runs add refs[1] and refs[2].
    ASSERT_EQ(refs.length(), 3);
    {
        KoDbObjectPointer<OxaDbMvBlockRef> chair(refs[1], KoDb::kForRead);
        EXPECT_EQ(chair->definitionId(), def);
        // The 90 typed at the prompt is in degrees, and the reference holds radians.
        EXPECT_NEAR(chair->rotation(), 3.14159265358979323846 / 2, 1e-12);
        KoDbObjectPointer<OxaDbMvBlockRef> stool(refs[2], KoDb::kForRead);
        EXPECT_NE(stool->definitionId(), def);
        // The one block named for STOOL is shown from the front as well.
        EXPECT_EQ(stool->viewBlockFor(OxaDispRepKind::kModel, KoGeVector3d(0, -1, 0)), plan);
    }
    OxaBaseServices::unRegisterService(&app);
}

// A new definition is made only with the reference: a cancel at any later prompt adds nothing.
TEST_F(MvBlocks, TheCommandCancelledAddsNeitherDefinitionNorReference)
{
    PlainApp app;
    ASSERT_EQ(OxaBaseServices::registerService(&app), Kova::eOk);
    // The attribute definition gives the command one more prompt after the placement, so a cancel
    // can also come that late.
    makeBlock(L"DESK-PLAN", new KoDbAttributeDefinition(KoGePoint3d(0, 0, 0), L"D1", L"NUMBER", L"Desk number"));
    const std::vector<std::wstring> lines{L"DESK", L"DESK-PLAN", L"", L"0,9", L"", L"D7"};
    // Gives the id of the DESK definition, or a null id when there is none. The dictionary is
    // asked for without making it, and its open status is tested before it is used.
    const auto desk = [&] {
        KoDbObjectPointer<KoDbDictionary> dict(OxaDictMvBlockDef::dictionaryId(db(), false), KoDb::kForRead);
        KoDbObjectId id;
        return dict.openStatus() == Kova::eOk && dict->getAt(L"DESK", id) == Kova::eOk ? id : KoDbObjectId();
    };
    const auto refs = [&] {
        KoDbObjectIdArray all;
        OxaBaseServices::service()->objRelGraph(db())->getObjectsOfType(OxaDbMvBlockRef::desc(), all);
        return all.length();
    };
    // The rounds give 2, 3, 4 and 5 of the six replies and then cancel. The last one stops at the
    // attribute's value, when the definition's blocks and the placement are already known.
    for (size_t answered = 2; answered < lines.size(); ++answered) {
        std::vector<std::wstring> cut(lines.begin(), lines.begin() + answered);
        cut.push_back(L"^C");
        replies(cut);
        kohost::runCommandLine(L"OXAMVBLOCK");
        EXPECT_TRUE(desk().isNull()) << answered;
        // The one left is the fixture's reference.
        EXPECT_EQ(refs(), 1) << answered;
    }
    // The full set of replies goes through after the cancelled runs, under the same name.
    replies(lines);
    ASSERT_EQ(kohost::runCommandLine(L"OXAMVBLOCK"), Kova::eOk);
    EXPECT_FALSE(desk().isNull());
    ASSERT_EQ(refs(), 2);
    // The prompt offers the attribute's default D1, and D7 is the reply.
    EXPECT_NE(log().find(L"Desk number <D1>: D7"), std::wstring::npos);
    OxaBaseServices::unRegisterService(&app);
}

TEST_F(MvBlocks, ItsPlacementIsCountedOnceOnScreenAndInItsCoordinateSystems)
{
    // Seen through an object reference 5 up, the chair (at 10,0, scale 2) is drawn at 10,5.
    const KoDbObjectId shown = add(new OxaDbEntRef(ref, KoGeMatrix3d::translation(KoGeVector3d(0, 5, 0))));
    const kohost::KoGiRecording rec = drawFrom(shown, KoGeVector3d::kZAxis);
    // Applied twice, the placement would put the centre at 30,5, since 10 + 2 * 10 is 30, and make
    // the radius 4.
    ASSERT_EQ(rec.size(), 1u);
    ASSERT_EQ(rec[0].kind, kohost::KoGiPrimitiveKind::Arc);
    EXPECT_TRUE(rec[0].arc.center().isEqualTo(KoGePoint3d(10, 5, 0))) << rec[0].arc.center().x << "," << rec[0].arc.center().y;
    EXPECT_NEAR(rec[0].arc.radius(), 2, 1e-9);

    // The coordinate system holds position and rotation, the insertion only what it adds.
    const KoDbObjectId turned = add(new OxaDbMvBlockRef(def, KoGePoint3d(1000, 0, 0), kPi / 6, 2));
    KoDbObjectPointer<OxaDbEntity> e(turned, KoDb::kForRead);
    KoGeMatrix3d ecs, ics;
    e->getEcs(ecs);
    ASSERT_EQ(e->getInsertCoordSystem(ics), Kova::eOk);
    KoGePoint3d origin;
    KoGeVector3d x, y, z;
    (ecs * ics).getCoordSystem(origin, x, y, z);
    // The product of both systems gives the whole placement. A rotation held in both would turn x
    // by 60 degrees instead of 30, and a scale held in both would make it 4 long instead of 2.
    EXPECT_TRUE(origin.isEqualTo(KoGePoint3d(1000, 0, 0))) << origin.x << "," << origin.y;
    EXPECT_NEAR(std::atan2(x.y, x.x), kPi / 6, 1e-12);
    EXPECT_NEAR(x.length(), 2, 1e-12);
}

// A definition that shows one block to the front and another to the left, so that what a
// reference shows tells which way it was seen.
class MvBlockSides : public MvBlocks {
protected:
    void SetUp() override
    {
        // The base fixture must come first, as it opens the drawing that the blocks below go into.
        MvBlocks::SetUp();
        if (HasFatalFailure())
            return;
        front = makeBlock(L"SIDES-FRONT", new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)));
        left = makeBlock(L"SIDES-LEFT", new KoDbCircle(KoGePoint3d(0, 0, 0), KoGeVector3d::kZAxis, 1));
        sides = makeDef(L"SIDES", {{OxaDbDispRepConfig::kTop, front},
                                   {OxaDbDispRepConfig::kFront, front},
                                   {OxaDbDispRepConfig::kLeft, left}});
    }
    // Files a definition under a name with the given blocks per view and returns its id. The
    // definition is closed before returning, so references to it can be drawn at once.
    KoDbObjectId makeDef(const wchar_t* name,
                         std::initializer_list<std::pair<OxaDbDispRepConfig::ViewKind, KoDbObjectId>> views)
    {
        auto* d = new OxaDbMvBlockDef();
        for (const auto& [kind, block] : views)
            EXPECT_EQ(d->setViewBlock(kind, block), Kova::eOk);
        KoDbObjectPointer<KoDbDictionary> dict(OxaDictMvBlockDef::dictionaryId(db(), true), KoDb::kForWrite);
        KoDbObjectId id;
        EXPECT_EQ(dict->setAt(name, d, id), Kova::eOk);
        d->close();
        return id;
    }
    // Seen from the front: true when the left block shows, false when the front one does.
    bool showsLeftFromFront(KoDbObjectId id)
    {
        const auto n = kinds(drawFrom(id, KoGeVector3d(0, -1, 0)));
        // The counts tell which kinds occur, not how many primitives there are. Their sum of 1
        // means that one block shows and not both or neither.
        EXPECT_EQ(n.count(kohost::KoGiPrimitiveKind::Arc) + n.count(kohost::KoGiPrimitiveKind::Polyline), 1u);
        return n.count(kohost::KoGiPrimitiveKind::Arc) == 1;
    }
    KoDbObjectId front, left, sides;
};

// Looking along 0,-1 at a reference turned a quarter counterclockwise is looking along -1,0 in its
// own frame, which is its left. Each case puts that quarter turn at another level: the reference
// itself, a plain block reference around it, and a multi-view reference around it.
TEST_F(MvBlockSides, TheViewIsTurnedIntoTheFrameOfEveryReferenceItIsSeenThrough)
{
    // Unturned, the front view block faces the front.
    EXPECT_FALSE(showsLeftFromFront(add(new OxaDbMvBlockRef(sides, KoGePoint3d(0, 0, 0), 0, 1))));
    // Turned a quarter to the left, its left side faces the front.
    EXPECT_TRUE(showsLeftFromFront(add(new OxaDbMvBlockRef(sides, KoGePoint3d(0, 0, 0), kPi / 2, 1))));

    // Unturned, but in a block whose reference is turned a quarter.
    const KoDbObjectId holder = makeBlock(L"HOLDER", new OxaDbMvBlockRef(sides, KoGePoint3d(0, 0, 0), 0, 1));
    auto* br = new KoDbBlockReference(KoGePoint3d::kOrigin, holder);
    // The block is turned about its origin first and then moved by 5 in x. The move must not
    // affect which side is seen.
    ASSERT_EQ(br->setBlockTransform(KoGeMatrix3d::translation(KoGeVector3d(5, 0, 0)) *
                                    KoGeMatrix3d::rotation(kPi / 2, KoGeVector3d::kZAxis)),
              Kova::eOk);
    EXPECT_TRUE(showsLeftFromFront(add(br)));

    // Unturned, in the view block of a multi-view block reference turned a quarter.
    const KoDbObjectId outer = makeDef(L"OUTER", {{OxaDbDispRepConfig::kTop, holder},
                                                  {OxaDbDispRepConfig::kOther, holder}});
    // OUTER has no block for the front, so HOLDER is taken from kOther, and the turn of the outer
    // reference must reach the unturned one inside it.
    EXPECT_TRUE(showsLeftFromFront(add(new OxaDbMvBlockRef(outer, KoGePoint3d(0, 0, 0), kPi / 2, 1))));
}

} // namespace
