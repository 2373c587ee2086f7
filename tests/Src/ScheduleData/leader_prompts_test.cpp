// The leader a user draws for a tag: its points, its type and its dimension style, as asked on
// the command line.
#include "ScheduleTagSession.h"

#include "ScheduleData/OxaScheduleUtility.h"
#include "ed/jig/KoGiTransientManager.h"

namespace {

// Runs the leader prompt on scripted replies and inspects the leader that ends up in the drawing.
// A test goes through draw(), which loads the replies and returns the new leader's id, null when
// the prompt was given up; styleOf() then resolves the leader's dimension style to a name.
// Keywords and points share one list of replies, so their order in a test is the order in which
// the prompt reads them.
class LeaderPromptsTest : public ScheduleTagSession {
protected:
    KoDbObjectId draw(const std::vector<std::wstring>& lines, KoGePoint3d* last = nullptr)
    {
        replies(lines);
        OxaRmCString layer(L"Tags");
        KoGePoint3d point;
        const KoDbObjectId id = OxaScheduleUtility::addLeader(layer, nullptr, point);
        if (last)
            *last = point;
        return id;
    }
    std::wstring styleOf(KoDbObjectId leaderId)
    {
        KoDbObjectPointer<KoDbLeader> l(leaderId, KoDb::kForRead);
        KoDbObjectPointer<KoDbDimStyleTableRecord> style(l->dimensionStyle(), KoDb::kForRead);
        std::wstring name;
        // A style that cannot be opened yields an empty name, which then fails the comparison in
        // the test instead of reading through a null object.
        if (style.openStatus() == Kova::eOk)
            style->getName(name);
        return name;
    }
};

TEST_F(LeaderPromptsTest, TypeAndStyleAreChosenBetweenThePoints)
{
    dimStyle(L"Arch");
    KoGePoint3d last;
    // "T" and "SP" make the leader splined before its first point, "D" and "Arch" set the style
    // between the first and second points, and the empty reply ends the input. That leaves (0,0),
    // (5,5) and (10,0): three vertices, the last of them returned through the point argument.
    const KoDbObjectId id = draw({L"T", L"SP", L"0,0", L"D", L"Arch", L"5,5", L"10,0", L""}, &last);
    ASSERT_FALSE(id.isNull());
    EXPECT_TRUE(last.isEqualTo({10, 0, 0}));
    {
        KoDbObjectPointer<KoDbLeader> l(id, KoDb::kForRead);
        EXPECT_EQ(l->numVertices(), 3);
        EXPECT_TRUE(l->isSplined());
        EXPECT_TRUE(l->hasDimscaleOverride());
        EXPECT_DOUBLE_EQ(l->dimscale(), 1.0);
    }
    EXPECT_EQ(styleOf(id), L"Arch");
    EXPECT_TRUE(kohost::grDrawVectors().empty());

    // A cancelled type question keeps the type.
    const KoDbObjectId straight = draw({L"T", L"^C", L"0,0", L"5,0", L""});
    KoDbObjectPointer<KoDbLeader> l(straight, KoDb::kForRead);
    EXPECT_FALSE(l->isSplined());
}

TEST_F(LeaderPromptsTest, TheDimensionStyleAnswerIsCheckedAgainstTheDrawing)
{
    dimStyle(L"Arch");
    struct Case {
        const char* what;
        const wchar_t* reply;
        const wchar_t* style;
        bool notFound;
    };
    // Names are matched without regard to case, so "arch" finds Arch. An unknown name is reported
    // once through message 18704 and the leader keeps Standard.
    const Case cases[] = {
        {"a style of the drawing", L"arch", L"Arch", false},
        {"no such style", L"Nope", L"Standard", true},
        {"the current one in any case", L"cUrReNt", L"Standard", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KoDbObjectId id = draw({L"D", c.reply, L"0,0", L"5,0", L""});
        ASSERT_FALSE(id.isNull());
        EXPECT_EQ(styleOf(id), c.style);
        const std::vector<int> said = numbers();
        EXPECT_EQ(std::count(said.begin(), said.end(), 18704), c.notFound ? 1 : 0);
        if (c.notFound) {
            EXPECT_EQ(argsOf(18704), std::vector<std::wstring>{L"Nope"});
        }
    }
    // Leaders take the current style's child for leaders where the drawing has one.
    dimStyle(L"Standard$7");
    EXPECT_EQ(styleOf(draw({L"D", L"CURRENT", L"0,0", L"5,0", L""})), L"Standard$7");
    EXPECT_EQ(styleOf(draw({L"0,0", L"5,0", L""})), L"Standard$7") << "also without asking";
}

TEST_F(LeaderPromptsTest, ACancelledLeaderLeavesNothingButItsSegments)
{
    EXPECT_TRUE(draw({L"0,0", L"5,0", L"^C"}).isNull());
    EXPECT_TRUE(leaders().empty());
    // Two points had been given before the cancel, which makes the one segment drawn on screen.
    EXPECT_EQ(kohost::grDrawVectors().size(), 1u) << "until the display is refreshed";
    EXPECT_TRUE(draw({L"0,0", L"X"}).isNull()) << "an unknown reply";
}

} // namespace
