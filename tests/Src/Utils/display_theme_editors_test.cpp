// The registry of display-theme rule editors: ownership, refusal of duplicates, lookups by
// class and position, removal in order, and the editors' base runtime class.
#include "Utils/OxaDisplayThemeUiEditorManager.h"
#include "UtilsFixture.h"
#include "rx/KoRxClass.h"
#include "rx/KoRxDictionary.h"
#include "rx/KoRxSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int gDeleted = 0;

// An editor of a sibling module: its runtime class is named by the test.
class TestEditor : public OxaDisplayThemeUiEditorBase {
public:
    explicit TestEditor(std::wstring cls) : m_cls(std::move(cls)) {}
    ~TestEditor() override { ++gDeleted; }
    KoRxClass* isA() const override { return KoRxClass::cast(korxClassDictionary()->at(m_cls.c_str())); }
    bool editDisplayThemeRule(KoRxObject*) override { return false; }

private:
    std::wstring m_cls;
};

class DisplayThemeEditorsTest : public StartedUtilsSession {
protected:
    void SetUp() override
    {
        StartedUtilsSession::SetUp();
        if (HasFatalFailure())
            return;
        gDeleted = 0;
        for (const wchar_t* name : {L"TestColorRuleEditor", L"TestHatchRuleEditor", L"TestLabelRuleEditor"})
            newKoRxClass(name, L"OxaDisplayThemeUiEditorBase");
    }
    void TearDown() override
    {
        // The registry outlives the host: leave it empty for the next test of this process.
        while (mgr.count() > 0)
            mgr.unregisterDisplayThemeUiEditor(mgr.getDisplayThemeUiEditor(0)->isA());
        StartedUtilsSession::TearDown();
    }
    static KoRxClass* cls(const wchar_t* name) { return KoRxClass::cast(korxClassDictionary()->at(name)); }
    OxaDisplayThemeUiEditorManager& mgr = OxaDisplayThemeUiEditorManager::instance();
};

TEST_F(DisplayThemeEditorsTest, TheBaseClassIsARuntimeClassUnderTheHostObject)
{
    KoRxClass* base = OxaDisplayThemeUiEditorBase::desc();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base, cls(L"OxaDisplayThemeUiEditorBase"));
    EXPECT_EQ(base->myParent(), KoRxObject::desc());
    TestEditor editor(L"TestColorRuleEditor");
    EXPECT_TRUE(editor.isKindOf(base));
    EXPECT_EQ(editor.worksWithDisplayThemeRuleClass(), nullptr);
    EXPECT_EQ(&OxaDisplayThemeUiEditorManager::instance(), &mgr);
}

TEST_F(DisplayThemeEditorsTest, RegistersOneEditorPerClassAndFindsItByClassAndPosition)
{
    auto* color = new TestEditor(L"TestColorRuleEditor");
    auto* hatch = new TestEditor(L"TestHatchRuleEditor");
    EXPECT_TRUE(mgr.registerDisplayThemeUiEditor(color));
    EXPECT_TRUE(mgr.registerDisplayThemeUiEditor(hatch));

    // A second editor of a registered class stays the caller's, as does the same editor again.
    TestEditor second(L"TestColorRuleEditor");
    EXPECT_FALSE(mgr.registerDisplayThemeUiEditor(&second));
    EXPECT_FALSE(mgr.registerDisplayThemeUiEditor(color));
    EXPECT_FALSE(mgr.registerDisplayThemeUiEditor(nullptr));
    EXPECT_EQ(mgr.count(), 2);

    EXPECT_EQ(mgr.getDisplayThemeUiEditor(cls(L"TestColorRuleEditor")), color);
    EXPECT_EQ(mgr.getDisplayThemeUiEditor(cls(L"TestHatchRuleEditor")), hatch);
    EXPECT_EQ(mgr.getDisplayThemeUiEditor(cls(L"TestLabelRuleEditor")), nullptr);
    EXPECT_EQ(mgr.getDisplayThemeUiEditor(static_cast<const KoRxClass*>(nullptr)), nullptr);
    EXPECT_EQ(mgr.getDisplayThemeUiEditor(0), color);
    EXPECT_EQ(mgr.getDisplayThemeUiEditor(1), hatch);
    EXPECT_EQ(mgr.getDisplayThemeUiEditor(-1), nullptr);
    EXPECT_EQ(mgr.getDisplayThemeUiEditor(mgr.count()), nullptr);
    EXPECT_EQ(gDeleted, 0);

    mgr.unregisterDisplayThemeUiEditor(cls(L"TestColorRuleEditor"));
    mgr.unregisterDisplayThemeUiEditor(cls(L"TestHatchRuleEditor"));
    EXPECT_EQ(gDeleted, 2);
    EXPECT_EQ(mgr.count(), 0);
}

TEST_F(DisplayThemeEditorsTest, UnregisteringDeletesTheEditorAndKeepsTheOrderOfTheOthers)
{
    auto* color = new TestEditor(L"TestColorRuleEditor");
    auto* hatch = new TestEditor(L"TestHatchRuleEditor");
    auto* label = new TestEditor(L"TestLabelRuleEditor");
    for (TestEditor* e : {color, hatch, label})
        ASSERT_TRUE(mgr.registerDisplayThemeUiEditor(e));

    mgr.unregisterDisplayThemeUiEditor(cls(L"TestHatchRuleEditor"));
    EXPECT_EQ(gDeleted, 1);
    EXPECT_EQ(mgr.count(), 2);
    EXPECT_EQ(mgr.getDisplayThemeUiEditor(0), color);
    EXPECT_EQ(mgr.getDisplayThemeUiEditor(1), label);

    // Nothing registered of that class, or no class: nothing changes.
    mgr.unregisterDisplayThemeUiEditor(cls(L"TestHatchRuleEditor"));
    mgr.unregisterDisplayThemeUiEditor(nullptr);
    EXPECT_EQ(mgr.count(), 2);
    EXPECT_EQ(gDeleted, 1);

    // The class may be registered again once its editor is gone.
    EXPECT_TRUE(mgr.registerDisplayThemeUiEditor(new TestEditor(L"TestHatchRuleEditor")));
    EXPECT_EQ(mgr.getDisplayThemeUiEditor(2)->isA(), cls(L"TestHatchRuleEditor"));
}

} // namespace
