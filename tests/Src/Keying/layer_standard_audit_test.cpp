// The audit of a layer standard's own definition and its report in the temporary folder.
#include "LayerStandardSession.h"

#include "KoText.h"
#include "Keying/OxaLayerStandardAudit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Runs the audit of a layer standard and checks both its fault totals and the HTML report it
// leaves in the temporary folder. SetUp points TMPDIR at a folder of the test's own after the base
// fixture is ready, and TearDown puts the variable back before the base is torn down. The tests
// build a sound or a faulty standard, run the audit, then compare the path it gives with the
// numbered name from report() and read the file back as bytes. Because TMPDIR belongs to the whole
// process, a test may change it again and rely on TearDown.
class LayerStandardAuditTest : public LayerStandardSession {
protected:
    void SetUp() override
    {
        LayerStandardSession::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be asked for
        // here before going on.
        if (HasFatalFailure())
            return;
        m_tmp = tempDir("audit-tmp");
        const char* old = std::getenv("TMPDIR");
        // Copied before setenv, which may invalidate the pointer from getenv. m_hadTmp keeps an
        // unset variable apart from an empty one.
        m_oldTmp = old ? old : "";
        m_hadTmp = old != nullptr;
        setenv("TMPDIR", m_tmp.string().c_str(), 1);
    }
    void TearDown() override
    {
        if (m_hadTmp)
            setenv("TMPDIR", m_oldTmp.c_str(), 1);
        else
            unsetenv("TMPDIR");
        LayerStandardSession::TearDown();
    }
    // The number is padded to three digits, so report(3) is "OxaStdAuditLog003.htm".
    fs::path report(int n) const
    {
        char name[32];
        std::snprintf(name, sizeof name, "OxaStdAuditLog%03d.htm", n);
        return m_tmp / name;
    }
    // Binary mode keeps the bytes as written; a file that can't be opened reads as an empty
    // string.
    static std::string read(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string utf8(unsigned int number) { return kohost::toUtf8(oxalayer::moduleString(number).GetString()); }

    // Fixed "Code" of width 4 defaulting to "AB" against "#*" (two faults), variable "Zone"
    // followed by "Level" without a delimiter (a boundary fault), variable "Level" of width 3
    // defaulting to "ABC" (no fault, and last).
    KoOxaUkLayerStandard& faulty(const wchar_t* name)
    {
        KoOxaUkLayerStandard& s = *list().newLayerStd(name);
        component(s, 0, L"Code", 0, 4, true, false, L"#*", L"AB");
        component(s, 1, L"Zone", L'-', 2, false, false, L"*", L"Z");
        component(s, 2, L"Level", 0, 3, false, false, L"*", L"ABC");
        descriptive(s, 0, L"All", {0, 1, 2});
        return s;
    }

    fs::path m_tmp;
    std::string m_oldTmp;
    bool m_hadTmp = false;
};

TEST_F(LayerStandardAuditTest, ASoundStandardHasNoFaultsAndNoReport)
{
    OxaLayerStandardAudit audit(&office());
    audit.audit();
    EXPECT_EQ(audit.defaultValueFaults(), 0);
    EXPECT_EQ(audit.boundaryFaults(), 0);
    EXPECT_TRUE(audit.logPath().IsEmpty());
    EXPECT_TRUE(fs::is_empty(m_tmp));

    // A null standard is accepted and counts no faults.
    OxaLayerStandardAudit none(nullptr);
    none.audit();
    EXPECT_EQ(none.defaultValueFaults(), 0);
}

TEST_F(LayerStandardAuditTest, FaultsAreCountedAndReported)
{
    KoOxaUkLayerStandard& s = faulty(L"Site <A&B>");
    OxaLayerStandardAudit audit(&s);
    audit.audit();
    EXPECT_EQ(audit.defaultValueFaults(), 2) << "width and wildcard of Code";
    EXPECT_EQ(audit.boundaryFaults(), 1) << "Zone; the last component never";
    ASSERT_FALSE(audit.logPath().IsEmpty());
    EXPECT_EQ(fs::path(kohost::nativePath(audit.logPath().GetString())), report(0));

    const std::string html = read(report(0));
    // rfind from position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(html.rfind("<p><t><h3>Site &lt;A&amp;B&gt;</h3></p>", 0), 0u) << "heading first, names escaped";
    // The width fault line, then the wildcard fault line, then the boundary fault.
    OxaRmCString widthLine, wildcardLine;
    // Built from the module's own format strings, so the test doesn't depend on their wording.
    widthLine.Format(oxalayer::moduleString(11801), L"AB");
    wildcardLine.Format(oxalayer::moduleString(11804), L"AB", L"#*");
    const auto width = html.find(kohost::toUtf8(widthLine.GetString()) + " <br>");
    const auto wildcard = html.find(kohost::toUtf8(wildcardLine.GetString()) + " <br>");
    const auto boundary = html.find(utf8(11808) + " <br>");
    // npos is the largest value, so without these checks a missing line could still pass the
    // comparisons of order below.
    ASSERT_NE(width, std::string::npos);
    ASSERT_NE(wildcard, std::string::npos);
    ASSERT_NE(boundary, std::string::npos);
    EXPECT_LT(width, wildcard);
    EXPECT_LT(wildcard, boundary);
    EXPECT_NE(html.find("<br><br> <br>"), std::string::npos);
    EXPECT_EQ(html.substr(html.size() - 5), " <br>");
}

TEST_F(LayerStandardAuditTest, TheReportTakesTheFirstFreeNumberAndNeverFollowsALink)
{
    { std::ofstream(report(0)) << "kept"; }
    { std::ofstream(report(1)) << "kept"; }
    // A link planted under the next name must not lead the report elsewhere.
    const fs::path target = tempDir("audit-elsewhere") / "victim.htm";
    // The target doesn't exist, so a plain existence check would see this name as free and opening
    // it would create the target. Names 0 to 2 are therefore all taken and 3 is next.
    fs::create_symlink(target, report(2));

    OxaLayerStandardAudit audit(&faulty(L"Site"));
    audit.audit();
    EXPECT_EQ(fs::path(kohost::nativePath(audit.logPath().GetString())), report(3));
    EXPECT_EQ(read(report(0)), "kept");
    EXPECT_EQ(read(report(1)), "kept");
    EXPECT_FALSE(fs::exists(target));

    // A folder that cannot be written: the totals stay, no path.
    setenv("TMPDIR", (m_tmp / "missing" / "deeper").string().c_str(), 1);
    // Neither folder level exists, so the report can't be created there.
    OxaLayerStandardAudit unwritable(&faulty(L"Site2"));
    unwritable.audit();
    EXPECT_EQ(unwritable.defaultValueFaults(), 2);
    EXPECT_TRUE(unwritable.logPath().IsEmpty());
}

TEST_F(LayerStandardAuditTest, TheStandardShowsTheTotalsWithTheReport)
{
    faulty(L"Site").audit();
    ASSERT_TRUE(fs::exists(report(0)));
    OxaRmCString shown;
    // "|" stands in for the last argument, so the text before it is the part that holds the totals
    // 2 and 1, whatever path is shown.
    shown.Format(oxalayer::moduleString(11800), 2, 1, L"|");
    const std::wstring totals = std::wstring(shown.GetString()).substr(0, std::wstring(shown.GetString()).find(L'|'));
    EXPECT_NE(log().find(totals), std::wstring::npos) << "the totals";
    EXPECT_NE(log().find(L"OxaStdAuditLog000.htm"), std::wstring::npos) << "the dialog names the report";

    const std::wstring before = log();
    office().audit();
    EXPECT_EQ(log(), before) << "nothing shown without faults";
}

} // namespace
