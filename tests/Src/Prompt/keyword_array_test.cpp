// Keyword arrays: the host keyword string and the option list from the entries, defaults,
// ranges, drag keyword numbers, and options hidden while their dialogs are not available.
#include "App/OxaHostDialogs.h"
#include "Prompt/OxaKeywordArray.h"
#include "Prompt/OxaUiPrKeyWord.h"
#include "ModuleSession.h"

#include <gtest/gtest.h>

namespace {

// Builds arrays of keyword entries and checks the two texts made from them: the host keyword
// string, with local keywords before the underscore and global ones after it, and the bracketed
// option list. Entries carry a visible and an enabled state, and a missing dialog overrides both.
// Disabled entries drop out of both texts, while hidden ones can still be typed. Lookups go by
// position, by global keyword or by a number counted over the enabled entries.
class KeywordArrayTest : public ModuleSession {
protected:
    // Does nothing but give the binding a function to point to; being bound is what makes the
    // dialog available.
    static Kova::ErrorStatus shown(KoApHostDialogParams*) { return Kova::eOk; }
    // An entry point of another module's dialog; available once something binds to it.
    KoApHostDialog* dialog(bool available)
    {
        // Two different dialogs are used because a binding stays with its instance: with one
        // instance, an earlier dialog(true) would make a later dialog(false) available too. The
        // cast gives both branches of the conditional a common pointer type.
        KoApHostDialog* d = available
                                ? static_cast<KoApHostDialog*>(KoApHostDialogOxaUiDlgNapkinSketch::instance())
                                : KoApHostDialogOxaUiDlgGenerateSection::instance();
        if (available)
            koapBindHostDialog(d, &shown);
        return d;
    }
    static OxaRmCString keywords(const OxaKeywordArray& a)
    {
        OxaRmCString s;
        a.makeKeywordList(s);
        return s;
    }
    static OxaRmCString options(const OxaKeywordArray& a)
    {
        OxaRmCString s;
        a.makeOptionsList(s);
        return s;
    }
};

TEST_F(KeywordArrayTest, YesNoWithDefault)
{
    OxaKeywordArray a(L"OxaPromptTest70");
    a.append(L"Ja", L"Yes", L"Ja (immer)");
    a.append(L"Nein", L"No");
    a.setAsDefault(1);
    EXPECT_EQ(keywords(a), L"Ja Nein _ Yes No");
    // "Nein" is the default and is left out of the plain list. The longer overload puts it back
    // when its last argument is true, and returns the default's global keyword and option text
    // separately.
    EXPECT_EQ(options(a), L"[Ja (immer)]");
    OxaRmCString list, defGlobal, defOption;
    a.makeOptionsList(list, defGlobal, defOption, true);
    EXPECT_EQ(list, L"[Ja (immer)/Nein]");
    EXPECT_EQ(defGlobal, L"No");
    EXPECT_EQ(defOption, L"Nein");
    a.makeOptionsList(list, defGlobal, defOption, false);
    // The list is replaced, not extended: the same string held both options a moment ago.
    EXPECT_EQ(list, L"[Ja (immer)]");
    EXPECT_EQ(defGlobal, L"No");
    a.setAsDefault(0);
    EXPECT_TRUE(a.getAt(0)->isDefault());
    EXPECT_FALSE(a.getAt(1)->isDefault());
}

TEST_F(KeywordArrayTest, NumberedTextsComeFromTheResourceModule)
{
    OxaKeywordArray a(L"OxaPromptTest70");
    // The unsigned argument selects the overload that reads the text by number from the module
    // named above. Without a number for the option text, the local keyword serves as option.
    a.append(1u, L"Yes");
    a.append(1u, L"Always", 2u);
    EXPECT_EQ(a.getAt(0)->localKeyword(), L"Oui");
    EXPECT_EQ(a.getAt(0)->optionStr(), L"Oui");
    EXPECT_EQ(a.getAt(1)->optionStr(), L"Oui (toujours)");
    EXPECT_EQ(a.getAt(1)->globalKeyword(), L"Always");
}

TEST_F(KeywordArrayTest, OptionsWhoseDialogIsMissingAreHiddenAndCannotBeTyped)
{
    OxaKeywordArray a(L"OxaPromptTest70");
    a.append(L"Sketch", L"Sketch", true, true, {dialog(true)});
    // One missing dialog out of two is enough to take the whole entry away.
    a.append(L"Section", L"Section", true, true, {dialog(true), dialog(false)});
    a.append(L"Plain", L"Plain", true, true, {});
    a.append(L"Hidden", L"Hidden", false, true, {dialog(true)});
    EXPECT_FALSE(a.getAt(1)->isVisible());
    EXPECT_FALSE(a.getAt(1)->isEnabled());
    EXPECT_EQ(keywords(a), L"Sketch Plain Hidden _ Sketch Plain Hidden");
    EXPECT_EQ(options(a), L"[Sketch/Plain]");
    int index = -1;
    // These numbers start at 1 and skip disabled entries: Sketch is 1, Plain 2 and Hidden 3.
    // Section takes no number, so 2 leads to index 2 and 4 finds nothing.
    EXPECT_TRUE(a.findByJigIndex(2, index));
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(a.findByJigIndex(3, index));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(a.findByJigIndex(4, index));
    EXPECT_FALSE(a.findByJigIndex(0, index));
    // The search by global keyword, unlike the one by number, also finds an entry that is not
    // enabled.
    EXPECT_TRUE(a.find(L"Section", index));
    EXPECT_EQ(index, 1);

    // A keyword prompt fed by the array neither offers nor accepts the missing option.
    OxaUiPrKeyWord p(L"Mode", keywords(a));
    // The first answer is refused and the prompt goes on to the second, which is accepted although
    // it is not listed.
    answer({L"Section", L"Hidden"});
    EXPECT_EQ(p.go(), OxaUiPr::eOk);
    EXPECT_STREQ(p.value(), L"Hidden");
}

TEST_F(KeywordArrayTest, FindIsExactAndCaseSensitive)
{
    OxaKeywordArray a(L"");
    a.append(L"A", L"Width");
    a.append(L"B", L"Width2");
    int index = -1;
    EXPECT_TRUE(a.find(L"Width2", index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(a.find(L"width", index));
    EXPECT_FALSE(a.find(L"Wid", index));
    EXPECT_EQ(a.getAt(2), nullptr);
    EXPECT_EQ(a.getAt(-1), nullptr);
}

TEST_F(KeywordArrayTest, RangesOfEnabledAndVisible)
{
    // As first index -1 means 0, as last index the final entry: {1, -1} becomes 1 to 2 for three
    // entries. A reversed range or an index outside the array is invalid, and the two numbers then
    // keep their values.
    struct Case {
        int first, last;
        bool valid;
        int resolvedFirst, resolvedLast;
    } cases[] = {
        {-1, -1, true, 0, 2}, {1, -1, true, 1, 2}, {0, 0, true, 0, 0},
        {2, 1, false, 2, 1},  {0, 3, false, 0, 3}, {-2, 1, false, -2, 1},
    };
    for (const Case& c : cases) {
        OxaKeywordArray a(L"");
        a.append(L"A", L"A");
        a.append(L"B", L"B");
        a.append(L"C", L"C");
        // Copies, because getActualIndexRange() writes the resolved range back into its arguments.
        int f = c.first, l = c.last;
        EXPECT_EQ(a.getActualIndexRange(f, l), c.valid) << c.first << "," << c.last;
        EXPECT_EQ(f, c.resolvedFirst);
        EXPECT_EQ(l, c.resolvedLast);
        // Receives the unresolved numbers and must resolve them itself. A valid range hides last -
        // first + 1 entries, an invalid one changes nothing.
        a.setVisible(false, c.first, c.last);
        int hidden = 0;
        for (int i = 0; i < a.count(); ++i)
            hidden += a.getAt(i)->isVisible() ? 0 : 1;
        EXPECT_EQ(hidden, c.valid ? c.resolvedLast - c.resolvedFirst + 1 : 0) << c.first << "," << c.last;
    }
    OxaKeywordArray a(L"");
    a.append(L"A", L"A");
    a.append(L"B", L"B");
    a.setEnabled(false, -1, -1);
    EXPECT_EQ(keywords(a), L" _ ");
    EXPECT_EQ(options(a), L"");
    a.setEnabled(true, 1, 1);
    EXPECT_EQ(keywords(a), L"B _ B");
    // Hidden but enabled: typed, not listed.
    a.setVisible(false, 1, 1);
    EXPECT_EQ(keywords(a), L"B _ B");
    EXPECT_EQ(options(a), L"");
    a.deleteAll();
    EXPECT_EQ(a.count(), 0);
}

TEST_F(KeywordArrayTest, PackedListsMustAgreeInCount)
{
    // The result names the list that is too short: 1 the locals, 2 the globals, 3 the options, 4
    // the dialog lists. 0 means that the counts agree; passing no dialog lists at all is allowed.
    struct Case {
        unsigned int locals;
        const wchar_t* globals;
        unsigned int options;
        int dialogLists;
        int result;
    } cases[] = {
        {10, L"Up/Down", 12, 0, 2},      // three locals, two globals
        {11, L"Up/Down/Left", 12, 0, 1}, // two locals, three globals
        {11, L"Up/Down", 13, 0, 2},      // two globals, three options
        {10, L"Up/Down/Left", 12, 0, 3}, // three globals, two options
        {11, L"Up/Down", 12, 3, 3},      // two options, three dialog lists
        {11, L"Up/Down", 12, 1, 4},      // two options, one dialog list
        {11, L"Up/Down", 12, 0, 0},      {11, L"Up/Down", 12, 2, 0},
    };
    for (const Case& c : cases) {
        OxaKeywordArray a(L"OxaPromptTest70");
        std::vector<OxaKeywordArray::Dialogs> lists(static_cast<size_t>(c.dialogLists));
        EXPECT_EQ(a.setKeywordList(c.locals, c.globals, c.options, lists), c.result) << c.globals;
        // A refused call leaves the array empty rather than half filled.
        EXPECT_EQ(a.count(), c.result == 0 ? 2 : 0) << c.globals;
    }
    OxaKeywordArray a(L"OxaPromptTest70");
    ASSERT_EQ(a.setKeywordList(11, L"Up/Down", 12, {{dialog(true)}, {dialog(false)}}), 0);
    EXPECT_EQ(keywords(a), L"Haut _ Up");
    EXPECT_EQ(options(a), L"[Vers le haut]");
    // Down is out of both texts for want of its dialog, but the entry keeps its place in the
    // array.
    EXPECT_EQ(a.getAt(1)->localKeyword(), L"Bas");
}

} // namespace
