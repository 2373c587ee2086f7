// The rollover scope of a pick loop: the document's rollover filter and PREVIEWFILTER.
#include "Prompt/OxaEdRolloverReactor.h"
#include "ap/KoApDocManager.h"
#include "ed/KoEditor.h"
#include "ed/KoEdSysVars.h"
#include "ed/select/KoEdInputPointManager.h"
#include "sel_fixture.h"

#include <algorithm>

namespace {

// Adds no behaviour: the tests only need an object whose registration can be looked up.
class CountingFilter : public KoEdSSGetFilter2 {};

// Counts the writes of PREVIEWFILTER.
class PreviewWrites : public KoEditorReactor {
public:
    int count = 0;
    void sysVarChanged(const wchar_t* name, bool success) override
    {
        // A failed attempt to set the variable is reported too but changes nothing, so it is not
        // counted.
        if (success && std::wstring(name) == L"PREVIEWFILTER")
            ++count;
    }
};

bool registered(KoApDocument* doc, KoEdSSGetFilter* f)
{
    const std::vector<KoEdSSGetFilter*> all = kohost::selectionFilters(doc);
    // Compares addresses, so only this very filter counts as registered.
    return std::find(all.begin(), all.end(), f) != all.end();
}

class RolloverScopeTest : public SelPromptSession {};

TEST_F(RolloverScopeTest, ForcesTheLockedLayerBitOnlyWhileItLivesAndOnlyWhenItDiffers)
{
    // Only the lowest bit follows the flag and the others are kept: 7 with false becomes 6, and 6
    // with true becomes 7. A value that already fits, such as 1 with true, is not written at all.
    struct Case {
        short before;
        bool flag;
        short during;
        int writes; // the change and its undoing, or nothing
    } cases[] = {
        {0, true, 1, 2}, {1, true, 1, 0}, {7, false, 6, 2}, {6, false, 6, 0}, {6, true, 7, 2},
    };
    PreviewWrites writes;
    koedEditor()->addReactor(&writes);
    for (const Case& c : cases) {
        kohost::setSysvarInt(L"PREVIEWFILTER", c.before);
        // Reset after the starting value is set, as that write is reported as well.
        writes.count = 0;
        CountingFilter filter;
        {
            // The inner block ends the scope's life, so the checks after it see what its
            // destructor put back.
            OxaEdRolloverReactor scope(&filter, c.flag);
            EXPECT_EQ(kohost::sysvarInt(L"PREVIEWFILTER", -1), c.during) << c.before << " " << c.flag;
            EXPECT_TRUE(registered(doc(), &filter));
        }
        EXPECT_EQ(kohost::sysvarInt(L"PREVIEWFILTER", -1), c.before) << c.before << " " << c.flag;
        EXPECT_EQ(writes.count, c.writes) << c.before << " " << c.flag;
        EXPECT_FALSE(registered(doc(), &filter));
    }
    koedEditor()->removeReactor(&writes);
}

TEST_F(RolloverScopeTest, TheFilterLeavesTheDocumentItWasGivenToEvenWhenAnotherBecameCurrent)
{
    KoApDocument* first = doc();
    CountingFilter filter;
    {
        OxaEdRolloverReactor scope(&filter, false);
        ASSERT_EQ(kodocManager()->appContextNewDocument(nullptr), Kova::eOk);
        ASSERT_NE(doc(), first);
        EXPECT_FALSE(registered(doc(), &filter));
    }
    // The scope has to remember the document it registered with; going by the current one at its
    // end would leave the filter in the first.
    EXPECT_FALSE(registered(first, &filter));
}

TEST_F(RolloverScopeTest, LeavesARegistrationItDidNotMakeInPlace)
{
    CountingFilter filter;
    // Registered by hand beforehand, so the scope finds the filter in place and must not remove it
    // at its end.
    ASSERT_EQ(addSSgetFilterInputContextReactor(doc(), &filter), Kova::eOk);
    { OxaEdRolloverReactor scope(&filter, true); }
    EXPECT_TRUE(registered(doc(), &filter));
    removeSSgetFilterInputContextReactor(doc(), &filter);
}

} // namespace
