// Keyed layer names under a style's overrides, the override store of a style, switching the
// current style, and refreshing a drawing's style and standard from its layer file.
#include "LayerStandardSession.h"

#include "App/OxaCoreServices.h"
#include "App/OxaDatabaseDataOxaCore.h"
#include "Keying/CLayerInfo.h"
#include "Keying/OxaLayerKeyAPI.h"
#include "KoResbuf.h"
#include "OxaBaseEventReactor.h"
#include "OxaBaseServices.h"
#include "OxaDbLayerKeyStyle.h"
#include "OxaBaseUtils.h"
#include "OxaDbUtils.h"
#include "OxaDbVarsDwgSetup.h"
#include "OxaRmCStringArray.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbObjectPointer.h"
#include "ed/KoEdFindFile.h"
#include "ed/KoEdMenuCmd.h"
#include "ed/KoEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Overrides = std::vector<std::pair<std::wstring, std::wstring>>;

// Each ASSERT here returns from this helper alone, so a style that could not be added shows up in
// the caller as a later failure. The dictionary is created when the drawing has none.
void addStyle(KoDbDatabase* db, const wchar_t* name, const wchar_t* standard, bool overridesOn,
              const Overrides& overrides = {}, const wchar_t* legacy = L"")
{
    KoDbDictionary* dict = nullptr;
    ASSERT_EQ(kodbOpenObject(dict, Oxa::namedDictionaryId(db, OxaDbLayerKeyStyle::dictionaryKey(), true),
                             KoDb::kForWrite),
              Kova::eOk);
    auto* style = new OxaDbLayerKeyStyle();
    style->setStandard(standard);
    style->setOverridesEnabled(overridesOn);
    // The fields listed with a key are the ones that overrides and modifiers may change. WALL
    // leaves out Major, which the case of a kept field relies on. DOOR lists just Status, so its
    // name goes from A-DOOR-FULL-E to A-DOOR-FULL-N with FULL untouched. WALL must stay the first
    // definition, because withEngine takes index 0.
    style->addLayerKeyDef(OxaLayerKeyDefinition(L"WALL", L"A-WALL", {L"Minor", L"Status"}));
    style->addLayerKeyDef(OxaLayerKeyDefinition(L"DOOR", L"A-DOOR-FULL-E", {L"Status"}));
    for (const auto& [field, value] : overrides)
        style->setOverrideAt(field.c_str(), value.c_str());
    style->setStandardLegacy(legacy);
    KoDbObjectId id;
    EXPECT_EQ(dict->setAt(name, style, id), Kova::eOk);
    // Once it is in the dictionary the style is closed, not deleted. Style and dictionary must
    // both be closed here, as an object left open makes a later open for write fail, which some
    // tests below bring about on purpose.
    style->close();
    dict->close();
}

// Writes the three settings a refresh goes by: the layer file, the current style's name and
// whether to update at every look. An empty file name or style is stored as given.
void setSetup(KoDbDatabase* db, const std::wstring& layerFile, const wchar_t* style, bool always = false)
{
    OxaDbVarsDwgSetup* setup = nullptr;
    ASSERT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, db), Kova::eOk);
    setup->setLayerFile(layerFile.c_str());
    setup->setLayerStandard(style);
    setup->setAlwaysUpdateLayerKeyStyle(always);
    setup->close();
}

// Passes true to the API, where the refresh tests pass false to have the constructor look at the
// layer file. Reading the name should not itself change what is read.
std::wstring currentStyle(KoDbDatabase* db)
{
    OxaRmCString name;
    EXPECT_EQ(OxaLayerKeyAPI(db, true).currentLayerKeyStyle(name), Kova::eOk);
    return name.GetString();
}

// The style's standard, "-" when the drawing lacks the style.
std::wstring styleStandard(KoDbDatabase* db, const wchar_t* style)
{
    OxaRmCString standard;
    if (OxaLayerKeyAPI(db, true).layerKeyStyleDefinition(style, standard) != Kova::eOk)
        return L"-";
    return standard.GetString();
}

// Fixture whose drawing has the standard "Office" in its own list, so that styles naming it can be
// resolved. A style naming "Elsewhere" then stands for one whose standard the drawing lacks.
class LayerKeyOverridesTest : public LayerStandardSession {
protected:
    void SetUp() override
    {
        LayerStandardSession::SetUp();
        // A fatal failure in the base SetUp returns from that function only. Without this check
        // the lines below would go on with a session that was not set up.
        if (HasFatalFailure())
            return;
        office();
        drawingList()->addLayerStd(*list().layerStd(L"Office"));
    }
    // Without an argument this is the list of the fixture's own drawing. The list is fetched anew
    // through the service at each call, so a check after a refresh sees the present state.
    KoOxaUkLayerStandardsList* drawingList(KoDbDatabase* d = nullptr)
    {
        return OxaCoreServices::service()->getDatabaseData(d ? d : db())->getLayerStdList();
    }
    // The engine of the drawing's style, with the style open for read while it is used.
    template <class Use>
    void withEngine(const wchar_t* style, Use use)
    {
        // The record is closed as soon as the callback returns, so the engine and definition
        // pointers are for use inside it only. If the style cannot be opened the callback is not
        // run, and the ASSERT is what reports it.
        OxaRmCString standard;
        OxaDbLayerKeyStyle* record = nullptr;
        ASSERT_EQ(OxaLayerKeyAPI(db(), true).layerKeyStyleDefinition(style, standard, &record), Kova::eOk);
        // Index 0 is the WALL definition, the first that addStyle puts in.
        use(record->layerKeyStyleImp(), record->getLayerKeyDefAt(0));
        record->close();
    }
    static kohost::KoMenuItemState overridesItem()
    {
        kohost::KoMenuItemState state;
        EXPECT_TRUE(kohost::menuItemState(L"ZURE", L"OXAID_OverridesOnOff", state));
        return state;
    }
};

// Each case gives a starting name, the style's overrides and the caller's modifiers, and expects
// both the returned result and the rewritten name. An unchanged name can go with either result, so
// the two are checked apart.
TEST_F(LayerKeyOverridesTest, NamesAreRebuiltFieldByFieldFromOverridesAndModifiers)
{
    struct Case {
        const char* what;
        const wchar_t* name;
        Overrides overrides;
        OxaLayerKeyModifiers modifiers;
        bool on;
        bool result;
        const wchar_t* expected;
    };
    // Values carry their delimiter: A-WALL-FULL-N splits into A, -WALL, -FULL and -N. Putting
    // -PART in Minor gives A-WALL-PART-N. With Minor empty, a Status of -N follows the Major field
    // directly, giving A-WALL-N. An empty override counts as none, which lets the modifier -D
    // through. Status does not accept -X, so the parsed -N stays and the call still succeeds,
    // whereas WALL cannot be split at all and makes it fail.
    const Case cases[] = {
        {"overrides off", L"A-WALL", {{L"Minor", L"-FULL"}}, {}, false, true, L"A-WALL"},
        {"nothing to apply", L"A-WALL-FULL", {}, {}, true, true, L"A-WALL-FULL"},
        {"a field put in", L"A-WALL", {{L"Minor", L"-FULL"}}, {}, true, true, L"A-WALL-FULL"},
        {"an empty optional field between", L"A-WALL", {{L"Status", L"-N"}}, {}, true, true, L"A-WALL-N"},
        {"a parsed value replaced", L"A-WALL-FULL-N", {{L"Minor", L"-PART"}}, {}, true, true, L"A-WALL-PART-N"},
        {"the style beats the modifier", L"A-WALL", {{L"Status", L"-E"}}, {{L"Status", L"-N"}}, true, true,
         L"A-WALL-E"},
        {"a modifier where the style has none", L"A-WALL", {{L"Status", L""}}, {{L"Status", L"-D"}}, true, true,
         L"A-WALL-D"},
        {"an override that does not fit is ignored", L"A-WALL-FULL-N", {{L"Status", L"-X"}}, {}, true, true,
         L"A-WALL-FULL-N"},
        {"a field the key keeps", L"A-WALL", {{L"Major", L"-DOOR"}}, {{L"Major", L"-DOOR"}}, true, true, L"A-WALL"},
        {"a name that does not fit", L"WALL", {{L"Minor", L"-FULL"}}, {}, true, false, L"WALL"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new name per case (S0, S1 and so on) gives each its own record, so that no overrides
        // are left over from the case before.
        const std::wstring style = L"S" + std::to_wstring(n++);
        addStyle(db(), style.c_str(), L"Office", c.on, c.overrides);
        withEngine(style.c_str(), [&](OxaImpLayerKeyStyle* engine, const OxaLayerKeyDefinition* wall) {
            // The name is both input and output: it goes in as the case's starting name and is
            // rewritten in place.
            OxaRmCString name(c.name);
            EXPECT_EQ(OxaLayerKeyAPI::applyModifiersWithOverrides(db(), engine, wall, name, &c.modifiers), c.result);
            EXPECT_EQ(std::wstring(name.GetString()), c.expected);
        });
    }

    // A style without a standard has nothing to apply; one whose standard the drawing lacks fails.
    addStyle(db(), L"NoStandard", L"", true, {{L"Minor", L"-FULL"}});
    addStyle(db(), L"Missing", L"Elsewhere", true, {{L"Minor", L"-FULL"}});
    // The flag in each pair is the expected result. The name comes back as A-WALL both times, so
    // only the result tells a style with nothing to apply from one that could not be resolved.
    for (const auto& entry : {std::pair{L"NoStandard", true}, std::pair{L"Missing", false}}) {
        const wchar_t* style = entry.first;
        const bool result = entry.second;
        withEngine(style, [&](OxaImpLayerKeyStyle* engine, const OxaLayerKeyDefinition* wall) {
            OxaRmCString name(L"A-WALL");
            // A null modifier list is accepted and means that the caller adds none.
            EXPECT_EQ(OxaLayerKeyAPI::applyModifiersWithOverrides(db(), engine, wall, name, nullptr), result) << style;
            EXPECT_STREQ(name, L"A-WALL");
        });
    }
}

TEST_F(LayerKeyOverridesTest, KeysMakeLayerNamesUnderTheCurrentStyle)
{
    // The API object is made before the drawing has any style and is used again after one is
    // added, so the styles must be looked up at the time of the call.
    OxaLayerKeyAPI api(db(), true);
    OxaRmCString name;
    // Although the call fails, the name receives the key itself, so a caller that goes on
    // regardless has a usable text.
    EXPECT_EQ(api.generateLayerName(L"WALL", name), Kova::eInvalidInput) << "no style dictionary";
    EXPECT_STREQ(name, L"WALL");

    setSetup(db(), L"none.dwg", L"Office");
    addStyle(db(), L"Office", L"Office", true, {{L"Status", L"-N"}});
    // The key is given in lower case and still finds WALL. Its name A-WALL has no Status, and the
    // style's override adds -N.
    ASSERT_EQ(api.generateLayerName(L"wall", name), Kova::eOk);
    EXPECT_STREQ(name, L"A-WALL-N") << "the engine applies the style's overrides";
    ASSERT_EQ(api.expandLayerName(L"door", name), Kova::eOk);
    EXPECT_STREQ(name, L"A-DOOR-FULL-N");
    // An unknown key is no error: the status is eOk and the key itself comes back as the layer
    // name.
    ASSERT_EQ(api.expandLayerName(L"WINDOW", name), Kova::eOk);
    EXPECT_STREQ(name, L"WINDOW") << "a key without a definition stays";

    OxaRmCStringArray keys;
    // The style is found although its name is given in capitals. The keys come back in the order
    // in which they were added, not sorted.
    ASSERT_EQ(api.layerKeyList(L"OFFICE", keys), Kova::eOk);
    ASSERT_EQ(keys.GetSize(), 2);
    EXPECT_STREQ(keys[0], L"WALL");
    EXPECT_STREQ(keys[1], L"DOOR");
}

// The drawing's document is current only while its keys are listed: a lock reactor's throw
// as the style is looked up reaches the caller with the other document current again.
TEST_F(LayerKeyOverridesTest, AKeyListCutShortByAThrowLeavesTheOtherDocumentCurrent)
{
    struct ThrowingLock : KoApDocManagerReactor {
        void documentLockModeWillChange(KoApDocument*, KoAp::DocLockMode, KoAp::DocLockMode, KoAp::DocLockMode,
                                        const wchar_t*) override
        {
            throw std::runtime_error("refused");
        }
    } reactor;
    KoDbDatabase* mine = db();
    // The style goes in before the second document is made, while the fixture's drawing is still
    // the current one.
    addStyle(mine, L"Office", L"Office", true);
    OxaLayerKeyAPI api(mine, true);
    // The new document becomes the current one, so listing the keys of the first drawing has to
    // switch documents and lock, which is where the reactor throws.
    ASSERT_EQ(kodocManager()->appContextNewDocument(L""), Kova::eOk);
    KoApDocument* other = kodocManager()->curDocument();
    ASSERT_NE(other->database(), mine);

    OxaRmCStringArray keys;
    kodocManager()->addReactor(&reactor);
    EXPECT_THROW(api.layerKeyList(L"Office", keys), std::runtime_error);
    // The reactor is a local object known to the manager by its address, so it must be taken out
    // before the test ends. Its removal also lets the second listing succeed.
    kodocManager()->removeReactor(&reactor);
    EXPECT_EQ(kodocManager()->curDocument(), other);

    // The same call without the throw shows that the listing works from the other document, and
    // that the normal path switches back too.
    ASSERT_EQ(api.layerKeyList(L"Office", keys), Kova::eOk);
    EXPECT_EQ(keys.GetSize(), 2);
    EXPECT_EQ(kodocManager()->curDocument(), other);
}

// Writing an override goes through the style's standard: the field name is matched without regard
// to case and stored in the standard's spelling. Reading uses the name exactly as given.
TEST_F(LayerKeyOverridesTest, OverridesAreStoredUnderTheStandardsFieldNames)
{
    addStyle(db(), L"Office", L"Office", true);
    OxaLayerKeyAPI api(db(), true);
    OxaRmCStringArray fields;
    ASSERT_EQ(api.layerKeyOverrideList(L"Office", fields), Kova::eOk);
    // The list holds the names of the standard's fields in their order, whether or not an override
    // is set for them. No override has been set at this point.
    ASSERT_EQ(fields.GetSize(), 4);
    EXPECT_STREQ(fields[0], L"Discipline");
    EXPECT_STREQ(fields[3], L"Status");

    // The bare N is stored as -N, the delimiter being added to fit the field, while a value that
    // already has one, such as -PART, is kept as it is.
    ASSERT_EQ(api.setLayerKeyOverride(L"office", L"STATUS", L"N"), Kova::eOk);
    ASSERT_EQ(api.setLayerKeyOverride(L"Office", L"minor", L"-PART"), Kova::eOk);
    // Phase is not a field of the standard, so there is nothing to match or complete: the name and
    // the value 2 are stored as given.
    ASSERT_EQ(api.setLayerKeyOverride(L"Office", L"Phase", L"2"), Kova::eOk);
    OxaRmCString value;
    struct Stored {
        const wchar_t* field;
        const wchar_t* value;
    };
    // Asking for STATUS yields an empty value with eOk, since the entry was stored as Status. An
    // empty value is also what a cleared override reads as.
    for (const Stored& s : {Stored{L"Status", L"-N"}, Stored{L"Minor", L"-PART"}, Stored{L"STATUS", L""},
                            Stored{L"Phase", L"2"}}) {
        ASSERT_EQ(api.layerKeyOverride(L"Office", s.field, value), Kova::eOk);
        EXPECT_STREQ(value, s.value) << s.field;
    }
    ASSERT_EQ(api.setLayerKeyOverride(L"Office", L"Status", L""), Kova::eOk);
    ASSERT_EQ(api.layerKeyOverride(L"Office", L"Status", value), Kova::eOk);
    EXPECT_STREQ(value, L"") << "cleared";

    EXPECT_EQ(api.setLayerKeyOverride(L"Other", L"Status", L"N"), Kova::eKeyNotFound);
    EXPECT_EQ(api.layerKeyOverrideList(L"Other", fields), Kova::eKeyNotFound);
    // The array still held the fields of the first listing, so this shows that a failed call
    // empties it rather than leaving old names behind.
    EXPECT_EQ(fields.GetSize(), 0);
}

TEST_F(LayerKeyOverridesTest, CurrentStyleAndTheOverrideMenuItem)
{
    OxaLayerKeyAPI api(db(), true);
    // Without a setup object no style can be current, so the status is 0 and the menu item is
    // greyed.
    EXPECT_EQ(api.updateOverrideMenuStatus(), 0) << "no setup object";
    EXPECT_FALSE(overridesItem().enabled);

    addStyle(db(), L"Office", L"Office", true);
    addStyle(db(), L"Plain", L"Office", false);
    addStyle(db(), L"Loose", L"Elsewhere", true);
    setSetup(db(), L"none.dwg", L"Plain");
    // The name is checked against the drawing's styles before anything is written, which is why
    // Plain stays current.
    EXPECT_EQ(api.setCurrentLayerKeyStyle(L"Unknown"), Kova::eKeyNotFound);
    EXPECT_EQ(currentStyle(db()), L"Plain");

    struct Case {
        const wchar_t* style;
        int state;
        bool enabled;
        bool checked;
    };
    // State 1 means overrides on, 2 means off and 0 means they are not available. Loose has its
    // overrides enabled but names a standard the drawing lacks, so it gets 0 and a greyed item.
    for (const Case& c : {Case{L"office", 1, true, true}, Case{L"Plain", 2, true, false},
                          Case{L"Loose", 0, false, false}}) {
        ASSERT_EQ(api.setCurrentLayerKeyStyle(c.style), Kova::eOk);
        EXPECT_EQ(currentStyle(db()), c.style) << "kept in the letter case given";
        // The menu is read before updateOverrideMenuStatus is called, so these checks show that
        // changing the style has already brought the item up to date.
        EXPECT_EQ(overridesItem().enabled, c.enabled) << c.style;
        EXPECT_EQ(overridesItem().checked, c.checked) << c.style;
        EXPECT_EQ(api.updateOverrideMenuStatus(), c.state) << c.style;
    }

    ASSERT_EQ(api.setCurrentLayerKeyStyle(L"Office"), Kova::eOk);
    int on = 0;
    // Office starts with its overrides on. The call switches them and hands back the new state,
    // here 0, and the menu item loses its check mark but stays enabled.
    ASSERT_EQ(api.testOverrides(on, true), Kova::eOk);
    EXPECT_EQ(on, 0);
    EXPECT_FALSE(overridesItem().checked);
    EXPECT_TRUE(overridesItem().enabled);

    // Keying to the current layer is recorded as an empty style name, and without a style there
    // are no overrides to switch.
    ASSERT_EQ(api.keyToCurrentLayer(), Kova::eOk);
    EXPECT_EQ(currentStyle(db()), L"");
    EXPECT_FALSE(overridesItem().enabled);
}

// A setup object that cannot be opened for write (here held open elsewhere) keeps the current
// style: each change of it hands back the open's status rather than success.
TEST_F(LayerKeyOverridesTest, ACurrentStyleThatCannotBeWrittenIsReportedAndLeftAlone)
{
    addStyle(db(), L"Office", L"Office", true);
    addStyle(db(), L"Plain", L"Office", false);
    KoDbDatabase source(true, true);
    addStyle(&source, L"Office", L"Office", false);
    // The source names Office as its current style too, as a drawing to copy from would.
    setSetup(&source, L"", L"Office");
    OxaLayerKeyAPI api(db(), true);

    struct Case {
        const char* what;
        std::function<Kova::ErrorStatus()> change;
        const wchar_t* after;
    };
    const std::vector<Case> cases = {
        {"a style made current", [&] { return api.setCurrentLayerKeyStyle(L"Office"); }, L"Office"},
        {"no style current", [&] { return api.keyToCurrentLayer(); }, L""},
        {"a style copied in and made current", [&] { return api.importLayerKeyStyleImp(&source, L"Office", true); },
         L"Office"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from Plain, as the case before has left another style, or none,
        // current.
        setSetup(db(), L"", L"Plain");
        {
            // The pointer holds the setup open for read until the end of the block, so a writer
            // cannot open it and gets eWasOpenForRead.
            KoDbObjectPointer<OxaDbVarsDwgSetup> held(OxaDbVarsDwgSetup::find(db()), KoDb::kForRead);
            ASSERT_EQ(held.openStatus(), Kova::eOk);
            EXPECT_EQ(c.change(), Kova::eWasOpenForRead);
        }
        EXPECT_EQ(currentStyle(db()), L"Plain");
        // The same change made again after the hold is gone succeeds, so the refusal above was due
        // to the open setup object and nothing else.
        EXPECT_EQ(c.change(), Kova::eOk);
        EXPECT_EQ(currentStyle(db()), c.after);
    }
}

// Tells a refreshed drawing from an untouched one by two marks: the overrides flag of a style, and
// the first field of the standard, which is Discipline in the drawing and Trade in the layer file.
class LayerFileRefreshTest : public LayerKeyOverridesTest {
protected:
    // A layer file on the search path holding the style "Standard" (and "Office") of the
    // standard "Office", its setup naming "Office" current.
    std::wstring writeLayerFile(const std::string& folder, const wchar_t* fileName, bool overridesOn)
    {
        const std::filesystem::path dir = tempDir(folder);
        // With the folder on the search path a layer file can be found by its name alone, which
        // the tests with the standard layer file depend on.
        kohost::addSupportFolder(dir.wstring());
        KoDbDatabase layers(true, true);
        addStyle(&layers, L"Standard", L"Office", overridesOn, {}, L"legacy form");
        addStyle(&layers, L"Office", L"Office", overridesOn);
        setSetup(&layers, L"", L"Office");
        KoOxaUkLayerStandardsList standards(&layers);
        standards.addLayerStd(*list().layerStd(L"Office"));
        // The renamed field marks the file's copy of the standard. A drawing whose first field
        // reads Trade has taken over the standard as well as the style.
        standards.layerStd(L"Office")->descriptiveField(0)->setName(L"Trade");
        // The standards have to be written into the database before saveAs, or the file would hold
        // the styles without them.
        standards.saveToDwgFile(&layers);
        const std::wstring path = (dir / fileName).wstring();
        EXPECT_EQ(layers.saveAs(path.c_str()), Kova::eOk);
        return path;
    }
    // A missing style also gives false, so a false proves that the drawing kept its style only
    // where the style is known to exist.
    bool overridesOf(const wchar_t* style)
    {
        OxaRmCString standard;
        OxaDbLayerKeyStyle* record = nullptr;
        if (OxaLayerKeyAPI(db(), true).layerKeyStyleDefinition(style, standard, &record) != Kova::eOk)
            return false;
        const bool on = record->overridesEnabled();
        record->close();
        return on;
    }
    std::wstring firstFieldOfOffice()
    {
        const KoOxaUkLayerStandard* s = drawingList()->layerStd(L"Office");
        return s ? s->descriptiveField(0)->name().GetString() : L"-";
    }
};

TEST_F(LayerFileRefreshTest, ADefaultStyleIsRefreshedFromTheStandardLayerFile)
{
    writeLayerFile("standard", L"OxaLayerStandards.dwg", true);
    addStyle(db(), L"Mine", L"Office", false);
    // The setup names a file that does not exist under that name, yet the refresh succeeds: for
    // the <Default> style the standard layer file on the search path is used instead.
    setSetup(db(), L"elsewhere.dwg", L"<Default>");

    // Passing false makes the constructor itself do the refresh; no other call is needed before
    // the checks.
    OxaLayerKeyAPI api(db(), false);
    EXPECT_EQ(styleStandard(db(), L"Standard"), L"Office");
    EXPECT_EQ(styleStandard(db(), L"Mine"), L"Office") << "the drawing's own styles stay";
    EXPECT_EQ(currentStyle(db()), L"Standard") << "the style copied becomes current";
    EXPECT_EQ(firstFieldOfOffice(), L"Trade") << "the style's standard comes along, replacing the drawing's";
}

TEST_F(LayerFileRefreshTest, RemovingAStandardWhileTheListIsRefreshedRemovesThatStandard)
{
    writeLayerFile("remove", L"OxaLayerStandards.dwg", true);
    ASSERT_NE(drawingList()->newLayerStd(L"Other"), nullptr);
    // This makes a refresh due that will change the list while the test is working with it.
    setSetup(db(), L"elsewhere.dwg", L"<Default>");
    KoOxaUkLayerStandardsList* standards = drawingList();
    // The index is taken from the list, so it must still mean Other when the refresh replaces
    // Office. Had it come to mean Office, the last check would read "-" instead of Trade.
    standards->removeStd(standards->find(L"Other"), false);
    // A negative index is how the list reports a name it does not have.
    EXPECT_LT(drawingList()->find(L"Other"), 0);
    EXPECT_EQ(firstFieldOfOffice(), L"Trade") << "the refreshed standard stays";
}

TEST_F(LayerFileRefreshTest, ANamedStyleIsRefreshedOnlyWhenAskedAndTheFileIsNewer)
{
    const std::wstring file = writeLayerFile("named", L"layers.dwg", true);
    setSetup(db(), file, L"Office", false);
    // The temporary object is made only for its constructor, which looks at the layer file. The
    // copy happens although the update setting is false, because the drawing has no style yet.
    OxaLayerKeyAPI(db(), false);
    EXPECT_TRUE(overridesOf(L"Office")) << "a drawing without styles gets its style";
    EXPECT_EQ(firstFieldOfOffice(), L"Trade");

    // Changed in the drawing, then looked at again: kept, as the setup does not ask always.
    auto switchOff = [this] {
        OxaRmCString standard;
        OxaDbLayerKeyStyle* record = nullptr;
        ASSERT_EQ(OxaLayerKeyAPI(db(), true).layerKeyStyleDefinition(L"Office", standard, &record), Kova::eOk);
        // The definition is handed out open for read, so it has to be upgraded before the flag can
        // be changed.
        ASSERT_EQ(record->upgradeOpen(), Kova::eOk);
        record->setOverridesEnabled(false);
        record->close();
    };
    switchOff();
    OxaDatabaseDataOxaCore* data = OxaCoreServices::service()->getDatabaseData(db());
    // The flag limits the look at the layer file to one per drawing. Clearing it makes the next
    // constructor look again, as if the drawing had just been opened.
    data->layerKeyStyleChecked = false;
    OxaLayerKeyAPI(db(), false);
    EXPECT_FALSE(overridesOf(L"Office"));

    // Always asked, but the file is no newer than the copy recorded.
    OxaDbVarsDwgSetup* setup = nullptr;
    ASSERT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, db()), Kova::eOk);
    // Only this setting changes, while the recorded time stays equal to the file's. An equal time
    // does not count as newer, so the flag switched off in the drawing survives.
    setup->setAlwaysUpdateLayerKeyStyle(true);
    const std::int64_t recorded = setup->lastLayerStyleUpdate();
    setup->close();
    EXPECT_NE(recorded, 0) << "the file time of the copy is recorded";
    data->layerKeyStyleChecked = false;
    OxaLayerKeyAPI(db(), false);
    EXPECT_FALSE(overridesOf(L"Office"));

    // Older record: refreshed, once per drawing.
    ASSERT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, db()), Kova::eOk);
    // A record one unit older than the file is enough to make the file newer, and the copy brings
    // the overrides back on.
    setup->setLastLayerKeyStyleUpdate(recorded - 1);
    setup->close();
    data->layerKeyStyleChecked = false;
    OxaLayerKeyAPI(db(), false);
    EXPECT_TRUE(overridesOf(L"Office"));
    switchOff();
    ASSERT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, db()), Kova::eOk);
    // The record is made older again, but layerKeyStyleChecked is left set this time. The file is
    // newer and an update is asked for, and still the style stays switched off.
    setup->setLastLayerKeyStyleUpdate(recorded - 1);
    setup->close();
    OxaLayerKeyAPI(db(), false);
    EXPECT_FALSE(overridesOf(L"Office")) << "looked at once per drawing";
}

TEST_F(LayerFileRefreshTest, AMissingLayerFileChangesNothing)
{
    setSetup(db(), L"nowhere/missing.dwg", L"Office");
    OxaLayerKeyAPI api(db(), true);
    // With null for file and style both are taken from the setup object, so this call looks for
    // the missing file named there.
    EXPECT_EQ(api.importLayerKeyStyle(nullptr, nullptr, true), Kova::eFileNotFound);
    // The failure comes before anything is written: not even an empty style dictionary is created,
    // and m_bLookingAtExport is back to false.
    EXPECT_TRUE(Oxa::getRegularDictionaryId(db(), OxaDbLayerKeyStyle::dictionaryKey()).isNull());
    EXPECT_EQ(currentStyle(db()), L"Office");
    EXPECT_FALSE(OxaLayerKeyAPI::m_bLookingAtExport);

    // Without a setup object there is nothing to refresh by.
    KoDbDatabase bare(true, true);
    // A drawing without a setup object is reported as eOutOfMemory, a status distinct from that of
    // a file that was not found.
    EXPECT_EQ(OxaLayerKeyAPI(&bare, true).importLayerKeyStyle(nullptr, nullptr, true), Kova::eOutOfMemory);
}

TEST_F(LayerFileRefreshTest, CopiesFromAnotherDrawing)
{
    KoDbDatabase source(true, true);
    addStyle(&source, L"Office", L"Office", true, {}, L"legacy form");
    setSetup(&source, L"", L"Office");
    addStyle(db(), L"Office", L"Office", false);
    addStyle(db(), L"Mine", L"Office", false);
    setSetup(db(), L"", L"Mine");

    OxaLayerKeyAPI api(db(), true);
    // Without overwrite an existing style is kept and not made current either, and the call still
    // returns eOk. A caller cannot tell from the status whether anything was copied.
    EXPECT_EQ(api.importLayerKeyStyleImp(&source, L"Office", false), Kova::eOk);
    EXPECT_FALSE(overridesOf(L"Office")) << "kept without overwrite";
    EXPECT_EQ(currentStyle(db()), L"Mine");

    ASSERT_EQ(api.importLayerKeyStyleImp(&source, L"Office", true), Kova::eOk);
    EXPECT_TRUE(overridesOf(L"Office"));
    EXPECT_EQ(currentStyle(db()), L"Office");
    OxaRmCString standard;
    OxaDbLayerKeyStyle* mine = nullptr;
    ASSERT_EQ(api.layerKeyStyleDefinition(L"Mine", standard, &mine), Kova::eOk);
    // Mine itself was not copied. The legacy text of the source's Office style is written to it
    // because it was current when the copy began.
    EXPECT_EQ(mine->standardLegacy(), L"legacy form") << "the style current before gets the legacy standard";
    mine->close();

    // A style the source lacks is no error, so eOk does not show that the style now exists in the
    // drawing.
    EXPECT_EQ(api.importLayerKeyStyleImp(&source, L"Absent", true), Kova::eOk);
    EXPECT_EQ(currentStyle(db()), L"Office") << "nothing to copy leaves the current style";
    // Copying a drawing onto itself is refused, and for standards a null source gets the same
    // status as the drawing itself.
    EXPECT_EQ(api.importLayerKeyStyleImp(db(), L"Office", true), Kova::eExplodeBeforeTransform);
    EXPECT_EQ(api.importLayerStandard(db(), L"Office", true), Kova::eExplodeBeforeTransform);
    EXPECT_EQ(api.importLayerStandard(nullptr, L"Office", true), Kova::eExplodeBeforeTransform);
}

// A style that is to be replaced but cannot be taken out (here open elsewhere) fails the copy:
// the drawing keeps its own style and its current style, and says so.
TEST_F(LayerFileRefreshTest, AStyleThatCannotBeReplacedFailsItsCopy)
{
    KoDbDatabase source(true, true);
    addStyle(&source, L"Office", L"Office", true);
    setSetup(&source, L"", L"Office");
    addStyle(db(), L"Office", L"Office", false);
    addStyle(db(), L"Mine", L"Office", false);
    setSetup(db(), L"", L"Mine");
    OxaLayerKeyAPI api(db(), true);
    {
        OxaRmCString standard;
        OxaDbLayerKeyStyle* held = nullptr;
        // The style is held open for read over the copy, so the drawing's own record cannot be
        // erased to make room.
        ASSERT_EQ(api.layerKeyStyleDefinition(L"Office", standard, &held), Kova::eOk);
        EXPECT_EQ(api.importLayerKeyStyleImp(&source, L"Office", true), Kova::eWasOpenForRead);
        held->close();
    }
    // The source's style has its overrides on and the drawing's has them off, so false shows that
    // the drawing's own record is still there.
    EXPECT_FALSE(overridesOf(L"Office"));
    EXPECT_EQ(currentStyle(db()), L"Mine");

    // Once the record is closed the same copy goes through, which shows that the failed one left
    // nothing in the way.
    ASSERT_EQ(api.importLayerKeyStyleImp(&source, L"Office", true), Kova::eOk);
    EXPECT_TRUE(overridesOf(L"Office"));
    EXPECT_EQ(currentStyle(db()), L"Office");
}

// A copy that an editor reactor's throw cuts short reaches the caller and holds nothing for the
// next copy; cut short before the style came in, the drawing has its own style back, after, the
// style replaced stays gone.
TEST_F(LayerFileRefreshTest, ACopyCutShortByAThrowGivesTheDrawingItsStyleBackUnlessOneCameIn)
{
    // One reactor serves both halves of the test: atBegin chooses the event that throws, and armed
    // turns the throwing off for the final copy without removing the reactor.
    struct ThrowingInsert : KoEditorReactor {
        bool atBegin = true;
        bool armed = true;
        void beginInsert(KoDbDatabase*, const wchar_t*, KoDbDatabase*) override
        {
            if (armed && atBegin)
                throw std::runtime_error("refused");
        }
        void endInsert(KoDbDatabase*) override
        {
            if (armed && !atBegin)
                throw std::runtime_error("refused");
        }
    };
    for (const bool atBegin : {true, false}) {
        SCOPED_TRACE(atBegin ? "thrown as the insert begins" : "thrown as it ends");
        // Both drawings are made anew for each pass, so that the erased or replaced style of the
        // first cannot affect the second.
        KoDbDatabase source(true, true);
        addStyle(&source, L"Office", L"Office", true);
        setSetup(&source, L"", L"Office");
        KoDbDatabase mine(true, true);
        addStyle(&mine, L"Office", L"Office", false);
        addStyle(&mine, L"Mine", L"Office", false);
        setSetup(&mine, L"", L"Mine");
        KoDbObjectId own;
        // The id of the drawing's own style is kept, since after the throw a style named Office
        // exists either way and only its id tells which one it is.
        ASSERT_EQ(OxaDictLayerKeyStyle(&mine).getAt(L"Office", own), Kova::eOk);
        OxaBaseEventReactor* events = OxaBaseServices::service()->eventReactor();
        ASSERT_NE(events, nullptr);

        ThrowingInsert reactor;
        reactor.atBegin = atBegin;
        koedEditor()->addReactor(&reactor);
        OxaLayerKeyAPI api(&mine, true);
        EXPECT_THROW(api.importLayerKeyStyleImp(&source, L"Office", true), std::runtime_error);
        KoDbObjectId now;
        ASSERT_EQ(OxaDictLayerKeyStyle(&mine).getAt(L"Office", now), Kova::eOk) << "a style of that name";
        // Thrown at the beginning, the old record is back under the same id and not erased. Thrown
        // at the end, the name leads to a new id and the old record stays erased.
        EXPECT_EQ(now == own, atBegin);
        EXPECT_EQ(own.isErased(), !atBegin);
        // The current style is switched only after the insert has finished, so a throw at either
        // point leaves Mine current.
        EXPECT_EQ(currentStyle(&mine), L"Mine");
        // The event reactor is shared through the service. Its insert settings must be reset even
        // when the copy is left by a throw, or they would still be in force for the next insert.
        EXPECT_FALSE(events->disableScaleOnInsert());
        EXPECT_TRUE(events->importExportInfo().empty());

        reactor.armed = false;
        EXPECT_EQ(api.importLayerKeyStyleImp(&source, L"Office", true), Kova::eOk);
        EXPECT_EQ(currentStyle(&mine), L"Office");
        // The reactor lives on the stack of this pass, so it has to leave the editor before the
        // pass ends.
        koedEditor()->removeReactor(&reactor);
    }
}

// Refuses every change of a document's lock, as a command holding the document would.
struct LockVeto : KoApDocManagerReactor {
    void documentLockModeWillChange(KoApDocument*, KoAp::DocLockMode, KoAp::DocLockMode, KoAp::DocLockMode,
                                    const wchar_t*) override
    {
        veto();
    }
};

// A drawing whose document cannot be locked is not written: each writer hands back the lock's
// status and leaves what it would change as it was. The same call with the lock granted shows
// the change is seen.
TEST_F(LayerFileRefreshTest, ARefusedDocumentLockStopsEveryWrite)
{
    KoDbDatabase source(true, true);
    addStyle(&source, L"Office", L"Office", true);
    setSetup(&source, L"", L"Office");
    addStyle(db(), L"Mine", L"Office", false);
    setSetup(db(), L"", L"Mine");
    // This API object does the copy from the other drawing. The refresh case has its own, made
    // with false.
    OxaLayerKeyAPI copier(db(), true);

    const std::wstring file = writeLayerFile("refused", L"layers.dwg", true);
    KoDbObjectId layerId;
    ASSERT_EQ(Oxa::addNewLayer(L"A-WALL", db(), layerId), Kova::eOk);
    // Gives the recorded time as text, so that all the cases can compare their state in the same
    // way. "-" stands for a drawing without a readable setup object.
    const auto lastUpdate = [this] {
        OxaDbVarsDwgSetup* setup = nullptr;
        if (OxaDbVarsDwgSetup::get(setup, KoDb::kForRead, db()) != Kova::eOk)
            return std::wstring(L"-");
        const std::int64_t t = setup->lastLayerStyleUpdate();
        setup->close();
        return std::to_wstring(t);
    };
    OxaLayerKeyAPI refresher(db(), false);
    // Meets every condition for a refresh: updates asked for, a recorded time of 1 that is older
    // than the file, and the once per drawing flag cleared.
    const auto makeRefreshDue = [&] {
        setSetup(db(), file, L"Office", true);
        OxaDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, db()), Kova::eOk);
        setup->setLastLayerKeyStyleUpdate(1);
        setup->close();
        OxaCoreServices::service()->getDatabaseData(db())->layerKeyStyleChecked = false;
    };

    // The state function reads back what the write would change, so that a refusal is judged by
    // the drawing itself as well as by the status.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::function<Kova::ErrorStatus()> write;
        std::function<std::wstring()> state;
    };
    const std::vector<Case> cases = {
        {"copy of a style from another drawing", [] {},
         [&] { return copier.importLayerKeyStyleImp(&source, L"Office", true); }, [this] { return currentStyle(db()); }},
        {"file time of a refresh from the layer file", makeRefreshDue,
         [&] { return refresher.importLayerKeyStyle(nullptr, nullptr, true); }, lastUpdate},
        {"standard of a host layer", [] {},
         [&] {
             // The layer record is held open for read only during the call, and the state function
             // below opens it again for itself.
             KoDbObjectPointer<KoDbLayerTableRecord> rec(layerId, KoDb::kForRead);
             return CLayerStateInfo::setLayerSystem(rec.object(), L"Office", L"Typed", nullptr);
         },
         [&] {
             KoDbObjectPointer<KoDbLayerTableRecord> rec(layerId, KoDb::kForRead);
             resbuf* d = rec->xData(LAYERSTD_REGAPP);
             std::wstring out;
             // The first link holds the application's name, so reading starts at the one after it.
             // A layer without such data gives a null chain and an empty text, which is the state
             // before the first write.
             for (const resbuf* rb = d ? d->rbnext : nullptr; rb; rb = rb->rbnext)
                 out += std::wstring(rb->resval.rstring) + L";";
             // The chain belongs to the caller and is released here; a null one is passed along
             // too.
             koutRelRb(d);
             return out;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        // Taken after the arranging, which itself changes the setup: for the refresh case the
        // state before is 1.
        const std::wstring before = c.state();
        LockVeto veto;
        // The veto is in place for the one call only, since arranging and reading the state must
        // not be refused. It is removed before the checks, as it is a local object.
        kodocManager()->addReactor(&veto);
        const Kova::ErrorStatus refused = c.write();
        kodocManager()->removeReactor(&veto);
        EXPECT_EQ(refused, Kova::eLockViolation);
        EXPECT_EQ(c.state(), before);

        // Arranged again so that the second call starts from the same conditions as the refused
        // one. A refresh needs its old record and cleared flag back.
        c.arrange();
        EXPECT_EQ(c.write(), Kova::eOk);
        // The changed state proves that the state function can see this write; otherwise the equal
        // states after the refusal would mean nothing.
        EXPECT_NE(c.state(), before);
    }
}

} // namespace
