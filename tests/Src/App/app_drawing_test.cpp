// What the application does for drawings: the annotation scale a new drawing starts with,
// and the layer tools' data.
#include "AppSession.h"

#include "App/OxaCoreServices.h"
#include "Keying/KoOxaUkLayerStandardsList.h"
#include "Keying/OxaLayerDictionary.h"
#include "Keying/OxaLayerShadowLayerTable.h"
#include "KoText.h"
#include "OxaAppDictionary.h"
#include "OxaAppNol.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "db/KoDbAnnotationScale.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbLayerTable.h"
#include "ed/KoEdCommandLine.h"

#include <stdexcept>
#include <utility>

namespace {

// Checks which default annotation scale the application picks for a drawing and how the layer
// tools' data is made and released. The fixture starts the application and then finds the base
// library's application object, whose registry areas hold the scale settings. Helpers write
// machine, user and unit mode values there, and the tests read the outcome back through the
// application. Layer data is passed around as three pointers that are filled together and cleared
// together.
class AppDrawingTest : public AppSession {
protected:
    void SetUp() override
    {
        AppSession::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(start(), KoRx::kRetOK);
        m_base = OxaAppDictionary::getApp(L"OxaBase70");
        ASSERT_NE(m_base, nullptr);
    }
    void machineScale(const wchar_t* units, const wchar_t* value)
    {
        putString(m_base->appRegistryInfo(), std::wstring(L"Defaults\\DwgSetup\\") + units,
                  L"DefaultScaleName", value);
    }
    void userScale(const wchar_t* units, const wchar_t* value)
    {
        // Selects the current profile first, because putString builds its path from whatever key
        // the area holds at that moment.
        m_base->userRegistryInfo()->setToCurrentProfileKey();
        putString(m_base->userRegistryInfo(), std::wstring(L"Defaults\\OxaBase70\\DwgSetup\\") + units,
                  L"DefaultScaleName", value);
    }
    void legacyUnitMode(const wchar_t* mode)
    {
        HKEY k = nullptr;
        m_base->userRegistryInfo()->setToCurrentProfileKey();
        const std::wstring key = m_base->userRegistryInfo()->key() + L"\\Preferences";
        ASSERT_EQ(RegCreateKeyExW(m_base->userRegistryInfo()->root(), key.c_str(), 0, nullptr, 0, KEY_WRITE,
                                  nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        // The setting is a number in the registry, so the text is converted first: L"2" is stored
        // as the DWORD 2.
        DWORD value = static_cast<DWORD>(std::stoul(mode));
        RegSetValueExW(k, L"LegacyDrawingUnitMode", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof(value));
        RegCloseKey(k);
    }

    OxaAppNol* m_base = nullptr;
};

TEST_F(AppDrawingTest, DefaultScaleUserOverMachineOverBuiltIn)
{
    ASSERT_EQ(db()->setMeasurement(KoDb::kMetric), Kova::eOk);
    // Nothing has been written yet, so this is the built-in metric value. Each level added below
    // has to win over the one before: 1:100, then 1:50 from the machine, then 1:20 from the user.
    EXPECT_STREQ(app()->getDefaultScaleFromRegistry(db()), L"1:100");
    machineScale(L"Metric", L"1:50");
    EXPECT_STREQ(app()->getDefaultScaleFromRegistry(db()), L"1:50");
    userScale(L"Metric", L"1:20");
    EXPECT_STREQ(app()->getDefaultScaleFromRegistry(db()), L"1:20");
    // The imperial values are apart from the metric ones.
    ASSERT_EQ(db()->setMeasurement(KoDb::kEnglish), Kova::eOk);
    // The metric values written above are still in place, yet the imperial lookup falls back to
    // its own built-in scale.
    EXPECT_STREQ(app()->getDefaultScaleFromRegistry(db()), L"1/8\" = 1'-0\"");
    machineScale(L"Imperial", L"1/4\" = 1'-0\"");
    EXPECT_STREQ(app()->getDefaultScaleFromRegistry(db()), L"1/4\" = 1'-0\"");
}

TEST_F(AppDrawingTest, TheLegacyUnitModeOverridesTheDrawingsMeasurement)
{
    ASSERT_EQ(db()->setMeasurement(KoDb::kMetric), Kova::eOk);
    // The drawing says metric, but mode 1 makes the lookup use the imperial defaults. Mode 2 does
    // the opposite for an English drawing below.
    legacyUnitMode(L"1");
    EXPECT_STREQ(app()->getDefaultScaleFromRegistry(db()), L"1/8\" = 1'-0\"");
    ASSERT_EQ(db()->setMeasurement(KoDb::kEnglish), Kova::eOk);
    legacyUnitMode(L"2");
    EXPECT_STREQ(app()->getDefaultScaleFromRegistry(db()), L"1:100");
}

TEST_F(AppDrawingTest, PromotingAListedNewDrawingSetsItsRegistryScale)
{
    // A drawing never read from a file, with a file name of its own.
    answer({kohost::fromUtf8((tempDir("scratch") / "plan.dwg").string())});
    ASSERT_EQ(kohost::runCommandLine(L"SAVEAS"), Kova::eOk);
    ASSERT_EQ(db()->setMeasurement(KoDb::kMetric), Kova::eOk);
    // The scale is added to the drawing first, so that the name found in the registry matches a
    // scale the drawing has.
    ASSERT_EQ(kodbAddAnnotationScale(db(), KoDbAnnotationScale(L"1:33", 1, 33)), Kova::eOk);
    machineScale(L"Metric", L"1:33");
    auto currentScale = [this] {
        std::wstring name;
        if (KoDbAnnotationScale* scale = db()->cannoscale()) {
            scale->getName(name);
            // The scale object handed back belongs to the caller, so it is deleted once its name
            // has been read.
            delete scale;
        }
        return name;
    };
    const std::wstring before = currentScale();
    // If the drawing already had this scale, the later check would pass without any change having
    // been made.
    ASSERT_NE(before, L"1:33");
    KoDbObjectIdArray ids;
    // Not listed: nothing changes.
    EXPECT_EQ(app()->promoteDb(db(), 0, ids), Kova::eOk);
    EXPECT_EQ(currentScale(), before);

    // Being on this list is what makes promoteDb act. Promotion also takes the drawing off the
    // list, so the scale is set once.
    OxaCoreServices::service()->addDbScaleListDefaults(db());
    EXPECT_EQ(app()->promoteDb(db(), 0, ids), Kova::eOk);
    EXPECT_EQ(currentScale(), L"1:33");
    EXPECT_FALSE(OxaCoreServices::service()->isDbInScaleList(db()));
}

TEST_F(AppDrawingTest, LayerDataIsMadeForTheDrawingAndCleared)
{
    OxaLayerDictionary* dictionary = nullptr;
    KoOxaUkLayerStandardsList* standards = nullptr;
    OxaLayerShadowLayerTable* shadow = nullptr;
    ASSERT_TRUE(OxaCoreApp::layerDataInit(db(), dictionary, standards, shadow));
    ASSERT_TRUE(dictionary && standards && shadow);
    EXPECT_EQ(dictionary->database(), db());
    EXPECT_EQ(dictionary->flags(), 1);
    // The shadow table refers to the same standards list that was handed out, which ties the three
    // objects together.
    EXPECT_EQ(shadow->standards(), standards);
    // The shadow table holds the drawing's layers.
    ASSERT_GE(shadow->size(), 1);
    EXPECT_NE(shadow->Find(L"0"), nullptr);

    EXPECT_TRUE(OxaCoreApp::layerDataClear(dictionary, standards, shadow));
    EXPECT_EQ(dictionary, nullptr);
    EXPECT_EQ(standards, nullptr);
    EXPECT_EQ(shadow, nullptr);
    // A second clear finds three null pointers and still succeeds, so callers may clear without
    // checking first.
    EXPECT_TRUE(OxaCoreApp::layerDataClear(dictionary, standards, shadow));
}

// Made for a drawing in a layout of a document not current, the shadow table makes that document
// current to read its viewport's freezes. A document reactor's throw then reaches the caller with
// the other document current again and nothing handed out, and the next call makes all three.
TEST_F(AppDrawingTest, LayerDataCutShortByAThrowIsMadeWholeByTheNextCall)
{
    struct ThrowingSwitch : KoApDocManagerReactor {
        bool armed = true;
        void documentBecameCurrent(KoApDocument*) override
        {
            // Reads the flag and disarms it in one step, before the throw. Only the first switch
            // fails; switching back to the other document and the later retry go through.
            if (std::exchange(armed, false))
                throw std::runtime_error("refused");
        }
    } reactor;
    KoDbDatabase* mine = db();
    // Leaves model space, so that the drawing is in a layout and its viewport has to be read.
    ASSERT_EQ(mine->setTilemode(false), Kova::eOk);
    // Opening a second drawing makes it current and leaves the first one in the background, which
    // forces the switch.
    ASSERT_EQ(kodocManager()->appContextNewDocument(L""), Kova::eOk);
    KoApDocument* other = kodocManager()->curDocument();
    ASSERT_NE(other->database(), mine);

    OxaLayerDictionary* dictionary = nullptr;
    KoOxaUkLayerStandardsList* standards = nullptr;
    OxaLayerShadowLayerTable* shadow = nullptr;
    kodocManager()->addReactor(&reactor);
    EXPECT_THROW(OxaCoreApp::layerDataInit(mine, dictionary, standards, shadow), std::runtime_error);
    EXPECT_EQ(kodocManager()->curDocument(), other);
    EXPECT_TRUE(!dictionary && !standards && !shadow);
    // Clearing after the failed call has to be harmless, as nothing was handed out.
    OxaCoreApp::layerDataClear(dictionary, standards, shadow);

    // The reactor is still attached but disarmed, so this call makes the same switch and
    // completes.
    ASSERT_TRUE(OxaCoreApp::layerDataInit(mine, dictionary, standards, shadow));
    kodocManager()->removeReactor(&reactor);
    ASSERT_TRUE(dictionary && standards && shadow);
    EXPECT_NE(shadow->Find(L"0"), nullptr);
    // The switch is undone on success too, not only when the call is cut short.
    EXPECT_EQ(kodocManager()->curDocument(), other);
    EXPECT_TRUE(OxaCoreApp::layerDataClear(dictionary, standards, shadow));
}

} // namespace
