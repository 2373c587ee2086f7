/*
 * Checks that a host dialog entry point works just while a function is bound to it. The test calls
 * the entry before binding, after binding and after a session restart, and the bound function
 * counts its calls in the params it is handed. The entry is a function-local static that outlives
 * the restart, so the binding has to belong to the session.
 */
#include "HostSession.h"

#include "ap/KoApHostDialog.h"

namespace {

struct PreviewParams : KoApHostDialogParams {
    int asked = 0;
};

// An entry point as a declaring module writes one.
class KoApHostDialogPreview : public KoApHostDialog {
public:
    static KoApHostDialogPreview* instance()
    {
        static KoApHostDialogPreview* entry = new KoApHostDialogPreview(new KoApHostDialogImp());
        return entry;
    }

private:
    using KoApHostDialog::KoApHostDialog;
};

Kova::ErrorStatus preview(KoApHostDialogParams* p)
{
    // The cast holds because the test passes a PreviewParams.
    static_cast<PreviewParams*>(p)->asked++;
    return Kova::eOk;
}

using HostDialogs = HostSession;

TEST_F(HostDialogs, BindingMakesAnEntryPointAvailableForThisHostOnly)
{
    KoApHostDialogPreview* entry = KoApHostDialogPreview::instance();
    EXPECT_EQ(entry, KoApHostDialogPreview::instance());
    PreviewParams params;
    EXPECT_FALSE(entry->isAvailable());
    EXPECT_EQ(entry->showDialog(&params), Kova::eNotApplicable);
    ASSERT_TRUE(koapBindHostDialog(entry, preview));
    EXPECT_TRUE(entry->isAvailable());
    EXPECT_EQ(entry->showDialog(&params), Kova::eOk);
    EXPECT_EQ(params.asked, 1);
    // A new host starts with nothing bound.
    TearDown();
    SetUp();
    EXPECT_FALSE(entry->isAvailable());
    ASSERT_TRUE(koapBindHostDialog(entry, preview));
    // Binding nullptr takes the earlier binding away.
    ASSERT_TRUE(koapBindHostDialog(entry, nullptr));
    EXPECT_FALSE(entry->isAvailable());
    EXPECT_FALSE(koapBindHostDialog(nullptr, preview));
}

} // namespace
