// The editor services' units, messages, drawings and settings.
#include "ServicesSession.h"

#include "App/OxaAppEditorServicesKova.h"
#include "App/OxaStyleRegister.h"
#include "OxaAppDictionary.h"
#include "OxaAppNol.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDbDispRepSet.h"
#include "OxaDbProfileDef.h"
#include "OxaRegistryInfo.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApLongTransactionManager.h"
#include "db/KoDbIdMapping.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDatabaseReactor.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/entities/KoDbLine.h"
#include "ed/KoEdSysVars.h"
#include "ed/KoEdColors.h"
#include "db/KoCmColor.h"
#include "db/entities/KoDbHatch.h"
#include "ed/KoEdCommandLine.h"
#include "win/KoWinModule.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Checks that the editor services hand back the drawing's own settings and state, and that their
// refusals leave the caller's variables alone where promised. The tests call `services` from the
// session, then compare the answer with the drawing `db()`, its document `doc()`, the log or a
// probe library. Dialog tests queue the reply with answer() before the call that asks for it, and
// clear the log first where they search it. A second database built in a test stands for a drawing
// that no document shows. Two derived formatters at the top see or break the conversion from the
// inside.
class EditorServicesDrawingsTest : public ServicesSession {};

// The formatter of a derived service, which sees the drawing as the host's conversion does.
class WatchingFormatter : public OxaAppEditorServicesKova {
public:
    // Runs the base conversion first and then records the drawing's state. The record is still
    // made inside the caller's doubleToStrDimzin, so it shows the state before that method puts it
    // back.
    void doubleToStr(double value, OxaRmCString& text, int units, int precision) const override
    {
        KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
        OxaAppEditorServicesKova::doubleToStr(value, text, units, precision);
        seen.push_back(
            {db->dimzin(), db->undoRecording(), kodbIsDbNotificationSuppressed(db), text.GetString()});
    }
    // Filled by position in doubleToStr, so the order of the members must stay DIMZIN, recording,
    // suppression, text.
    struct Seen {
        int dimzin;
        bool recording, suppressed;
        std::wstring text;
    };
    // Mutable because doubleToStr is const and the tests hold the formatter as a const object.
    mutable std::vector<Seen> seen;
};

// The text is the service's own formatter's, made while the drawing's DIMZIN is the one asked for,
// its undo recording off and its notifications suppressed; after it the drawing is as it was.
TEST_F(EditorServicesDrawingsTest, FormattingUnderItsOwnDimzinLeavesTheDrawingAsItWas)
{
    // Both starting states are needed: a service that simply switched suppression off at the end
    // would pass the first round and fail the second.
    for (bool suppressedBefore : {false, true}) {
        SCOPED_TRACE(suppressedBefore ? "suppressed before" : "not suppressed before");
        // 8 differs from the 3 asked for below, so both the change and the return to the old value
        // can be seen.
        ASSERT_EQ(db()->setDimzin(8), Kova::eOk);
        kodbSetDbNotificationSuppression(db(), suppressedBefore);
        // The argument says whether to disable, so false turns the recording on; the next line
        // makes sure of it.
        db()->disableUndoRecording(false);
        ASSERT_TRUE(db()->undoRecording());
        const WatchingFormatter formatter;
        OxaRmCString text;
        // The arguments after the text are units 2, precision 4 and DIMZIN 3. The first two go on
        // to doubleToStr, the last is set on the drawing for the length of the call.
        formatter.doubleToStrDimzin(1.5, text, 2, 4, 3);
        // The formatter is new in each round, so exactly one entry means one conversion. It is an
        // ASSERT because the lines below index the entry.
        ASSERT_EQ(formatter.seen.size(), 1u);
        EXPECT_EQ(formatter.seen[0].dimzin, 3);
        EXPECT_FALSE(formatter.seen[0].recording);
        EXPECT_TRUE(formatter.seen[0].suppressed);
        EXPECT_EQ(std::wstring(text.GetString()), formatter.seen[0].text);
        EXPECT_FALSE(text.IsEmpty());
        EXPECT_EQ(db()->dimzin(), 8);
        EXPECT_TRUE(db()->undoRecording());
        EXPECT_EQ(kodbIsDbNotificationSuppressed(db()), suppressedBefore);
    }
    // The last round left the suppression on, so it is switched off here.
    kodbSetDbNotificationSuppression(db(), false);
}

// A formatter of a derived service that throws: DIMZIN and the suppression come back all the same.
class ThrowingFormatter : public OxaAppEditorServicesKova {
public:
    // Throws before any text is made, so the caller can put the drawing back only while the
    // exception passes through it.
    void doubleToStr(double, OxaRmCString&, int, int) const override { throw std::runtime_error("format"); }
};

TEST_F(EditorServicesDrawingsTest, FormattingUnderItsOwnDimzinThatThrowsLeavesTheDrawingAsItWas)
{
    // 8 again differs from the DIMZIN asked for, here 0, so a value left behind would show.
    ASSERT_EQ(db()->setDimzin(8), Kova::eOk);
    kodbSetDbNotificationSuppression(db(), false);
    const ThrowingFormatter formatter;
    OxaRmCString text;
    // The exception must also reach the caller with its own type; a service that swallowed it to
    // tidy up would fail here.
    EXPECT_THROW(formatter.doubleToStrDimzin(1.5, text, 2, 4, 0), std::runtime_error);
    EXPECT_EQ(db()->dimzin(), 8);
    EXPECT_FALSE(kodbIsDbNotificationSuppressed(db()));
}

TEST_F(EditorServicesDrawingsTest, ParsingTakesTheUnitsGivenOrTheDrawingsOwn)
{
    // Only the last case reads this: unit -1 stands for the drawing's own angle unit, so "1.5"
    // comes back as 1.5 radians.
    setShort(L"AUNITS", 3); // radians
    // `value` is what the variable must hold after the call, on failure too, where it is 0.
    struct Case {
        const char* what;
        std::function<bool(double&)> parse;
        bool ok;
        double value;
    };
    // Unit 0 means different things for the two kinds: for a distance it picks the drawing's
    // units, for an angle it is degrees, so "90" gives pi/2, about 1.5708. Angles use -1 for the
    // drawing's unit.
    const Case cases[] = {
        {"a distance", [this](double& v) { return services->strToDouble(L"3.25", v, 2); }, true, 3.25},
        {"a distance in the drawing's units", [this](double& v) { return services->strToDouble(L"3.25", v, 0); },
         true, 3.25},
        {"a distance in no unit the host has", [this](double& v) { return services->strToDouble(L"3", v, 9); },
         false, 0},
        {"text that is no number", [this](double& v) { return services->strToDouble(L"three", v, 2); }, false, 0},
        {"an angle in degrees (unit 0 is no default)",
         [this](double& v) { return services->strToAngle(L"90", v, 0); }, true, std::numbers::pi / 2},
        {"an angle in the drawing's radians", [this](double& v) { return services->strToRawAngle(L"1.5", v, -1); },
         true, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No case expects 42, so a failed parse that left the variable alone would be told apart
        // from one that sets it to 0.
        double v = 42;
        EXPECT_EQ(c.parse(v), c.ok);
        EXPECT_NEAR(v, c.value, 1e-9);
    }
}

TEST_F(EditorServicesDrawingsTest, ScriptVariablesNeedTheDrawingsDocument)
{
    // A database made directly has no document, and script variables belong to a document.
    auto loose = std::make_unique<KoDbDatabase>(true, true);
    // The type of the value picks the variant: 3 is an integer, 3.5 a real, L"x" a text. Without a
    // document the integer one answers eOk while the other two answer eInvalidInput, so eOk from
    // it does not prove that a variable was set.
    EXPECT_EQ(services->setLispVar(L"probeInt", 3, loose.get()), Kova::eOk) << "nothing set is no failure here";
    EXPECT_EQ(services->setLispVar(L"probeReal", 3.5, loose.get()), Kova::eInvalidInput);
    EXPECT_EQ(services->setLispVar(L"probeText", L"x", loose.get()), Kova::eInvalidInput);
    EXPECT_EQ(services->setLispVar(L"probeReal", 3.5, db()), Kova::eOk);
}

TEST_F(EditorServicesDrawingsTest, TheNotAvailableNoticeFollowsTheBaseSetting)
{
    // The setting is kept under the base application's registry data, so the test writes it there
    // and not under the services' own.
    OxaRegistryInfo* info = OxaAppDictionary::getApp(L"OxaBase70")->appRegistryInfo();
    ASSERT_NE(info, nullptr);
    // `dialog` expects the notice that names the feature, `baseNotice` the one issued through the
    // base library; neither is set when the user is to see nothing.
    struct Case {
        int stubmsg; // 0: no value at all
        bool dialog;
        bool baseNotice;
    };
    // The case without a value has to come first, since the later ones write stubmsg and nothing
    // removes it. It expects the same as 1, which makes the dialog the default.
    for (const Case& c : {Case{0, true, false}, Case{1, true, false}, Case{2, false, true}, Case{3, false, false}}) {
        SCOPED_TRACE(c.stubmsg);
        if (c.stubmsg) {
            ASSERT_TRUE(info->writeRegistryInt(L"Messages", L"stubmsg", c.stubmsg));
        }
        clearLog();
        answer({L""});
        services->stubAlert(L"Probe feature");
        // The feature's name must be logged for 0, 1 and 2 by either route, and must be absent for
        // 3.
        EXPECT_EQ(log().find(L"Probe feature") != std::wstring::npos, c.dialog || c.baseNotice) << log();
        // This tells the two routes apart: for 2 the base's message numbers are exactly one entry,
        // 135, and for the other values they are not.
        EXPECT_EQ(numbersOf(L"OxaBase70") == std::vector<int>{135}, c.baseNotice);
    }
}

TEST_F(EditorServicesDrawingsTest, CommandLineTextIsPrintedVerbatim)
{
    clearLog();
    // The text holds %d and %s but no arguments go with it. Used as a format string it would read
    // arguments that do not exist, so it has to be passed on as data.
    services->printMessageToCmdLine(L"100%d done %s");
    EXPECT_NE(log().find(L"100%d done %s"), std::wstring::npos) << log();
}

TEST_F(EditorServicesDrawingsTest, WarningsTellWhetherTheUserConfirmed)
{
    // The reply 6 makes the warning answer 1, and the reply 7 further down makes it answer 0.
    answer({L"~dialog 6"});
    EXPECT_EQ(services->showNolWarningDialog(L"Probe.Warning", L"Probe", L"Walls overlap.", 1), 1);
    clearLog();
    answer({L"~dialog 7"});
    // This variant takes a further text after the main one; the log shows the two joined by a line
    // break in the order given.
    EXPECT_EQ(services->showNolWarningDialog(L"Probe.Warning", L"Probe", L"Walls overlap.", L"Two walls cross.", 1), 0);
    EXPECT_NE(log().find(L"Walls overlap.\nTwo walls cross."), std::wstring::npos) << log();

    clearLog();
    const std::map<unsigned int, OxaRmCString> custom{{8, L"Keep"}};
    answer({L""});
    EXPECT_EQ(services->showNolWarningDialog(L"Probe.Warning", L"Probe", L"Replace the style?", L"It exists.",
                                             L"See the guide.", custom, 2),
              1)
        << "close confirms a warning of the close type";
    EXPECT_NE(log().find(L"Replace the style?\nIt exists.\nSee the guide."), std::wstring::npos) << log();
    // Cancelling the same warning answers 0, so cancelling and closing are different answers for
    // this type.
    answer({L"^C"});
    EXPECT_EQ(services->showNolWarningDialog(L"Probe.Warning", L"Probe", L"Replace the style?", L"It exists.",
                                             L"See the guide.", custom, 2),
              0);
}

TEST_F(EditorServicesDrawingsTest, SettingsOfTheDrawing)
{
    // The values differ from what the result variables start with, so a default that was not
    // written is noticed.
    setText(L"HPNAME", L"BRICK");
    setReal(L"HPANG", 0.5);
    setReal(L"HPSCALE", 2);
    setShort(L"HPDOUBLE", 1);
    setReal(L"HPGAPTOL", 0.25);
    OxaRmCString pattern;
    // Spacing starts at -1 because the test does not set HPSPACE and expects the drawing's own 1.
    double angle = 0, scale = 0, spacing = -1;
    bool doubled = false;
    services->getHatchDefaults(db(), pattern, angle, scale, spacing, doubled);
    EXPECT_EQ(std::wstring(pattern.GetString()), L"BRICK");
    EXPECT_DOUBLE_EQ(angle, 0.5);
    EXPECT_DOUBLE_EQ(scale, 2);
    EXPECT_DOUBLE_EQ(spacing, 1) << "HPSPACE as the drawing has it";
    EXPECT_TRUE(doubled);
    double tol = -1;
    EXPECT_EQ(services->getHPGapTolerance(tol), Kova::eOk);
    EXPECT_DOUBLE_EQ(tol, 0.25);

    // The value is written and read back through the services, with `ctl` starting at -1 so that
    // the 2 must come from the drawing.
    EXPECT_EQ(services->setSpatialIndexCtl(2, db()), Kova::eOk);
    int ctl = -1;
    EXPECT_EQ(services->getSpatialIndexCtl(ctl, db()), Kova::eOk);
    EXPECT_EQ(ctl, 2);
    EXPECT_NE(services->setSpatialIndexCtl(9, db()), Kova::eOk) << "outside what INDEXCTL takes";
}

TEST_F(EditorServicesDrawingsTest, TheBackgroundFollowsTheSpaceOfTheDrawing)
{
    KoEdColorSettings colours;
    colours.modelBackground = 0x332211;  // red 0x11, green 0x22, blue 0x33
    // The low byte is red here too, so this reads as red 0x0C, green 0x0B and blue 0x0A. No byte
    // repeats one of the model colour, so a mix-up of the two backgrounds shows.
    colours.layoutBackground = 0x0A0B0C;
    ASSERT_TRUE(koedSetCurrentColors(&colours));
    KoCmColor colour;
    // Tile mode on means model space; the first reading relies on it to get the model background.
    ASSERT_TRUE(db()->tilemode());
    ASSERT_TRUE(services->getCurrentBackGroundColor(db(), colour));
    EXPECT_EQ(colour.colorMethod(), KoCm::kByColor);
    EXPECT_EQ(int(colour.red()), 0x11);
    EXPECT_EQ(int(colour.green()), 0x22);
    EXPECT_EQ(int(colour.blue()), 0x33);

    ASSERT_EQ(db()->setTilemode(false), Kova::eOk);
    ASSERT_TRUE(services->getCurrentBackGroundColor(db(), colour));
    EXPECT_EQ(int(colour.red()), 0x0C) << "the layout background in paper space";
    EXPECT_EQ(int(colour.blue()), 0x0A);

    // Without a drawing there is no space to choose by, and the service answers false.
    EXPECT_FALSE(services->getCurrentBackGroundColor(nullptr, colour));
}

TEST_F(EditorServicesDrawingsTest, AHatchContourIsCalculatedForOneDrawingAtATime)
{
    KoDbDatabase other(true, true);
    EXPECT_FALSE(services->isInHatchContourCalculation(db()));
    {
        // The scope marks the drawing while it lives. The inner one is for the same drawing, so
        // its end must not clear the mark: a plain flag would be false after the inner block,
        // where a nested count still holds the outer.
        kohost::KoDbHatchContourScope outer(db());
        {
            kohost::KoDbHatchContourScope inner(db());
            EXPECT_TRUE(services->isInHatchContourCalculation(db()));
        }
        EXPECT_TRUE(services->isInHatchContourCalculation(db())) << "the outer calculation still runs";
        EXPECT_FALSE(services->isInHatchContourCalculation(&other));
    }
    EXPECT_FALSE(services->isInHatchContourCalculation(db()));
    EXPECT_FALSE(services->isInHatchContourCalculation(nullptr));
}

TEST_F(EditorServicesDrawingsTest, DrawingsAreReadOnlyWhenNoDocumentHasThem)
{
    const std::filesystem::path file = tempDir("getdb") / "other.dwg";
    {
        // The block ends the writing database before the file is read, so what getDb returns comes
        // from the file.
        KoDbDatabase other(true, true);
        appendEntity(other.modelSpaceId(), new KoDbLine({0, 0, 0}, {1, 0, 0}));
        ASSERT_EQ(other.saveAs(file.wstring().c_str()), Kova::eOk);
    }
    KoDbDatabase* read = nullptr;
    // Starts as true so that the false expected below has to be written by the service.
    bool open = true;
    ASSERT_TRUE(services->getDb(file.wstring().c_str(), read, open, 0x40));
    // A drawing that no document shows was read for this call and belongs to the caller, so it is
    // taken into a unique_ptr at once.
    std::unique_ptr<KoDbDatabase> owned(read);
    EXPECT_FALSE(open);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(kodocManager()->document(read), nullptr);
    // The array starts with one null id. The file's single line makes it 2, where a scan that
    // cleared the array first would give 1.
    KoDbObjectIdArray ids{KoDbObjectId()};
    EXPECT_EQ(services->scanEntities(read, ids), Kova::eOk);
    EXPECT_EQ(ids.length(), 2) << "appended to what the array held";

    KoDbDatabase* missing = nullptr;
    // A file that does not exist gives false and leaves the pointer null, so there is nothing to
    // delete.
    EXPECT_FALSE(services->getDb((file.parent_path() / "none.dwg").wstring().c_str(), missing, open, 0x40));
    EXPECT_EQ(missing, nullptr);

    // The drawing a document shows is handed out as it is.
    const std::filesystem::path mine = tempDir("getdb") / "mine.dwg";
    // Saving gives the document a file name, which is what getDb can find it by.
    ASSERT_EQ(kodocManager()->saveDocument(doc(), mine.wstring().c_str()), Kova::eOk);
    KoDbDatabase* shown = nullptr;
    // The extra "." makes the text differ from the document's path while naming the same file, so
    // the two cannot be matched as plain strings. The result is the open drawing itself and must
    // not be deleted by the caller, unlike the one read above.
    ASSERT_TRUE(services->getDb((mine.parent_path() / "." / "mine.dwg").wstring().c_str(), shown, open, 0x40));
    EXPECT_TRUE(open);
    EXPECT_EQ(shown, db());
}

TEST_F(EditorServicesDrawingsTest, SavingNeedsAName)
{
    auto loose = std::make_unique<KoDbDatabase>(true, true);
    EXPECT_FALSE(services->saveDwg(loose.get(), nullptr)) << "a drawing without a file has no name to save to";
    EXPECT_FALSE(services->saveDwg(nullptr, nullptr));
    const std::filesystem::path file = tempDir("save") / "named.dwg";
    // The same drawing that was refused above is saved once a name is given, so the name was all
    // it lacked.
    EXPECT_TRUE(services->saveDwg(loose.get(), file.wstring().c_str()));
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(EditorServicesDrawingsTest, TheModifiedStateIsKeptAcrossPushAndPop)
{
    const int before = doc()->dbmod();
    // The push has to come before the change, since it stores the state that the pop brings back.
    ASSERT_TRUE(services->pushDbMod(db()));
    appendEntity(db()->modelSpaceId(), new KoDbLine({0, 0, 0}, {1, 0, 0}));
    // Without this check the last comparison would also pass if adding a line left the modified
    // state as it was.
    EXPECT_NE(doc()->dbmod(), before);
    ASSERT_TRUE(services->popDbMod(db()));
    EXPECT_EQ(doc()->dbmod(), before);
    auto loose = std::make_unique<KoDbDatabase>(true, true);
    // The modified state is read from the document, so a drawing without one has nothing to push.
    EXPECT_FALSE(services->pushDbMod(loose.get()));
}

TEST_F(EditorServicesDrawingsTest, StyleDictionariesComeFromTheRegisterFirst)
{
    OxaRmCString name;
    KoRxClass* objectClass = nullptr;
    KoRxClass* dictClass = nullptr;
    bool standard = false;
    ASSERT_EQ(services->getDictInfo(OxaDbDispRepSet::desc(), name, objectClass, dictClass, standard), Kova::eOk);
    EXPECT_EQ(std::wstring(name.GetString()), L"OXA_DISP_REP_SETS");
    EXPECT_TRUE(standard);
    // Taken before anything is registered for this class, to show the built-in answer that the
    // registered style replaces further down.
    ASSERT_EQ(services->getDictInfo(OxaDbDispRepConfig::desc(), name, objectClass, dictClass, standard), Kova::eOk);
    EXPECT_EQ(std::wstring(name.GetString()), OxaDictDispRepConfig::dictionaryName());
    ASSERT_NE(dictClass, nullptr) << "the configurations' dictionary has a class too";
    EXPECT_EQ(dictClass, OxaDictDispRepConfig::desc());

    // The style is registered for OxaDbDispRepConfig, the fourth argument, with a deliberately
    // different dictionary name, object class and dictionary class. Each can then be recognised in
    // the next answer.
    ASSERT_TRUE(OxaStyleRegister::instance()->addStyle(L"Probe", L"PROBE_CONFIGS", KoDbLine::desc(),
                                                       OxaDbDispRepConfig::desc(), OxaDictProfileDef::desc(), false));
    ASSERT_EQ(services->getDictInfo(OxaDbDispRepConfig::desc(), name, objectClass, dictClass, standard), Kova::eOk);
    EXPECT_EQ(std::wstring(name.GetString()), L"PROBE_CONFIGS");
    EXPECT_EQ(objectClass, KoDbLine::desc());
    EXPECT_EQ(dictClass, OxaDictProfileDef::desc());
    EXPECT_FALSE(standard);
    // The register is one shared instance. Left in place, the entry would go on hiding the
    // built-in answer for this class.
    OxaStyleRegister::instance()->removeStyle(L"PROBE_CONFIGS");

    // An unknown class must leave the caller's name as it was, while a null class is told apart by
    // eInvalidInput.
    name = L"kept";
    EXPECT_EQ(services->getDictInfo(KoDbLine::desc(), name, objectClass, dictClass, standard), Kova::eKeyNotFound);
    EXPECT_EQ(std::wstring(name.GetString()), L"kept");
    EXPECT_EQ(services->getDictInfo(nullptr, name, objectClass, dictClass, standard), Kova::eInvalidInput);
}

TEST_F(EditorServicesDrawingsTest, AssociativeDimensionsAreSwitchedInTheHostsDimensionLibrary)
{
    // Laid over the probe library's record by a cast, so the members must match its layout: first
    // the class last enabled, then the one last disabled.
    struct Calls {
        const KoRxClass* enabled;
        const KoRxClass* disabled;
    };
    const std::wstring path = std::wstring(Mac_GetModuleFolder()) + L"/libKoDimX19.so";
    HMODULE lib = LoadLibraryW(path.c_str()); // keeps the probe's record between the calls
    ASSERT_NE(lib, nullptr);
    auto calls = reinterpret_cast<const void* (*)()>(reinterpret_cast<void*>(GetProcAddress(lib, "probeDimXCalls")));
    ASSERT_NE(calls, nullptr);
    // This points into the library's own memory and is taken before the two calls, so it shows
    // what they write.
    const auto* seen = static_cast<const Calls*>(calls());
    // Enabling and disabling get different classes, so a call that went to the wrong function
    // would show in the record.
    services->enableMorvikAssocDimForEntity(KoDbLine::desc());
    services->disableMorvikAssocDimForEntity(OxaDbDispRepSet::desc());
    EXPECT_EQ(seen->enabled, KoDbLine::desc());
    EXPECT_EQ(seen->disabled, OxaDbDispRepSet::desc());
    // Freed after the last read, because `seen` points into the library.
    FreeLibrary(lib);
}

TEST_F(EditorServicesDrawingsTest, AReferenceNameNeedsTheReferenceInTheGraph)
{
    // This database is no reference of the drawing, so the lookup fails with the status below and
    // the name stays "kept".
    auto loose = std::make_unique<KoDbDatabase>(true, true);
    OxaRmCString name(L"kept");
    EXPECT_EQ(services->getXrefName(db(), loose.get(), name), Kova::eExplodeBeforeTransform);
    EXPECT_EQ(std::wstring(name.GetString()), L"kept");
}

TEST_F(EditorServicesDrawingsTest, TheWorkSetOfAReferenceEdit)
{
    const KoDbObjectId block = addBlock(L"PROBE_BLOCK");
    // The edit takes this line out of the block; the lines a and c lie in model space and stay
    // outside the edit.
    const KoDbObjectId inBlock = appendEntity(block, new KoDbLine({0, 0, 0}, {1, 0, 0}));
    const KoDbObjectId a = appendEntity(db()->modelSpaceId(), new KoDbLine({0, 1, 0}, {1, 1, 0}));
    const KoDbObjectId c = appendEntity(db()->modelSpaceId(), new KoDbLine({0, 2, 0}, {1, 2, 0}));
    KoDbObjectId lt, none;
    // Starts as the drawing, so the null expected below shows that the service clears it when no
    // edit runs.
    KoDbDatabase* ltDb = db();
    EXPECT_FALSE(services->isLongTransactionInProgress(none, ltDb));
    EXPECT_EQ(ltDb, nullptr);

    KoDbObjectIdArray out{inBlock};
    KoDbIdMapping map;
    // Fills `lt` with the id of the running transaction, by which the work set is asked for from
    // here on.
    ASSERT_EQ(koapLongTransactionManagerPtr()->checkOut(lt, out, db()->modelSpaceId(), map), Kova::eOk);
    KoDbObjectId current;
    ASSERT_TRUE(services->isLongTransactionInProgress(current, ltDb));
    EXPECT_EQ(current, lt);
    EXPECT_EQ(ltDb, db());
    KoDbObjectIdArray members;
    ASSERT_TRUE(services->getLTransactionWorkSet(lt, members));
    ASSERT_EQ(members.length(), 1);
    // The member is taken from the work set itself and not assumed to be the id that was checked
    // out.
    const KoDbObjectId b = members[0];

    EXPECT_EQ(services->isEntInLongTransactionWorkSet(lt, b, false), Kova::eOk);
    EXPECT_EQ(services->isEntInLongTransactionWorkSet(lt, a, false), Kova::eKeyNotFound);
    // An empty list is refused rather than counted as wholly inside the set.
    EXPECT_EQ(services->areObjectsInLTransactionWorkSet(lt, KoDbObjectIdArray{}, false), Kova::eInvalidInput);
    // One object outside is enough to fail the whole list: b is a member, a is not.
    EXPECT_EQ(services->areObjectsInLTransactionWorkSet(lt, KoDbObjectIdArray{b, a}, false), Kova::eKeyNotFound);
    // The array is filtered in place: a, b, c becomes b. The opposite call below turns the same
    // three into a, c and keeps their order.
    KoDbObjectIdArray kept{a, b, c};
    ASSERT_TRUE(services->removeObjsNotInLTransactionWorkSet(lt, kept));
    EXPECT_EQ(kept, KoDbObjectIdArray{b});
    KoDbObjectIdArray others{a, b, c};
    ASSERT_TRUE(services->retainObjsNotInLTransactionWorkSet(lt, others));
    EXPECT_EQ(others, (KoDbObjectIdArray{a, c}));
    // The edited block is in the drawing itself, so there is no other reference drawing and the
    // database passed in comes back.
    auto fallback = std::make_unique<KoDbDatabase>(true, true);
    EXPECT_EQ(services->getLTransactionRefDb(lt, fallback.get()), fallback.get()) << "an edit within one drawing";

    ASSERT_EQ(koapLongTransactionManagerPtr()->abortLongTransaction(lt), Kova::eOk);
    EXPECT_FALSE(services->getLTransactionWorkSet(lt, members)) << "the transaction is gone";
    // The id outlives the transaction it names, so the answer is eWasErased and not the
    // eKeyNotFound of a missing member.
    EXPECT_EQ(services->isEntInLongTransactionWorkSet(lt, b, true), Kova::eWasErased);
}

} // namespace
