// Anchored objects while host commands change their curves: they keep their place along a
// stretched line, move to the new piece of a broken one, and get the child-outside action when
// the line leaves them.
#include "ReactSession.h"

#include "App/OxaAnchorReactor.h"
#include "App/OxaDatabaseDataOxaCore.h"
#include "KoText.h"
#include "OxaDbAnchorEntToCurve.h"
#include "OxaDbColumn.h"
#include "OxaDbGeo.h"
#include "kodb.h"

namespace {

// Anchors symbols to a curve, lets the host's stretch, break, trim and extend commands change it,
// and compares a snapshot of the children with the expected curve, offset and position. SetUp
// gives the tests a line from 0 to 10 on the X axis and the reactor of the open drawing; addChild
// places a child at an offset and read takes the snapshot afterwards. Offsets run along the curve,
// so a child that keeps its place needs a new offset when the end it is measured from moves. The
// last two tests call the reactor's static helpers directly on lines outside the drawing.
class ReactAnchorTest : public ReactSession {
protected:
    void SetUp() override
    {
        ReactSession::SetUp();
        // A fatal failure in the base SetUp returns from that call alone, so it is asked for here
        // before hub is used.
        if (HasFatalFailure())
            return;
        reactor = hub->getDatabaseData(db())->anchorReactor();
        ASSERT_NE(reactor, nullptr);
        line = append(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0)));
    }

    KoDbObjectId append(KoDbEntity* ent)
    {
        KoDbObjectPointer<KoDbBlockTableRecord> ms(db()->modelSpaceId(), KoDb::kForWrite);
        KoDbObjectId id;
        EXPECT_EQ(ms->appendKoDbEntity(id, ent), Kova::eOk);
        ent->close();
        return id;
    }
    // A symbol one unit wide anchored to the curve.
    KoDbObjectId addChild(const KoDbObjectId& curve, OxaAnchorToCurveX::OffsetType type, double offset)
    {
        const KoDbObjectId id = append(new OxaDbGeoSymbol());
        KoDbObjectPointer<OxaDbGeo> geo(id, KoDb::kForWrite);
        EXPECT_EQ(geo->setAnchor(new OxaDbAnchorEntToCurve(curve, type, offset)), Kova::eOk);
        EXPECT_EQ(geo->anchorChanged(), Kova::eOk);
        return id;
    }
    // A snapshot of a child taken after a command. An absent anchor leaves curve null and offset
    // 0, which is how a disconnected child is recognised.
    struct Child {
        bool erased = false;
        KoDbObjectId curve; // null when it has no anchor
        double offset = 0;
        KoGePoint3d at;
    };
    static Child read(const KoDbObjectId& id)
    {
        Child c;
        // The last argument lets an erased child be opened too, so its state can be read after the
        // delete action.
        KoDbObjectPointer<OxaDbGeo> geo(id, KoDb::kForRead, true);
        EXPECT_EQ(geo.openStatus(), Kova::eOk);
        c.erased = geo->isErased();
        c.at = geo->location();
        OxaDbAnchorEntToCurve* anchor = nullptr;
        if (geo->openAnchor(anchor, KoDb::kForRead) == Kova::eOk) {
            c.curve = anchor->curveId();
            c.offset = anchor->offsetDistance();
            anchor->close();
        }
        return c;
    }
    void run(const wchar_t* command, std::initializer_list<std::wstring> lines)
    {
        answer(lines);
        ASSERT_EQ(kohost::runCommandLine(command), Kova::eOk);
    }
    static std::pair<KoGePoint3d, KoGePoint3d> ends(const KoDbObjectId& id)
    {
        KoDbObjectPointer<KoDbLine> l(id, KoDb::kForRead);
        return {l->startPoint(), l->endPoint()};
    }

    OxaAnchorReactor* reactor = nullptr;
    KoDbObjectId line;
};

TEST_F(ReactAnchorTest, ChildrenKeepTheirPlaceOnAStretchedLine)
{
    struct Case {
        const char* what;
        std::initializer_list<std::wstring> replies; // window corners, base point, second point
        OxaAnchorToCurveX::OffsetType type;
        double offset, offsetAfter;
    };
    // The child sits at x = 3 in these cases. Start moved from 0 to -2: 3 from the start becomes
    // 5. End moved from 10 to 12: -7 from the end becomes -9, while an offset from the start stays
    // 3. Start moved to 1: 3 becomes 2.
    const Case cases[] = {
        {"start outwards by 2", {L"-1,-1", L"1,1", L"0,0", L"-2,0"}, OxaAnchorToCurveX::kFromStart, 3, 5},
        {"end outwards, offset from the start", {L"9,-1", L"11,1", L"10,0", L"12,0"}, OxaAnchorToCurveX::kFromStart, 3, 3},
        {"end outwards, offset from the end", {L"9,-1", L"11,1", L"10,0", L"12,0"}, OxaAnchorToCurveX::kFromEnd, -7, -9},
        {"start inwards", {L"-1,-1", L"1,1", L"0,0", L"1,0"}, OxaAnchorToCurveX::kFromStart, 3, 2},
        {"from the middle", {L"-1,-1", L"1,1", L"0,0", L"-2,0"}, OxaAnchorToCurveX::kFromMiddle, -2, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The previous case left the line stretched; the scope closes it again before the
            // command opens it.
            KoDbObjectPointer<KoDbLine> l(line, KoDb::kForWrite);
            l->setStartPoint(KoGePoint3d(0, 0, 0));
            l->setEndPoint(KoGePoint3d(10, 0, 0));
        }
        const KoDbObjectId child = addChild(line, c.type, c.offset);
        const KoGePoint3d at = read(child).at;
        run(L"STRETCH", c.replies);
        const Child after = read(child);
        EXPECT_FALSE(after.erased);
        EXPECT_EQ(after.curve, line);
        EXPECT_NEAR(after.offset, c.offsetAfter, 1e-9);
        EXPECT_TRUE(after.at.isEqualTo(at)) << "the child stays where it was";
        KoDbObjectPointer<KoDbEntity> gone(child, KoDb::kForWrite);
        gone->erase();
    }
}

TEST_F(ReactAnchorTest, StretchesThatMoveBothEndsOrTheChildItselfLeaveTheOffset)
{
    const KoDbObjectId child = addChild(line, OxaAnchorToCurveX::kFromStart, 3);
    // The whole line moves: its length stays.
    run(L"STRETCH", {L"-1,-1", L"11,1", L"0,0", L"0,5"});
    EXPECT_NEAR(read(child).offset, 3, 1e-9);
    // The start and the child in the window: the child is selected and moves with the host.
    run(L"STRETCH", {L"-1,4", L"4,6", L"0,5", L"-2,5"});
    EXPECT_EQ(ends(line).first, KoGePoint3d(-2, 5, 0));
    // The start went to -2 and the child from 3 to 1, which again leaves 3 between them;
    // correcting the offset as for an unselected child would give 5.
    EXPECT_NEAR(read(child).offset, 3, 1e-9);
    EXPECT_TRUE(read(child).at.isEqualTo(KoGePoint3d(1, 5, 0)));
}

// A grip stretch edits the grip-edit selection: a child in it is left alone, whatever was selected
// last at a prompt.
TEST_F(ReactAnchorTest, AGripStretchLeavesTheChildrenOfItsSelectionAlone)
{
    const KoDbObjectId child = addChild(line, OxaAnchorToCurveX::kFromStart, 3);
    const KoDbObjectId other = addChild(line, OxaAnchorToCurveX::kFromStart, 4);
    defineCommand(L"GRIP_STRETCH", [&] {
        ASSERT_TRUE(data()->gripStretchCommandActive());
        // The selection of a grip edit is taken from this list, so child counts as selected and
        // other does not.
        data()->pickfirstIds() = KoDbObjectIdArray{child, line};
        KoDbObjectPointer<KoDbLine> l(line, KoDb::kForWrite);
        l->setStartPoint(KoGePoint3d(-2, 0, 0));
    });
    ASSERT_EQ(kohost::runCommandLine(L"GRIP_STRETCH"), Kova::eOk);
    EXPECT_NEAR(read(child).offset, 3, 1e-9) << "selected: it moves with the grip edit";
    EXPECT_NEAR(read(other).offset, 6, 1e-9) << "not selected: it keeps its place";
}

TEST_F(ReactAnchorTest, AChildTheLineLeavesGetsTheChildOutsideAction)
{
    struct Case {
        const char* what;
        int action; // -1: the reactor switched off instead
        bool held;  // another entity holds the child
        bool erased, anchored;
    };
    // Action 0 erases the child unless something holds it, 1 leaves it, 2 takes its anchor away; 7
    // is none of these and leaves it as 1 does.
    for (const Case& c : {Case{"delete", 0, false, true, true}, Case{"delete, but held", 0, true, false, true},
                          Case{"keep", 1, false, false, true}, Case{"disconnect", 2, false, false, false},
                          Case{"an unknown action", 7, false, false, true}, Case{"switched off", -1, false, false, true}}) {
        SCOPED_TRACE(c.what);
        {
            KoDbObjectPointer<KoDbLine> l(line, KoDb::kForWrite);
            l->setEndPoint(KoGePoint3d(10, 0, 0));
        }
        const KoDbObjectId child = addChild(line, OxaAnchorToCurveX::kFromStart, 8);
        if (c.held) {
            const KoDbObjectId column = append(new OxaDbColumn(KoGePoint3d(20, 0, 0), 1, 1, 1));
            KoDbObjectPointer<OxaDbGeo> geo(child, KoDb::kForWrite);
            ASSERT_EQ(geo->addHolder(column), Kova::eOk);
        }
        reactor->enable(c.action >= 0);
        // When switched off, the action is still 0, the one that erases, so a surviving child
        // shows that the reactor did nothing.
        reactor->setChildOutsideAction(c.action >= 0 ? c.action : 0);
        // The end comes back to 4: the child's middle (8) is beyond it.
        run(L"STRETCH", {L"9,-1", L"11,1", L"10,0", L"4,0"});
        const Child after = read(child);
        EXPECT_EQ(after.erased, c.erased);
        EXPECT_EQ(!after.curve.isNull(), c.anchored);
        EXPECT_NEAR(after.offset, c.anchored ? 8 : 0, 1e-9);
        EXPECT_TRUE(after.at.isEqualTo(KoGePoint3d(8, 0, 0))) << "a disconnected child is put back";
        if (!after.erased) {
            KoDbObjectPointer<KoDbEntity> gone(child, KoDb::kForWrite);
            gone->erase();
        }
    }
}

TEST_F(ReactAnchorTest, ChildrenOfABrokenLineMoveToItsNewPiece)
{
    const KoDbObjectId kept = addChild(line, OxaAnchorToCurveX::kFromStart, 2);
    const KoDbObjectId fromStart = addChild(line, OxaAnchorToCurveX::kFromStart, 8);
    const KoDbObjectId fromEnd = addChild(line, OxaAnchorToCurveX::kFromEnd, -1.5);
    // Set by hand so that the check for null at the end has something to show: the command's end
    // must clear it.
    reactor->setLastStretchedObject(line);
    run(L"BREAK", {L"5,0", L"5,0", L"6,0"});
    EXPECT_EQ(ends(line), std::make_pair(KoGePoint3d(0, 0, 0), KoGePoint3d(5, 0, 0)));
    EXPECT_NEAR(read(kept).offset, 2, 1e-9);
    EXPECT_EQ(read(kept).curve, line);

    const Child a = read(fromStart), b = read(fromEnd);
    ASSERT_FALSE(a.curve.isNull());
    EXPECT_NE(a.curve, line);
    EXPECT_EQ(ends(a.curve), std::make_pair(KoGePoint3d(6, 0, 0), KoGePoint3d(10, 0, 0)));
    EXPECT_EQ(b.curve, a.curve);
    EXPECT_FALSE(a.erased) << "erased when it left the line, restored on the new piece";
    EXPECT_FALSE(b.erased);
    // The new piece starts at 6, so the child at 8 is 2 from its start. Its end is still 10, so
    // -1.5 from the end needs no change.
    EXPECT_NEAR(a.offset, 2, 1e-9);
    EXPECT_NEAR(b.offset, -1.5, 1e-9);
    EXPECT_TRUE(a.at.isEqualTo(KoGePoint3d(8, 0, 0)));
    EXPECT_TRUE(b.at.isEqualTo(KoGePoint3d(8.5, 0, 0)));

    // The command's end drops what it recorded.
    EXPECT_TRUE(reactor->curveRecords().empty());
    EXPECT_EQ(reactor->processedCurves().length(), 0);
    EXPECT_TRUE(reactor->lastStretchedObject().isNull());
    EXPECT_TRUE(reactor->appendedCurve().isNull());
    EXPECT_TRUE(reactor->pendingCurve().isNull());
}

TEST_F(ReactAnchorTest, ChildrenOfABrokenArcMoveToItsNewPiece)
{
    const double pi = 3.14159265358979323846;
    // A half circle of radius 5: lengths are 5 times the angle, so offset 2 lies at 0.4 and offset
    // 12 at 2.4 radians.
    const KoDbObjectId arc = append(new KoDbArc(KoGePoint3d(0, 0, 0), KoGeVector3d::kZAxis, 5, 0, pi));
    const KoDbObjectId kept = addChild(arc, OxaAnchorToCurveX::kFromStart, 2);
    const KoDbObjectId moves = addChild(arc, OxaAnchorToCurveX::kFromStart, 12);
    const KoGePoint3d at = read(moves).at;
    // The gap runs from 60 degrees, the point (5 cos 60, 5 sin 60), to 90 degrees.
    run(L"BREAK", {L"0,5", L"2.5,4.330127018922193", L"0,5"});
    {
        KoDbObjectPointer<KoDbArc> a(arc, KoDb::kForRead);
        EXPECT_NEAR(a->endAngle(), pi / 3, 1e-9);
    }
    EXPECT_EQ(read(kept).curve, arc);
    EXPECT_NEAR(read(kept).offset, 2, 1e-9);
    const Child moved = read(moves);
    ASSERT_FALSE(moved.curve.isNull());
    EXPECT_NE(moved.curve, arc);
    KoDbObjectPointer<KoDbArc> piece(moved.curve, KoDb::kForRead);
    ASSERT_EQ(piece.openStatus(), Kova::eOk);
    EXPECT_NEAR(piece->startAngle(), pi / 2, 1e-9);
    EXPECT_NEAR(piece->endAngle(), pi, 1e-9);
    // The new piece starts at 90 degrees, 5 pi / 2 or about 7.854 along the old arc, so 12 becomes
    // about 4.146.
    EXPECT_NEAR(moved.offset, 12 - 5 * pi / 2, 1e-9);
    EXPECT_TRUE(moved.at.isEqualTo(at));
}

TEST_F(ReactAnchorTest, ATrimMovesChildrenBeyondTheCutToTheNewPieceAndDropsThoseInTheGap)
{
    append(new KoDbLine(KoGePoint3d(3, -1, 0), KoGePoint3d(3, 1, 0)));
    append(new KoDbLine(KoGePoint3d(7, -1, 0), KoGePoint3d(7, 1, 0)));
    const KoDbObjectId before = addChild(line, OxaAnchorToCurveX::kFromStart, 2);
    const KoDbObjectId inGap = addChild(line, OxaAnchorToCurveX::kFromStart, 5);
    const KoDbObjectId beyond = addChild(line, OxaAnchorToCurveX::kFromStart, 8.5);
    // Both cutting edges picked, then the line between them.
    run(L"TRIM", {L"3,0.5", L"7,0.5", L"", L"3.8,0", L""});
    EXPECT_EQ(ends(line), std::make_pair(KoGePoint3d(0, 0, 0), KoGePoint3d(3, 0, 0)));
    EXPECT_EQ(read(before).curve, line);
    EXPECT_NEAR(read(before).offset, 2, 1e-9);
    EXPECT_TRUE(read(inGap).erased);
    const Child moved = read(beyond);
    ASSERT_FALSE(moved.curve.isNull());
    EXPECT_EQ(ends(moved.curve), std::make_pair(KoGePoint3d(7, 0, 0), KoGePoint3d(10, 0, 0)));
    EXPECT_FALSE(moved.erased);
    EXPECT_NEAR(moved.offset, 1.5, 1e-9);
    EXPECT_TRUE(moved.at.isEqualTo(KoGePoint3d(8.5, 0, 0)));
}

TEST_F(ReactAnchorTest, AnExtendedLineKeepsItsChildrenInPlace)
{
    append(new KoDbLine(KoGePoint3d(12, -1, 0), KoGePoint3d(12, 1, 0)));
    const KoDbObjectId fromEnd = addChild(line, OxaAnchorToCurveX::kFromEnd, -2);
    const KoDbObjectId fromStart = addChild(line, OxaAnchorToCurveX::kFromStart, 3);
    // The pick at 9.8 is near the end at 10, so that end is drawn out to the edge at 12. The child
    // at 8 was -2 from the end and is now -4.
    run(L"EXTEND", {L"12,0.5", L"", L"9.8,0", L""});
    EXPECT_EQ(ends(line).second, KoGePoint3d(12, 0, 0));
    EXPECT_NEAR(read(fromEnd).offset, -4, 1e-9);
    EXPECT_TRUE(read(fromEnd).at.isEqualTo(KoGePoint3d(8, 0, 0)));
    EXPECT_NEAR(read(fromStart).offset, 3, 1e-9);
}

TEST_F(ReactAnchorTest, OffsetsMoveOnlyWhenOneEndMovesMoreThanTheOther)
{
    KoDbLine before(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0));
    struct Case {
        KoGePoint3d s, e;
        double fromStart, fromEnd;
    };
    // The result is what is added to an offset. Start to -2 gives 2, as in 3 to 5; end to 12 gives
    // -2, as in -7 to -9; end back to 7 gives 3. A plain shift by 1 and a growth by 1 at both ends
    // give 0, as neither end moves more than the other.
    for (const Case& c : {Case{{-2, 0, 0}, {10, 0, 0}, 2, 0}, Case{{0, 0, 0}, {12, 0, 0}, 0, -2},
                          Case{{0, 0, 0}, {7, 0, 0}, 0, 3}, Case{{1, 0, 0}, {11, 0, 0}, 0, 0},
                          Case{{-1, 0, 0}, {11, 0, 0}, 0, 0}}) {
        KoDbLine after(c.s, c.e);
        EXPECT_NEAR(OxaAnchorReactor::distance(&after, &before, 0), c.fromStart, 1e-9);
        EXPECT_NEAR(OxaAnchorReactor::distance(&after, &before, 1), c.fromEnd, 1e-9);
        // For 2 the result is exactly 0 in each of these cases.
        EXPECT_EQ(OxaAnchorReactor::distance(&after, &before, 2), 0);
    }
}

TEST_F(ReactAnchorTest, AChildFitsACurveWhenItStillLiesOnIt)
{
    KoDbLine curve(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0));
    struct Case {
        KoGePoint3d s, e;
        bool trimExtend, resize;
    };
    // On the 0 to 10 curve, 9.5 to 10.5 has its middle right on the end and passes the looser trim
    // test but not the resize test. 9 to 12 overlaps the curve too, but its middle 10.5 is beyond
    // it and both refuse. A child of no length at the end is refused as well.
    for (const Case& c : {Case{{2, 0, 0}, {3, 0, 0}, true, true}, Case{{9.5, 0, 0}, {10.5, 0, 0}, true, false},
                          Case{{9, 0, 0}, {12, 0, 0}, false, false}, Case{{11, 0, 0}, {12, 0, 0}, false, false},
                          Case{{10, 0, 0}, {10, 0, 0}, false, false}}) {
        KoDbLine child(c.s, c.e);
        EXPECT_EQ(OxaAnchorReactor::fitAfterTrimExtend(&curve, &child), c.trimExtend) << c.s.x << ".." << c.e.x;
        EXPECT_EQ(OxaAnchorReactor::fitAfterResize(&curve, &child), c.resize) << c.s.x << ".." << c.e.x;
    }
}

} // namespace
