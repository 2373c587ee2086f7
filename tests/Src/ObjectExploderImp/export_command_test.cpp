// The export command's dialogue: the option loop driven by typed answers, the settings line, and
// what is stored as the user's preferences.
#include "ExportSession.h"

#include "OxaBasePreferences.h"
#include "ObjectExploderImp/OxaUiCmdExportToMorvik.h"
#include "ap/KoApLongTransactionManager.h"
#include "db/KoDbIdMapping.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbLine.h"
#include "ed/KoEdCommandStack.h"

namespace {

// Feeds typed answers to the export command and checks what it returns, the settings line it
// prints and the preferences it stores. An exporter starts from the stored preferences, changes
// its own values in the option loop and writes them back once a file is chosen. The preferences
// outlive the exporter, so the fixture sets the same starting values before each test. The answers
// are taken in the order of the prompts, so one too many or too few shifts all that follow.
class ExportCommandTest : public ExportSession {
protected:
    void SetUp() override
    {
        ExportSession::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so its failure has to be
        // looked for here before the session is used.
        if (HasFatalFailure())
            return;
        target = (tempDir("out") / "plain.dwg").wstring();
        // The user's stored options the tests start from.
        OxaBasePreferences::setExportExplodedToKovaFilePrefix(L"KOVA-", true);
        OxaBasePreferences::setExportExplodedToKovaFileSuffix(L"", true);
        OxaBasePreferences::setExportExplodedToKovaBindXrefs(true, true);
        OxaBasePreferences::setExportExplodedToKovaInsertWhenBinding(false, true);
        OxaBasePreferences::setMaintainExplodedObjectBlockProps(false, true);
        OxaBasePreferences::setExportExplodedToKovaExportFormat(KoDb::kDwgVersion31, true);
    }
    // The settings line printed last: format, bind, bind type, prefix, suffix.
    std::vector<std::wstring> settings() const { return argsOf(12019); }
    // settings() tells what the last settings line said; this tells how many were printed, which
    // shows whether the loop came round to the question mark again.
    int settingsLines() const
    {
        int n = 0;
        for (int number : numbers())
            n += number == 12019;
        return n;
    }
    std::wstring target;
};

TEST_F(ExportCommandTest, EnterGoesStraightToTheFileNameWithTheLoadedOptions)
{
    // The empty answer ends the option loop and the cancel falls on the file name. That gives
    // eInvalidInput, while a cancel at the option prompt ends with eOk.
    replies({L"", L"^C"});
    OxaObjectExploderImp exporter;
    EXPECT_EQ(exporter.exportToMorvikOE(), Kova::eInvalidInput) << "the file name was cancelled";
    EXPECT_TRUE(exporter.fromCommandLine);
    EXPECT_EQ(settings(), (std::vector<std::wstring>{L"2013", L"Yes", L"Bind", L"KOVA-", L""}));
    EXPECT_NE(log().find(L"KOVA-"), std::wstring::npos) << "the proposed name is offered";
}

TEST_F(ExportCommandTest, CancelAtTheOptionPromptEndsWithoutAskingForAFile)
{
    replies({L"Prefix", L"P-", L"^C"});
    OxaObjectExploderImp exporter;
    EXPECT_EQ(exporter.exportToMorvikOE(), Kova::eOk);
    // All three answers were used and no further prompt appeared, so the cancel was taken at the
    // options and no file name was asked for.
    EXPECT_EQ(input().pending(), 0u);
    EXPECT_EQ(OxaBasePreferences::exportExplodedToKovaFilePrefix(true), L"KOVA-") << "nothing stored";
}

TEST_F(ExportCommandTest, EachFormatKeywordChoosesItsVersionAndIsStoredOnceAFileIsChosen)
{
    struct Case {
        const wchar_t* keyword;
        KoDb::KoDbDwgVersion version;
    };
    for (const Case& c : {Case{L"r14", KoDb::kDwgVersion21}, Case{L"2000", KoDb::kDwgVersion23},
                          Case{L"2004", KoDb::kDwgVersion25}, Case{L"2007", KoDb::kDwgVersion27},
                          Case{L"2010", KoDb::kDwgVersion29}, Case{L"2013", KoDb::kDwgVersion31}}) {
        // Set anew in each pass, because the pass before stored the version it had chosen.
        OxaBasePreferences::setExportExplodedToKovaExportFormat(KoDb::kDwgVersion23, true);
        // The question mark is needed because the line printed at the start still shows the loaded
        // version. The empty answer then leaves the loop and the file name lets the choice be
        // stored.
        replies({L"Format", c.keyword, L"?", L"", target, L"Yes"});
        OxaObjectExploderImp exporter;
        exporter.exportToMorvikOE();
        EXPECT_EQ(settings().at(0), c.keyword);
        EXPECT_EQ(OxaBasePreferences::exportExplodedToKovaExportFormat(true), c.version) << c.keyword;
    }
}

TEST_F(ExportCommandTest, CancelInASubPromptKeepsTheValueAndReturnsToTheOptions)
{
    struct Case {
        const wchar_t* keyword;
        size_t field;
        const wchar_t* kept;
    };
    // field is the position in the settings line: 0 format, 2 bind type, 3 prefix, 4 suffix. Bind
    // and Maintain are not among these cases, since a cancel there leaves the option loop.
    for (const Case& c : {Case{L"Format", 0, L"2013"}, Case{L"Type", 2, L"Bind"}, Case{L"Prefix", 3, L"KOVA-"},
                          Case{L"Suffix", 4, L""}}) {
        replies({c.keyword, L"^C", L"?", L"^C"});
        OxaObjectExploderImp exporter;
        EXPECT_EQ(exporter.exportToMorvikOE(), Kova::eOk) << c.keyword << ": back at the options, then cancelled";
        // One line comes at the start and one from the question mark. Had the cancel ended the
        // command, the second would not be there.
        EXPECT_EQ(settingsLines(), 2) << c.keyword;
        EXPECT_EQ(settings().at(c.field), c.kept) << c.keyword;
    }
}

TEST_F(ExportCommandTest, AnswersChangeTheSettingsLine)
{
    // An empty answer means two things here: at a text prompt it keeps the current value, at the
    // option prompt it would end the loop. The second Prefix is therefore followed by another
    // question mark and a cancel.
    replies({L"Bind", L"No", L"Type", L"Insert", L"Prefix", L".", L"Suffix", L"-plain", L"?", L"Prefix", L"",
             L"?", L"^C"});
    OxaObjectExploderImp exporter;
    EXPECT_EQ(exporter.exportToMorvikOE(), Kova::eOk);
    EXPECT_EQ(settings(), (std::vector<std::wstring>{L"2013", L"No", L"Insert", L"", L"-plain"}))
        << "\".\" empties the prefix and an empty answer keeps it empty";
    EXPECT_FALSE(exporter.bindXrefs);
    // The type shown as Insert is held as 1.
    EXPECT_EQ(exporter.bindType, 1);
}

TEST_F(ExportCommandTest, CancelAtTheYesNoQuestionsGoesOnToTheFileName)
{
    for (const wchar_t* keyword : {L"Bind", L"Maintain"}) {
        // Each keyword gets a folder of its own, so the second run does not meet the file of the
        // first. The std::wstring makes this a comparison of text; two wide literals would be
        // compared by address.
        const std::wstring file = (tempDir(keyword == std::wstring(L"Bind") ? "bind" : "maintain") / "plain.dwg").wstring();
        // No empty answer stands between the cancel and the file, because the cancelled question
        // itself leads on to the file name.
        replies({L"Format", L"r14", keyword, L"^C", file});
        OxaObjectExploderImp exporter;
        exporter.exportToMorvikOE();
        EXPECT_EQ(input().pending(), 0u) << keyword << ": the file name took the next answer";
        // The format answered before the cancel is still stored, and the value of the cancelled
        // question keeps what was loaded.
        EXPECT_EQ(OxaBasePreferences::exportExplodedToKovaExportFormat(true), KoDb::kDwgVersion21) << keyword;
        EXPECT_TRUE(OxaBasePreferences::exportExplodedToKovaBindXrefs(true)) << keyword;
    }
}

TEST_F(ExportCommandTest, PreferencesAreStoredOnlyOnceAFileIsChosen)
{
    // Both answers are accepted in the loop, but the file name is cancelled, so neither may reach
    // the preferences.
    replies({L"Maintain", L"Yes", L"Suffix", L"-s", L"", L"^C"});
    OxaObjectExploderImp first;
    EXPECT_EQ(first.exportToMorvikOE(), Kova::eInvalidInput);
    EXPECT_FALSE(OxaBasePreferences::maintainExplodedObjectBlockProps(true));
    EXPECT_EQ(OxaBasePreferences::exportExplodedToKovaFileSuffix(true), L"");

    replies({L"Maintain", L"Yes", L"Suffix", L"-s", L"Bind", L"No", L"Type", L"Insert", L"", target, L"Yes"});
    OxaObjectExploderImp second;
    second.exportToMorvikOE();
    EXPECT_TRUE(OxaBasePreferences::maintainExplodedObjectBlockProps(true));
    EXPECT_EQ(OxaBasePreferences::exportExplodedToKovaFileSuffix(true), L"-s");
    EXPECT_FALSE(OxaBasePreferences::exportExplodedToKovaBindXrefs(true));
    // The bind type is stored as a yes or no of its own, apart from whether to bind at all: here
    // binding is off and inserting is on.
    EXPECT_TRUE(OxaBasePreferences::exportExplodedToKovaInsertWhenBinding(true));

    // A new exporter with no answers of its own, so the line can come only from the preferences.
    // The prefix was not touched and is still the one from SetUp.
    replies({L"?", L"^C"});
    OxaObjectExploderImp third;
    third.exportToMorvikOE();
    EXPECT_EQ(settings(), (std::vector<std::wstring>{L"2013", L"No", L"Insert", L"KOVA-", L"-s"}))
        << "the next export starts from them";
}

TEST_F(ExportCommandTest, AStoredVersionOutsideTheSixShowsAsTheLastAndIsHandedOnUnchanged)
{
    // 99 matches none of the six versions. No Format answer follows, so the number itself is kept
    // and written back, although the line shows the name of the last version.
    OxaBasePreferences::setExportExplodedToKovaExportFormat(99, true);
    replies({L"", target, L"Yes"});
    OxaObjectExploderImp exporter;
    exporter.exportToMorvikOE();
    EXPECT_EQ(argsOf(12019).at(0), L"2013");
    EXPECT_EQ(OxaBasePreferences::exportExplodedToKovaExportFormat(true), 99);
}

TEST_F(ExportCommandTest, NeitherTheCommandNorTheEntryRunsWhileAReferenceIsEdited)
{
    auto* line = new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 1, 0));
    line->setDatabaseDefaults(db());
    KoDbObjectIdArray objects(1, 1);
    {
        KoDbObjectPointer<KoDbBlockTableRecord> space(db()->modelSpaceId(), KoDb::kForWrite);
        KoDbObjectId id;
        ASSERT_EQ(space->appendKoDbEntity(id, line), Kova::eOk);
        line->close();
        objects.append(id);
    }
    KoDbObjectId transaction;
    KoDbIdMapping errors;
    // Checking the line out starts the reference edit that both exports below have to notice. The
    // line and model space are closed in the block above before this.
    ASSERT_EQ(koapLongTransactionManagerPtr()->checkOut(transaction, objects, db()->modelSpaceId(), errors), Kova::eOk);

    for (bool command : {true, false}) {
        // These answers would carry the command through to a file. With all five still pending,
        // the refusal must have come before the first prompt, for the command as well as for the
        // direct entry.
        replies({L"Suffix", L"-s", L"", target, L"Yes"});
        OxaObjectExploderImp exporter;
        EXPECT_EQ(command ? exporter.exportToMorvikOE() : exporter.exportToMorvik(KoDb::kDwgVersion31, true, false),
                  Kova::eInvalidInput);
        EXPECT_EQ(numbers(), std::vector<int>{11961}) << "nothing asked";
        EXPECT_EQ(input().pending(), 5u);
        EXPECT_FALSE(std::filesystem::exists(target));
    }
    EXPECT_EQ(OxaBasePreferences::exportExplodedToKovaFileSuffix(true), L"");

    // The edit has to end before the last run. That run gives eInvalidInput too, from the
    // cancelled file name, so only the absence of message 11961 tells it from the refusal.
    ASSERT_EQ(koapLongTransactionManagerPtr()->abortLongTransaction(transaction), Kova::eOk);
    replies({L"", L"^C"});
    OxaObjectExploderImp after;
    EXPECT_EQ(after.exportToMorvikOE(), Kova::eInvalidInput) << "asks for the file once the edit ended";
    EXPECT_FALSE(printed(11961));
}

TEST(ExportFormatOption, ConvertsBetweenIndexAndVersion)
{
    struct Case {
        int index;
        KoDb::KoDbDwgVersion version;
    };
    // exportFormatOption converts either way through its two reference arguments. A negative index
    // asks for the index of the version, so -1 with kDwgVersion25 gives 2; an index from 0 up asks
    // for the version, so 2 gives kDwgVersion25.
    for (const Case& c : {Case{0, KoDb::kDwgVersion21}, Case{1, KoDb::kDwgVersion23}, Case{2, KoDb::kDwgVersion25},
                          Case{3, KoDb::kDwgVersion27}, Case{4, KoDb::kDwgVersion29}, Case{5, KoDb::kDwgVersion31}}) {
        int index = -1;
        KoDb::KoDbDwgVersion version = c.version;
        OxaObjectExploderImp::exportFormatOption(index, version);
        EXPECT_EQ(index, c.index);
        // Set to a version outside the six, so that the expected value can come only from the
        // index found above.
        version = KoDb::kDwgVersion16;
        OxaObjectExploderImp::exportFormatOption(index, version);
        EXPECT_EQ(version, c.version);
    }
    int index = -1;
    KoDb::KoDbDwgVersion version = KoDb::kDwgVersion16;
    OxaObjectExploderImp::exportFormatOption(index, version);
    EXPECT_EQ(index, 5) << "an unknown version shows as the last";
    // An index past the end is taken as the last as well: 9 gives the same version as 5.
    index = 9;
    OxaObjectExploderImp::exportFormatOption(index, version);
    EXPECT_EQ(version, KoDb::kDwgVersion31);
}

TEST_F(ExportCommandTest, TheCommandIsRegisteredUnderItsName)
{
    // The leading dash is part of the registered name, so the lookup needs it.
    KoEdCommand* cmd = koedCommandStack()->lookupGlobalCmd(L"-OxaExportToMorvik");
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(std::wstring(cmd->groupName()), L"OxaCore70");
}

} // namespace
