// Help files of the application and the help topics of its commands.
#include "AppSession.h"

#include "App/OxaCoreServices.h"
#include "KoText.h"
#include "OxaAppDictionary.h"
#include "OxaBaseServices.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdCommandStack.h"
#include "ed/KoEdFindFile.h"

#include <fstream>

namespace {

void noop() {}

class AppHelpTest : public AppSession {
protected:
    void SetUp() override
    {
        AppSession::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(start(), KoRx::kRetOK);
        m_dir = tempDir("help");
        kohost::addSupportFolder(kohost::fromUtf8(m_dir.string()));
    }
    // A file the host's search finds.
    std::wstring makeFile(const std::string& name)
    {
        std::ofstream(m_dir / name) << "help";
        return kohost::fromUtf8((m_dir / name).string());
    }
    static void addGroupCommand(const wchar_t* name)
    {
        ASSERT_EQ(koedCommandStack()->addCommand(L"OxaCore70", name, name, 0, &noop), Kova::eOk);
    }
    static bool helpOf(const wchar_t* name, std::wstring& file, std::wstring& topic)
    {
        return kohost::functionHelp(name, file, topic);
    }

private:
    std::filesystem::path m_dir;
};

TEST_F(AppHelpTest, ANewFirstNameRegistersTheCommandsAgainAndTheSameNameDoesNot)
{
    const std::wstring found = makeFile("core.chm");
    addGroupCommand(L"OxaProbe");

    // The group is removed and the command objects register theirs again (none here).
    app()->setHelpFileNames(L"core.chm", L"");
    OxaRmCString first, second;
    app()->helpFileNames(first, second);
    EXPECT_EQ(first.str(), found);
    EXPECT_TRUE(second.IsEmpty());
    EXPECT_EQ(koedCommandStack()->lookupGlobalCmd(L"OxaProbe"), nullptr);

    // The same name again, although stored as its full path, changes nothing.
    addGroupCommand(L"OxaProbe");
    app()->setHelpFileNames(L"core.chm", L"");
    EXPECT_NE(koedCommandStack()->lookupGlobalCmd(L"OxaProbe"), nullptr);

    // A name the host does not find is kept as given; the second name never re-registers.
    app()->setHelpFileNames(L"missing.chm", L"other.chm");
    app()->helpFileNames(first, second);
    EXPECT_STREQ(first, L"missing.chm");
    EXPECT_STREQ(second, L"other.chm");
    addGroupCommand(L"OxaProbe");
    app()->setHelpFileNames(L"missing.chm", L"more.chm");
    EXPECT_NE(koedCommandStack()->lookupGlobalCmd(L"OxaProbe"), nullptr);
}

TEST_F(AppHelpTest, TopicsNameTheCommandAndTheFileOnlyWhenItIsAFoundChm)
{
    struct Case {
        const char* file;     // made in a support folder, or null
        const wchar_t* given; // the name given to the application
        bool withFile;
    };
    const Case cases[] = {
        {"Core.CHM", L"Core.CHM", true},
        {"core.hlp", L"core.hlp", false},
        {nullptr, L"absent.chm", false},
        {"dotted.dir", L"dotted.dir/noext", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kohost::toUtf8(c.given));
        if (c.file)
            makeFile(c.file);
        koedCommandStack()->removeGroup(L"OxaCore70");
        addGroupCommand(L"OxaProbe");
        app()->setHelpFileNames(c.given, L"");
        // The re-registration removed the group: put the command back, then ask for topics.
        if (!koedCommandStack()->lookupGlobalCmd(L"OxaProbe"))
            addGroupCommand(L"OxaProbe");
        app()->registerHelpForCommands();
        std::wstring file, topic;
        ASSERT_TRUE(helpOf(L"OxaProbe", file, topic));
        EXPECT_EQ(topic, L"OXAID_OxaProbe");
        EXPECT_EQ(!file.empty(), c.withFile) << kohost::toUtf8(file);
    }
}

TEST_F(AppHelpTest, OnceEveryApplicationHasStartedItsCommandsGetTheirTopics)
{
    std::wstring file, topic;
    EXPECT_FALSE(helpOf(L"-OxaExportToMorvik", file, topic));
    postStart();
    ASSERT_TRUE(helpOf(L"-OxaExportToMorvik", file, topic));
    EXPECT_EQ(topic, L"OXAID_-OxaExportToMorvik");
    EXPECT_TRUE(file.empty()) << "no help file was named";
}

TEST_F(AppHelpTest, OnlyTheApplicationsGroupGetsTopics)
{
    addGroupCommand(L"OxaProbe");
    ASSERT_EQ(koedCommandStack()->addCommand(L"OTHERAPP", L"OtherProbe", L"OtherProbe", 0, &noop), Kova::eOk);
    app()->registerHelpForCommands();
    std::wstring file, topic;
    EXPECT_TRUE(helpOf(L"OxaProbe", file, topic));
    EXPECT_FALSE(helpOf(L"OtherProbe", file, topic));
    // The group was moved to the top to be walked.
    EXPECT_EQ(koedCommandStack()->groupNames().front(), L"OxaCore70");
}

TEST_F(AppHelpTest, TheBaseNoContextHelpSwitchTurnsTopicsOff)
{
    addGroupCommand(L"OxaProbe");
    OxaAppNol* base = OxaAppDictionary::getApp(L"OxaBase70");
    ASSERT_NE(base, nullptr);
    base->userRegistryInfo()->setToCurrentProfileKey();
    ASSERT_TRUE(base->userRegistryInfo()->writeRegistryBool(L"Preferences", L"NoContextHelp", true));
    app()->registerHelpForCommands();
    std::wstring file, topic;
    EXPECT_FALSE(helpOf(L"OxaProbe", file, topic));
}

} // namespace
