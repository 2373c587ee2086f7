/*
 * Keeps a drawing's layer key styles in step with its layer file and turns layer keys into layer
 * names. A refresh starts in importLayerKeyStyle, which decides whether one is due and picks the
 * file, goes on through importLayerKeyStyleImp, which swaps the style, and ends in
 * importLayerStandard for the standard that style names. The static flag m_bLookingAtExport is
 * held during a refresh so that opening the source drawing does not start another. Queries open
 * the style by name through openStyle, and whoever receives an open style must close it. Names are
 * rebuilt by applyModifiersWithOverrides, which is also installed as a hook in the styles' engine.
 */
#include "Keying/OxaLayerKeyAPI.h"

#include "App/OxaCoreServices.h"
#include "App/OxaDatabaseDataOxaCore.h"
#include "Keying/KoOxaUkLayerStandardsList.h"
#include "Keying/OxaLayerFields.h"
#include "OxaBaseEventReactor.h"
#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaDbLayerKeyStyle.h"
#include "OxaDbVarsDwgSetup.h"
#include "OxaRmCString.h"
#include "OxaRmCStringArray.h"
#include "Utils/OxaDocLockWrite.h"
#include "Utils/OxauCloning.h"
#include "Utils/OxauFiles.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "ed/KoEdFindFile.h"
#include "ed/KoEdMenuCmd.h"
#include "ge/KoGeMatrix3d.h"
#include "ge/KoGePoint3d.h"
#include "KoResbuf.h"
#include "Utils/OxauDocuments.h"

#include <memory>

// One flag for all drawings: while one drawing is refreshed, the automatic refresh of another,
// including the source being read, is skipped too.
bool OxaLayerKeyAPI::m_bLookingAtExport = false;

namespace {

constexpr const wchar_t* kDefaultStyle = L"<Default>";
constexpr const wchar_t* kMenuEnabled = L"ZURE.OXAID_OverridesOnOff=";
constexpr const wchar_t* kMenuGreyed = L"ZURE.OXAID_OverridesOnOff=~";
constexpr const wchar_t* kMenuChecked = L"ZURE.OXAID_OverridesOnOff=!.";
constexpr size_t kFoundPathLength = 512;

// Holds the refresh guard for a scope, so that an exception cannot leave keying switched off.
class LookingAtExport {
public:
    // The destructor clears the flag instead of restoring its earlier value, so a guard may only
    // be made after testing that the flag is not set. A nested guard would clear it while the
    // outer refresh still runs.
    LookingAtExport() { OxaLayerKeyAPI::m_bLookingAtExport = true; }
    ~LookingAtExport() { OxaLayerKeyAPI::m_bLookingAtExport = false; }
    LookingAtExport(const LookingAtExport&) = delete;
    LookingAtExport& operator=(const LookingAtExport&) = delete;
};

// An empty name counts as the default style, just as "<Default>" does in any case.
// importLayerKeyStyle then takes both file and style name from the standard setup.
bool isDefaultStyle(const OxaRmCString& name)
{
    return name.IsEmpty() || name.CompareNoCase(kDefaultStyle) == 0;
}

// Null when the service is not there or db is null, so callers must test the result; standardsOf
// passes that null on.
OxaDatabaseDataOxaCore* databaseData(KoDbDatabase* db)
{
    OxaCoreServices* hub = OxaCoreServices::service();
    return hub && db ? hub->getDatabaseData(db) : nullptr;
}

KoOxaUkLayerStandardsList* standardsOf(KoDbDatabase* db)
{
    OxaDatabaseDataOxaCore* data = databaseData(db);
    return data ? data->getLayerStdList() : nullptr;
}

// The named style of the drawing's style dictionary, open in the mode asked.
Kova::ErrorStatus openStyle(KoDbDatabase* db, const wchar_t* name, KoDb::OpenMode mode, OxaDbLayerKeyStyle*& style)
{
    // Cleared first, so that on any failure the caller holds null and has nothing to close. On eOk
    // the style is open and the caller must close it.
    style = nullptr;
    OxaDictLayerKeyStyle dict(db);
    if (!dict.isValid(false))
        return Kova::eInvalidInput;
    KoDbObjectId id;
    // The status itself is the condition, here and in the other functions: eOk is zero, and any
    // other value leaves at once.
    if (Kova::ErrorStatus es = dict.getAt(name, id))
        return es;
    KoDbObject* obj = nullptr;
    if (kodbOpenObject(obj, id, mode) != Kova::eOk)
        return Kova::eNullObjectId;
    style = OxaDbLayerKeyStyle::cast(obj);
    // The entry opened but is not a layer key style. It has to be closed here, as the caller gets
    // only null and could not do it.
    if (!style) {
        obj->close();
        return Kova::eNullObjectId;
    }
    return Kova::eOk;
}

// Copies of the setup values, so that the setup object is closed again before they are used and
// can be opened for write later in the same refresh.
struct SetupValues {
    std::wstring layerFile;
    std::wstring style;
    bool alwaysUpdate = false;
    std::int64_t lastUpdate = 0;
};

// The drawing's setup values; false when it has no readable setup object.
bool readSetup(KoDbDatabase* db, SetupValues& values)
{
    OxaDbVarsDwgSetup* setup = nullptr;
    // The find comes first, so a drawing without a setup object ends here with values left at
    // their defaults.
    if (OxaDbVarsDwgSetup::find(db, true).isNull() || OxaDbVarsDwgSetup::get(setup, KoDb::kForRead, db) != Kova::eOk ||
        !setup)
        return false;
    values.layerFile = setup->layerFile();
    values.style = setup->layerStandard();
    values.alwaysUpdate = setup->alwaysUpdateLayerKeyStyle();
    values.lastUpdate = setup->lastLayerStyleUpdate();
    setup->close();
    return true;
}

// Opens the setup object for write, hands it to change and closes it. Change must not keep the
// reference, and code that needs the old values has to read them with readSetup beforehand.
template <class Change>
Kova::ErrorStatus changeSetup(KoDbDatabase* db, Change change)
{
    OxaDbVarsDwgSetup* setup = nullptr;
    if (Kova::ErrorStatus es = OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, db))
        return es;
    change(*setup);
    setup->close();
    return Kova::eOk;
}

// The nested refresh of a source drawing, skipped while another refresh runs.
void refreshSource(KoDbDatabase* source)
{
    // With the flag clear, this constructor already runs a refresh under its own guard, which has
    // ended by the next line. With the flag set, both that refresh and the one below are skipped.
    OxaLayerKeyAPI temporary(source, false);
    if (OxaLayerKeyAPI::m_bLookingAtExport)
        return;
    LookingAtExport guard;
    temporary.importLayerKeyStyle(nullptr, nullptr, true);
}

} // namespace

void OxaLayerKeyAPI::initApplyOverrides(bool remove)
{
    // The setters are static, so the hooks serve the styles of all drawings alike; a null pointer
    // takes a hook out.
    OxaImpLayerKeyStyle::setInitKeyingFunction(remove ? nullptr : &OxaLayerKeyAPI::initKeying);
    OxaImpLayerKeyStyle::setOverridesFunction(remove ? nullptr : &OxaLayerKeyAPI::applyModifiersWithOverrides);
}

void OxaLayerKeyAPI::initKeying(KoDbDatabase* db)
{
    if (m_bLookingAtExport || !db)
        return;
    LookingAtExport guard;
    // The guard is already set, so the constructor's own refresh does nothing and the explicit
    // call does the work once. Passing false still matters: with noImport set, importLayerKeyStyle
    // would neither read the last update time nor store a new one.
    OxaLayerKeyAPI(db, false).importLayerKeyStyle(nullptr, nullptr, true);
}

OxaLayerKeyAPI::OxaLayerKeyAPI(KoDbDatabase* db, bool noImport) : m_db(db), m_noImport(noImport)
{
    if (!noImport)
        init();
}

void OxaLayerKeyAPI::init()
{
    if (!m_db || m_noImport || m_bLookingAtExport)
        return;
    LookingAtExport guard;
    importLayerKeyStyle(nullptr, nullptr, true);
}

// With timeTest the import happens only when it is due; without it, the style is brought in
// whatever the file time. A null or empty styleName means the style named in the setup object. A
// given source replaces the layer file, so the file search and time comparison fall away.
Kova::ErrorStatus OxaLayerKeyAPI::importLayerKeyStyle(const wchar_t* styleName, KoDbDatabase* source, bool timeTest)
{
    if (!m_db)
        return Kova::eExplodeBeforeTransform;
    if (source == m_db)
        return Kova::eOk;
    std::int64_t lastUpdate = 0;
    bool mustImport = false;
    if (timeTest) {
        bool checkDictionary = true;
        OxaDatabaseDataOxaCore* data = databaseData(m_db);
        // The stored update time is looked at once per drawing, as layerKeyStyleChecked is set
        // right after. Later calls go straight to the dictionary check; a drawing without a data
        // object is read on each call.
        if (!m_noImport && !source && (!data || !data->layerKeyStyleChecked)) {
            SetupValues setup;
            const bool hasSetup = readSetup(m_db, setup);
            if (data)
                data->layerKeyStyleChecked = true;
            if (hasSetup) {
                lastUpdate = setup.lastUpdate;
                // A drawing set to always update is judged by file time alone, even if it already
                // has styles.
                if (setup.alwaysUpdate)
                    checkDictionary = false;
            }
        }
        if (checkDictionary) {
            mustImport = true;
            OxaDictLayerKeyStyle dict(m_db);
            KoDbObjectIdArray records;
            // A drawing that has styles and a current one other than "<Default>" is left as it is.
            // Only a missing or empty dictionary, or the default style, goes on to the import. A
            // record list that cannot be read counts as having styles, so nothing is overwritten
            // on a doubtful answer.
            if (!Oxa::getRegularDictionaryId(m_db, OxaDbLayerKeyStyle::dictionaryKey()).isNull() &&
                dict.isValid(false) && (dict.getRecordList(records) != Kova::eOk || records.length() > 0)) {
                OxaRmCString name(styleName ? styleName : L"");
                if (name.IsEmpty()) {
                    SetupValues setup;
                    if (!readSetup(m_db, setup) || setup.style.empty())
                        return Kova::eOk;
                    name = setup.style;
                }
                if (name.CompareNoCase(kDefaultStyle) != 0)
                    return Kova::eOk;
            }
        }
    }

    // Read anew, because the reads above are skipped on some paths. From here on a drawing without
    // a setup object is an error, not a reason to skip.
    SetupValues setup;
    if (!readSetup(m_db, setup))
        return Kova::eOutOfMemory;
    OxaRmCString layerFile(setup.layerFile);
    OxaRmCString name(styleName && *styleName ? OxaRmCString(styleName) : OxaRmCString(setup.style));
    // File and name are replaced together: the default style must come from the standard layer
    // file, not from the file the drawing's setup names.
    if (isDefaultStyle(name)) {
        OxaDbVarsDwgSetup standard;
        standard.setToStandard(m_db);
        layerFile = standard.layerFile();
        name = standard.layerStandard();
    }

    std::unique_ptr<KoDbDatabase> side;
    if (!source) {
        if (layerFile.IsEmpty())
            return Kova::eOk;
        wchar_t found[kFoundPathLength] = {};
        if (koedFindFile(layerFile, found, kFoundPathLength) != KoRes::kNorm)
            return Kova::eFileNotFound;
        layerFile = found;
        const auto fileTime = static_cast<std::int64_t>(Oxau::getLastWriteTime(layerFile));
        // With a stored time of 100, a file of time 100 or 90 ends here and one of time 120 goes
        // on. When mustImport is set, the file is read whatever its age, as the drawing has no
        // style of its own to keep.
        if (timeTest && lastUpdate >= fileTime && !mustImport)
            return Kova::eOk;
        // Stores the file's time, so that the next time test finds the drawing up to date with
        // this file. Only a newer time is written, hence an import forced by mustImport from an
        // older file does not set the clock back.
        if (!m_noImport && timeTest && lastUpdate < fileTime) {
            OxaDocLockWrite lock(m_db);
            if (Kova::ErrorStatus es = lock.lock())
                return es;
            changeSetup(m_db, [&](OxaDbVarsDwgSetup& s) { s.setLastLayerKeyStyleUpdate(fileTime); });
        }
        // Owned here to the end of the function: source below only borrows it, and both the style
        // and the standard are still read from it.
        side = std::make_unique<KoDbDatabase>(false, true);
        if (Kova::ErrorStatus es = side->readDwgFile(layerFile, 32, false, nullptr))
            return es;
        source = side.get();
    }

    Kova::ErrorStatus es = importLayerKeyStyleImp(source, name, true);
    // The standard follows the style, since only the source's style definition tells which
    // standard is wanted. That lookup passes noImport as true, so it does not start a refresh of
    // the source.
    if (es == Kova::eOk) {
        refreshSource(source);
        OxaRmCString standard;
        if (OxaLayerKeyAPI(source, true).layerKeyStyleDefinition(name, standard) == Kova::eOk && !standard.IsEmpty())
            es = importLayerStandard(source, standard, true);
    }
    return es;
}

namespace {

// Set while the style comes in, put back however the insert ends.
class NoScaleOnInsert {
public:
    // Remembers the earlier setting, so an insert inside a scope that had already disabled scaling
    // leaves it disabled. A null reactor makes the whole object do nothing.
    explicit NoScaleOnInsert(OxaBaseEventReactor* reactor)
        : m_reactor(reactor), m_was(reactor && reactor->disableScaleOnInsert())
    {
        if (m_reactor)
            m_reactor->setDisableScaleOnInsert(true);
    }
    ~NoScaleOnInsert()
    {
        if (m_reactor)
            m_reactor->setDisableScaleOnInsert(m_was);
    }
    NoScaleOnInsert(const NoScaleOnInsert&) = delete;
    NoScaleOnInsert& operator=(const NoScaleOnInsert&) = delete;

private:
    OxaBaseEventReactor* m_reactor;
    bool m_was;
};

// The records through a temporary drawing: the event reactor's import information is theirs only
// while they come in, and the temporary drawing goes after it, however the copy ends.
Kova::ErrorStatus copyStyleIn(KoDbDatabase* db, KoDbDatabase* source, const KoDbObjectIdArray& ids)
{
    OxaBaseEventReactor* reactor = OxaBaseServices::service() ? OxaBaseServices::service()->eventReactor() : nullptr;
    std::unique_ptr<KoDbDatabase> temporary;
    OxaImportExportInfoScope info(reactor);
    if (reactor)
        reactor->addImportExportInfo(ids, OxaDictLayerKeyStyle::recordType(), 1, true);
    KoDbDatabase* written = nullptr;
    Kova::ErrorStatus es = source->wblock(written, ids, KoGePoint3d::kOrigin);
    // Ownership is taken before the status is tested, so a database handed out along with an error
    // is freed as well.
    temporary.reset(written);
    if (es == Kova::eOk) {
        {
            // The inner block ends the no-scale setting before warnOfEMRFailure runs.
            NoScaleOnInsert noScale(reactor);
            es = db->insert(KoGeMatrix3d::kIdentity, temporary.get(), false);
        }
        Oxa::warnOfEMRFailure(es);
    }
    return es;
}

} // namespace

Kova::ErrorStatus OxaLayerKeyAPI::importLayerKeyStyleImp(KoDbDatabase* source, const wchar_t* styleName,
                                                         bool overwrite)
{
    if (!m_db || !source || source == m_db)
        return Kova::eExplodeBeforeTransform;
    OxaDocLockWrite lock(m_db);
    if (Kova::ErrorStatus es = lock.lock())
        return es;
    // The drawing brought up to date gets its dictionary when it has none yet: a new drawing
    // could not receive its first style otherwise.
    OxaDictLayerKeyStyle mine(m_db), theirs(source);
    if (!mine.isValid(true) || !theirs.isValid(false))
        return Kova::eInvalidInput;
    KoDbObjectIdArray ids;
    KoDbObjectId theirId, myId;
    const bool held = mine.getAt(styleName, myId) == Kova::eOk;
    // If the source lacks the style, or the drawing has it and overwrite is false, the list stays
    // empty and the call ends with eOk and no change. The old style is therefore erased only when
    // a replacement is known to exist.
    if (theirs.getAt(styleName, theirId) == Kova::eOk && (overwrite || !held))
        ids.append(theirId);
    if (ids.isEmpty())
        return Kova::eOk;
    if (!OxaDictLayerKeyStyle(source).isValid(false))
        return Kova::eOutOfMemory;

    // Merging keeps the names a drawing has: the style replaced goes first. One that stays would
    // keep its name and the copy would come to nothing.
    if (held) {
        KoDbObject* old = nullptr;
        if (Kova::ErrorStatus es = kodbOpenObject(old, myId, KoDb::kForWrite))
            return es;
        // Erased, not destroyed: the id stays valid, which lets giveStyleBack reopen the object
        // and undo the erase. The object is closed before the status is tested, so a refused erase
        // does not leave it open.
        const Kova::ErrorStatus es = old->erase();
        old->close();
        if (es != Kova::eOk)
            return es;
    }
    // A failed copy gives the drawing its own style back; one a throw cuts short only while no
    // style of that name came in.
    auto giveStyleBack = [&] {
        KoDbObject* old = nullptr;
        // The last argument lets an erased object be opened. Without a style held before, there is
        // nothing to give back.
        if (held && kodbOpenObject(old, myId, KoDb::kForWrite, true) == Kova::eOk) {
            old->erase(false);
            old->close();
        }
    };
    Kova::ErrorStatus es = Kova::eOk;
    try {
        es = copyStyleIn(m_db, source, ids);
    } catch (...) {
        try {
            KoDbObjectId came;
            // The name is looked up first because the throw may have come after the insert;
            // undoing the erase then would leave two styles with one name.
            if (mine.getAt(styleName, came) != Kova::eOk)
                giveStyleBack();
        } catch (...) {
            // The first exception stands.
        }
        throw;
    }
    if (es != Kova::eOk)
        giveStyleBack();

    // A failed copy leaves the current style alone: it would name a style the drawing lacks.
    if (es == Kova::eOk && !OxaDbVarsDwgSetup::find(source, true).isNull()) {
        refreshSource(source);
        SetupValues setup;
        // Must come before the changeSetup below: the style opened as current is the one the setup
        // named until now. If either style cannot be opened, the flag is simply not carried over
        // and the import still succeeds.
        readSetup(m_db, setup);
        OxaDbLayerKeyStyle* theirStyle = nullptr;
        OxaDbLayerKeyStyle* current = nullptr;
        if (openStyle(source, styleName, KoDb::kForRead, theirStyle) == Kova::eOk &&
            openStyle(m_db, setup.style.c_str(), KoDb::kForRead, current) == Kova::eOk) {
            // Opened for read and raised to write only for this one change. A refusal is returned
            // at the end, but the imported style is still made current.
            es = current->upgradeOpen();
            if (es == Kova::eOk)
                current->layerKeyStyleImp()->setStandardLegacy(theirStyle->layerKeyStyleImp()->standardLegacy());
        }
        // Tested one by one, because the first may be open when the second failed to open.
        if (theirStyle)
            theirStyle->close();
        if (current)
            current->close();
        const OxaRmCString imported(styleName ? styleName : L"");
        const Kova::ErrorStatus made =
            changeSetup(m_db, [&](OxaDbVarsDwgSetup& s) { s.setLayerStandard(imported); });
        // The earlier error is kept; the result of the setup change counts only if there was none.
        if (es == Kova::eOk)
            es = made;
    }
    return es;
}

Kova::ErrorStatus OxaLayerKeyAPI::importLayerStandard(KoDbDatabase* source, const wchar_t* standardName,
                                                      bool overwrite)
{
    if (!source || source == m_db)
        return Kova::eExplodeBeforeTransform;
    KoOxaUkLayerStandardsList* theirs = standardsOf(source);
    const KoOxaUkLayerStandard* standard = theirs ? theirs->layerStd(standardName) : nullptr;
    KoOxaUkLayerStandardsList* mine = standardsOf(m_db);
    // Nothing to copy, or a standard already present with overwrite false, also gives eOk, so the
    // status does not tell whether a standard came in.
    if (!standard || !mine || (!overwrite && mine->layerStd(standardName)))
        return Kova::eOk;
    std::unique_ptr<KoOxaUkLayerStandard> copy(KoOxaUkLayerStandardsList::copyLayerStandard(standard));
    mine->addLayerStd(*copy);
    mine->saveInCurrentDwg();
    return Kova::eOk;
}

Kova::ErrorStatus OxaLayerKeyAPI::currentLayerKeyStyle(OxaRmCString& name) const
{
    name.Empty();
    if (!m_db)
        return Kova::eExplodeBeforeTransform;
    SetupValues setup;
    if (!readSetup(m_db, setup))
        return Kova::eOutOfMemory;
    name = setup.style;
    return Kova::eOk;
}

Kova::ErrorStatus OxaLayerKeyAPI::layerKeyStyleDefinition(const wchar_t* styleName, OxaRmCString& standard,
                                                          OxaDbLayerKeyStyle** style) const
{
    if (style)
        *style = nullptr;
    if (!m_db)
        return Kova::eExplodeBeforeTransform;
    // Only read here; a drawing without a document (or a refused lock) is still looked into.
    OxaDocLockWrite lock(m_db);
    lock.lock();
    OxaDbLayerKeyStyle* found = nullptr;
    if (Kova::ErrorStatus es = openStyle(m_db, styleName, KoDb::kForRead, found))
        return es;
    // Written only after the lookup has finished with styleName. updateOverrideMenuStatus passes
    // the same string as styleName and standard, so an earlier assignment would change the name
    // being looked up. On failure standard keeps its old value.
    standard = found->standard();
    if (style)
        *style = found;
    else
        found->close();
    return Kova::eOk;
}

Kova::ErrorStatus OxaLayerKeyAPI::currentLayerKeyStyleMap(OxaDbLayerKeyStyle** style) const
{
    if (style)
        *style = nullptr;
    OxaRmCString name;
    if (Kova::ErrorStatus es = currentLayerKeyStyle(name))
        return es;
    OxaRmCString standard;
    // With a null style this only tests that the current style exists; the style is closed again
    // inside the call.
    return layerKeyStyleDefinition(name, standard, style);
}

Kova::ErrorStatus OxaLayerKeyAPI::layerKeyStyleList(OxaRmCStringArray& names) const
{
    names.RemoveAll();
    if (!m_db)
        return Kova::eExplodeBeforeTransform;
    OxaDictLayerKeyStyle dict(m_db);
    if (!dict.isValid(false))
        return Kova::eInvalidInput;
    return dict.getNamesInUse(names);
}

Kova::ErrorStatus OxaLayerKeyAPI::layerKeyList(const wchar_t* styleName, OxaRmCStringArray& keys) const
{
    keys.RemoveAll();
    if (!m_db)
        return Kova::eExplodeBeforeTransform;
    OxaCurrentDocumentScope current(m_db);
    OxaRmCString standard;
    OxaDbLayerKeyStyle* style = nullptr;
    const Kova::ErrorStatus es = layerKeyStyleDefinition(styleName, standard, &style);
    if (es == Kova::eOk) {
        for (int i = 0; i < style->numLayerKeyDefs(); ++i)
            keys.Add(OxaRmCString(style->getLayerKeyDefAt(i)->keyName()));
        style->close();
    }
    current.restore();
    return es;
}

Kova::ErrorStatus OxaLayerKeyAPI::layerKeyOverrideList(const wchar_t* styleName, OxaRmCStringArray& fields) const
{
    fields.RemoveAll();
    OxaRmCString standardName;
    const Kova::ErrorStatus es = layerKeyStyleDefinition(styleName, standardName);
    if (es != Kova::eOk || standardName.IsEmpty())
        return es;
    KoOxaUkLayerStandardsList* list = standardsOf(m_db);
    if (const KoOxaUkLayerStandard* standard = list ? list->layerStd(standardName) : nullptr)
        for (int d = 0; d < standard->numDescriptiveFields(); ++d)
            fields.Add(standard->descriptiveField(d)->name());
    return es;
}

Kova::ErrorStatus OxaLayerKeyAPI::layerKeyOverride(const wchar_t* styleName, const wchar_t* fieldName,
                                                   OxaRmCString& value) const
{
    value.Empty();
    OxaRmCString standard;
    OxaDbLayerKeyStyle* style = nullptr;
    if (Kova::ErrorStatus es = layerKeyStyleDefinition(styleName, standard, &style))
        return es;
    value = style->getOverrideAt(fieldName);
    style->close();
    return Kova::eOk;
}

Kova::ErrorStatus OxaLayerKeyAPI::setLayerKeyOverride(const wchar_t* styleName, const wchar_t* fieldName,
                                                      const wchar_t* value)
{
    OxaRmCString standardName;
    OxaDbLayerKeyStyle* style = nullptr;
    if (Kova::ErrorStatus es = layerKeyStyleDefinition(styleName, standardName, &style))
        return es;
    if (Kova::ErrorStatus es = style->upgradeOpen()) {
        style->close();
        return es;
    }
    OxaRmCString name(fieldName ? fieldName : L"");
    OxaRmCString text(value ? value : L"");
    KoOxaUkLayerStandardsList* list = standardsOf(m_db);
    // Without a known standard, or for a field it does not have, the override is stored exactly as
    // given.
    if (const KoOxaUkLayerStandard* standard = list && !standardName.IsEmpty() ? list->layerStd(standardName) : nullptr) {
        const int d = standard->find(name);
        if (const KoOxaUkLayerDescriptiveField* field = d >= 0 ? standard->descriptiveField(d) : nullptr) {
            name = field->name();
            const KoOxaUkLayerComponentField* first =
                field->numFields() > 0 ? standard->componentField(field->subField(0)) : nullptr;
            // The delimiter has to be part of the stored value, because
            // applyModifiersWithOverrides joins the fields with nothing between them. With "-" as
            // delimiter, "N" becomes "-N". An empty value stays empty, as a lone delimiter would
            // no longer mean that there is no override.
            if (first && !text.IsEmpty())
                first->ensureDelimiter(text);
        }
    }
    const Kova::ErrorStatus es = style->setOverrideAt(name, text);
    style->close();
    return es;
}

Kova::ErrorStatus OxaLayerKeyAPI::testOverrides(int& on, bool toggle)
{
    on = 0;
    OxaDbLayerKeyStyle* style = nullptr;
    Kova::ErrorStatus es = currentLayerKeyStyleMap(&style);
    if (es != Kova::eOk)
        return es;
    if (toggle) {
        es = style->upgradeOpen();
        if (es == Kova::eOk)
            style->toggleOverridesEnabled();
    }
    // Read after the toggle, so on is the new state. If the upgrade is refused, it is the
    // unchanged state and es carries the error.
    on = style->overridesEnabled() ? 1 : 0;
    // Closed before the menu update, which opens the same style again.
    style->close();
    if (toggle)
        updateOverrideMenuStatus();
    return es;
}

Kova::ErrorStatus OxaLayerKeyAPI::setCurrentLayerKeyStyle(const wchar_t* styleName)
{
    OxaRmCStringArray names;
    if (Kova::ErrorStatus es = layerKeyStyleList(names))
        return es;
    int found = -1;
    for (int i = 0; i < names.GetSize() && found < 0; ++i)
        if (names[i].CompareNoCase(styleName ? styleName : L"") == 0)
            found = i;
    if (found < 0)
        return Kova::eKeyNotFound;
    OxaDbLayerKeyStyle* style = nullptr;
    // A style that does not open here does not stop the change; only its presence in the name list
    // is required.
    if (openStyle(m_db, names[found], KoDb::kForRead, style) == Kova::eOk) {
        style->layerKeyStyleImp();
        style->close();
    }
    const OxaRmCString name(styleName);
    if (Kova::ErrorStatus es = changeSetup(m_db, [&](OxaDbVarsDwgSetup& s) { s.setLayerStandard(name); }))
        return es;
    updateOverrideMenuStatus();
    return Kova::eOk;
}

Kova::ErrorStatus OxaLayerKeyAPI::keyToCurrentLayer()
{
    if (!m_db)
        return Kova::eExplodeBeforeTransform;
    if (Kova::ErrorStatus es = changeSetup(m_db, [](OxaDbVarsDwgSetup& s) { s.setLayerStandard(nullptr); }))
        return es;
    updateOverrideMenuStatus();
    return Kova::eOk;
}

int OxaLayerKeyAPI::updateOverrideMenuStatus() const
{
    int state = 0;
    OxaRmCString name;
    OxaDbLayerKeyStyle* style = nullptr;
    // The second call reuses name: the style's name goes in and its standard's name comes out,
    // which is what the code below looks up.
    if (currentLayerKeyStyle(name) == Kova::eOk && !name.IsEmpty() &&
        layerKeyStyleDefinition(name, name, &style) == Kova::eOk) {
        const bool overridesOn = style->overridesEnabled();
        style->close();
        KoOxaUkLayerStandardsList* list = name.IsEmpty() ? nullptr : standardsOf(m_db);
        const KoOxaUkLayerStandard* standard = list ? list->layerStd(name) : nullptr;
        // The switch matters only when the standard has descriptive fields; otherwise there is
        // nothing to override and the item is greyed.
        if (standard && standard->numDescriptiveFields() > 0)
            state = overridesOn ? 1 : 2;
    }
    // Sent for each state, to clear an earlier grey or check mark. State 2 needs nothing more,
    // while 0 and 1 add their mark on top.
    koedMenuCmd(kMenuEnabled);
    if (state == 0)
        koedMenuCmd(kMenuGreyed);
    else if (state == 1)
        koedMenuCmd(kMenuChecked);
    return state;
}

namespace {

// Runs use on the current style, open for read under the drawing's document lock.
template <class Use>
Kova::ErrorStatus withCurrentStyle(const OxaLayerKeyAPI& api, Use use)
{
    KoDbDatabase* db = api.database();
    if (!db)
        return Kova::eExplodeBeforeTransform;
    OxaRmCString current;
    // The status is not needed: on failure current is empty, and openStyle then decides the
    // result.
    api.currentLayerKeyStyle(current);
    OxaDocLockWrite lock(db);
    lock.lock();
    OxaDbLayerKeyStyle* style = nullptr;
    if (Kova::ErrorStatus es = openStyle(db, current, KoDb::kForRead, style))
        return es;
    const Kova::ErrorStatus es = use(*style);
    style->close();
    return es;
}

} // namespace

Kova::ErrorStatus OxaLayerKeyAPI::generateLayerName(const wchar_t* key, OxaRmCString& name) const
{
    // Set beforehand, so a caller still gets the key as name when the current style cannot be
    // opened.
    name = key ? key : L"";
    return withCurrentStyle(*this, [&](OxaDbLayerKeyStyle& style) {
        OxaImpLayerKeyStyle* engine = style.layerKeyStyleImp();
        return engine ? engine->make(m_db, key, name, true, true) : Kova::eNullObjectId;
    });
}

Kova::ErrorStatus OxaLayerKeyAPI::expandLayerName(const wchar_t* key, OxaRmCString& name) const
{
    name = key ? key : L"";
    return withCurrentStyle(*this, [&](OxaDbLayerKeyStyle& style) {
        for (int i = 0; i < style.numLayerKeyDefs(); ++i) {
            const OxaLayerKeyDefinition* def = style.getLayerKeyDefAt(i);
            // name holds the key until a definition matches and the layer name from then on. The
            // break is needed for that reason: going on would compare further keys with a layer
            // name.
            if (name.CompareNoCase(def->keyName().c_str()) == 0) {
                name = def->layerName();
                // The result is not tested, since on false the name is left untouched and the
                // definition's plain layer name stands. A key without a definition ends with eOk
                // and the key as name.
                applyModifiersWithOverrides(m_db, style.layerKeyStyleImp(), def, name, nullptr);
                break;
            }
        }
        return Kova::eOk;
    });
}

bool OxaLayerKeyAPI::applyModifiersWithOverrides(KoDbDatabase* db, OxaImpLayerKeyStyle* style,
                                                 const OxaLayerKeyDefinition* keyDef, OxaRmCString& layerName,
                                                 const OxaLayerKeyModifiers* modifiers)
{
    // True with the name unchanged means there was nothing to apply; false means that the name
    // could not be rebuilt. With overrides switched off, the caller's modifiers are not applied
    // either.
    if (!style || !keyDef || !style->overridesEnabled())
        return true;
    const OxaRmCString standardName = style->standard();
    if (standardName.IsEmpty())
        return true;
    KoOxaUkLayerStandardsList* list = standardsOf(db);
    const KoOxaUkLayerStandard* standard = list ? list->layerStd(standardName) : nullptr;
    if (!standard)
        return false;
    OxaLayerFields parsed(list, layerName, standard->name());
    if (!parsed.isInFormat())
        return false;

    const int fields = standard->numDescriptiveFields();
    std::vector<OxaRmCString> overrides(fields), values(fields);
    OxaLayerKeyModifiers effective;
    bool effectiveBuilt = false;
    // Runs through the parsed components across all descriptive fields, without starting again for
    // each field.
    int next = 0;
    int lastUsed = -1;
    for (int d = 0; d < fields; ++d) {
        const KoOxaUkLayerDescriptiveField* field = standard->descriptiveField(d);
        if (keyDef->isValidOverride(field->name())) {
            // Merged once, at the first field the key lets be overridden, and not at all if there
            // is none.
            if (!effectiveBuilt) {
                effectiveBuilt = true;
                for (int i = 0; i < style->numOverrides(); ++i) {
                    OxaRmCString name, value;
                    if (style->getOverrideAt(i, name, value) && !value.IsEmpty())
                        effective.emplace(name, value); // the first entry of a name wins
                }
                // Added after the style's overrides, and emplace does not replace an entry, so the
                // style wins: with "-N" in the style and "-D" in the modifiers for one field, "-N"
                // is used. Empty style overrides were left out above, so there the modifier
                // counts.
                if (modifiers)
                    for (const auto& [name, value] : *modifiers)
                        if (!name.IsEmpty())
                            effective.emplace(name, value);
            }
            const auto it = effective.find(field->name());
            // A value that does not fit this field's format is dropped, and the part parsed from
            // the name stays.
            if (it != effective.end() &&
                OxaLayerDescFields(list, it->second, standard->name(), d, false).isFormatValid())
                overrides[d] = it->second;
        }
        // Must run for overridden fields too, or next would fall behind. With fields of 1, 2 and 1
        // components, they take component 0, components 1 and 2, and component 3.
        for (int k = 0; k < field->numFields(); ++k)
            values[d] += parsed.fieldValue(next++);
        if (!overrides[d].IsEmpty() || !values[d].IsEmpty())
            lastUsed = d;
    }

    OxaRmCString rebuilt;
    // Fields after the last used one are left off, while empty ones before it are filled so that
    // the later parts keep their place. With "A", "", "-X", "" lastUsed is 2: the second field
    // gets the defaults of its components that are not optional, and the fourth adds nothing.
    for (int d = 0; d <= lastUsed; ++d) {
        if (!overrides[d].IsEmpty()) {
            rebuilt += overrides[d];
        } else if (!values[d].IsEmpty()) {
            rebuilt += values[d];
        } else {
            const KoOxaUkLayerDescriptiveField* field = standard->descriptiveField(d);
            for (int k = 0; k < field->numFields(); ++k)
                if (const KoOxaUkLayerComponentField* c = standard->componentField(field->subField(k));
                    c && !c->optional())
                    rebuilt += c->defaultValue();
        }
    }
    // Parts that fit one by one need not fit together, so the whole name is parsed again.
    // layerName is assigned only after that, which is why each false return leaves it as it was.
    if (!OxaLayerFields(list, rebuilt, standard->name()).isInFormat())
        return false;
    layerName = rebuilt;
    return true;
}
