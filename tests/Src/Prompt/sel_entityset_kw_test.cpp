// The keyword, single-object and layer-wildcard selection prompts through the host's
// scripted selection: the filter keyword, other keywords, the pick-first set, append and
// remove texts, empty replies, and the layer group of the filter.
#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "Prompt/OxaUiPrEntitySetKw.h"
#include "Prompt/OxaUiPrEntitySetLayerWildcard.h"
#include "Prompt/OxaUiPrEntitySetSingle.h"
#include "Prompt/OxaUiPrEntitySetSingleKw.h"
#include "Prompt/OxaUiPrEntitySetSingleLayerWildcard.h"
#include "sel_fixture.h"

#include <algorithm>
#include <set>

namespace {

// Fixture for the set prompts, with the same sample objects and picking points as the entity
// prompt's tests, plus a stand-alone way to set the pick-first record.
class SelKwPromptTest : public SelPromptSession {
public:
    void SetUp() override
    {
        SelPromptSession::SetUp();
        if (HasFatalFailure())
            return;
        addSampleObjects();
    }
    // What the module's editor reactor records of a pick-first set.
    void recordPickfirst(const std::vector<KoDbObjectId>& ids)
    {
        // The record is kept per document, so it outlasts a single prompt and is seen by any later
        // one in the same test.
        OxaDocumentDataOxaCore* data = OxaCoreServices::service()->getDocumentData(doc());
        ASSERT_NE(data, nullptr);
        // Each call replaces the record; an empty list therefore clears it.
        data->m_pickFirstIds.removeAll();
        for (const KoDbObjectId& id : ids)
            data->m_pickFirstIds.append(id);
    }
    // Compares the whole entry, so it finds only messages printed without arguments: "11776" would
    // not match "11776:text".
    bool printed(const wchar_t* number) const
    {
        const auto m = moduleMessages();
        return std::find(m.begin(), m.end(), std::wstring(number)) != m.end();
    }
};

TEST_F(SelKwPromptTest, KeywordPromptFilterKeywordGoesOnOtherKeywordsEnd)
{
    // The filter keyword is handled inside the run and selection goes on; any other keyword ends
    // it. The second case picks the wall first and then types a, yet expects an empty set: neither
    // a keyword nor a cancel hands over what was picked before it.
    struct Case {
        const char* name;
        std::vector<std::wstring> replies;
        OxaUiPr::Status status;
        const wchar_t* picked;
        std::vector<KoDbObjectId SelPromptSession::*> selected;
        bool filterShown;
    } cases[] = {
        {"filter keyword, then a pick", {L"FI", L"5,0", L""}, OxaUiPr::eOk, L"", {&SelPromptSession::wall}, true},
        {"another keyword", {L"5,0", L"a"}, OxaUiPr::eKeyWord, L"Add", {}, false},
        {"keyword by its global", {L"_Remove"}, OxaUiPr::eKeyWord, L"Remove", {}, false},
        {"empty reply", {L""}, OxaUiPr::eNone, L"", {}, false},
        {"cancel", {L"5,0", L"^C"}, OxaUiPr::eCancel, L"", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OxaUiPrEntitySetKw prompt(L"Add walls", L"Remove walls", L"Add Remove _ Add Remove");
        clearLog();
        queue(c.replies);
        EXPECT_EQ(prompt.go(), c.status);
        EXPECT_STREQ(prompt.keyWordPicked(), c.picked);
        EXPECT_EQ(asSet(prompt.set()), samples(c.selected));
        EXPECT_EQ(printed(L"11776"), c.filterShown);
        EXPECT_NE(log().find(L"\nAdd walls: "), std::wstring::npos);
        // The static pointer to the running prompt must be null again after each kind of ending,
        // since the host callbacks work through it.
        EXPECT_EQ(OxaUiPrEntitySetKw::mCurrentPromptObj, nullptr);
        // Nothing left over shows that the run read each reply, and keeps the next case from
        // starting on an old one.
        EXPECT_EQ(input().pending(), 0u);
    }
}

TEST_F(SelKwPromptTest, KeywordPromptTextsModesAndKeywordMerge)
{
    OxaUiPrEntitySetKw prompt(L"Add walls", L"Remove walls");
    EXPECT_TRUE(prompt.isAppendMode());
    // A null text changes the mode and keeps the message given to the constructor; setAppendMode()
    // below passes a text and so replaces it.
    prompt.setRemoveMode(nullptr);
    EXPECT_TRUE(prompt.isRemoveMode());
    EXPECT_STREQ(prompt.message(OxaUiPrEntitySetKw::kRemove), L"Remove walls");
    prompt.setAppendMode(L"Pick walls");
    EXPECT_EQ(prompt.getMode(), OxaUiPrEntitySetKw::kAppend);
    EXPECT_STREQ(prompt.message(OxaUiPrEntitySetKw::kAppend), L"Pick walls");
    // Sets the remove text while the prompt is in append mode: the text of either mode can change
    // without switching to it.
    EXPECT_EQ(prompt.setMessage(L"Drop walls", OxaUiPrEntitySetKw::kRemove), Kova::eOk);
    EXPECT_STREQ(prompt.message(OxaUiPrEntitySetKw::kRemove), L"Drop walls");
    EXPECT_STREQ(prompt.message(static_cast<OxaUiPrEntitySetKw::SelectionMode>(0)), prompt.message().GetString());

    struct Case {
        const wchar_t* current;
        Kova::ErrorStatus status;
        const wchar_t* result;
    } cases[] = {
        {L"", Kova::eOk, L"FIlter _ FIlter"},
        {L"Add Remove _ Add Remove", Kova::eOk, L"Add Remove FIlter _ Add Remove FIlter"},
        // Without " _ " each word is both local and global.
        {L"Add Remove", Kova::eOk, L"Add Remove FIlter _ Add Remove FIlter"},
    };
    for (const Case& c : cases) {
        OxaUiPrEntitySetKw p(L"Add", L"Remove", c.current);
        // New words are merged into both halves. "Add Remove _ Add Remove" gains FIlter before the
        // underscore and again at the end, while an empty list becomes just the added one.
        EXPECT_EQ(p.addKeyWord(L"FIlter _ FIlter"), c.status) << c.current;
        EXPECT_STREQ(p.keyWords(), c.result) << c.current;
    }

    // Default prompts when both texts are empty; the filter keyword is offered once
    // however often the prompt runs.
    OxaUiPrEntitySetKw plain(L"", L"", L"Add _ Add");
    // The second run would show a doubled FIlter if go() added the keyword without checking for
    // it.
    for (int run = 0; run < 2; ++run) {
        clearLog();
        queue({L""});
        EXPECT_EQ(plain.go(), OxaUiPr::eNone);
        EXPECT_NE(log().find(OxaRmCString(L"OxaCore70", 11875).str()), std::wstring::npos);
    }
    EXPECT_STREQ(plain.keyWords(), L"Add FIlter _ Add FIlter");
}

TEST_F(SelKwPromptTest, PickfirstSelectionIsTakenAndReportedOnce)
{
    OxaUiPrEntitySetKw prompt(L"Add walls", L"Remove walls");
    // No replies are queued: the run has to finish from the recorded objects alone.
    recordPickfirst({wall, door});
    ASSERT_EQ(prompt.go(), OxaUiPr::eOk);
    EXPECT_TRUE(prompt.isPickfirstSelection());
    EXPECT_EQ(asSet(prompt.set()), (std::set<KoDbObjectId>{wall, door}));
    // The next run selects interactively, and the last objects do not stay in the set.
    recordPickfirst({});
    // With the record empty the run needs input again: a pick on the curtain wall, then an empty
    // reply to end the selection.
    queue({L"5,5", L""});
    ASSERT_EQ(prompt.go(), OxaUiPr::eOk);
    EXPECT_FALSE(prompt.isPickfirstSelection());
    // Wall and door from the first run are gone, so each run starts with a new set.
    EXPECT_EQ(asSet(prompt.set()), std::set<KoDbObjectId>{curtain});
}

TEST_F(SelKwPromptTest, KeywordCallbacksAnswerOnlyForARunningPrompt)
{
    // With no current prompt both callbacks return null and have nothing to record into.
    EXPECT_EQ(OxaUiPrEntitySetKw::keywordCallback(L"Add"), nullptr);
    EXPECT_EQ(OxaUiPrEntitySetKw::otherCallback(L"text"), nullptr);
    OxaUiPrEntitySetKw prompt(L"Add", L"Remove", L"Add _ Add");
    // Set by hand to stand for a running prompt, without going through go().
    OxaUiPrEntitySetKw::mCurrentPromptObj = &prompt;
    // Null here means the selection goes on; the printed message shows that the filter was
    // displayed meanwhile.
    EXPECT_EQ(OxaUiPrEntitySetKw::keywordCallback(L"FIlter"), nullptr);
    EXPECT_TRUE(printed(L"11776"));
    // Text that is no keyword of the prompt is still recorded as the picked keyword, and a result
    // buffer holding the short -1 is returned in place of null.
    resbuf* rb = OxaUiPrEntitySetKw::otherCallback(L"typed");
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->restype, KoRt::kShort);
    EXPECT_EQ(rb->resval.rint, -1);
    EXPECT_STREQ(prompt.keyWordPicked(), L"typed");
    // The returned buffer belongs to the caller, who releases it.
    koutRelRb(rb);
    // The prompt is a local object, so the static pointer has to be cleared before it goes out of
    // scope or it would dangle into later tests.
    OxaUiPrEntitySetKw::mCurrentPromptObj = nullptr;
}

TEST_F(SelKwPromptTest, SingleObjectPrompt)
{
    // One accepted object ends the run without a closing empty reply. An empty reply is an answer
    // only with allow none; otherwise the prompt asks again and takes the next pick.
    struct Case {
        const char* name;
        bool allowNone;
        std::vector<std::wstring> replies;
        OxaUiPr::Status status;
        KoDbObjectId SelPromptSession::*object; // null member: none
        bool filterShown;
    } cases[] = {
        {"one pick ends it", false, {L"5,0"}, OxaUiPr::eOk, &SelPromptSession::wall, false},
        {"empty reply asks again", false, {L"", L"5,5"}, OxaUiPr::eOk, &SelPromptSession::curtain, false},
        {"empty reply allowed", true, {L""}, OxaUiPr::eNone, nullptr, false},
        {"filter keyword goes on", false, {L"FI", L"5,10"}, OxaUiPr::eOk, &SelPromptSession::door, true},
        {"cancel", false, {L"^C"}, OxaUiPr::eCancel, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OxaUiPrEntitySetSingle prompt(L"Select a wall");
        prompt.setAllowNone(c.allowNone);
        clearLog();
        queue(c.replies);
        EXPECT_EQ(prompt.go(), c.status);
        EXPECT_EQ(prompt.objectId(), c.object ? this->*c.object : KoDbObjectId());
        EXPECT_LE(prompt.set().length(), 1);
        EXPECT_EQ(printed(L"11776"), c.filterShown);
        EXPECT_EQ(input().pending(), 0u);
    }
    // A pick-first set of two is refused, and the user selects.
    OxaUiPrEntitySetSingle prompt(L"Select a wall");
    // Two objects are too many for a single-object prompt: it prints 11890, drops them and takes
    // the curtain wall from the queued pick.
    recordPickfirst({wall, door});
    clearLog();
    queue({L"5,5"});
    EXPECT_EQ(prompt.go(), OxaUiPr::eOk);
    EXPECT_TRUE(printed(L"11890"));
    EXPECT_EQ(prompt.objectId(), curtain);

    // The single keyword prompt ends at one object too, and refuses two preselected.
    OxaUiPrEntitySetSingleKw kw(L"Select a wall", L"Remove", L"Add _ Add");
    // The pick-first record of wall and door is still in place, so the keyword prompt meets it
    // too. Clearing the log makes sure the 11890 checked below is its own.
    clearLog();
    queue({L"5,10"});
    EXPECT_EQ(kw.go(), OxaUiPr::eOk);
    EXPECT_EQ(kw.objectId(), door);
    EXPECT_TRUE(printed(L"11890"));
    EXPECT_FALSE(kw.isPickfirstSelection());
    EXPECT_EQ(input().pending(), 0u);
}

// A class without a DXF name leaves the selection unfiltered; the prompts then refuse objects of
// other classes themselves.
TEST_F(SelKwPromptTest, WithoutADxfNameOtherClassesAreStillRefused)
{
    // Lies at y 30, clear of the other samples, so the point 5,30 can only mean the sketch.
    const KoDbObjectId sketch = add<PrTestSketch>({0, 30, 0}, {10, 30, 0});
    OxaUiPrEntitySetKw kw(L"Add sketches", L"Remove sketches");
    OxaUiPrEntitySetSingleKw singleKw(L"Select a sketch", L"Remove", L"Add _ Add");
    OxaUiPrEntitySetSingle single(L"Select a sketch");
    OxaUiPrEntitySetSingleLayerWildcard wildcard(L"Select a sketch");
    // The prompts differ in what follows a refused pick. The keyword prompt drops wall and door,
    // keeps the sketch and waits for the empty reply; the single keyword prompt ends at once with
    // eNone and an empty set; the other two ask again until the sketch is picked.
    struct Case {
        const char* name;
        OxaUiPrEntitySet* prompt;
        std::vector<std::wstring> replies;
        OxaUiPr::Status status;
        std::set<KoDbObjectId> selected;
    } cases[] = {
        {"keyword prompt", &kw, {L"5,0", L"5,30", L"5,10", L""}, OxaUiPr::eOk, {sketch}},
        {"single keyword prompt", &singleKw, {L"5,0"}, OxaUiPr::eNone, {}},
        {"single prompt asks again", &single, {L"5,0", L"5,30"}, OxaUiPr::eOk, {sketch}},
        {"single layer-wildcard prompt asks again", &wildcard, {L"5,10", L"5,30"}, OxaUiPr::eOk, {sketch}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.prompt->addAllowedClass(PrTestSketch::desc()), Kova::eOk);
        queue(c.replies);
        EXPECT_EQ(c.prompt->go(), c.status);
        EXPECT_EQ(asSet(c.prompt->set()), c.selected);
        EXPECT_EQ(input().pending(), 0u);
    }
}

TEST_F(SelKwPromptTest, LayerWildcardJoinsTheFilterAndItsDisplay)
{
    // Filter entries are written as "group code value". Code 8 is the layer name and -4 brackets
    // the class names in an or group. The layer entry stands outside that group, so an object must
    // match a class and the layer; "*" and an empty wildcard add no layer entry at all.
    struct Case {
        const char* name;
        const wchar_t* wildcard;
        bool walls;
        std::vector<std::wstring> filter;
    } cases[] = {
        {"every layer", L"*", true, {L"-4 <or", L"0 PRTESTWALL", L"-4 or>"}},
        {"empty is every layer", L"", false, {}},
        {"after the class group", L"A*,F*", true, {L"-4 <or", L"0 PRTESTWALL", L"-4 or>", L"8 A*,F*"}},
        {"alone", L"F*", false, {L"8 F*"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OxaUiPrEntitySetLayerWildcard prompt(L"Select");
        if (c.walls)
            prompt.addAllowedClass(PrTestWall::desc(), true);
        prompt.setLayerFilterWildCard(c.wildcard);
        // The allowed classes are gathered before the filter is built, here by direct calls so
        // that no selection has to run.
        prompt.getAllowableClassTypes();
        resbuf* filter = prompt.buildSelSetFilter();
        EXPECT_EQ(texts(filter), c.filter);
        // The list built by buildSelSetFilter() is the caller's to release.
        koutRelRb(filter);
    }

    OxaUiPrEntitySetLayerWildcard all(L"Select");
    all.getAllowableClassTypes();
    // With no wildcard set, this prompt shows the layer part as a single "*" line.
    all.displaySelSetFilter();
    EXPECT_TRUE(printed(L"11716"));
    EXPECT_NE(log().find(L"\n    *\n"), std::wstring::npos);

    clearLog();
    OxaUiPrEntitySetSingleLayerWildcard single(L"Select");
    single.getAllowableClassTypes();
    single.displaySelSetFilter();
    EXPECT_TRUE(printed(L"11716"));
    // The single-object variant differs here: it prints the heading message but no "*" line for an
    // unset wildcard.
    EXPECT_EQ(log().find(L"\n    *"), std::wstring::npos);
    // The display splits the wildcard at its commas and puts each part on a line of its own,
    // though the filter keeps the string whole.
    single.setLayerFilterWildCard(L"Fix*,Old");
    clearLog();
    single.displaySelSetFilter();
    EXPECT_NE(log().find(L"\n    Fix*\n    Old\n"), std::wstring::npos);
}

TEST_F(SelKwPromptTest, LayerWildcardSelectsOnlyMatchingLayers)
{
    OxaUiPrEntitySetLayerWildcard prompt(L"Select");
    prompt.setLayerFilterWildCard(L"F*");
    // ALL offers the whole drawing, so the filter alone narrows the result to the wall on "Fixed",
    // the one sample whose layer matches F*.
    queue({L"ALL", L""});
    ASSERT_EQ(prompt.go(), OxaUiPr::eOk);
    EXPECT_EQ(asSet(prompt.set()), std::set<KoDbObjectId>{lockedWall});

    OxaUiPrEntitySetSingleLayerWildcard single(L"Select");
    single.setLayerFilterWildCard(L"F*");
    // The pick of an object on another layer is refused; the one on "Fixed" is taken.
    queue({L"5,0", L"5,20"});
    ASSERT_EQ(single.go(), OxaUiPr::eOk);
    EXPECT_EQ(single.objectId(), lockedWall);
}

} // namespace
