// The selection set: mode strings, keyword rules, the ways of selecting and the mapped status.
#include "UtilsFixture.h"
#include "Utils/OxaKovaSelSet.h"
#include "ed/select/KoEdSelection.h"
#include "ed/select/KoEdSelectionSet.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using K = OxaKovaSelSet::SelSetStandardKeywords;

class SelSetTest : public UtilsSession {
protected:
    void SetUp() override
    {
        UtilsSession::SetUp();
        if (HasFatalFailure())
            return;
        a = addLine({0, 0, 0}, {10, 0, 0});
        b = addLine({0, 5, 0}, {10, 5, 0});
        c = addLine({50, 50, 0}, {60, 60, 0});
    }
    static std::wstring moduleString(unsigned int number)
    {
        OxaRmCString s;
        s.LoadString(L"OxaCore70", number);
        return std::wstring(s.GetString());
    }
    KoDbObjectId a, b, c;
};

resbuf* keywordCallback(const wchar_t*)
{
    return nullptr;
}
resbuf* otherCallback(const wchar_t*)
{
    return nullptr;
}

TEST_F(SelSetTest, ModeStrings)
{
    struct Case {
        const char* what;
        std::function<void(OxaKovaSelSet&)> setUp;
        bool prompts;
        const wchar_t* mode;
    };
    const Case cases[] = {
        {"defaults", [](OxaKovaSelSet&) {}, false, L"_"},
        {"excluded with locked layers",
         [](OxaKovaSelSet& s) {
             s.addExcludedKeyword(K::kWindow);
             s.addExcludedKeyword(K::kCPolygon);
             s.setFilterLockedLayers(true);
         },
         false, L"_-W-CP:L"},
        {"single with keyword callback and prompts",
         [](OxaKovaSelSet& s) {
             s.setAllowSingleOnly(true);
             s.setKeywordCallback(L"Mode", keywordCallback);
         },
         true, L"_+L+.:S:$:K"},
        {"single without +L", [](OxaKovaSelSet& s) { s.setAllowSingleOnly(true, false); }, false, L"_+.:S"},
        {"allowed keywords", [](OxaKovaSelSet& s) {
             s.addAllowedKeyword(K::kWindow);
             s.addAllowedKeyword(K::kLast);
         },
         false, L"_+W+L"},
        {"every option in order",
         [](OxaKovaSelSet& s) {
             s.setAllowTransspatial(true);
             s.setAllowNested(true);
             s.setRejectEntsNotInLongTransaction(true);
             s.setRejectPaperSpaceViewport(true);
             s.setRejectNonCurrentSpace(true);
             s.setFilterLockedLayers(true);
             s.setAllAtPickBox(true);
             s.setAllowDuplicates(true);
             s.setOtherCallback(otherCallback);
             s.setKeywordCallback(L"X", keywordCallback);
         },
         true, L"_:$:D:E:L:C:P:r:N:T:K:?"},
    };
    for (const Case& c : cases) {
        OxaKovaSelSet set;
        c.setUp(set);
        EXPECT_EQ(std::wstring(set.setFlags(c.prompts).GetString()), c.mode) << c.what;
    }
}

TEST_F(SelSetTest, KeywordRules)
{
    OxaKovaSelSet set;
    set.addAllowedKeyword(K::kWindow);
    set.addAllowedKeyword(K::kLast);
    set.addExcludedKeyword(K::kWindow); // empties the allowed list
    EXPECT_TRUE(set.allowedKeywords().IsEmpty());
    EXPECT_EQ(std::wstring(set.setFlags(false).GetString()), L"_-W");

    set.addAllowedKeyword(K::kFence); // refused, yet the excluded list goes
    EXPECT_TRUE(set.allowedKeywords().IsEmpty());
    EXPECT_TRUE(set.excludedKeywords().IsEmpty());

    set.addExcludedKeyword(K::kLast);
    set.addExcludedKeyword(K::kPrevious);
    set.addExcludedKeyword(K::kWindow);
    set.addExcludedKeyword(K::kSingleHandle); // removes L and P
    ASSERT_EQ(set.excludedKeywords().GetSize(), 2);
    EXPECT_EQ(set.excludedKeywords()[0], L"W");
    EXPECT_EQ(set.excludedKeywords()[1], L"#");
    set.addExcludedKeyword(K::kLast); // refused while "#" is there
    set.addExcludedKeyword(K::kAdd);  // "A" by its other value as well
    EXPECT_EQ(set.excludedKeywords().GetSize(), 2);

    OxaKovaSelSet both;
    both.addAllowedKeyword(K::kAll);
    both.addAllowedKeyword(K::kAdd);
    EXPECT_EQ(both.allowedKeywords().GetSize(), 1); // one "A"

    OxaKovaSelSet invalid;
    invalid.addAllowedKeyword(K::kWindow);
    invalid.addExcludedKeyword(static_cast<K>(13)); // no keyword: nothing is emptied
    EXPECT_EQ(invalid.allowedKeywords().GetSize(), 1);
    OxaRmCString text(L"x");
    EXPECT_EQ(OxaKovaSelSet::convertToString(static_cast<K>(13), text), Kova::eInvalidInput);
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(SelSetTest, NewSetIsCancelledAndEmpty)
{
    OxaKovaSelSet set;
    EXPECT_EQ(set.lastStatus(), OxaKovaSelSet::kCanceled);
    EXPECT_FALSE(set.isInitialized());
    EXPECT_EQ(set.length(), 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].number, 11741);
    KoDbObjectIdArray ids;
    set.asArray(ids);
    EXPECT_EQ(ids.length(), 0);
}

TEST_F(SelSetTest, InteractiveRepliesMapToStatuses)
{
    struct Case {
        std::wstring reply;
        bool errorAsNone;
        int status;
        bool initialized;
        long length;
    };
    const Case cases[] = {
        {L"ALL", true, 0, true, 3},
        {L"^C", true, 2, false, 0},
        {L"~modeless", true, 5, false, 0},
        {L"", true, 1, true, 0},  // nothing chosen: an empty but valid set
        {L"", false, 4, false, 0},
    };
    for (const Case& c : cases) {
        OxaKovaSelSet set;
        set.setTreatErrorAsNone(c.errorAsNone);
        if (c.reply.empty())
            answer({L""});
        else
            answer({c.reply, L""});
        EXPECT_EQ(set.userSelect(), c.status) << std::string(c.reply.begin(), c.reply.end());
        EXPECT_EQ(set.lastStatus(), c.status);
        EXPECT_EQ(set.isInitialized(), c.initialized);
        if (c.initialized) {
            EXPECT_EQ(set.length(), c.length);
        }
        input() = kohost::KoEdQueueInput();
    }
}

TEST_F(SelSetTest, PromptedSelectionUsesTheModuleTextsForNullPrompts)
{
    OxaKovaSelSet set;
    answer({L"#" + a.handle().ascii(), L"R", L""});
    EXPECT_EQ(set.userSelect(nullptr, nullptr), OxaKovaSelSet::kSelected);
    EXPECT_NE(log().find(moduleString(11875)), std::wstring::npos);
    EXPECT_NE(log().find(moduleString(11874)), std::wstring::npos);
    EXPECT_EQ(std::wstring(set.modeString().GetString()), L"_:$");
}

TEST_F(SelSetTest, CallbacksInForceBeforeAreBackAfterACancel)
{
    ASSERT_EQ(koedSSSetKwordCallbackPtr(otherCallback), KoRes::kNorm);
    OxaKovaSelSet set;
    set.setKeywordCallback(L"Mode", keywordCallback);
    answer({L"^C"});
    EXPECT_EQ(set.userSelect(), OxaKovaSelSet::kCanceled);
    KoEdSSCallback kw = nullptr;
    KoEdSSCallback other = keywordCallback;
    koedSSGetKwordCallbackPtr(&kw);
    koedSSGetOtherCallbackPtr(&other);
    EXPECT_EQ(kw, &otherCallback);
    EXPECT_EQ(other, nullptr);
}

TEST_F(SelSetTest, SelectionWaysAndContents)
{
    OxaKovaSelSet set;
    EXPECT_EQ(set.windowSelect({-1, -1, 0}, {11, 6, 0}), OxaKovaSelSet::kSelected);
    EXPECT_EQ(set.length(), 2);
    KoDbObjectIdArray ids;
    ids.append(c); // appended to, not cleared
    set.asArray(ids);
    ASSERT_EQ(ids.length(), 3);
    EXPECT_EQ(ids[0], c);
    EXPECT_TRUE(set.member(a) && set.member(b));
    EXPECT_FALSE(set.member(c));
    EXPECT_EQ(set.add(c), KoRes::kNorm);
    EXPECT_TRUE(set.member(c));
    EXPECT_EQ(set.remove(a), KoRes::kNorm);
    EXPECT_FALSE(set.member(a));
    EXPECT_NE(set.add(KoDbObjectId()), KoRes::kNorm);

    EXPECT_EQ(set.crossingSelect({5, -1, 0}, {6, 1, 0}), OxaKovaSelSet::kSelected);
    EXPECT_EQ(set.length(), 1);
    EXPECT_EQ(set.allSelect(), OxaKovaSelSet::kSelected);
    EXPECT_EQ(set.length(), 3);
    EXPECT_EQ(set.lastSelect(), OxaKovaSelSet::kSelected);
    ids.setLogicalLength(0);
    set.asArray(ids);
    ASSERT_EQ(ids.length(), 1);
    EXPECT_EQ(ids[0], c);

    resbuf* filter = koutBuildList(0, L"LINE", 0);
    EXPECT_EQ(set.filterOnlySelect(filter), OxaKovaSelSet::kSelected);
    EXPECT_EQ(set.length(), 3);
    koutRelRb(filter);

    KoGePoint3dArray fence;
    fence.append({5, -1, 0});
    fence.append({5, 6, 0});
    EXPECT_EQ(set.fenceSelect(fence), OxaKovaSelSet::kSelected);
    EXPECT_EQ(set.length(), 2);
    // Nothing crossed: an empty set, not an error.
    EXPECT_EQ(set.windowSelect({100, 100, 0}, {110, 110, 0}), OxaKovaSelSet::kNone);
    EXPECT_TRUE(set.isInitialized());
    EXPECT_EQ(set.length(), 0);
    // No points: no host call and a cancel.
    EXPECT_EQ(set.windowPolygonSelect(KoGePoint3dArray()), OxaKovaSelSet::kCanceled);
    EXPECT_FALSE(set.isInitialized());
    set.clear();
    EXPECT_FALSE(set.isInitialized());
}

TEST_F(SelSetTest, SubEntityMarkerOfAPickedMember)
{
    OxaKovaSelSet set;
    ASSERT_EQ(set.pointSelect({5, 0, 0}), OxaKovaSelSet::kSelected);
    ASSERT_EQ(set.length(), 1);
    KoDbObjectId id;
    std::int64_t marker = -1;
    ASSERT_TRUE(set.subEntMarkerAt(0, id, marker));
    EXPECT_EQ(id, a);
    EXPECT_FALSE(set.subEntMarkerAt(1, id, marker));
}

} // namespace
