#include "Keying/CLayerInfo.h"

#include "Keying/KoOxaUkLayerStandardsList.h"
#include "Keying/OxaLayerFields.h"
#include "Keying/OxaLayerShadowLayerTable.h"
#include "KoResbuf.h"
#include "OxaBaseUtils.h"
#include "OxaDbUtils.h"
#include "Utils/OxaDocLockWrite.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbLinetypeTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbRegAppTable.h"
#include "db/KoDbSymbolUtilities.h"
#include "ed/KovaFile.h"
#include "ed/KovaString.h"
#include "App/OxaCoreApp.h"
#include "Utils/OxauDialogs.h"
#include "Utils/OxauVariables.h"
#include "db/KoDbEntityChain.h"
#include "win/CException.h"

#include <memory>

const wchar_t* const LAYERSTD_REGAPP = L"KoOxaLayerStandard";

namespace {

constexpr unsigned int kUnnamedLayerString = 11868;
constexpr unsigned int kNoStandardString = 11816;
constexpr int kDescriptionLength = 32;

// The reserved linetypes in the user's language, and whether that differs from their global names.
struct ReservedNames {
    OxaRmCString localByBlock;
    OxaRmCString localByLayer;
    bool byBlockLocalized = false;
    bool byLayerLocalized = false;
};

ReservedNames& reserved()
{
    static ReservedNames names;
    return names;
}

const OxaRmCString& unnamedLayer()
{
    static const OxaRmCString name = oxalayer::moduleString(kUnnamedLayerString);
    return name;
}

KoDbDatabase* orWorking(KoDbDatabase* db)
{
    if (db)
        return db;
    KoDbHostApplicationServices* services = kodbHostApplicationServices();
    return services ? services->workingDatabase() : nullptr;
}

// The list given, or a temporary one of the drawing kept for the call.
class ListOrTemporary {
public:
    ListOrTemporary(KoDbDatabase* db, KoOxaUkLayerStandardsList* list) : m_list(list)
    {
        if (!m_list && db) {
            m_own = std::make_unique<KoOxaUkLayerStandardsList>(db);
            m_list = m_own.get();
        }
    }
    KoOxaUkLayerStandardsList* get() const { return m_list; }

private:
    KoOxaUkLayerStandardsList* m_list;
    std::unique_ptr<KoOxaUkLayerStandardsList> m_own;
};

// Translates with one pair of global and local names; true when the local name changed.
bool translate(OxaRmCString& linetype, OxaRmCString& local, const wchar_t* global, const OxaRmCString& localized)
{
    if (linetype.CompareNoCase(global) == 0) {
        local = localized;
        return true;
    }
    if (linetype.CompareNoCase(localized) == 0) {
        local = linetype;
        linetype = global;
        return true;
    }
    return false;
}

} // namespace

// ---- construction ----

void CLayerStateInfo::commonConstruct()
{
    ReservedNames& r = reserved();
    if (!r.localByBlock.IsEmpty())
        return;
    r.localByBlock = KovaString::byblock;
    r.localByLayer = KovaString::bylayer;
    r.byBlockLocalized = r.localByBlock.CompareNoCase(kodbGetReservedString(1, false)) != 0;
    r.byLayerLocalized = r.localByLayer.CompareNoCase(kodbGetReservedString(0, false)) != 0;
}

void CLayerStateInfo::setDefaults(LAYERSTATE thisVP)
{
    m_linetype = KovaString::continuous;
    m_linetypeLocal = KovaString::continuous;
    m_plotStyle = KovaString::normal;
    m_lineWeight = -3;
    m_state.setOn(LAYERSTATE_TRUE);
    m_state.setLocked(LAYERSTATE_FALSE);
    m_state.setFrozen(LAYERSTATE_FALSE);
    m_state.setVpdflt(LAYERSTATE_FALSE);
    m_state.setThisVP(thisVP);
    m_state.setPlot(LAYERSTATE_TRUE);
}

CLayerStateInfo::CLayerStateInfo(KoDbDatabase* db) : m_db(orWorking(db))
{
    commonConstruct();
    m_name = unnamedLayer();
    setDefaults(LAYERSTATE_TRUE);
}

CLayerStateInfo::CLayerStateInfo(KoDbDatabase* db, const wchar_t* name, OxaLayerShadowLayerTable* table)
    : m_name(name ? name : L""), m_table(table), m_db(db)
{
    commonConstruct();
    // A layer not yet in any viewport's freeze list.
    setDefaults(LAYERSTATE_FALSE);
    guessLayerSystem(m_db, m_name, m_standard, standards());
    m_description = derivedDescription();
    if (const CLayerInfo* held = table ? table->Find(m_name) : nullptr) {
        m_userDescription = held->isUserDescription();
        m_description = held->userDescription();
    }
}

CLayerStateInfo::CLayerStateInfo(KoDbDatabase* db, KoDbLayerTableRecord* layer, OxaLayerShadowLayerTable* table)
    : CLayerStateInfo(db)
{
    m_table = table;
    init(layer);
}

CLayerStateInfo& CLayerStateInfo::operator=(const CLayerStateInfo& other)
{
    if (this == &other)
        return *this;
    KoDbDatabase* db = m_db;
    m_name = other.m_name;
    m_linetype = other.m_linetype;
    m_linetypeFile = other.m_linetypeFile;
    m_linetypeLocal = other.m_linetypeLocal;
    m_color = other.m_color;
    m_lineWeight = other.m_lineWeight;
    m_plotStyle = other.m_plotStyle;
    m_standard = other.m_standard;
    m_description = other.m_description;
    m_state = other.m_state;
    m_userDescription = other.m_userDescription;
    m_table = other.m_table;
    m_db = db;
    return *this;
}

CLayerInfo::CLayerInfo(KoDbDatabase* db) : CLayerStateInfo(db), m_drawingName(m_name) {}

CLayerInfo::CLayerInfo(KoDbDatabase* db, const wchar_t* name, OxaLayerShadowLayerTable* table)
    : CLayerStateInfo(db, name, table), m_drawingName(m_name)
{
}

CLayerInfo::CLayerInfo(KoDbDatabase* db, KoDbLayerTableRecord* layer, OxaLayerShadowLayerTable* table)
    : CLayerStateInfo(db)
{
    m_table = table;
    init(layer);
}

CLayerInfo::CLayerInfo(const CLayerStateInfo& other) : CLayerStateInfo(other), m_drawingName(m_name) {}

// ---- look-ups ----

KoOxaUkLayerStandardsList* CLayerStateInfo::standards() const
{
    return m_table ? m_table->standards() : nullptr;
}

OxaRmCString CLayerStateInfo::derivedDescription() const
{
    OxaRmCString description;
    getLayerSystemDescription(m_db, m_name, m_standard, description, standards());
    return description;
}

Kova::ErrorStatus CLayerStateInfo::getLayerSystem(KoDbDatabase* db, KoDbLayerTableRecord* layer,
                                                  OxaRmCString& standard, KoOxaUkLayerStandardsList* list)
{
    standard.Empty();
    ListOrTemporary l(orWorking(layer && layer->database() ? layer->database() : db), list);
    if (!l.get())
        return Kova::eNullObjectPointer;
    resbuf* data = layer ? layer->xData(LAYERSTD_REGAPP) : nullptr;
    const resbuf* first = data ? data->rbnext : nullptr;
    if (!first || first->restype != 1000) {
        koutRelRb(data);
        return Kova::eKeyNotFound;
    }
    const OxaRmCString name(first->resval.rstring ? first->resval.rstring : L"");
    koutRelRb(data);
    if (l.get()->find(name) >= 0 || name.CompareNoCase(oxalayer::moduleString(kNoStandardString)) == 0)
        standard = name;
    return Kova::eOk;
}

Kova::ErrorStatus CLayerStateInfo::getDescOverride(KoDbLayerTableRecord* layer, OxaRmCString& description)
{
    description.Empty();
    resbuf* data = layer ? layer->xData(LAYERSTD_REGAPP) : nullptr;
    const resbuf* first = data ? data->rbnext : nullptr;
    if (first && first->restype == 1000 && first->rbnext && first->rbnext->restype == 1000 &&
        first->rbnext->resval.rstring)
        description = first->rbnext->resval.rstring;
    koutRelRb(data);
    return Kova::eOk;
}

Kova::ErrorStatus CLayerStateInfo::guessLayerSystem(KoDbDatabase* db, const wchar_t* name, OxaRmCString& standard,
                                                    KoOxaUkLayerStandardsList* list)
{
    standard.Empty();
    ListOrTemporary l(orWorking(db), list);
    if (!l.get())
        return Kova::eNullObjectPointer;
    for (int i = 0; i < l.get()->size(); ++i) {
        const OxaRmCString candidate = l.get()->layerStd(i)->name();
        if (OxaLayerFields(l.get(), name, candidate).isInFormat()) {
            standard = candidate;
            break;
        }
    }
    return Kova::eOk;
}

Kova::ErrorStatus CLayerStateInfo::getLayerSystemDescription(KoDbDatabase* db, const wchar_t* name,
                                                             const wchar_t* standardName, OxaRmCString& description,
                                                             KoOxaUkLayerStandardsList* list)
{
    ListOrTemporary l(orWorking(db), list);
    if (!l.get())
        return Kova::eNullObjectPointer;
    description = name ? name : L"";
    const KoOxaUkLayerStandard* standard = standardName && *standardName ? l.get()->layerStd(standardName) : nullptr;
    if (!standard)
        return Kova::eOk;
    OxaLayerFields parsed(l.get(), name, standard->name());
    if (!parsed.isInFormat())
        return Kova::eOk;
    description.Empty();
    const DescriptionSpecification& spec = standard->descriptionSpecification();
    if (spec.size() > 0) {
        for (int i = 0; i < spec.size(); ++i) {
            const KoOxaUkLayerDescriptiveField* field = standard->descriptiveField(spec.field(i));
            if (!field)
                continue;
            const OxaRmCString text = field->description(parsed, kDescriptionLength);
            if (!text.IsEmpty()) {
                description += spec.priorText(i);
                description += text;
            }
        }
        return Kova::eOk;
    }
    for (int i = 0; i < parsed.numFields(); ++i) {
        const KoOxaUkLayerDescriptiveField* field = standard->descriptiveField(i);
        if (!field)
            continue;
        const OxaRmCString text = field->description(parsed, kDescriptionLength);
        if (text.IsEmpty())
            continue;
        if (i != 0)
            description += L", ";
        description += text;
    }
    return Kova::eOk;
}

Kova::ErrorStatus CLayerStateInfo::setLayerSystem(KoDbLayerTableRecord* layer, const wchar_t* standard,
                                                  const wchar_t* description, KoOxaUkLayerStandardsList* list)
{
    if (!layer)
        return Kova::eNullObjectPointer;
    KoDbDatabase* db = orWorking(layer->database());
    ListOrTemporary l(db, list);
    OxaRmCString current, derived;
    getLayerSystem(db, layer, current, l.get());
    std::wstring name;
    layer->getName(name);
    getLayerSystemDescription(db, name.c_str(), standard, derived, l.get());
    // Only a description of the user's own is kept: one the standard derives would read back
    // as typed and stop following the name.
    const bool described = description && *description && derived != description;
    if (current.CompareNoCase(standard ? standard : L"") == 0 && !described)
        return Kova::eOk;
    // A drawing whose document cannot be locked is not written, not even the registration.
    OxaDocLockWrite lock(db);
    if (Kova::ErrorStatus es = lock.lock())
        return es;
    kodbRegApp(LAYERSTD_REGAPP);
    resbuf* data = described ? koutBuildList(1001, LAYERSTD_REGAPP, 1000, standard ? standard : L"", 1000,
                                             description, 0)
                             : koutBuildList(1001, LAYERSTD_REGAPP, 1000, standard ? standard : L"", 0);
    if (!data)
        return Kova::eOutOfMemory;
    const bool wasWrite = layer->isWriteEnabled();
    if (wasWrite || layer->upgradeOpen() == Kova::eOk) {
        if (layer->setXData(data) == Kova::eOk && !wasWrite)
            layer->downgradeOpen();
    }
    koutRelRb(data);
    return Kova::eOk;
}

Kova::ErrorStatus CLayerStateInfo::removeLayerSystem(KoDbLayerTableRecord* layer)
{
    if (!layer)
        return Kova::eNullObjectPointer;
    resbuf* data = koutBuildList(1001, LAYERSTD_REGAPP, 0);
    const bool upgraded = !layer->isWriteEnabled() && layer->upgradeOpen() == Kova::eOk;
    const Kova::ErrorStatus es = layer->setXData(data);
    if (upgraded)
        layer->downgradeOpen();
    koutRelRb(data);
    return es;
}

// ---- setters ----

void CLayerStateInfo::setName(const wchar_t* name)
{
    m_name = name ? name : L"";
    if (!m_userDescription)
        m_description = derivedDescription();
}

void CLayerStateInfo::setUserDescription(const wchar_t* text)
{
    m_description = text ? text : L"";
    m_userDescription = !m_description.IsEmpty();
}

void CLayerInfo::setUserDescription(const wchar_t* text)
{
    if (!text || !*text || m_description == text)
        return;
    CLayerStateInfo::setUserDescription(text);
}

void CLayerStateInfo::setLineTypeName(const wchar_t* name)
{
    const KoDbObjectId id = Oxa::nameToSymbolId(KoDbLinetypeTableRecord::desc(), name, m_db);
    OxaRmCString stored;
    if (id.isNull() || Oxa::symbolIdToName(id, stored) != Kova::eOk)
        stored = name ? name : L"";
    m_linetype = stored;
    localizeLinetype();
}

bool CLayerStateInfo::localizeLinetype()
{
    const ReservedNames& r = reserved();
    m_linetypeLocal = m_linetype;
    bool changed = false;
    if (r.byBlockLocalized)
        changed = translate(m_linetype, m_linetypeLocal, kodbGetReservedString(1, false), r.localByBlock);
    if (!changed && r.byLayerLocalized)
        changed = translate(m_linetype, m_linetypeLocal, kodbGetReservedString(0, false), r.localByLayer);
    return changed;
}

Kova::ErrorStatus CLayerStateInfo::lineTypeName(const KoDbObjectId* linetypeId, OxaRmCString& name) const
{
    if (!linetypeId)
        return Kova::eNullObjectId;
    OxaDocLockWrite lock(m_db);
    lock.lock();
    return Oxa::symbolIdToName(*linetypeId, name);
}

void CLayerStateInfo::setLayerSystem(const wchar_t* standard)
{
    if (m_standard == standard)
        return;
    m_standard = standard ? standard : L"";
    m_description = derivedDescription();
    const KoDbObjectId id = Oxa::getLayerId(m_name, m_db);
    if (id.isNull())
        return;
    KoDbLayerTableRecord* layer = nullptr;
    if (kodbOpenObject(layer, id, KoDb::kForRead) != Kova::eOk)
        return;
    ListOrTemporary list(m_db, standards());
    setLayerSystem(layer, m_standard, m_description, list.get());
    layer->close();
}

void CLayerInfo::setLayerSystem(const wchar_t* standard)
{
    if (layerSystem() != standard)
        CLayerStateInfo::setLayerSystem(standard);
}

void CLayerStateInfo::setCurrentLayer(const wchar_t* name) const
{
    const KoDbObjectId id = Oxa::getLayerId(name, m_db);
    if (!id.isNull())
        Oxa::setCurrentLayer(id, m_db);
}

void CLayerStateInfo::currentLayer(OxaRmCString& name) const
{
    name.Empty();
    Oxa::symbolIdToName(Oxa::getCurrentLayer(m_db), name);
}

bool CLayerInfo::isCurrent() const
{
    OxaRmCString current;
    currentLayer(current);
    return current.CompareNoCase(m_name) == 0;
}

// ---- reading a host layer ----

void CLayerStateInfo::init(KoDbLayerTableRecord* layer)
{
    if (!layer || !layer->isReadEnabled()) {
        m_name = unnamedLayer();
        m_color = KoCmColor();
        m_userDescription = false;
        setDefaults(LAYERSTATE_TRUE);
        return;
    }
    std::wstring name;
    layer->getName(name);
    m_name = name;
    KoOxaUkLayerStandardsList* list = standards();
    if (getLayerSystem(m_db, layer, m_standard, list) == Kova::eKeyNotFound && m_standard.IsEmpty())
        guessLayerSystem(m_db, m_name, m_standard, list);
    m_state.setLocked(layer->isLocked() ? LAYERSTATE_TRUE : LAYERSTATE_FALSE);
    m_state.setFrozen(layer->isFrozen() ? LAYERSTATE_TRUE : LAYERSTATE_FALSE);
    m_state.setVpdflt(layer->VPDFLT() ? LAYERSTATE_TRUE : LAYERSTATE_FALSE);
    m_state.setOn(layer->isOff() ? LAYERSTATE_FALSE : LAYERSTATE_TRUE);
    m_state.setPlot(layer->isPlottable() ? LAYERSTATE_TRUE : LAYERSTATE_FALSE);
    m_state.setThisVP(LAYERSTATE_FALSE);
    m_color = layer->color();
    const KoDbObjectId linetype = layer->linetypeObjectId();
    if (lineTypeName(&linetype, m_linetype) != Kova::eOk)
        m_linetype = KovaString::continuous;
    localizeLinetype();
    m_lineWeight = layer->lineWeight();
    m_plotStyle = layer->plotStyleName();

    if (const CLayerInfo* held = m_table ? m_table->Find(m_name) : nullptr; held && held != this) {
        m_userDescription = held->isUserDescription();
        m_description = m_userDescription ? held->userDescription() : derivedDescription();
        return;
    }
    if (m_table && m_table->Find(m_name) == this) {
        m_description = m_userDescription ? m_description : derivedDescription();
        return;
    }
    OxaRmCString typed;
    getDescOverride(layer, typed);
    m_userDescription = !typed.IsEmpty();
    m_description = m_userDescription ? typed : derivedDescription();
}

void CLayerInfo::init(KoDbLayerTableRecord* layer)
{
    m_drawingName = m_name;
    m_create = false;
    CLayerStateInfo::init(layer);
    if (m_drawingName == unnamedLayer() || m_drawingName.IsEmpty())
        m_drawingName = m_name;
}

// ---- archive form ----

void CLayerStateInfo::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    const int form = ar.IsStoring() ? static_cast<int>(kForm) : static_cast<int>(ar.GetObjectSchema());
    if (ar.IsStoring()) {
        ar << m_name.str();
        m_state.Serialize(ar, form - 1);
        ar << static_cast<UINT>(m_color.color());
        const BYTE names = (m_color.colorName().empty() ? 0 : 1) | (m_color.bookName().empty() ? 0 : 2);
        ar << names;
        if (names & 1)
            ar << m_color.colorName();
        if (names & 2)
            ar << m_color.bookName();
        ar << m_linetype.str() << m_linetypeFile.str();
        ar << m_description.str() << m_standard.str();
        ar << static_cast<int>(m_userDescription ? 1 : 0);
        ar << static_cast<int>(m_lineWeight) << m_plotStyle.str();
        return;
    }
    std::wstring text, file, description, standard;
    ar >> text;
    m_name = text;
    m_state.Serialize(ar, form - 1);
    if (form <= 4) {
        int index = 0;
        ar >> index;
        m_color.setColorIndex(static_cast<std::int16_t>(index));
    } else {
        UINT packed = 0;
        BYTE names = 0;
        ar >> packed >> names;
        m_color.setColor(packed);
        std::wstring colorName, bookName;
        if (names & 1)
            ar >> colorName;
        if (names & 2)
            ar >> bookName;
        if (names & 3)
            m_color.setNames(colorName, (names & 2) ? bookName : std::wstring());
    }
    ar >> text >> file;
    m_linetype = text;
    m_linetypeFile = file;
    ar >> description >> standard;
    m_description = description;
    m_standard = standard;
    int flag = 0;
    ar >> flag;
    m_userDescription = flag != 0;
    if (form >= 4) {
        int weight = 0;
        ar >> weight >> text;
        m_lineWeight = weight;
        m_plotStyle = text;
    } else {
        m_lineWeight = -3;
    }
    localizeLinetype();
}

// ---- writing records into the drawing ----

namespace {

constexpr unsigned int kBadNameString = 11740;
constexpr unsigned int kLayerZeroString = 11746;
constexpr unsigned int kLinetypeMissingString = 11744;
constexpr unsigned int kCurrentOffString = 11794;
constexpr unsigned int kCurrentFrozenString = 11737;
constexpr unsigned int kWarningFlags = 0x30;
constexpr unsigned int kOkCancelFlags = 0x31;
constexpr unsigned int kLinetypeFlags = 0x40;
constexpr int kDuplicateName = 95;

bool isSet(LAYERSTATE s)
{
    return s != LAYERSTATE_FALSE;
}

KoDbObjectId linetypeOf(KoDbDatabase* db, const wchar_t* name)
{
    return Oxa::nameToSymbolId(KoDbLinetypeTableRecord::desc(), name, db);
}

} // namespace

bool CLayerStateInfo::applyToKovaTable(KoDbLayerTableRecord* layer)
{
    if (!layer)
        return false;
    const bool upgraded = !layer->isWriteEnabled();
    if (upgraded && layer->upgradeOpen() != Kova::eOk)
        return false;
    KoDbDatabase* db = layer->database() ? layer->database() : m_db;
    bool changed = false;
    bool thawed = false;
    if (isSet(m_state.frozen()) != layer->isFrozen()) {
        changed = true;
        thawed = !isSet(m_state.frozen());
    } else if (isSet(m_state.vpdflt()) != layer->VPDFLT()) {
        changed = true;
    }
    layer->setIsOff(!isSet(m_state.on()));
    layer->setVPDFLT(isSet(m_state.vpdflt()));
    layer->setIsLocked(isSet(m_state.locked()));
    layer->setIsFrozen(isSet(m_state.frozen()));
    layer->setIsPlottable(isSet(m_state.plot()));
    layer->setLineWeight(static_cast<KoDb::LineWeight>(m_lineWeight));
    if (db && !db->plotStyleMode())
        layer->setPlotStyleName(m_plotStyle);
    if (!(layer->color() == m_color)) {
        layer->setColor(m_color);
        changed = true;
    }
    OxaRmCString current;
    const KoDbObjectId currentId = layer->linetypeObjectId();
    if (Oxa::symbolIdToName(currentId, current) == Kova::eOk && current.CompareNoCase(m_linetype) != 0) {
        KoDbObjectId id = linetypeOf(db, m_linetype);
        if (id.isNull()) {
            int measurement = 0;
            Oxau::getSysVar(L"MEASUREMENT", measurement);
            const wchar_t* file = !m_linetypeFile.IsEmpty() ? m_linetypeFile.GetString()
                                  : measurement == 0        ? KovaFile::ltypesStandard
                                                            : KovaFile::ltypesIso;
            kodbLoadLineTypeFile(db, m_linetype, file);
            id = linetypeOf(db, m_linetype);
        }
        if (id.isNull()) {
            std::wstring layerName;
            layer->getName(layerName);
            OxaRmCString text;
            text.FormatMessage(GetOxaCoreAppName(), kLinetypeMissingString, m_linetype.GetString(), layerName.c_str());
            Oxau::taskDialog(text, kLinetypeFlags);
            id = db ? db->continuousLinetype() : KoDbObjectId();
        }
        if (!id.isNull()) {
            layer->setLinetypeObjectId(id);
            changed = true;
        }
    }
    if (upgraded)
        layer->downgradeOpen();
    if (thawed && db) {
        KoDbObjectIdArray ids;
        Oxa::collectBlkEntsOnLayer(db->currentSpaceId(), layer->objectId(), ids, true);
        if (!ids.isEmpty())
            kodbQueueForRegen(&ids[0], ids.length());
    }
    return changed;
}

bool CLayerStateInfo::applyToKovaTable(KoDbLayerTable* table)
{
    KoDbObjectId id;
    if (!table || table->getAt(m_name, id) != Kova::eOk)
        return false;
    KoDbLayerTableRecord* layer = nullptr;
    if (kodbOpenObject(layer, id, KoDb::kForRead) != Kova::eOk)
        return false;
    const bool changed = applyToKovaTable(layer);
    layer->close();
    return changed;
}

bool CLayerInfo::isOKtoChange(LAYERCOLINDEX column, LAYERSTATE state, bool silent)
{
    if (!isCurrent())
        return true;
    if (column == LAYERCOL_ON) {
        const bool turningOff = state == LAYERSTATE_FALSE || (state == LAYERSTATE_MIXED && isSet(m_state.on()));
        if (!turningOff || silent)
            return true;
        return Oxau::taskDialog(oxalayer::moduleString(kCurrentOffString), kOkCancelFlags) == IDOK;
    }
    if (column == LAYERCOL_FROZEN && isSet(state)) {
        if (!silent)
            Oxau::taskDialog(oxalayer::moduleString(kCurrentFrozenString), kWarningFlags);
        return false;
    }
    return true;
}

bool CLayerInfo::isOKtoChange(LAYERCOLINDEX column, bool on)
{
    return isOKtoChange(column, on ? LAYERSTATE_TRUE : LAYERSTATE_FALSE, false);
}

void CLayerInfo::setProperty(LAYERCOLINDEX column, LAYERSTATE state)
{
    if (isOKtoChange(column, state, true))
        m_state.setStateForColumn(column, state);
}

void CLayerInfo::setPropertyBool(LAYERCOLINDEX column, bool on)
{
    setProperty(column, on ? LAYERSTATE_TRUE : LAYERSTATE_FALSE);
}

void CLayerInfo::setProperties(const CLayerStateInfo* source)
{
    if (!source)
        return;
    const NodeState& s = source->state();
    setProperty(LAYERCOL_ON, s.on());
    setProperty(LAYERCOL_FROZEN, s.frozen());
    setProperty(LAYERCOL_VPDFLT, s.vpdflt());
    setProperty(LAYERCOL_LOCKED, s.locked());
    setProperty(LAYERCOL_THISVP, s.thisVP());
    setProperty(LAYERCOL_PLOT, s.plot());
    setColor(source->color());
    OxaRmCString linetype;
    source->lineTypeName(linetype);
    setLineTypeName(linetype);
    setLineTypeFile(source->lineTypeFile());
}

bool CLayerInfo::setName(const wchar_t* name)
{
    if (kodbSNValid(name, 0) != KoRes::kNorm) {
        Oxa::infoAlertBox(oxalayer::moduleString(kBadNameString));
        return false;
    }
    if (m_name == L"0") {
        Oxa::infoAlertBox(oxalayer::moduleString(kLayerZeroString));
        return false;
    }
    CLayerStateInfo::setName(name);
    ListOrTemporary list(m_db, standards());
    OxaLayerFields parsed(list.get(), m_name, m_standard);
    if (!parsed.isInFormat()) {
        OxaRmCString guessed;
        guessLayerSystem(m_db, m_name, guessed, list.get());
        setLayerSystem(guessed);
    } else if (parsed.hasSurplusDelimiter() && m_name.GetLength() > 0) {
        // The drawing keeps its name until apply renames its layer to the shortened one.
        m_name = m_name.Left(m_name.GetLength() - 1);
    }
    return true;
}

int CLayerInfo::apply(KoDbLayerTable* table, KoOxaUkLayerStandardsList* list)
{
    if (!table)
        return -1;
    const OxaRmCString& hostName = isRenamed() ? m_drawingName : m_name;
    KoDbObjectId id;
    if (!m_create && table->getAt(hostName, id) == Kova::eOk) {
        KoDbLayerTableRecord* layer = nullptr;
        if (kodbOpenObject(layer, id, KoDb::kForRead) != Kova::eOk)
            return 0;
        const bool changed = applyToKovaTable(layer);
        CLayerStateInfo::setLayerSystem(layer, m_standard, m_userDescription ? m_description.GetString() : nullptr,
                                        list);
        int result = changed ? 1 : 0;
        if (isRenamed() && layer->upgradeOpen() == Kova::eOk) {
            const Kova::ErrorStatus es = layer->setName(m_name);
            if (static_cast<int>(es) == kDuplicateName)
                result = -1;
            else if (es == Kova::eOk)
                m_drawingName = m_name;
            layer->downgradeOpen();
        }
        layer->close();
        return result;
    }
    return generateLayer(table);
}

int CLayerInfo::generateLayer(KoDbLayerTable* table)
{
    if (!table || table->has(m_name))
        return -1;
    const bool upgraded = !table->isWriteEnabled();
    if (upgraded && table->upgradeOpen() != Kova::eOk)
        return -1;
    // The record is the drawing's only once the add succeeds: one a reactor's throw refused is ours.
    auto made = std::make_unique<KoDbLayerTableRecord>();
    KoDbObjectId id;
    if (made->setName(m_name) != Kova::eOk || table->add(id, made.get()) != Kova::eOk) {
        if (upgraded)
            table->downgradeOpen();
        return -1;
    }
    KoDbLayerTableRecord* layer = made.release();
    KoDbDatabase* db = table->database();
    if (db)
        layer->setLinetypeObjectId(db->continuousLinetype());
    if (m_userDescription)
        CLayerStateInfo::setLayerSystem(layer, m_standard, m_description, nullptr);
    layer->close();
    if (upgraded)
        table->downgradeOpen();
    m_create = false;
    m_drawingName = m_name;
    applyToKovaTable(table);
    return 1;
}
