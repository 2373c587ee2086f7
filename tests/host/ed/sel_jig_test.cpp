/*
 * Drags a test segment through KoEdJig with scripted input and checks the result code, the
 * acquired value and the graphics shown meanwhile. Lines are queued before drag() runs: a "~move"
 * line is a cursor sample and a plain line is an answer. For each of them the jig's sampler()
 * acquires a value, and update() follows when that value is new. SegmentJig counts both calls and
 * looks at the transient manager from inside sampler(), while the previous drawing is still up.
 * Other tests check that a cancelled or throwing drag leaves the host ready for the next one.
 */
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdCommandStack.h"
#include "ed/jig/KoEdJig.h"
#include "ed/jig/KoEdView.h"
#include "ed/jig/KoGiTransientManager.h"
#include "sel_fixture.h"

#include <cmath>
#include <stdexcept>

namespace {

// Drags the end of a segment from (0,0); acquires a point, a distance or an angle.
class SegmentJig : public KoEdJig {
public:
    enum class Mode { kPoint, kDist, kAngle };
    Mode mode = Mode::kPoint;
    // Owned by the jig until append() puts it in the drawing; the destructor tells the two cases
    // apart by the object id.
    SelTestSegment* seg = new SelTestSegment;
    // Starts off the z = 0 plane, so that a first sample at the origin would still count as a
    // change.
    KoGePoint3d point{-1, -1, -1};
    double value = -1;
    int samples = 0, updates = 0;
    size_t transientsSeen = 0;
    KoGePoint3d shownEnd;

    ~SegmentJig() override
    {
        // A valid id means the database owns the segment by now, and deleting it here would free
        // it a second time.
        if (!seg->objectId().isValid())
            delete seg;
    }
    DragStatus sampler() override
    {
        ++samples;
        // The transients seen here come from the previous sample, as this one has not reached
        // update() yet; on the first call there are none. The last point of the last polyline is
        // the segment's end, since worldDraw() draws from and then to.
        if (const auto& t = kogiGetTransientManager()->transients(); !t.empty()) {
            transientsSeen = t.size();
            shownEnd = t.back().graphics.back().points.back();
        }
        KoGePoint3d p;
        double v = 0;
        DragStatus st = mode == Mode::kPoint  ? acquirePoint(p, KoGePoint3d::kOrigin)
                        : mode == Mode::kDist ? acquireDist(v, KoGePoint3d::kOrigin)
                                              : acquireAngle(v, KoGePoint3d::kOrigin);
        // Keywords, cancels and other special answers leave before point or value is touched.
        if (st != kNormal)
            return st;
        if (mode == Mode::kPoint) {
            // Reporting no change for a repeated point keeps drag() from calling update() for it.
            // Distances and angles are passed on without this comparison.
            if (p.isEqualTo(point))
                return kNoChange;
            point = p;
        } else {
            value = v;
        }
        return kNormal;
    }
    bool update() override
    {
        ++updates;
        // In the distance and angle modes point keeps its starting value; those tests look at
        // value alone.
        seg->to = point;
        return true;
    }
    KoDbEntity* entity() const override { return seg; }
};

class JigTest : public SelSession {};

TEST_F(JigTest, DragResultsFollowTheAnswers)
{
    // Keywords answer by their place in "Keep Undo": "k" abbreviates the first and gives kKW1,
    // "UNDO" is the second and gives kKW2. Where a refused line is followed by another, the jig
    // has to ask again to reach the expected result.
    struct Case {
        std::vector<std::wstring> lines;
        int controls;
        int result;
    } cases[] = {
        {{L"~move 3,0", L"~move 5,5", L"7,7"}, 0, KoEdJig::kNormal},
        {{L"~move 3,0", L"3,0"}, 0, KoEdJig::kNormal}, // accepted where the last sample was
        {{L"k"}, 0, KoEdJig::kKW1},
        {{L"~move 1,1", L"UNDO"}, 0, KoEdJig::kKW2},
        {{L""}, KoEdJig::kNullResponseAccepted, KoEdJig::kNull},
        {{L"", L"1,1"}, 0, KoEdJig::kNormal}, // an empty answer is refused
        {{L"^C"}, 0, KoEdJig::kCancel},
        {{L"~move 1,1"}, 0, KoEdJig::kCancel}, // the input ends
        {{L"hello"}, KoEdJig::kAcceptOtherInputString, KoEdJig::kOther},
        {{L"hello", L"2,2"}, 0, KoEdJig::kNormal},
        {{L"~modeless"}, 0, KoEdJig::kModeless},
    };
    for (const Case& c : cases) {
        SegmentJig jig;
        jig.setKeywordList(L"Keep Undo");
        jig.setDispPrompt(L"\nEnd point: ");
        jig.setUserInputControls(static_cast<KoEdJig::UserInputControls>(c.controls));
        for (const std::wstring& l : c.lines)
            input().push(l);
        std::string what = kohost::toUtf8(c.lines[0]);
        EXPECT_EQ(jig.drag(), c.result) << what;
        // A line left over would show that the drag ended too early, and it could feed the next
        // case.
        EXPECT_EQ(input().pending(), 0u) << what;
        EXPECT_TRUE(kogiGetTransientManager()->transients().empty()) << what;
        if (c.result == KoEdJig::kOther) {
            EXPECT_EQ(jig.otherInput(), L"hello");
        }
    }
}

// ^C during a drag cancels the command that drags, as at any other request.
TEST_F(JigTest, CancellingADragCancelsItsCommand)
{
    // A static local can be used without a capture, so the lambda still converts to a plain
    // function pointer for addCommand().
    static int result = 0;
    ASSERT_EQ(koedCommandStack()->addCommand(L"JIGTEST", L"DRAGEND", L"DRAGEND", Kova::kModal,
                                             [] {
                                                 SegmentJig jig;
                                                 jig.setDispPrompt(L"\nEnd point: ");
                                                 result = jig.drag();
                                             }),
              Kova::eOk);
    input().push(L"~move 3,0");
    input().push(L"^C");
    // The lambda does not act on the result of drag(); the command reports the break because the
    // request itself was cancelled.
    EXPECT_EQ(kohost::runCommandLine(L"DRAGEND"), Kova::eUserBreak);
    EXPECT_EQ(result, KoEdJig::kCancel);
    // The same command runs again to show that the cancel does not linger.
    input().push(L"4,0");
    EXPECT_EQ(kohost::runCommandLine(L"DRAGEND"), Kova::eOk);
    EXPECT_EQ(result, KoEdJig::kNormal);
    koedCommandStack()->removeGroup(L"JIGTEST");
}

TEST_F(JigTest, SamplesRedrawTheEntityAsATransient)
{
    SegmentJig jig;
    jig.setDispPrompt(L"\nEnd point: ");
    // The points are (3,0), (5,5), (5,5) again and the final answer. That makes four samples, but
    // three updates, because the repeat returns kNoChange.
    answer({L"~move 3,0", L"~move 5,5", L"~move 5,5", L"@1,1"});
    clearLog();
    ASSERT_EQ(jig.drag(), KoEdJig::kNormal);
    EXPECT_EQ(jig.samples, 4);
    EXPECT_EQ(jig.updates, 3); // the repeated sample changed nothing
    EXPECT_EQ(jig.transientsSeen, 1u);
    // Recorded by the last sampler() call, before the answer moved the segment, so it still shows
    // (5,5).
    EXPECT_TRUE(jig.shownEnd.isEqualTo({5, 5, 0}));
    EXPECT_TRUE(jig.point.isEqualTo({1, 1, 0}));                        // relative to the last point, (0,0)
    // The first and last occurrence coincide, so moves do not print the prompt again. The log was
    // cleared beforehand to keep earlier output out of the count.
    EXPECT_EQ(log().find(L"End point: "), log().rfind(L"End point: ")); // asked once

    KoDbObjectId id = jig.append();
    ASSERT_TRUE(id.isValid());
    KoDbObjectPointer<SelTestSegment> seg(id, KoDb::kForRead);
    ASSERT_EQ(seg.openStatus(), Kova::eOk);
    EXPECT_TRUE(seg->to.isEqualTo({1, 1, 0}));
    EXPECT_EQ(seg->ownerId(), db()->currentSpaceId());
    EXPECT_TRUE(jig.append().isNull()); // already in the drawing
}

// A drag that a throw cuts short is over for the host too: what waits for the drag to end does
// not wait for good, and its graphics go with the jig.
TEST_F(JigTest, ADragThatAThrowCutsShortEnds)
{
    // The base class counts updates, so the first call finds 0 and passes, and the second finds 1
    // and throws before it moves the segment. One drawn transient is left behind by then.
    struct Throwing : SegmentJig {
        bool dragSeen = false;
        bool update() override
        {
            dragSeen = koedIsDragging() != 0;
            if (updates > 0)
                throw std::runtime_error("update");
            return SegmentJig::update();
        }
    };
    {
        // The inner block makes the jig's destructor run before the check that its graphics are
        // gone. Inside the block the transient is still there, although the drag is already over.
        Throwing jig;
        jig.setDispPrompt(L"\nEnd point: ");
        answer({L"~move 3,0", L"4,0"});
        EXPECT_THROW(jig.drag(), std::runtime_error);
        EXPECT_TRUE(jig.dragSeen);
        EXPECT_EQ(kogiGetTransientManager()->transients().size(), 1u);
        EXPECT_EQ(koedIsDragging(), 0);
    }
    EXPECT_TRUE(kogiGetTransientManager()->transients().empty());
    SegmentJig jig;
    jig.setDispPrompt(L"\nEnd point: ");
    answer({L"4,0"});
    EXPECT_EQ(jig.drag(), KoEdJig::kNormal);
    EXPECT_EQ(koedIsDragging(), 0);
}

TEST_F(JigTest, DistancesAndAnglesFromTheBasePoint)
{
    // A point is measured from the origin: (3,4) gives 5. A typed number is taken as it stands, so
    // 7.5 replaces the 2 of the sample before it. Typed angles are in degrees and come back in
    // radians, and (0,-1) gives 3*pi/2, not -pi/2.
    struct Case {
        SegmentJig::Mode mode;
        std::vector<std::wstring> lines;
        int controls;
        double value;
    } cases[] = {
        {SegmentJig::Mode::kDist, {L"3,4"}, 0, 5.0},
        {SegmentJig::Mode::kDist, {L"~move 0,2", L"7.5"}, 0, 7.5},
        {SegmentJig::Mode::kDist,
         {L"0", L"-2", L"2"},
         KoEdJig::kNoZeroResponseAccepted | KoEdJig::kNoNegativeResponseAccepted,
         2.0},
        {SegmentJig::Mode::kAngle, {L"0,1"}, 0, M_PI / 2},
        {SegmentJig::Mode::kAngle, {L"~move -1,0", L"45"}, 0, M_PI / 4},
        {SegmentJig::Mode::kAngle, {L"0,-1"}, 0, 3 * M_PI / 2},
    };
    for (const Case& c : cases) {
        SegmentJig jig;
        jig.mode = c.mode;
        // Combining two control flags with | yields an int, so it is cast back to the enum here.
        jig.setUserInputControls(static_cast<KoEdJig::UserInputControls>(c.controls));
        for (const std::wstring& l : c.lines)
            input().push(l);
        std::string what = kohost::toUtf8(c.lines.back());
        ASSERT_EQ(jig.drag(), KoEdJig::kNormal) << what;
        EXPECT_NEAR(jig.value, c.value, 1e-9) << what;
        EXPECT_EQ(input().pending(), 0u) << what;
    }
}

} // namespace
