/*
 * Registers six commands that report on the working drawing or change its settings. The two that
 * edit the drawing's setup go through AskedSetup, which gives them values to show as defaults
 * before anything is written. They keep the answers in locals, make the setup writable, then
 * write. The unit command also closes the setup before it offers to rescale the drawing. The
 * reference command works on a picked block reference instead, and opens it for write only once
 * its questions are answered.
 */
#include "App/OxaUiCmdVersionInfo.h"

#include "App/OxaCoreApp.h"
#include "OxaAppDictionary.h"
#include "OxaAppNol.h"
#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaDatabaseData.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDbVarsDwgSetup.h"
#include "OxaDispRepMgr.h"
#include "OxaStrObjIdList.h"
#include "OxaUnit.h"
#include "Prompt/OxaUiPrEntitySetSingle.h"
#include "Prompt/OxaUiPrInt.h"
#include "Prompt/OxaUiPromptInt.h"
#include "Utils/OxaRmConfigsCMenu.h"
#include "Utils/OxauDialogs.h"
#include "Utils/OxauUnitScale.h"
#include "Utils/OxauVariables.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbBlockReference.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdInput.h"
#include "ed/KoutPrintf.h"
#include "rx/KoRxDynamicLinker.h"
#include "win/CWnd.h"

#include <memory>

namespace {

KoDbDatabase* workingDb() { return kodbHostApplicationServices()->workingDatabase(); }

OxaRmCString msg(unsigned int number) { return OxaRmCString(GetOxaCoreAppName(), number, true); }

void print(unsigned int number) { Oxa::koutPrintf(GetOxaCoreAppName(), number); }

// The units "-OxaDwgUnits" offers, by choice 1 to 6.
constexpr int kOfferedUnits[] = {OxaUnit::kInches, OxaUnit::kFeet, OxaUnit::kMillimeters,
                                 OxaUnit::kCentimeters, OxaUnit::kDecimeters, OxaUnit::kMeters};

// Together with metricGroup this decides whether a unit change crosses measuring systems. A unit
// in neither group counts as no crossing.
bool imperialGroup(int unit) { return unit == OxaUnit::kInches || unit == OxaUnit::kFeet; }
bool metricGroup(int unit)
{
    return unit == OxaUnit::kMeters || unit == OxaUnit::kDecimeters || unit == OxaUnit::kCentimeters ||
           unit == OxaUnit::kMillimeters;
}

// The inverse of kOfferedUnits, so both must change together: meters give 6, and entry 6 of the
// list is meters. A unit that is not offered yields 1, which makes inches the default answer.
int defaultChoiceFor(int unit)
{
    switch (unit) {
    case OxaUnit::kMeters:
        return 6;
    case OxaUnit::kDecimeters:
        return 5;
    case OxaUnit::kCentimeters:
        return 4;
    case OxaUnit::kMillimeters:
        return 3;
    case OxaUnit::kFeet:
        return 2;
    default:
        return 1;
    }
}

// Choices count from 1 and the array from 0, so choice 3 reads index 2, millimeters. The range
// test keeps any other number from reading outside the array.
int unitForChoice(int choice)
{
    return choice >= 1 && choice <= 6 ? kOfferedUnits[choice - 1] : static_cast<int>(OxaUnit::kMillimeters);
}

const wchar_t* abbreviation(OxaUnit::BuiltinUnits unit) { return OxaUnit::localizedAbbreviation(unit, 0, 1); }

void listEntry(long number, const wchar_t* text) { koutPrintf(L"\n  %ld. %s", number, text); }

// An integer between min and max with a default; false when none was given.
bool askInt(unsigned int message, int min, int max, int def, int& value)
{
    // Kept in a named variable because the prompt receives only a raw pointer to the text, which
    // must stay valid until the question is answered.
    const OxaRmCString text = msg(message);
    OxaUiPromptIntDef prompt(text.GetString(), nullptr, OxaUiPromptInt::kInRange, def);
    prompt.setRange(min, max);
    if (prompt.getInt() != OxaUiPr::eOk)
        return false;
    // Written only after a successful prompt, so on a cancel the caller's variable keeps its
    // earlier value.
    value = prompt.m_value;
    return true;
}

// Status 3 with the answer, as the yes/no question gives it.
int askYesNo(unsigned int message, bool& answer, bool defaultIsYes)
{
    const OxaRmCString text = msg(message);
    return Oxau::yesNoPromptDef(text.GetString(), answer, defaultIsYes);
}

// The drawing's setup, open for write. A drawing that has none is asked with the standard values
// and gets its setup only once an answer is written, so that a cancel leaves it as it was.
class AskedSetup {
public:
    explicit AskedSetup(KoDbDatabase* db) : m_db(db)
    {
        if (db && OxaDbVarsDwgSetup::find(db).isNull()) {
            m_standard = std::make_unique<OxaDbVarsDwgSetup>();
            m_standard->setToStandard(db);
            m_setup = m_standard.get();
        } else if (OxaDbVarsDwgSetup::get(m_setup, KoDb::kForWrite, db) != Kova::eOk) {
            m_setup = nullptr;
        }
    }
    // Closes on every early return, so a cancelled command does not leave the setup open for
    // write.
    ~AskedSetup() { close(); }
    // A copy would hold the same open pointer and close it a second time.
    AskedSetup(const AskedSetup&) = delete;
    AskedSetup& operator=(const AskedSetup&) = delete;

    OxaDbVarsDwgSetup* operator->() const { return m_setup; }
    explicit operator bool() const { return m_setup != nullptr; }

    // Before the first write; false when the drawing's setup cannot be had.
    bool makeWritable()
    {
        if (!m_standard)
            return m_setup != nullptr;
        OxaDbVarsDwgSetup* made = nullptr;
        if (OxaDbVarsDwgSetup::get(made, KoDb::kForWrite, m_db) != Kova::eOk || !made)
            return false;
        m_setup = made;
        m_standard.reset();
        return true;
    }
    void close()
    {
        if (m_setup && !m_standard)
            m_setup->close();
        m_setup = nullptr;
        m_standard.reset();
    }

private:
    KoDbDatabase* m_db;
    OxaDbVarsDwgSetup* m_setup = nullptr;
    std::unique_ptr<OxaDbVarsDwgSetup> m_standard;
};

} // namespace

OxaUiCmdVersionInfo::~OxaUiCmdVersionInfo() = default;

void OxaUiCmdVersionInfo::registerCommandLineFunctions(KoEdCommandStack*, const wchar_t*)
{
    addCommand(L"OxaVersion", 11533, &OxaUiCmdVersionInfo::extendedVersionInfo, 0);
    addCommand(L"OxaDwgVersion", 11535, &OxaUiCmdVersionInfo::drawingVersionInfo, 0);
    addCommand(L"OxaDisplayManagerConfigsSelection", 11532, &OxaUiCmdVersionInfo::viewManagerTbConfigs,
               Kova::kUsePickSet);
    addCommand(L"-OxaDwgUnits", 11521, &OxaUiCmdVersionInfo::cmdDwgUnits, 0);
    addCommand(L"-OxaSyncInsunits", 12095, &OxaUiCmdVersionInfo::cmdSyncInsunits, 0);
    addCommand(L"OxaSetXrefConfig", 11921, &OxaUiCmdVersionInfo::cmdSetXrefConfig, 0);
}

void OxaUiCmdVersionInfo::extendedVersionInfo()
{
    for (OxaAppNol* app : OxaAppDictionary::getApps())
        if (app)
            app->extendedVersionInfo();
}

void OxaUiCmdVersionInfo::drawingVersionInfo()
{
    OxaBaseServices* base = OxaBaseServices::service();
    OxaDatabaseDataOxaBase* data = base ? base->getDatabaseData(workingDb()) : nullptr;
    if (!data)
        return;
    const auto& n = data->m_versionStamp.numbers;
    Oxa::koutPrintf(GetOxaCoreAppName(), 11536, static_cast<int>(n[0]), static_cast<int>(n[1]),
                    static_cast<int>(n[2]), static_cast<int>(n[3]));
}

void OxaUiCmdVersionInfo::viewManagerTbConfigs()
{
    OxaRmConfigsCMenu menu;
    POINT at{};
    GetCursorPos(&at);
    if (!menu.CreatePopupMenu())
        return;
    menu.insertCurrentDwgConfigs();
    // The return value is taken as the choice and passed on unchecked, so updateCurrentVPortConfig
    // also receives the result of a menu closed without a pick.
    const int chosen = menu.TrackPopupMenuEx(0x1A2, at.x, at.y, nullptr, nullptr);
    menu.updateCurrentVPortConfig(chosen);
}

void OxaUiCmdVersionInfo::cmdSyncInsunits()
{
    AskedSetup setup(workingDb());
    if (!setup)
        return;
    const bool current = setup->matchInsunits();
    bool answer = current;
    // The order of the tests matters: makeWritable comes last, so a cancel or an unchanged answer
    // does not give a drawing a setup it lacked.
    if (askYesNo(12096, answer, current) == OxaUiPr::eOk && answer != current && setup.makeWritable())
        setup->setMatchInsunits(answer);
}

void OxaUiCmdVersionInfo::cmdSetXrefConfig()
{
    const OxaRmCString pickText = msg(11922);
    OxaUiPrEntitySetSingle pick(pickText.GetString());
    pick.addAllowedClass(KoDbBlockReference::desc());
    if (pick.go() != OxaUiPr::eOk)
        return;
    const KoDbObjectId refId = pick.objectId();

    KoDbObjectId blockId;
    {
        // The inner block ends this read access before the same reference is opened for write
        // further down.
        KoDbObjectPointer<KoDbEntity> ent(refId, KoDb::kForRead);
        if (ent.openStatus() != Kova::eOk) {
            Oxa::rxErrorMsg(ent.openStatus());
            return;
        }
        auto* ref = KoDbBlockReference::cast(ent.object());
        if (!ref)
            return;
        blockId = ref->blockTableRecord();
    }
    KoDbDatabase* xrefDb = nullptr;
    {
        KoDbObjectPointer<KoDbObject> obj(blockId, KoDb::kForRead);
        if (obj.openStatus() != Kova::eOk) {
            Oxa::rxErrorMsg(obj.openStatus());
            return;
        }
        auto* block = KoDbBlockTableRecord::cast(obj.object());
        if (!block)
            return;
        xrefDb = block->xrefDatabase(false);
    }
    if (!xrefDb) {
        print(11923);
        return;
    }
    if (!Oxa::dwgContainsOxaObjects(xrefDb)) {
        Oxa::alertBox(msg(12098).GetString());
        return;
    }
    bool useConfig = false;
    if (askYesNo(11924, useConfig, true) != OxaUiPr::eOk)
        return;
    // Answering no is not a cancel: it removes the override already on the reference. Only leaving
    // the question unanswered changes nothing.
    if (!useConfig) {
        KoDbObjectPointer<KoDbBlockReference> ref(refId, KoDb::kForWrite);
        if (ref.openStatus() != Kova::eOk) {
            Oxa::rxErrorMsg(ref.openStatus());
            return;
        }
        if (Kova::ErrorStatus es = OxaDispRepMgr::removeXrefInsertConfigOverride(ref.object()))
            Oxa::rxErrorMsg(es);
        return;
    }

    OxaStrObjIdList configs;
    OxaDictDispRepConfig dict(xrefDb, true);
    // An invalid dictionary skips the read and leaves the list empty. The range below is then 1 to
    // 0, and the check on the chosen number rejects every value.
    if (dict.isValid(true) && dict.getRecordList(configs) != Kova::eOk)
        return;
    for (int i = 0; i < configs.count(); ++i)
        koutPrintf(L"\n%d. %s", i + 1, configs.nameAt(i).c_str());
    const OxaRmCString numberText = msg(11925);
    OxaUiPrInt number(numberText.GetString(), nullptr, OxaUiPrInt::kInRange);
    number.setRange(1, configs.count());
    if (number.go() != OxaUiPr::eOk)
        return;
    const int chosen = number.value();
    if (chosen < 1 || chosen > configs.count())
        return;
    KoDbObjectPointer<KoDbBlockReference> ref(refId, KoDb::kForWrite);
    if (ref.openStatus() != Kova::eOk) {
        Oxa::rxErrorMsg(ref.openStatus());
        return;
    }
    // The printed list starts at 1, so answer 2 takes the entry at index 1.
    const KoDbObjectId config = configs.idAt(chosen - 1);
    if (Kova::ErrorStatus es = OxaDispRepMgr::setXrefInsertConfigOverride(ref.object(), config, false))
        Oxa::rxErrorMsg(es);
}

void OxaUiCmdVersionInfo::cmdDwgUnits()
{
    KoDbDatabase* db = workingDb();
    AskedSetup setup(db);
    if (!setup)
        return;
    koedTextScr();
    // Saved before any write, because the area units, the default format and the final rescaling
    // all depend on the unit the drawing had.
    const int oldUnit = setup->linearUnit();

    print(11564);
    for (long i = 0; i < 6; ++i)
        listEntry(i + 1, OxaUnit::pluralName(static_cast<OxaUnit::BuiltinUnits>(kOfferedUnits[i]), true));
    int choice = 0;
    if (!askInt(11578, 1, 6, defaultChoiceFor(oldUnit), choice))
        return;
    const int newUnit = unitForChoice(choice);
    const bool inches = newUnit == OxaUnit::kInches;

    // An unchanged unit offers the format in use. A new unit offers 4 for inches and 2 otherwise,
    // since only inches list more than two formats.
    const int defaultFormat = newUnit == oldUnit ? setup->linearDisplayFormat() : (inches ? 4 : 2);
    print(11565);
    listEntry(1, msg(11577).GetString());
    listEntry(2, msg(11562).GetString());
    if (inches) {
        listEntry(3, msg(11566).GetString());
        listEntry(4, msg(11560).GetString());
        listEntry(5, msg(11568).GetString());
    }
    int format = 0;
    if (!askInt(11571, 1, inches ? 5 : 2, defaultFormat, format))
        return;
    // Formats 4 and 5 show precision as fractions of an inch, each entry half the one before: 0 is
    // 1", 3 is 1/8", 8 is 1/256".
    if (format > 3) {
        print(11559);
        static const wchar_t* const fractions[] = {L"1",    L"1/2",  L"1/4",   L"1/8",  L"1/16",
                                                   L"1/32", L"1/64", L"1/128", L"1/256"};
        for (long i = 0; i < 9; ++i)
            listEntry(i, (std::wstring(fractions[i]) + L"\"").c_str());
    }
    int precision = 0;
    if (!askInt(11572, 0, 8, setup->linearPrecision(), precision))
        return;
    bool scaleOnInsert = setup->scaleOnInsert();
    // The last point where a cancel leaves the drawing untouched. From here on the answers are
    // written.
    if (askYesNo(11575, scaleOnInsert, setup->scaleOnInsert()) != OxaUiPr::eOk || !setup.makeWritable())
        return;

    // Area and volume settings are replaced only when the system changes: feet to meters sets
    // square and cubic meters with precision 2, while millimeters to meters keeps what was there.
    if (metricGroup(newUnit) && imperialGroup(oldUnit)) {
        setup->setAreaDisplayUnit(OxaUnit::kSquareMeters);
        setup->setAreaPrecision(2);
        setup->setAreaSuffix(abbreviation(OxaUnit::kSquareMeters));
        setup->setVolumeDisplayUnit(OxaUnit::kCubicMeters);
        setup->setVolumePrecision(2);
        setup->setVolumeSuffix(abbreviation(OxaUnit::kCubicMeters));
    } else if (imperialGroup(newUnit) && metricGroup(oldUnit)) {
        setup->setAreaDisplayUnit(OxaUnit::kSquareFeet);
        setup->setAreaPrecision(2);
        setup->setAreaSuffix(abbreviation(OxaUnit::kSquareFeet));
        setup->setVolumeDisplayUnit(OxaUnit::kCubicFeet);
        setup->setVolumePrecision(2);
        setup->setVolumeSuffix(abbreviation(OxaUnit::kCubicFeet));
    }
    setup->setScaleOnInsert(scaleOnInsert);
    setup->setLinearUnit(newUnit);
    setup->setLinearDisplayFormat(format);
    setup->setLinearPrecision(precision);
    double dimScale = 0;
    if (Oxau::getSysVar(L"DIMSCALE", dimScale) == Kova::eOk)
        setup->setDwgScale(dimScale);
    const bool match = setup->matchInsunits();
    bool matchAnswer = match;
    // A cancel here skips only this setting; the units and formats above are already written.
    if (askYesNo(11534, matchAnswer, match) == OxaUiPr::eOk && matchAnswer != match)
        setup->setMatchInsunits(matchAnswer);
    if (!korxDynamicLinker()->isServiceRegistered(L"OxaGuiBase70"))
        setup->setForceKovaVarsInOE(true);
    // Closed explicitly so that the setup is not still open for write while unitScaleDrawing works
    // on the same database.
    setup.close();

    if (newUnit == oldUnit)
        return;
    koutPrintf(L"\n");
    for (unsigned int m : {11551u, 11552u, 11553u, 11554u})
        print(m);
    koutPrintf(L"\n");
    bool rescale = false;
    // Declining leaves the new unit in force with the drawing's contents unscaled.
    if (askYesNo(11576, rescale, true) != OxaUiPr::eOk || !rescale)
        return;
    bool paperSpace = false;
    if (askYesNo(11570, paperSpace, true) != OxaUiPr::eOk)
        return;
    // A failure is only reported; the unit written earlier stays.
    if (Oxau::unitScaleDrawing(static_cast<OxaUnit::BuiltinUnits>(oldUnit), static_cast<OxaUnit::BuiltinUnits>(newUnit),
                               paperSpace, db) != Kova::eOk)
        koutPrintf(L"\nERROR: Unit scale of drawing database was not 100%% successful!");
}
