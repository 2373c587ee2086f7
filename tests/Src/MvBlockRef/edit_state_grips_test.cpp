// The grips that switch a multi-view block reference between its edit states, and the grip
// that moves a view block instance within the reference.
#include "MvBlockGripSession.h"

#include "MvBlockRef/OxaGripMvBlockRefEdit.h"
#include "OxaDbDispRepSet.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

// Runs the grips by calling hotGrip, move and setDimValue2 directly and reads the outcome back
// from the edit state manager, from the reference's view block instance or from the recording
// stream. The helpers build grips with fixed arguments, so the expected values can be written as
// literals. States and offsets build up from call to call within a test, so its steps depend on
// their order. The last test sends the moved instance through a saved file and looks it up again
// in the copy.
class EditStateGrips : public MvBlockGripSession {
protected:
    std::unique_ptr<OxaGripMvBlockRefEditAttributeJustification> justification(int index, bool enter)
    {
        return make<OxaGripMvBlockRefEditAttributeJustification>(viewBlock, index, OxaRmCString(L"TAG"), 2, enter);
    }
    std::unique_ptr<OxaGripMvBlockRefViewblockOffset> offsetGrip(KoDbObjectId block)
    {
        // The recorded vector (9, 9, 9) differs from the instance's offset, which starts at zero,
        // so the two cannot be confused. The directions have lengths 3, 2 and 4: a dimension that
        // did not reduce them to unit length would turn an X value of -5 into -15.
        return make<OxaGripMvBlockRefViewblockOffset>(block, OxaRmCString(L"VB"), 6, KoGeVector3d(9, 9, 9),
                                                      KoGeVector3d(3, 0, 0), KoGeVector3d(0, 2, 0),
                                                      KoGeVector3d(0, 0, 4));
    }
    // Asked again on each call, because a hotGrip can replace or remove the state. Null means the
    // reference is in no edit state.
    OxaEditState* state() const { return OxaEditStateManager::instance()->currentState(ref); }
    KoGeVector3d offset()
    {
        // Copied out inside the callback, so that no pointer to the instance is used after withRef
        // has returned.
        KoGeVector3d v;
        withRef([&](OxaDbMvBlockRef* r) { v = r->getViewBlock(viewBlock)->offset(); }, KoDb::kForRead);
        return v;
    }
};

TEST_F(EditStateGrips, TogglesEnterAndLeaveTheStates)
{
    auto enterAll = make<OxaGripMvBlockRefEditAttributes>(true);
    auto leaveAll = make<OxaGripMvBlockRefEditAttributes>(false);
    // hotGrip answers 4 when it changed the state and 3 when it left things as they were, as the
    // second leaveAll and the grip without an entity do below.
    EXPECT_EQ(enterAll->hotGrip(nullptr), 4);
    ASSERT_NE(OxaEditStateGripEditAttribute::cast(state()), nullptr);

    EXPECT_EQ(justification(1, true)->hotGrip(nullptr), 4);
    auto* just = OxaEditStateGripEditAttributeJustification::cast(state());
    ASSERT_NE(just, nullptr);
    EXPECT_EQ(just->attributeIndex(), 1);
    EXPECT_EQ(just->viewBlockId(), viewBlock);
    // A negative index is brought to -1, whatever its size: -4 goes in and -1 is read back. The
    // state is fetched anew afterwards rather than through just, which was taken before this grip
    // ran.
    EXPECT_EQ(justification(-4, true)->hotGrip(nullptr), 4);
    EXPECT_EQ(OxaEditStateGripEditAttributeJustification::cast(state())->attributeIndex(), -1);

    // Leaving one attribute's justification returns to the editing of all attributes.
    EXPECT_EQ(justification(1, false)->hotGrip(nullptr), 4);
    EXPECT_NE(OxaEditStateGripEditAttribute::cast(state()), nullptr);
    EXPECT_EQ(leaveAll->hotGrip(nullptr), 4);
    EXPECT_EQ(state(), nullptr);
    EXPECT_EQ(leaveAll->hotGrip(nullptr), 3) << "no state left to remove";

    // A grip of no entity cannot change a state.
    OxaGripMvBlockRefEditAttributes loose(nullptr, nullptr, true);
    EXPECT_EQ(loose.hotGrip(nullptr), 3);
    // The count covers the whole manager, so leaving a state must take its entry away and not just
    // empty it.
    EXPECT_EQ(OxaEditStateManager::instance()->stateCount(), 0u);

    // The text follows the enter flag the grip was made with, not the current state: no state
    // exists here, yet leaveAll still offers to finish.
    EXPECT_STREQ(enterAll->toolTip(), L"Edit attributes");
    EXPECT_STREQ(leaveAll->toolTip(), L"Finish editing attributes");
    EXPECT_STREQ(justification(0, true)->toolTip(), L"Edit attribute justification");
    EXPECT_STREQ(justification(0, false)->toolTip(), L"Finish editing attribute justification");
    EXPECT_EQ(enterAll->glyph()->glyphType(), 2);
    EXPECT_EQ(enterAll->glyph()->color(), 2);
}

TEST_F(EditStateGrips, AttributeTogglesShareOneGripData)
{
    auto plain = make<OxaGripMvBlockRefEditAttributes>(true);
    // Set between the making of the two grips. The one made earlier still asks for data that is
    // not per viewport, although the reference has a scale id by then.
    withRef([&](OxaDbMvBlockRef* r) { ASSERT_EQ(r->setAnnoScaleId(77), Kova::eOk); });
    auto annotated = make<OxaGripMvBlockRefEditAttributes>(false);
    OxaGripData* data = annotated->gripData();
    // Has to be read before plain asks for its data: both grips hand out the same object, and the
    // next request rewrites this value.
    EXPECT_TRUE(data->isPerViewport());
    EXPECT_EQ(plain->gripData(), data);
    EXPECT_FALSE(data->isPerViewport()) << "it follows the grip that asked last";
    EXPECT_EQ(data->reorientationType(), 5);
    EXPECT_EQ(data->viewDirVisibilityType(), 0);
    EXPECT_EQ(data->gripNumber(), 2);
    EXPECT_EQ(data->flags(), 106u);
    EXPECT_EQ(data->dispRepClasses().size(), 1u);
}

TEST_F(EditStateGrips, ViewBlockOffsetMovesTheInstanceInWorldUnits)
{
    auto g = offsetGrip(viewBlock);
    withRef([&](OxaDbMvBlockRef* r) {
        // Scale 2 and a turn do not change what a world delta adds to the offset.
        ASSERT_EQ(r->setPlacement({10, 0, 0}, std::numbers::pi / 3, 2), Kova::eOk);
        EXPECT_EQ(g->move(r, {1, 2, 3}), Kova::eOk);
        // A zero move is accepted and adds nothing, whereas a zero typed into the Z dimension is
        // refused further down.
        EXPECT_EQ(g->move(r, {0, 0, 0}), Kova::eOk);
    });
    EXPECT_TRUE(offset().isEqualTo({1, 2, 3}));

    OxaGripDimSetValueMvBlkRefViewBlockOffsetX x(g.get());
    OxaGripDimSetValueMvBlkRefViewBlockOffsetY y(g.get());
    OxaGripDimSetValueMvBlkRefViewBlockOffsetZ z(g.get());
    KoGeVector3d applied;
    withRef([&](OxaDbMvBlockRef* r) {
        // From (1, 2, 3), X by -5 gives (-4, 2, 3), Y by 2 gives (-4, 4, 3) and Z by 0.5 gives
        // (-4, 4, 3.5). Each call reports in applied only its own step, not the new offset.
        EXPECT_EQ(x.setDimValue2(r, -5, applied), Kova::eOk);
        EXPECT_TRUE(applied.isEqualTo({-5, 0, 0})) << "along the unit X direction";
        EXPECT_EQ(y.setDimValue2(r, 2, applied), Kova::eOk);
        EXPECT_EQ(z.setDimValue2(r, 0.5, applied), Kova::eOk);
        EXPECT_TRUE(applied.isEqualTo({0, 0, 0.5}));
        // Z refuses -5 although X took it above, so the rule on signs is not the same for all
        // three axes. The offset checked next shows that a refused value moves nothing.
        for (double refused : {0.0, -5.0, std::nan("")})
            EXPECT_EQ(z.setDimValue2(r, refused, applied), Kova::eInvalidInput) << refused;
    });
    EXPECT_TRUE(offset().isEqualTo({-4, 4, 3.5}));

    // The model space id is a valid object id but names no view block of the reference, so there
    // is no instance to move. The grip and the dimension built on it both report that as invalid
    // input.
    auto elsewhere = offsetGrip(db()->modelSpaceId());
    OxaGripDimSetValueMvBlkRefViewBlockOffsetX missing(elsewhere.get());
    auto toggle = make<OxaGripMvBlockRefEditAttributes>(true);
    // A dimension given a grip of another class has no offset to work on and must refuse instead
    // of treating it as an offset grip.
    OxaGripDimSetValueMvBlkRefViewBlockOffsetX wrongKind(toggle.get());
    withRef([&](OxaDbMvBlockRef* r) {
        EXPECT_EQ(elsewhere->move(r, {1, 0, 0}), Kova::eInvalidInput);
        EXPECT_EQ(missing.setDimValue2(r, 1, applied), Kova::eInvalidInput);
        EXPECT_EQ(wrongKind.setDimValue2(r, 1, applied), Kova::eInvalidInput);
    });
    EXPECT_EQ(g->move(nullptr, {1, 0, 0}), Kova::eInvalidInput);
    EXPECT_EQ(x.setDimValue2(nullptr, 1, applied), Kova::eInvalidInput);
    // An offset can be changed only through a reference open for write; one open for read is
    // refused. The check after it covers all the refusals since the last one.
    withRef([&](OxaDbMvBlockRef* r) { EXPECT_EQ(g->move(r, {1, 0, 0}), Kova::eInvalidInput); }, KoDb::kForRead);
    EXPECT_TRUE(offset().isEqualTo({-4, 4, 3.5}));
}

TEST_F(EditStateGrips, ViewBlockOffsetGripDataTooltipAndMarker)
{
    auto g = offsetGrip(viewBlock);
    // Comes back as it was handed to the constructor, while the instance itself has not moved.
    EXPECT_TRUE(g->recordedVector().isEqualTo({9, 9, 9}));
    OxaGripData* data = g->gripData();
    // Both calls give one object, so whatever is set through one is seen through the other.
    EXPECT_EQ(data, g->getGripDataToChange());
    EXPECT_EQ(data->gripNumber(), 6);
    EXPECT_EQ(data->flags(), 64u);
    EXPECT_EQ(data->dispRepClasses().at(0), OxaDbDispRepMvBlockRef::desc());
    EXPECT_STREQ(g->toolTip(), L"Move view block VB");
    EXPECT_STREQ(g->isA()->name(), L"OxaGripMvBlockRefViewblockOffset");

    // The marker is drawn around the base point, so this has to come before the drawing. Its arms
    // reach 5 units each way: around x = 2 the first line runs from -3 to 7.
    g->setBasePoint({2, 2, 0});
    g->drawAdditionalGraphics(&stream, KoDbGripOperations::kDragImageGrip, 1);
    EXPECT_TRUE(stream.hasLine({-3, 2, 0}, {7, 2, 0}));
    EXPECT_TRUE(stream.hasLine({2, -3, 0}, {2, 7, 0}));
}

TEST_F(EditStateGrips, InstancesAndAttributesSurviveACopyOfTheDrawing)
{
    auto g = offsetGrip(viewBlock);
    withRef([&](OxaDbMvBlockRef* r) { ASSERT_EQ(g->move(r, {1, 2, 3}), Kova::eOk); });
    const std::wstring file = (tempDir("mvblock") / "copy.dwg").wstring();
    ASSERT_EQ(db()->saveAs(file.c_str()), Kova::eOk);
    KoDbDatabase copy(false, true);
    ASSERT_EQ(copy.readDwgFile(file.c_str()), Kova::eOk);
    KoDbObjectId id;
    // Object ids belong to one database, while handles are kept in the file, so the handle is the
    // way to find the same reference in the copy.
    ASSERT_EQ(copy.getObjectId(id, false, ref.handle()), Kova::eOk);
    KoDbObjectPointer<OxaDbMvBlockRef> r(id, KoDb::kForRead);
    ASSERT_EQ(r.openStatus(), Kova::eOk);
    ASSERT_EQ(r->getViewBlock(viewBlock), nullptr) << "the copy's view block has an id of its own";
    KoDbObjectId block;
    // The view block is found by its handle too. That the instance answers to this new id shows
    // that the link between reference and view block was translated on reading.
    ASSERT_EQ(copy.getObjectId(block, false, viewBlock.handle()), Kova::eOk);
    const OxaMvBlockViewInstance* inst = r->getViewBlock(block);
    ASSERT_NE(inst, nullptr);
    EXPECT_TRUE(inst->offset().isEqualTo({1, 2, 3}));
    ASSERT_EQ(inst->numAttributes(), 1);
    EXPECT_EQ(inst->attributeAt(0)->name(), L"TAG");
    EXPECT_EQ(inst->attributeAt(0)->attributeForRead()->textString(), L"ABC");
    EXPECT_TRUE(inst->attributeAt(0)->attributeForRead()->position().isEqualTo({1, 1, 0}));
    EXPECT_DOUBLE_EQ(inst->attributeAt(0)->mlattWidth(), 4);
}

} // namespace
