/*
 * Compiles hand-built result-buffer lists with KoEdSelFilter and compares its verdicts with one
 * fixed circle. One test compiles a list and then matches it against the circle's data; the other
 * feeds in malformed lists and expects compile() to fail with a reason. The lists are built while
 * the case tables are initialised, and the loops take them over one at a time through RbList,
 * which releases them. No drawing or selection takes part, so a failing row points at the filter
 * language itself.
 */
#include "KoHost.h"
#include "KoText.h"
#include "ed/select/KoEdSelFilter.h"

#include <gtest/gtest.h>

namespace {

// Owns the chain it is given and releases it on leaving scope. In the loops it is declared before
// the filter compiled from it, so the filter is destroyed first and the list outlives it.
struct RbList {
    resbuf* head = nullptr;
    explicit RbList(resbuf* rb) : head(rb) {}
    ~RbList() { koutRelRb(head); }
};

const double kCentre[3] = {5, 5, 0};

// The data list of a circle on layer "Walls-Ext" with colour 3 and extended data of "OXA".
resbuf* circleData()
{
    // The closing 0 ends the argument list, which is why the class name goes in under KoRt::kDxf0
    // and not under a literal 0.
    return koutBuildList(KoRt::kDxf0, L"CIRCLE", 8, L"Walls-Ext", 62, 3, 10, kCentre, 40, 2.5, 1001, L"OXA",
                         0);
}

// The filter is a raw pointer until a loop hands it to an RbList. The refusal test leaves matches
// unread, since it ends at compile().
struct Case {
    const char* name;
    resbuf* filter;
    bool matches;
};

TEST(SelFilter, FiltersAreEvaluatedAgainstTheData)
{
    kohost::KoHost::reset();
    RbList data(circleData());
    // The first point equals the circle's centre. Against the second, the data has x 5 < 9 and y 5
    // > 1, so "<,>,*" holds and ">,*,*" fails on x.
    const double near[3] = {5, 5, 0}, far[3] = {9, 1, 0};
    // An operator reads as data, operator, filter value: the circle's 40 is 2.5, so ">" with 2.0
    // holds and "<" with 2.5 does not. Names match without regard to case, as "c*" and "WALLS-*"
    // show. A group the data lacks fails a plain test but satisfies "/=".
    Case cases[] = {
        {"class", koutBuildList(KoRt::kDxf0, L"CIRCLE", 0), true},
        {"class wildcard", koutBuildList(KoRt::kDxf0, L"c*", 0), true},
        {"other class", koutBuildList(KoRt::kDxf0, L"LINE", 0), false},
        {"class alternatives", koutBuildList(KoRt::kDxf0, L"LINE,CIRCLE", 0), true},
        {"layer wildcard", koutBuildList(8, L"WALLS-*", 0), true},
        {"layer not matching", koutBuildList(8, L"Doors*", 0), false},
        {"and of two", koutBuildList(KoRt::kDxf0, L"CIRCLE", 8, L"Doors", 0), false},
        {"or group", koutBuildList(-4, L"<or", KoRt::kDxf0, L"LINE", 8, L"Walls*", -4, L"or>", 0), true},
        {"or group without hit",
         koutBuildList(-4, L"<OR", KoRt::kDxf0, L"LINE", KoRt::kDxf0, L"ARC", -4, L"OR>", 0), false},
        {"not group", koutBuildList(-4, L"<not", KoRt::kDxf0, L"LINE", -4, L"not>", 0), true},
        {"xor both true", koutBuildList(-4, L"<xor", KoRt::kDxf0, L"CIRCLE", 62, 3, -4, L"xor>", 0), false},
        {"xor one true", koutBuildList(-4, L"<xor", KoRt::kDxf0, L"CIRCLE", 62, 4, -4, L"xor>", 0), true},
        {"nested",
         koutBuildList(-4, L"<and", -4, L"<or", 62, 1, 62, 3, -4, L"or>", -4, L"<not", 8, L"D*", -4, L"not>",
                       -4, L"and>", 0),
         true},
        {"number equal", koutBuildList(62, 3, 0), true},
        {"number greater", koutBuildList(-4, L">", 40, 2.0, 0), true},
        {"number less or equal", koutBuildList(-4, L"<=", 40, 2.5, 0), true},
        {"number less", koutBuildList(-4, L"<", 40, 2.5, 0), false},
        {"number not equal", koutBuildList(-4, L"!=", 62, 3, 0), false},
        {"missing group is unequal", koutBuildList(-4, L"/=", 6, L"DASHED", 0), true},
        {"missing group", koutBuildList(6, L"DASHED", 0), false},
        {"any value", koutBuildList(-4, L"*", 40, 0.0, 0), true},
        {"point equal", koutBuildList(10, near, 0), true},
        {"point components", koutBuildList(-4, L"<,>,*", 10, far, 0), true},
        {"point components failing", koutBuildList(-4, L">,*,*", 10, far, 0), false},
        {"string not equal", koutBuildList(-4, L"<>", 8, L"Walls-Ext", 0), false},
        {"extended data", koutBuildList(-3, 1001, L"OX*", 0), true},
        {"missing extended data", koutBuildList(-3, 1001, L"OTHER", 0), false},
    };
    for (Case& c : cases) {
        RbList f(c.filter);
        kohost::KoEdSelFilter filter;
        std::wstring why;
        // A list that does not compile ends the test here, because a verdict from matches() would
        // then mean nothing.
        ASSERT_TRUE(filter.compile(f.head, &why)) << c.name << ": " << kohost::toUtf8(why);
        EXPECT_EQ(filter.matches(data.head), c.matches) << c.name;
    }
}

TEST(SelFilter, MalformedListsAreRefused)
{
    kohost::KoHost::reset();
    // "<not" takes one operand and "<xor" needs two. Comma-separated operators belong to points,
    // so three of them before a number are refused, as is ordering a string, although "<>" on a
    // string compiles in the test above.
    Case cases[] = {
        {"unclosed", koutBuildList(-4, L"<or", KoRt::kDxf0, L"LINE", 0), false},
        {"stray close", koutBuildList(KoRt::kDxf0, L"LINE", -4, L"or>", 0), false},
        {"crossed", koutBuildList(-4, L"<or", -4, L"<and", 62, 1, -4, L"or>", -4, L"and>", 0), false},
        {"empty group", koutBuildList(-4, L"<or", -4, L"or>", 0), false},
        {"not of two", koutBuildList(-4, L"<not", 62, 1, 62, 2, -4, L"not>", 0), false},
        {"xor of one", koutBuildList(-4, L"<xor", 62, 1, -4, L"xor>", 0), false},
        {"unknown operator", koutBuildList(-4, L"~~", 62, 1, 0), false},
        {"operator at the end", koutBuildList(62, 1, -4, L">", 0), false},
        {"ordering a string", koutBuildList(-4, L">", 8, L"A", 0), false},
        {"three operators for a number", koutBuildList(-4, L">,>,>", 40, 1.0, 0), false},
        {"extended data without name", koutBuildList(-3, 0), false},
    };
    for (Case& c : cases) {
        RbList f(c.filter);
        kohost::KoEdSelFilter filter;
        std::wstring why;
        EXPECT_FALSE(filter.compile(f.head, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }

    // Nesting deeper than any filter needs is refused, not followed down the stack.
    const int levels = 100000;
    resbuf* deep = nullptr;
    resbuf** tail = &deep;
    // Builds 200001 nodes: 100000 openings, one colour test at k = 100000, then 100000 closings.
    // The list is balanced, so its depth is the one thing left to refuse.
    for (int k = 0; k < 2 * levels + 1; ++k) {
        *tail = k < levels ? koutBuildList(-4, L"<and", 0) : k > levels ? koutBuildList(-4, L"and>", 0)
                                                                         : koutBuildList(62, 3, 0);
        // Moving the tail along appends without walking the chain again from its head.
        tail = &(*tail)->rbnext;
    }
    RbList deepList(deep);
    kohost::KoEdSelFilter tooDeep;
    std::wstring why;
    EXPECT_FALSE(tooDeep.compile(deepList.head, &why));
    EXPECT_EQ(why, L"groups nested too deeply");

    kohost::KoEdSelFilter none;
    // A null list is a valid filter that lets the circle through, and the reason argument may be
    // left out.
    ASSERT_TRUE(none.compile(nullptr));
    RbList data(circleData());
    EXPECT_TRUE(none.matches(data.head));
}

} // namespace
