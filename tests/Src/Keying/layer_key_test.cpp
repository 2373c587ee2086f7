// The layer-key front object over a drawing's layer key styles, and the overrides switch of
// the menu that follows the drawing's current style.
#include "../App/AppSession.h"
#include "App/OxaCoreServices.h"
#include "App/OxaDatabaseDataOxaCore.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "Keying/KoOxaUkLayerStandardsList.h"
#include "Keying/OxaLayerKeyAPI.h"
#include "OxaDbLayerKeyStyle.h"
#include "OxaDbUtils.h"
#include "OxaDbVarsDwgSetup.h"
#include "OxaRmCString.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbXrecord.h"
#include "ed/KoEdMenuCmd.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The style dictionary of the drawing, made when missing; the caller closes it.
KoDbDictionary* styleDictionary(KoDbDatabase* db)
{
    KoDbDictionary* dict = nullptr;
    // EXPECT is used because the ASSERT macros of gtest work only in functions that return void. A
    // failed open is therefore reported and the function still returns whatever pointer it has.
    EXPECT_EQ(kodbOpenObject(dict, Oxa::namedDictionaryId(db, OxaDbLayerKeyStyle::dictionaryKey(), true),
                             KoDb::kForWrite),
              Kova::eOk);
    return dict;
}

// Stores a new style under name, which is the dictionary key; standard is a field inside the style
// and may differ from the key, as with "Office" and "OfficeStd" in the import test. Both the style
// and the dictionary are closed before returning, so the code under test can open them itself.
void addStyle(KoDbDatabase* db, const wchar_t* name, const wchar_t* standard, bool overrides)
{
    KoDbDictionary* dict = styleDictionary(db);
    auto* style = new OxaDbLayerKeyStyle();
    style->setStandard(standard);
    style->setOverridesEnabled(overrides);
    KoDbObjectId id;
    EXPECT_EQ(dict->setAt(name, style, id), Kova::eOk);
    style->close();
    dict->close();
}

// Writes the layer file and the standard into the drawing's setup object; opening it for write
// also brings it into being in a drawing that has none. The ASSERT leaves only this helper, so a
// caller runs on after a failure here.
void setSetup(KoDbDatabase* db, const std::wstring& layerFile, const wchar_t* standard)
{
    OxaDbVarsDwgSetup* setup = nullptr;
    ASSERT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, db), Kova::eOk);
    setup->setLayerFile(layerFile.c_str());
    setup->setLayerStandard(standard);
    setup->close();
}

// Takes the item's state afresh on each call, so call it again after every change instead of
// keeping an earlier result.
kohost::KoMenuItemState overridesItem()
{
    kohost::KoMenuItemState state;
    EXPECT_TRUE(kohost::menuItemState(L"ZURE", L"OXAID_OverridesOnOff", state));
    return state;
}

// Starts the application before each test. The layer-key front objects are built by the tests
// themselves, since their constructor is part of what is checked: with false as second argument it
// may bring a style in from the layer file, with true it leaves the drawing as it is.
class LayerKeyTest : public AppSession {
protected:
    void SetUp() override
    {
        AppSession::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it has to be asked
        // about here before start() is tried.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(start(), KoRx::kRetOK);
    }
    OxaDocumentDataOxaCore* packet() { return OxaCoreServices::service()->getDocumentData(doc()); }
};

TEST_F(LayerKeyTest, StyleDefinitionsByName)
{
    OxaRmCString standard(L"kept");
    // A non-null pointer that is never followed: the check for nullptr after the call then proves
    // that a failed lookup clears the output, which a variable already null could not show.
    OxaDbLayerKeyStyle* style = reinterpret_cast<OxaDbLayerKeyStyle*>(this);
    EXPECT_EQ(OxaLayerKeyAPI(nullptr, true).layerKeyStyleDefinition(L"A", standard, &style),
              Kova::eExplodeBeforeTransform);
    EXPECT_EQ(style, nullptr);

    OxaLayerKeyAPI api(db(), true);
    // This has to run before the first addStyle, because the helper makes the dictionary and the
    // error for a drawing without one could no longer be reached.
    EXPECT_EQ(api.layerKeyStyleDefinition(L"A", standard, nullptr), Kova::eInvalidInput) << "no dictionary";

    addStyle(db(), L"A", L"Office", true);
    {
        // Puts an object of another class into the style dictionary. A key that exists but holds
        // no style must give eNullObjectId, while a key that is absent gives eKeyNotFound.
        KoDbDictionary* dict = styleDictionary(db());
        auto* other = new KoDbXrecord();
        KoDbObjectId id;
        ASSERT_EQ(dict->setAt(L"NOTASTYLE", other, id), Kova::eOk);
        other->close();
        dict->close();
    }
    style = reinterpret_cast<OxaDbLayerKeyStyle*>(this);
    EXPECT_EQ(api.layerKeyStyleDefinition(L"MISSING", standard, &style), Kova::eKeyNotFound);
    EXPECT_EQ(style, nullptr);
    EXPECT_EQ(api.layerKeyStyleDefinition(L"NOTASTYLE", standard, &style), Kova::eNullObjectId);
    EXPECT_EQ(style, nullptr);
    // The failed lookups above were all given this string, so its old text shows that the standard
    // is written only on success.
    EXPECT_STREQ(standard, L"kept");

    // A null style pointer is accepted: the caller gets the standard's name and has no open object
    // to close.
    ASSERT_EQ(api.layerKeyStyleDefinition(L"A", standard, nullptr), Kova::eOk);
    EXPECT_STREQ(standard, L"Office");
    ASSERT_EQ(api.layerKeyStyleDefinition(L"A", standard, &style), Kova::eOk);
    ASSERT_NE(style, nullptr);
    EXPECT_TRUE(style->isReadEnabled()) << "left open for the caller";
    EXPECT_TRUE(style->overridesEnabled());
    style->close();
}

TEST_F(LayerKeyTest, OverridesOfTheCurrentStyleAndTheirToggle)
{
    OxaLayerKeyAPI api(db(), true);
    // The state starts at 7, which is neither off nor on, so a 0 after a failed call must have
    // been written by the call.
    int state = 7;
    EXPECT_EQ(api.testOverrides(state, false), Kova::eOutOfMemory) << "no setup object";
    EXPECT_EQ(state, 0);

    setSetup(db(), L"none.dwg", L"Office");
    // The key matches the standard written by setSetup, which is how the current style is found.
    // It starts with overrides off, so the first reading is 0.
    addStyle(db(), L"Office", L"Office", false);
    ASSERT_NE(OxaCoreServices::service()->getDatabaseData(db())->getLayerStdList()->newLayerStd(L"Office"), nullptr);
    state = 7;
    ASSERT_EQ(api.testOverrides(state, false), Kova::eOk);
    EXPECT_EQ(state, 0);

    // With true the call flips the flag first and then reports the new value; with false it only
    // reads. The sequence is 0, flipped to 1, read as 1, flipped back to 0.
    ASSERT_EQ(api.testOverrides(state, true), Kova::eOk);
    EXPECT_EQ(state, 1);
    EXPECT_TRUE(overridesItem().checked) << "the toggle refreshes the menu item";
    ASSERT_EQ(api.testOverrides(state, false), Kova::eOk);
    EXPECT_EQ(state, 1) << "the toggle is kept in the style";
    ASSERT_EQ(api.testOverrides(state, true), Kova::eOk);
    EXPECT_EQ(state, 0);
    EXPECT_FALSE(overridesItem().checked);

    // The current style named by the setup object is not in the dictionary.
    setSetup(db(), L"none.dwg", L"Other");
    state = 7;
    EXPECT_EQ(api.testOverrides(state, true), Kova::eKeyNotFound);
    EXPECT_EQ(state, 0);
}

TEST_F(LayerKeyTest, FrontObjectBringsTheStyleInFromTheLayerFile)
{
    const std::wstring file = (tempDir("import") / "layers.dwg").wstring();
    {
        // The inner scope destroys this side database once it is saved, so what follows can only
        // come from the file.
        KoDbDatabase layers(true, true);
        addStyle(&layers, L"Office", L"OfficeStd", true);
        ASSERT_EQ(layers.saveAs(file.c_str()), Kova::eOk);
    }
    // Reports the drawing's own "Office" style as its standard, or "-" when there is none. It
    // builds its front object with true, so that looking does not itself import. On failure
    // overrides keeps its old value.
    auto defined = [this](bool& overrides) {
        OxaRmCString standard;
        OxaDbLayerKeyStyle* style = nullptr;
        if (OxaLayerKeyAPI(db(), true).layerKeyStyleDefinition(L"Office", standard, &style) != Kova::eOk)
            return std::wstring(L"-");
        overrides = style->overridesEnabled();
        style->close();
        return std::wstring(standard.GetString());
    };
    bool overrides = false;
    setSetup(db(), file, L"Office");
    OxaLayerKeyAPI kept(db(), true);
    EXPECT_EQ(defined(overrides), L"-") << "no import asked";

    // Building the object is enough to import; nothing is called on it before the style is looked
    // up again.
    OxaLayerKeyAPI imported(db(), false);
    EXPECT_EQ(defined(overrides), L"OfficeStd");
    EXPECT_TRUE(overrides);

    // A style the drawing has is refreshed only when the setup asks for it.
    OxaDbLayerKeyStyle* style = nullptr;
    OxaRmCString standard;
    ASSERT_EQ(imported.layerKeyStyleDefinition(L"Office", standard, &style), Kova::eOk);
    // The lookup hands the style over open for read, so it must be upgraded before the change.
    // Overrides now differ between the drawing (false) and the file (true), which makes it visible
    // which of the two wins below.
    ASSERT_EQ(style->upgradeOpen(), Kova::eOk);
    style->setOverridesEnabled(false);
    style->close();
    OxaLayerKeyAPI again(db(), false);
    EXPECT_EQ(defined(overrides), L"OfficeStd");
    EXPECT_FALSE(overrides);
    OxaDbVarsDwgSetup* setup = nullptr;
    ASSERT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, db()), Kova::eOk);
    setup->setAlwaysUpdateLayerKeyStyle(true);
    setup->setLastLayerKeyStyleUpdate(1); // older than the file
    setup->close();
    // The check against the layer file is remembered for the drawing. Clearing the mark makes the
    // next front object look again; the setup changes alone would not be enough.
    OxaCoreServices::service()->getDatabaseData(db())->layerKeyStyleChecked = false;
    OxaLayerKeyAPI refreshed(db(), false);
    // The returned standard is the same before and after, so only overrides counts. It is false at
    // this point, and a failed lookup would leave it false and be caught.
    defined(overrides);
    EXPECT_TRUE(overrides);

    // A layer file that is not there changes nothing and reports nothing.
    setSetup(db(), (tempDir("import") / "missing.dwg").wstring(), L"Office");
    OxaLayerKeyAPI missing(db(), false);
    EXPECT_EQ(defined(overrides), L"OfficeStd");
}

TEST_F(LayerKeyTest, MenuFollowsTheDrawingsStyles)
{
    setSetup(db(), L"none.dwg", L"Office");
    addStyle(db(), L"Office", L"Office", true);
    packet()->initMnuLKeyOverride();
    EXPECT_TRUE(overridesItem().checked);
    EXPECT_TRUE(overridesItem().enabled);

    // Moving the setup from "Office" to "Plain" changes which style is current, and the check mark
    // has to follow from on to off although the "Office" style is still there.
    setSetup(db(), L"none.dwg", L"Plain");
    addStyle(db(), L"Plain", L"Plain", false);
    packet()->initMnuLKeyOverride();
    EXPECT_FALSE(overridesItem().checked);
}

TEST_F(LayerKeyTest, MenuOfADrawingWithoutStylesLooksAtItsLayerFile)
{
    // The layer file: a drawing whose style of the standard "Office" allows overrides.
    const std::wstring file = (tempDir("layers") / "layers.dwg").wstring();
    {
        KoDbDatabase layers(true, true);
        addStyle(&layers, L"Office", L"Office", true);
        ASSERT_EQ(layers.saveAs(file.c_str()), Kova::eOk);
    }
    struct Case {
        std::wstring layerFile;
        const wchar_t* standard;
        bool checked;
        bool enabled;
    };
    const Case cases[] = {
        {file, L"Office", true, true},
        {file, L"Unknown", false, false}, // not in the layer file: stays greyed
        {file, L"", false, false},        // no standard chosen
        {(tempDir("layers") / "missing.dwg").wstring(), L"Office", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "standard " << c.standard);
        ASSERT_EQ(kodocManager()->appContextNewDocument(L""), Kova::eOk);
        KoApDocument* d = curDoc();
        // The new document has no styles of its own, so the answer has to come from the layer
        // file. The setup is written after activation, hence too late for the menu pass that
        // activation made.
        setSetup(d->database(), c.layerFile, c.standard);
        OxaDocumentDataOxaCore* data = OxaCoreServices::service()->getDocumentData(d);
        ASSERT_NE(data, nullptr);
        // Activation already went through the menu once for the new document.
        data->m_layerKeyMenuInitialised = false;
        data->initMnuLKeyOverride();
        EXPECT_EQ(overridesItem().checked, c.checked);
        EXPECT_EQ(overridesItem().enabled, c.enabled);
    }
}

} // namespace
