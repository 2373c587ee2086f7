/*
 * Checks the linked chains of typed values: one is built from an argument list, copied and
 * released, and the copy is then walked node by node. A table of group codes then checks which
 * kind of value each code carries.
 */
#include "KoResbuf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KoResbuf, BuildCopyAndReleaseAMixedChain)
{
    const double pt[3] = {1, 2, 3};
    const std::int64_t name[2] = {42, 7};
    // Codes and values alternate until a code of 0 ends the list, so group code 0 itself is passed
    // as kDxf0. Arguments are not converted, so each has to be of its code's type, such as 123456L
    // for 1071. The list marks take no value.
    resbuf* rb = koutBuildList(-4, L"<or", KoRt::kDxf0, L"LINE", 8, L"A*", -4, L"or>", KoRt::kShort, -1,
                               KoRt::kPoint3d, pt, KoRt::kEName, name, 40, 2.5, 1071, 123456L,
                               KoRt::kListBegin, KoRt::kListEnd, 0);
    ASSERT_NE(rb, nullptr);
    resbuf* copy = koutCopyRb(rb);
    koutRelRb(rb); // the copy must own its own strings

    const resbuf* r = copy;
    EXPECT_EQ(std::wstring(r->resval.rstring), L"<or");
    r = r->rbnext;
    EXPECT_EQ(r->restype, KoRt::kDxf0);
    EXPECT_EQ(std::wstring(r->resval.rstring), L"LINE");
    // Steps over the layer name and the closing "or>" to the short.
    r = r->rbnext->rbnext->rbnext;
    EXPECT_EQ(r->restype, KoRt::kShort);
    EXPECT_EQ(r->resval.rint, -1);
    r = r->rbnext;
    EXPECT_DOUBLE_EQ(r->resval.rpoint[2], 3.0);
    r = r->rbnext;
    EXPECT_EQ(r->resval.rlname[0], 42);
    EXPECT_EQ(r->resval.rlname[1], 7);
    r = r->rbnext;
    EXPECT_DOUBLE_EQ(r->resval.rreal, 2.5);
    r = r->rbnext;
    EXPECT_EQ(r->resval.rlong, 123456);
    r = r->rbnext;
    EXPECT_EQ(r->restype, KoRt::kListBegin);
    EXPECT_EQ(koutLastRb(copy)->restype, KoRt::kListEnd);
    EXPECT_EQ(koutRelRb(copy), KoRes::kNorm);
}

TEST(KoResbuf, ValueKindsOfGroupCodes)
{
    // The kind tells which member of resval to read: a real such as 40 is in rreal, a long such as
    // 1071 in rlong.
    struct Case {
        int code;
        KoRbKind kind;
    } cases[] = {{0, KoRbKind::kString},   {8, KoRbKind::kString},  {10, KoRbKind::kPoint},
                 {40, KoRbKind::kReal},    {62, KoRbKind::kShort},  {70, KoRbKind::kShort},
                 {90, KoRbKind::kLong},    {330, KoRbKind::kName},  {340, KoRbKind::kName},
                 {-1, KoRbKind::kName},    {1000, KoRbKind::kString}, {1004, KoRbKind::kBinary},
                 {1010, KoRbKind::kPoint}, {1040, KoRbKind::kReal}, {1070, KoRbKind::kShort},
                 {1071, KoRbKind::kLong},  {KoRt::kStr, KoRbKind::kString}, {KoRt::kNil, KoRbKind::kNone},
                 {290, KoRbKind::kShort},  {299, KoRbKind::kShort}}; // flags, kept as 16-bit values
    for (const Case& c : cases)
        EXPECT_EQ(koutValueKind(c.code), c.kind) << c.code;
}

} // namespace
