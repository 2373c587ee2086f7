// The older prompt family through the command line: statuses (no modeless status, no
// re-prompt line), values, checks and the default keyword.
#include "Prompt/OxaUiMenu.h"
#include "Prompt/OxaUiPromptAngle.h"
#include "Prompt/OxaUiPromptDist.h"
#include "Prompt/OxaUiPromptDouble.h"
#include "Prompt/OxaUiPromptImp.h"
#include "Prompt/OxaUiPromptInt.h"
#include "Prompt/OxaUiPromptKeyWord.h"
#include "Prompt/OxaUiPromptPoint.h"
#include "Prompt/OxaUiPromptString.h"
#include "ModuleSession.h"
#include "Utils/OxauVariables.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace {

using Replies = std::vector<std::wstring>;

class OlderPromptTest : public ModuleSession {};

TEST_F(OlderPromptTest, IntegerWithDefaultAnswersEveryReplyKind)
{
    struct Case {
        Replies replies;
        OxaUiPr::Status status;
        int value;
        const wchar_t* picked;
        std::vector<int> refusals;
        int lines; // "\nSides <9>: " printed
    } cases[] = {
        {{L"4"}, OxaUiPr::eOk, 4, L"", {}, 1},
        {{L""}, OxaUiPr::eOk, 9, L"", {}, 1},
        {{L"7", L"6"}, OxaUiPr::eOk, 6, L"", {11882}, 2},
        {{L"7", L""}, OxaUiPr::eOk, 9, L"", {11882}, 2},
        {{L"e"}, OxaUiPr::eKeyWord, 0, L"Edge", {}, 1},
        {{L"_Edge"}, OxaUiPr::eKeyWord, 0, L"Edge", {}, 1},
        {{L"^C"}, OxaUiPr::eCancel, 0, L"", {}, 1},
        // No modeless status and no re-prompt in this family.
        {{L"~modeless", L"3"}, OxaUiPr::eCancel, 0, L"", {}, 1},
    };
    for (const Case& c : cases) {
        OxaUiPromptIntDef p(L"Sides", L"Edge", OxaUiPromptInt::kInRange, 9);
        p.setRange(1, 6);
        replies(c.replies);
        EXPECT_EQ(p.go(), c.status) << c.replies.front();
        if (c.status == OxaUiPr::eOk) {
            EXPECT_EQ(p.m_value, c.value) << c.replies.front();
        }
        EXPECT_STREQ(p.keyWordPicked(), c.picked) << c.replies.front();
        EXPECT_EQ(numbers(), c.refusals) << c.replies.front();
        EXPECT_EQ(occurrences(L"\nSides <9>: "), c.lines) << c.replies.front();
        EXPECT_EQ(occurrences(L"\rSides"), 0);
    }
    OxaUiPromptIntDef p(L"Sides", nullptr, OxaUiPromptInt::kInRange, 9);
    p.setRange(1, 6);
    replies({L"8", L"5"});
    EXPECT_EQ(p.getInt(), OxaUiPr::eOk);
    EXPECT_EQ(argsOf(11882), (std::vector<std::wstring>{L"1", L"6"}));
}

TEST_F(OlderPromptTest, DefaultValueOfTheIntegerPrompt)
{
    OxaUiPromptIntDef ranged(L"N", nullptr, OxaUiPromptInt::kInRange, 2);
    ranged.setRange(1, 6);
    EXPECT_EQ(ranged.setDefaultValue(7), static_cast<Kova::ErrorStatus>(151));
    EXPECT_EQ(ranged.defaultValue(), 2);
    EXPECT_EQ(ranged.setDefaultValue(6), Kova::eOk);
    EXPECT_EQ(ranged.defaultValue(), 6);
    OxaUiPromptIntDef free(L"N", nullptr, OxaUiPromptInt::kNonNegative, 2);
    EXPECT_EQ(free.setDefaultValue(40), Kova::eOk);
    replies({L""});
    EXPECT_EQ(free.go(), OxaUiPr::eOk);
    EXPECT_EQ(free.m_value, 40);
}

TEST_F(OlderPromptTest, DistanceChecksAndEmptyReplies)
{
    struct Case {
        bool withDefault;
        OxaUiPromptDist::DistType type;
        bool allowNone, safeGuard;
        Replies replies;
        OxaUiPr::Status status;
        double value;
        std::vector<int> refusals;
    } cases[] = {
        {false, OxaUiPromptDist::kInRange, false, false, {L"20", L"5"}, OxaUiPr::eOk, 5, {11881}},
        {false, OxaUiPromptDist::kNonNegative, false, true, {L"500", L"50"}, OxaUiPr::eOk, 50, {11883}},
        {false, OxaUiPromptDist::kNonNegative, true, false, {L""}, OxaUiPr::eCancel, 0, {}},
        {false, OxaUiPromptDist::kNonNegative, false, false, {L"", L"-1", L"2"}, OxaUiPr::eOk, 2, {}},
        {true, OxaUiPromptDist::kInRange, false, false, {L""}, OxaUiPr::eOk, 12.5, {}},
        {true, OxaUiPromptDist::kInRange, false, false, {L"11", L"3"}, OxaUiPr::eOk, 3, {11881}},
    };
    for (const Case& c : cases) {
        OxaUiPromptDistDef def(L"Width", nullptr, c.type, 12.5);
        OxaUiPromptDist plain(L"Width", nullptr, c.type);
        OxaUiPromptDist& p = c.withDefault ? static_cast<OxaUiPromptDist&>(def) : plain;
        p.setRange(1, 10);
        p.setSafeGuardRange(0, 100);
        p.setUseSafeGuard(c.safeGuard);
        p.m_allowNone = c.allowNone;
        replies(c.replies);
        EXPECT_EQ(p.go(), c.status) << c.replies.front();
        if (c.status == OxaUiPr::eOk) {
            EXPECT_DOUBLE_EQ(p.m_value, c.value) << c.replies.front();
        }
        EXPECT_EQ(numbers(), c.refusals) << c.replies.front();
    }
    OxaUiPromptDistDef def(L"Width", nullptr, OxaUiPromptDist::kInRange, 12.5);
    replies({L""});
    def.go();
    EXPECT_EQ(occurrences(L"\nWidth <12.5000>: "), 1);
}

TEST_F(OlderPromptTest, RealsAndAngles)
{
    OxaUiPromptDoubleDef real(L"Factor", nullptr, OxaUiPromptDouble::kInRange, 0.5);
    real.setRange(0, 1);
    replies({L"2", L""});
    EXPECT_EQ(real.go(), OxaUiPr::eOk);
    EXPECT_DOUBLE_EQ(real.m_value, 0.5);
    EXPECT_EQ(numbers(), std::vector<int>{11881});
    EXPECT_EQ(occurrences(L"\nFactor <0.5000>: "), 2);

    OxaUiPromptDouble plain(L"Factor", nullptr, OxaUiPromptDouble::kNonZero);
    replies({L"", L"0", L"3"});
    EXPECT_EQ(plain.getDouble(), OxaUiPr::eOk);
    EXPECT_DOUBLE_EQ(plain.m_value, 3.0);

    OxaUiPromptAngle angle(L"Rotation", nullptr, OxaUiPromptAngle::kInRange);
    angle.setRange(0, std::numbers::pi / 2);
    replies({L"135", L"45"});
    EXPECT_EQ(angle.go(), OxaUiPr::eOk);
    EXPECT_NEAR(angle.m_value, std::numbers::pi / 4, 1e-12);
    EXPECT_EQ(argsOf(11881), (std::vector<std::wstring>{L"0", L"90"}));

    OxaUiPromptAngleDef def(L"Rotation", nullptr, OxaUiPromptAngle::kNonZero, std::numbers::pi);
    replies({L"0", L""});
    EXPECT_EQ(def.go(), OxaUiPr::eOk);
    EXPECT_NEAR(def.m_value, std::numbers::pi, 1e-12);
    EXPECT_EQ(occurrences(L"\nRotation <180>: "), 2);
}

TEST_F(OlderPromptTest, KeywordPromptGoAnswersTwoAndTheGetterThree)
{
    OxaUiPromptKeyWord p(L"Mode", L"Fast Slow");
    replies({L"s"});
    EXPECT_EQ(p.go(), OxaUiPr::eKeyWord);
    EXPECT_STREQ(p.keyWordPicked(), L"Slow");
    replies({L"F"});
    EXPECT_EQ(p.getKeyWord(), OxaUiPr::eOk);
    EXPECT_TRUE(p.isKeyWordPicked(L"Fast|Fast mode|fast"));
    p.m_allowNone = true;
    replies({L""});
    EXPECT_EQ(p.go(), OxaUiPr::eNone);
    // Another reply leaves the picked keyword as it was.
    EXPECT_STREQ(p.keyWordPicked(), L"Fast");
    replies({L"~modeless"});
    EXPECT_EQ(p.go(), OxaUiPr::eCancel);
}

TEST_F(OlderPromptTest, DefaultKeywordNamesAGlobalKeyword)
{
    struct Case {
        const wchar_t* keywords;
        const wchar_t* def;
        OxaUiPr::Status status;
        const wchar_t* picked;
    } cases[] = {
        {L"Yes No", L"N", OxaUiPr::eKeyWord, L"No"},
        {L"Yes No", L"No", OxaUiPr::eKeyWord, L"No"},
        // The local word stands for its global keyword.
        {L"Ja Nein _ Yes No", L"Nein", OxaUiPr::eKeyWord, L"No"},
        {L"Ja Nein _ Yes No", L"N", OxaUiPr::eKeyWord, L"No"},
        // An exact keyword wins over one that merely begins with it.
        {L"New No", L"No", OxaUiPr::eKeyWord, L"No"},
        {L"Nord No", L"No", OxaUiPr::eKeyWord, L"No"},
        {L"Yes No", L"Maybe", OxaUiPr::eCancel, L""},
        {L"Yes No", L"", OxaUiPr::eCancel, L""},
        {L"Yes No", L"_", OxaUiPr::eCancel, L""},
    };
    for (const Case& c : cases) {
        OxaUiPromptKeyWordDef p(L"Continue", c.keywords, c.def);
        replies({L""});
        EXPECT_EQ(p.go(), c.status) << c.keywords << " / " << c.def;
        EXPECT_STREQ(p.keyWordPicked(), c.picked) << c.keywords << " / " << c.def;
    }
    OxaUiPromptKeyWordDef p(L"Continue", L"Yes No", L"No");
    replies({L"y"});
    EXPECT_EQ(p.getKeyWord(), OxaUiPr::eOk);
    EXPECT_STREQ(p.keyWordPicked(), L"Yes");
    EXPECT_EQ(occurrences(L"\nContinue <No>: "), 1);
}

TEST_F(OlderPromptTest, PointsAndCorners)
{
    OxaUiPromptPoint p(L"Insertion point", L"Base", KoGePoint3d(1, 1, 0));
    replies({L"3,1"});
    EXPECT_EQ(p.go(), OxaUiPr::eOk);
    EXPECT_EQ(p.m_value, KoGePoint3d(3, 1, 0));
    KoGePoint3d last;
    ASSERT_EQ(Oxau::getSysVar(L"LASTPOINT", last), Kova::eOk);
    EXPECT_EQ(last, KoGePoint3d(3, 1, 0));
    replies({L"b"});
    EXPECT_EQ(p.getPoint(), OxaUiPr::eKeyWord);
    EXPECT_STREQ(p.keyWordPicked(), L"Base");
    p.m_allowNone = true;
    replies({L""});
    EXPECT_EQ(p.go(), OxaUiPr::eNone);

    OxaUiPromptCorner c(L"Opposite corner", nullptr, KoGePoint3d(0, 0, 0));
    replies({L"", L"4,2"});
    EXPECT_EQ(c.go(), OxaUiPr::eOk);
    EXPECT_EQ(c.m_value, KoGePoint3d(4, 2, 0));
    EXPECT_EQ(occurrences(L"\nOpposite corner: "), 2);
}

TEST_F(OlderPromptTest, StringPrompts)
{
    OxaUiPromptString plain(L"Label", 1);
    replies({L""});
    EXPECT_EQ(plain.getString(), OxaUiPr::eOk);
    EXPECT_EQ(plain.m_result, L"");
    replies({L"Room 12"});
    EXPECT_EQ(plain.getString(), OxaUiPr::eOk);
    EXPECT_EQ(plain.m_result, L"Room 12");
    replies({L"^C"});
    EXPECT_EQ(plain.getString(), OxaUiPr::eCancel);
    EXPECT_EQ(plain.m_result, L"Room 12");

    OxaUiPromptStringDef def(L"Label", L"Hall", 1);
    replies({L"", L"Office"});
    EXPECT_EQ(def.getString(), OxaUiPr::eOk);
    EXPECT_EQ(def.m_result, L"Hall");
    EXPECT_EQ(def.getString(), OxaUiPr::eOk);
    EXPECT_EQ(def.m_result, L"Office");
    EXPECT_EQ(occurrences(L"\nLabel <Hall>: "), 2);

    // Only the value 1 allows blanks.
    OxaUiPromptString word(L"Label", 2);
    replies({L"Room 12"});
    EXPECT_EQ(word.getString(), OxaUiPr::eOk);
    EXPECT_EQ(word.m_result, L"Room");
}

TEST_F(OlderPromptTest, RepliesLongerThanTheirRoomAreRefusedNotCut)
{
    OxaUiPromptString text(L"Label", 1);
    replies({std::wstring(600, L'y'), L"ok"});
    EXPECT_EQ(text.getString(), OxaUiPr::eOk);
    EXPECT_EQ(text.m_result, L"ok");

    const std::wstring longWord(500, L'Q');
    OxaUiPromptDist dist(L"Width", longWord.c_str(), OxaUiPromptDist::kNonNegative);
    replies({longWord});
    EXPECT_EQ(dist.go(), OxaUiPr::eKeyWord);
    EXPECT_EQ(std::wstring(dist.keyWordPicked()), longWord);
}

TEST_F(OlderPromptTest, GoWithPopupMenuOfARealPrompt)
{
    OxaUiPromptKeyWord p(L"Mode", L"Fast Slow");
    replies({L"f"});
    EXPECT_EQ(OxaUiPromptImp::goWithPopupMenu(p), OxaUiPr::eKeyWord);
    EXPECT_EQ(OxaUiPopupMenuManager::m_pActiveMenu, nullptr);
}

} // namespace
