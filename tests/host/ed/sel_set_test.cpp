/*
 * Checks selection sets through the koedSS calls, from creation and membership to the result lists
 * that describe how members were selected, and then the parser for selection mode strings. A set
 * is known by a two-number name that the calls fill in and take back, so each test builds its own
 * sets and passes their names along. The fixture resets the host around each set test, while the
 * parser test needs no host state and works on a local object.
 */
#include "KoHost.h"
#include "KoText.h"
#include "ed/select/KoEdSSMode.h"
#include "ed/select/KoEdSelectionSet.h"

#include <gtest/gtest.h>

namespace {

// The callback test expects an unset callback at its start, which holds only if nothing survives
// from an earlier test.
struct SelSetTest : ::testing::Test {
    void SetUp() override { kohost::KoHost::reset(); }
    void TearDown() override { kohost::KoHost::reset(); }
};

TEST_F(SelSetTest, MembersAreKeptOnceInOrder)
{
    kods_name a = {11, 1}, b = {12, 1}, c = {13, 1};
    kods_name ss, same;
    // A null set name makes a new set, whose name is written to ss.
    ASSERT_EQ(koedSSAdd(a, nullptr, ss), KoRes::kNorm);
    // Adding to an existing set changes it in place and hands back the same name, so ss can be
    // used from here on.
    ASSERT_EQ(koedSSAdd(b, ss, same), KoRes::kNorm);
    EXPECT_EQ(same[0], ss[0]);
    // A duplicate is reported as success but not stored, which is why the length below is 3 after
    // four adds.
    EXPECT_EQ(koedSSAdd(a, ss, same), KoRes::kNorm); // already there
    EXPECT_EQ(koedSSAdd(c, ss, same), KoRes::kNorm);
    std::int32_t n = 0;
    ASSERT_EQ(koedSSLength(ss, &n), KoRes::kNorm);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(koedSSMemb(b, ss), KoRes::kNorm);
    EXPECT_EQ(koedSSDel(b, ss), KoRes::kNorm);
    EXPECT_EQ(koedSSMemb(b, ss), KoRes::kError);
    EXPECT_EQ(koedSSDel(b, ss), KoRes::kError);
    kods_name e;
    // Removal closes the gap: 11, 12, 13 becomes 11, 13, so index 1 now gives 13 and index 2 is
    // past the end.
    ASSERT_EQ(koedSSName(ss, 1, e), KoRes::kNorm);
    EXPECT_EQ(e[0], 13);
    EXPECT_EQ(koedSSName(ss, 2, e), KoRes::kError);
    EXPECT_EQ(koedSSName(ss, -1, e), KoRes::kError);
    EXPECT_EQ(koedSSMemb(c, ss), KoRes::kNorm); // the index follows the removal
    ASSERT_EQ(koedSSDel(a, ss), KoRes::kNorm);
    ASSERT_EQ(koedSSName(ss, 0, e), KoRes::kNorm);
    EXPECT_EQ(e[0], 13);
}

TEST_F(SelSetTest, EmptyAndFreedSets)
{
    kods_name empty, other;
    ASSERT_EQ(koedSSAdd(nullptr, nullptr, empty), KoRes::kNorm);
    ASSERT_EQ(koedSSAdd(nullptr, nullptr, other), KoRes::kNorm);
    EXPECT_NE(empty[0], other[0]);
    // Starting at -1 shows that the 0 was really written by the call.
    std::int32_t n = -1;
    EXPECT_EQ(koedSSLength(empty, &n), KoRes::kNorm);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(koedSSFree(empty), KoRes::kNorm);
    EXPECT_EQ(koedSSFree(empty), KoRes::kError);
    EXPECT_EQ(koedSSLength(empty, &n), KoRes::kError);
    // This takes the first number of a live set, so only the second number can make the call fail.
    kods_name zero = {0, 0}, entityLike = {other[0], 1};
    EXPECT_EQ(koedSSLength(zero, &n), KoRes::kError);
    EXPECT_EQ(koedSSLength(entityLike, &n), KoRes::kError); // an entity name is not a set
    kods_name a = {5, 1}, r;
    // A freed name is an error here; unlike a null name, it does not start a new set.
    EXPECT_EQ(koedSSAdd(a, empty, r), KoRes::kError);
}

TEST_F(SelSetTest, DescriptionListsTellHowMembersWereSelected)
{
    kods_name ss, e = {21, 1}, f = {22, 1}, block = {30, 1};
    kohost::ssCreate(ss);
    kohost::KoEdSelPick pick;
    pick.method = 1;
    pick.marker = 7;
    pick.point[0] = 2;
    pick.point[1] = 3;
    pick.picked = {40, 1};
    pick.containers.push_back({block[0], block[1]});
    ASSERT_TRUE(kohost::ssAppend(ss, e, pick));
    ASSERT_TRUE(kohost::ssAppend(ss, f, kohost::KoEdSelPick{}));

    resbuf* rb = nullptr;
    ASSERT_EQ(koedSSNameX(&rb, ss, 0), KoRes::kNorm);
    std::vector<short> types;
    for (resbuf* p = rb; p; p = p->rbnext)
        types.push_back(p->restype);
    // The pick point sits in a nested list after the marker, and the one container pushed above
    // adds one entity name before the outer list closes.
    EXPECT_EQ(types, (std::vector<short>{KoRt::kListBegin, KoRt::kShort, KoRt::kEName, KoRt::kLong,
                                         KoRt::kListBegin, KoRt::kShort, KoRt::kPoint3d, KoRt::kPoint3d,
                                         KoRt::kListEnd, KoRt::kEName, KoRt::kListEnd}));
    EXPECT_EQ(rb->rbnext->resval.rint, 1);
    EXPECT_EQ(rb->rbnext->rbnext->resval.rlname[0], 40);   // the object picked inside the member
    EXPECT_EQ(rb->rbnext->rbnext->rbnext->resval.rint, 7); // read as 16 bits
    EXPECT_EQ(rb->rbnext->rbnext->rbnext->rbnext->rbnext->rbnext->resval.rpoint[1], 3.0);
    koutRelRb(rb);

    ASSERT_EQ(koedSSNameXEx(&rb, ss, -1, 2), KoRes::kNorm);
    int lists = 0;
    // The first member cannot match: its method is 1, and the short in its nested list is followed
    // by a point.
    for (resbuf* p = rb; p; p = p->rbnext)
        lists += p->restype == KoRt::kShort && p->resval.rint == 0 && p->rbnext &&
                 p->rbnext->restype == KoRt::kEName;
    EXPECT_EQ(lists, 1); // the second member, selected without a pick
    koutRelRb(rb);
    EXPECT_EQ(koedSSNameX(&rb, ss, 2), KoRes::kError);
    EXPECT_EQ(rb, nullptr);
}

resbuf* endsSelection(const wchar_t*)
{
    return nullptr;
}

TEST_F(SelSetTest, CallbacksAreSwappedAndRead)
{
    // Starts non-null, so reading null proves that the call overwrites it.
    KoEdSSCallback cb = endsSelection;
    ASSERT_EQ(koedSSGetKwordCallbackPtr(&cb), KoRes::kNorm);
    EXPECT_EQ(cb, nullptr);
    koedSSSetKwordCallbackPtr(endsSelection);
    koedSSGetKwordCallbackPtr(&cb);
    EXPECT_EQ(cb, endsSelection);
    // The two callbacks are kept apart: setting the keyword one leaves this one null.
    koedSSGetOtherCallbackPtr(&cb);
    EXPECT_EQ(cb, nullptr);
}

TEST(SelMode, ModeStringsAreUnderstood)
{
    using M = kohost::KoEdSSMode;
    M m;
    ASSERT_TRUE(m.parse(L"_-W-CP:L"));
    EXPECT_EQ(m.method, M::kUser);
    EXPECT_EQ(m.excluded, (std::vector<std::wstring>{L"W", L"CP"}));
    EXPECT_TRUE(m.rejectLocked);
    // Exclusions ignore case but match whole keywords, so CP is refused while C still passes.
    EXPECT_FALSE(m.keywordAllowed(L"cp"));
    EXPECT_TRUE(m.keywordAllowed(L"C"));

    // The dot after a plus sets pointsOnly and is not added to the allowed list. Once that list
    // has an entry, keywords outside it, such as W, are refused.
    ASSERT_TRUE(m.parse(L"_+L+.:S:$:K"));
    EXPECT_EQ(m.allowed, (std::vector<std::wstring>{L"L"}));
    EXPECT_TRUE(m.pointsOnly && m.single && m.prompts && m.keywordCallback);
    EXPECT_FALSE(m.keywordAllowed(L"W"));

    ASSERT_TRUE(m.parse(L"_:D:E:C:P:r:N:T:?"));
    EXPECT_TRUE(m.duplicates && m.everything && m.currentSpaceOnly && m.rejectPaperViewport &&
                m.workSetOnly && m.nested && m.transSpatial && m.otherCallback);
    // The previous string set this flag, so parse must clear old results when an object is reused.
    EXPECT_FALSE(m.keywordCallback);

    ASSERT_TRUE(m.parse(L"_-A-P"));
    EXPECT_FALSE(m.keywordAllowed(L"ALL"));
    EXPECT_FALSE(m.keywordAllowed(L"P"));

    struct {
        const wchar_t* text;
        M::Method method;
    } methods[] = {{L"_W", M::kWindow},
                   {L"_C", M::kCrossing},
                   {L"_B", M::kBox},
                   {L"_WP", M::kWindowPolygon},
                   {L"_CP", M::kCrossingPolygon},
                   {L"_F", M::kFence},
                   {L"_A", M::kAll},
                   {L"_X", M::kFilterOnly},
                   {L"_P", M::kPrevious},
                   {L"_L", M::kLast},
                   {L"_I", M::kImplied},
                   {L"", M::kUser},
                   {L"_:S", M::kUser}};
    for (const auto& c : methods) {
        ASSERT_TRUE(m.parse(c.text)) << kohost::toUtf8(c.text);
        EXPECT_EQ(m.method, c.method);
    }
    // In order: an unknown method, an unknown option, a plus with nothing after it, and trailing
    // text after a valid method.
    for (const wchar_t* bad : {L"_Q", L"_:Z", L"_+", L"_W?"})
        EXPECT_FALSE(m.parse(bad)) << kohost::toUtf8(bad);
}

} // namespace
