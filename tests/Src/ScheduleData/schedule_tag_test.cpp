// Placing a schedule tag for an object as a tagging command does: dragged, centred or at the
// end of a leader; anchored to the object; the object given its property sets.
#include "ScheduleTagSession.h"

#include "OxaDbAnchorTagToEnt.h"
#include "OxaDbVarsDwgSetup.h"
#include "OxaRegistryInfo.h"
#include "OxaScheduleDataUtils.h"
#include "RefusingReactor.h"
#include "ScheduleData/OxaScheduleUtility.h"
#include "db/KoDbLayout.h"
#include "db/entities/KoDbViewport.h"
#include "ed/jig/KoGiTransientManager.h"
#include "koed.h"

#include <stdexcept>

namespace {

// A test queues the user's replies first, runs the tagging call to its end, and then reads the
// drawing and the recorded dialog calls for the outcome.
class ScheduleTagTest : public ScheduleTagSession {
protected:
    // The call goes through all its prompts before it returns, so the replies must be queued
    // beforehand.
    void tagTheLine()
    {
        OxaRmCString layer(L"Tags");
        OxaScheduleUtility::addScheduleTagFor(L"KoDbLine", line, def, layer);
    }
    // The tag is closed again on return, so a test can move the line or open the tag for write
    // afterwards.
    KoGePoint3d positionOf(KoDbObjectId tag)
    {
        KoDbObjectPointer<OxaDbMvBlockRef> r(tag, KoDb::kForRead);
        return r->position();
    }
    // Gives the definition behind each property set on the object, so that a test can tell which
    // definitions were applied and not just how many.
    std::vector<KoDbObjectId> setDefsOf(KoDbObjectId object)
    {
        KoDbObjectIdArray sets;
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_EQ(OxaScheduleDataUtils::getPropertySets(object, sets), Kova::eOk);
        std::vector<KoDbObjectId> defs;
        for (const KoDbObjectId& s : sets) {
            KoDbObjectPointer<OxaDbPropertySet> set(s, KoDb::kForRead);
            defs.push_back(set->propertySetDef());
        }
        return defs;
    }
};

TEST_F(ScheduleTagTest, APickedTagIsAnchoredAndTheObjectGetsItsPropertySets)
{
    answer({L"12,3"});
    tagTheLine();
    const std::vector<KoDbObjectId> placed = tags();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_TRUE(positionOf(placed[0]).isEqualTo({12, 3, 0}));
    // Only the id outlives the block below; the tag itself is closed before its anchor is opened.
    KoDbObjectId anchorId;
    {
        KoDbObjectPointer<OxaDbMvBlockRef> tag(placed[0], KoDb::kForRead);
        EXPECT_EQ(tag->layer(), L"Tags");
        EXPECT_EQ(tag->definitionId(), def);
        anchorId = tag->anchorId();
    }
    KoDbObjectPointer<OxaDbAnchorTagToEnt> anchor(anchorId, KoDb::kForRead);
    ASSERT_EQ(anchor.openStatus(), Kova::eOk);
    EXPECT_EQ(anchor->referencedId(), line);
    // Ends the read of the anchor before the line is moved and the tag has to follow.
    anchor.close();
    EXPECT_EQ(setDefsOf(line), std::vector<KoDbObjectId>{roomSets}) << "only the definitions for curves apply";

    // The editor is opened once, and for the tagged line, not for the new tag.
    ASSERT_EQ(dialogCalls().size(), 1u);
    EXPECT_EQ(dialogCalls()[0].editState, 1);
    ASSERT_EQ(dialogCalls()[0].ids.length(), 1);
    EXPECT_EQ(dialogCalls()[0].ids[0], line);

    // The anchored tag follows its object.
    {
        // The block closes the line before the tag is read. The tag keeps its offset: 12,3 moved
        // by 5,5 gives 17,8.
        KoDbObjectPointer<KoDbLine> l(line, KoDb::kForWrite);
        ASSERT_EQ(l->transformBy(KoGeMatrix3d::translation({5, 5, 0})), Kova::eOk);
    }
    EXPECT_TRUE(positionOf(placed[0]).isEqualTo({17, 8, 0}));

    // A second tag adds no second set of the same definition.
    answer({L"20,0"});
    tagTheLine();
    EXPECT_EQ(tags().size(), 2u);
    EXPECT_EQ(setDefsOf(line).size(), 1u);
}

TEST_F(ScheduleTagTest, EachWayOfEndingTheDragPlacesOrDropsTheTag)
{
    // One way of ending the drag. The position is read only where a tag is expected, so the other
    // rows leave it empty.
    struct Case {
        const char* what;
        std::vector<std::wstring> replies;
        bool placed;
        KoGePoint3d at;
    };
    // The order matters: a placed tag leaves property sets on the line, and the rows that place
    // nothing expect a line without them. The row that places a tag therefore has to come last.
    const Case cases[] = {
        {"cancelled", {L"^C"}, false, {}},
        {"an empty answer", {L""}, false, {}},
        {"a cancelled leader", {L"L", L"2,0", L"^C"}, false, {}},
        {"centred on the object's extents", {L"C"}, true, {5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Tags of an earlier row are erased and the dialog calls cleared, so the counts below
        // speak of this row alone. Property sets on the line are not taken back.
        for (const KoDbObjectId& t : tags()) {
            KoDbObjectPointer<KoDbEntity> e(t, KoDb::kForWrite);
            e->erase();
        }
        dialogCalls().clear();
        replies(c.replies);
        tagTheLine();
        const std::vector<KoDbObjectId> placed = tags();
        ASSERT_EQ(placed.size(), c.placed ? 1u : 0u);
        EXPECT_EQ(dialogCalls().size(), c.placed ? 1u : 0u);
        if (c.placed)
            EXPECT_TRUE(positionOf(placed[0]).isEqualTo(c.at));
        else
            EXPECT_TRUE(setDefsOf(line).empty()) << "nothing is created when the user stops";
    }
}

TEST_F(ScheduleTagTest, WithoutADefinitionNothingIsAsked)
{
    answer({L"12,3"});
    OxaRmCString layer(L"Tags");
    // A null definition id ends the call before its first prompt, which is why the queued point is
    // left over and neither a tag nor a property set appears.
    OxaScheduleUtility::addScheduleTagFor(L"KoDbLine", line, KoDbObjectId(), layer);
    EXPECT_TRUE(input().pending()) << "the answer is still unread";
    EXPECT_TRUE(tags().empty());
    EXPECT_TRUE(setDefsOf(line).empty());
}

// An anchor a reactor refuses by a throw as it joins the drawing: the throw reaches the caller, the
// anchor is freed (the sanitizers' leak check holds that) and the tag placed is closed, unanchored.
TEST_F(ScheduleTagTest, AnAnchorARefusedAddGivesBackIsFreedAndTheTagClosed)
{
    RefusingReactor refusing;
    refusing.refuse(OxaDbAnchorTagToEnt::desc());
    answer({L"12,3"});
    db()->addReactor(&refusing);
    EXPECT_THROW(tagTheLine(), std::runtime_error);
    // The drawing was given the address of a local object, so the reactor is taken off before that
    // object goes out of scope.
    db()->removeReactor(&refusing);
    const std::vector<KoDbObjectId> placed = tags();
    ASSERT_EQ(placed.size(), 1u);
    // Opening for write succeeds only when nobody else has the tag open, so eOk shows that the
    // throw left no open tag behind.
    KoDbObjectPointer<OxaDbMvBlockRef> tag(placed[0], KoDb::kForWrite);
    ASSERT_EQ(tag.openStatus(), Kova::eOk) << "the tag was left open";
    EXPECT_TRUE(tag->anchorId().isNull());
}

// A throw that cuts the anchoring short once the anchor joined the drawing, as it closes: the throw
// reaches the caller and the anchor stays the drawing's, closed, as does the tag.
TEST_F(ScheduleTagTest, AnAnchorAThrowCutsShortAfterItJoinedStaysTheDrawingsAndIsClosed)
{
    RefusingReactor refusing;
    answer({L"12,3"});
    db()->addReactor(&refusing);
    // This reactor lets the anchor join and throws only when it reports a change, so unlike the
    // test above the anchor is already the drawing's.
    refusing.throwOnModified(OxaDbAnchorTagToEnt::desc());
    EXPECT_THROW(tagTheLine(), std::runtime_error);
    db()->removeReactor(&refusing);
    std::vector<KoDbObjectId> anchors;
    // The anchor is found through the ids the reactor saw being added. The tag joined the drawing
    // as well, hence the filter by class.
    for (const KoDbObjectId& id : refusing.appended())
        if (id.objectClass() == OxaDbAnchorTagToEnt::desc())
            anchors.push_back(id);
    ASSERT_EQ(anchors.size(), 1u);
    // The temporary pointer closes the anchor again at the end of the statement.
    EXPECT_EQ(KoDbObjectPointer<OxaDbAnchorTagToEnt>(anchors[0], KoDb::kForWrite).openStatus(), Kova::eOk)
        << "the anchor is there, and closed";
    const std::vector<KoDbObjectId> placed = tags();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(KoDbObjectPointer<OxaDbMvBlockRef>(placed[0], KoDb::kForWrite).openStatus(), Kova::eOk);
}

TEST_F(ScheduleTagTest, TheEditorStaysClosedWhenTheUserSwitchedItOff)
{
    auto registry = OxaRegistryInfo::forCurrentProfile(L"OXA");
    // The preference holds back the editor only; the tag is still placed.
    ASSERT_TRUE(registry->writeRegistryBool(L"Preferences\\OxaTamsa70", L"DisplayEditScheduleDataDialog", false));
    EXPECT_FALSE(OxaScheduleUtility::displayEditScheduleDataDialog());
    answer({L"12,3"});
    tagTheLine();
    EXPECT_EQ(tags().size(), 1u);
    EXPECT_TRUE(dialogCalls().empty());
}

TEST_F(ScheduleTagTest, TheTagIsScaledByTheDrawingSetup)
{
    // Tags once at 1,1 and gives the scale of the last tag in the space, as tags of earlier calls
    // stay there. Both returns must be double for the lambda's return type to be deduced.
    auto scaleOfNewTag = [&](KoDbObjectId space) {
        answer({L"1,1"});
        tagTheLine();
        const std::vector<KoDbObjectId> placed = entitiesOf(space, OxaDbMvBlockRef::desc());
        EXPECT_FALSE(placed.empty());
        if (placed.empty())
            return 0.0;
        KoDbObjectPointer<OxaDbMvBlockRef> r(placed.back(), KoDb::kForRead);
        return r->scale();
    };
    EXPECT_DOUBLE_EQ(scaleOfNewTag(db()->modelSpaceId()), 1.0) << "without a drawing setup";
    OxaDbVarsDwgSetup* setup = nullptr;
    // The setup comes back open for write and is closed before the next tag is placed, which reads
    // it. Text height 2 times scale 50 gives 100.
    ASSERT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, db()), Kova::eOk);
    setup->setTextHeight(2);
    setup->setDwgScale(50);
    setup->close();
    EXPECT_DOUBLE_EQ(scaleOfNewTag(db()->modelSpaceId()), 100.0) << "text height times drawing scale";

    auto* paper = new KoDbViewport;
    paper->setDatabaseDefaults(db());
    appendEntity(db()->paperSpaceId(), paper);
    // The sheet has to be current before the next tag is placed, because the lambda looks for it
    // in paper space. The scale of 50 no longer counts there, so 2 remains.
    ASSERT_EQ(kodbLayoutManager()->setCurrentLayout(L"Layout1", db()), Kova::eOk);
    koedCommand(KoRt::kStr, L"_PSPACE", 0);
    EXPECT_DOUBLE_EQ(scaleOfNewTag(db()->paperSpaceId()), 2.0) << "the text height alone on the sheet";
}

TEST_F(ScheduleTagTest, ALeaderTagEndsTheLeaderOnTheTagsBoundary)
{
    // The first and the second point cannot be skipped; after them an empty answer ends.
    answer({L"L", L"", L"2,0", L"", L"12,0", L""});
    // L starts the leader, the first empty answer is refused, 2,0 is the first point, the next
    // empty answer is refused, 12,0 is the second point, and the last empty answer ends it.
    tagTheLine();
    const std::vector<KoDbObjectId> placed = tags(), drawn = leaders();
    ASSERT_EQ(placed.size(), 1u);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_TRUE(positionOf(placed[0]).isEqualTo({12, 0, 0}));
    KoDbObjectPointer<KoDbLeader> leader(drawn[0], KoDb::kForRead);
    ASSERT_EQ(leader->numVertices(), 2);
    EXPECT_TRUE(leader->firstVertex().isEqualTo({2, 0, 0}));
    // The tag sits on the last point, 12,0, but the leader stops one unit short at 11,0, where it
    // meets the tag's box coming from 2,0. The end is computed, so it is compared with a
    // tolerance.
    EXPECT_LT(leader->lastVertex().distanceTo({11, 0, 0}), 1e-6) << "on the box's near side";
    EXPECT_EQ(leader->layer(), L"Tags");
    EXPECT_TRUE(kohost::grDrawVectors().empty()) << "the rubber segments were taken away";
}

} // namespace
