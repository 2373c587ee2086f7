/*
 * Stores which representation an entity shows for each direction it is seen from, and keeps such
 * configurations by name in a dictionary of the drawing. A view vector is first sorted into a view
 * kind, which then indexes the configuration's table of representations. The dictionary wrapper
 * holds no open object: each call finds the dictionary again from the database and opens it for
 * that call alone. The standard configurations are written when the dictionary is first created,
 * either on request or by the first addConfig.
 */
#include "OxaDbDispRepConfig.h"

#include "OxaDbFiling.h"
#include "OxaDbUtils.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbObjectPointer.h"

#include <cmath>
#include <iterator>
#include <memory>

KORX_DEFINE_CREATABLE(OxaDbDispRepConfig, OxaDbDictRecord, L"OXA_DISP_REP_CONFIG", L"OxaBase70")
KORX_DEFINE(OxaDictDispRepConfig, KoRxObject)

namespace {

constexpr std::int16_t kConfigVersion = 1;

// Within about 8 degrees of an axis counts as seen along it.
constexpr double kAxisCos = 0.99;

// Range test on the raw integer, made before the value is trusted as an enumerator. It relies on
// kPlan being the lowest and kElevation the highest value, with no gaps between.
bool validRep(std::int32_t v)
{
    return v >= static_cast<int>(OxaDispRepKind::kPlan) && v <= static_cast<int>(OxaDispRepKind::kElevation);
}

} // namespace

OxaDbDispRepConfig::OxaDbDispRepConfig()
{
    // The standard set: plan from above and below, model from everywhere else.
    for (OxaDispRepKind& r : m_reps)
        r = OxaDispRepKind::kModel;
    m_reps[kTop] = m_reps[kBottom] = OxaDispRepKind::kPlan;
}

OxaDbDispRepConfig::~OxaDbDispRepConfig() = default;

// On eOk the object stays open and the caller must close it. On failure config is null and nothing
// is left open, because an object of another class is closed here before eWrongObjectType is
// returned.
Kova::ErrorStatus OxaDbDispRepConfig::open(OxaDbDispRepConfig*& config, KoDbObjectId id, KoDb::OpenMode mode)
{
    config = nullptr;
    KoDbObject* obj = nullptr;
    if (Kova::ErrorStatus es = kodbOpenObject(obj, id, mode))
        return es;
    config = OxaDbDispRepConfig::cast(obj);
    if (!config) {
        obj->close();
        return Kova::eWrongObjectType;
    }
    return Kova::eOk;
}

// Sorts a direction by its largest component once it has unit length, so the length passed in does
// not matter. For example, (0, -5, 0) becomes (0, -1, 0) and gives kFront, while (1, 1, 1) has
// components of about 0.577, below kAxisCos, and gives kOther.
OxaDbDispRepConfig::ViewKind OxaDbDispRepConfig::viewKindOf(const KoGeVector3d& viewDir)
{
    // A zero vector has no direction to normalize, so it is treated as a view from above.
    if (viewDir.isZeroLength())
        return kTop;
    const KoGeVector3d d = viewDir.normal();
    if (d.z >= kAxisCos)
        return kTop;
    if (d.z <= -kAxisCos)
        return kBottom;
    if (d.y <= -kAxisCos)
        return kFront;
    if (d.y >= kAxisCos)
        return kBack;
    if (d.x >= kAxisCos)
        return kRight;
    if (d.x <= -kAxisCos)
        return kLeft;
    return kOther;
}

// A kind outside the table gives the model representation instead of reading past the array.
OxaDispRepKind OxaDbDispRepConfig::representation(ViewKind kind) const
{
    assertReadEnabled();
    return kind >= 0 && kind < kViewKinds ? m_reps[kind] : OxaDispRepKind::kModel;
}

// Both arguments are checked before the write assertion, so a rejected call leaves the object
// untouched.
Kova::ErrorStatus OxaDbDispRepConfig::setRepresentation(ViewKind kind, OxaDispRepKind rep)
{
    if (kind < 0 || kind >= kViewKinds || !validRep(static_cast<int>(rep)))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_reps[kind] = rep;
    return Kova::eOk;
}

std::wstring OxaDbDispRepConfig::description() const
{
    assertReadEnabled();
    return m_description;
}

// A null text clears the description.
Kova::ErrorStatus OxaDbDispRepConfig::setDescription(const wchar_t* text)
{
    assertWriteEnabled();
    m_description = text ? text : L"";
    return Kova::eOk;
}

bool OxaDbDispRepConfig::isDefault() const
{
    assertReadEnabled();
    return m_default;
}

// Changes this record alone. Keeping a single default among the configurations is the work of
// OxaDispRepMgr::setDefaultViewConfigId.
Kova::ErrorStatus OxaDbDispRepConfig::setIsDefault(bool on)
{
    assertWriteEnabled();
    m_default = on;
    return Kova::eOk;
}

// The order of the io calls is the order of the stored values, so reordering them would misread
// existing drawings. Each representation passes through a 32-bit local, which suits an io that
// fills the value as well as one that only takes it, and lets the range be checked before the
// cast.
template <class Io> void OxaDbDispRepConfig::fileFields(Io& io)
{
    for (OxaDispRepKind& r : m_reps) {
        std::int32_t v = static_cast<std::int32_t>(r);
        io(v);
        // A damaged value reads as the model representation.
        r = validRep(v) ? static_cast<OxaDispRepKind>(v) : OxaDispRepKind::kModel;
    }
    io(m_description);
    io(m_default);
}

OXADB_FILING(OxaDbDispRepConfig, OxaDbDictRecord, kConfigVersion)

Kova::ErrorStatus OxaDbDispRepConfig::dxfOutFields(KoDbDxfFiler* filer) const
{
    if (Kova::ErrorStatus es = OxaDbDictRecord::dxfOutFields(filer))
        return es;
    // The representations share one group code, so only their position, the ViewKind order, tells
    // them apart.
    for (OxaDispRepKind r : m_reps)
        filer->writeInt16(70, static_cast<std::int16_t>(r));
    filer->writeString(3, m_description);
    return filer->writeInt16(290, m_default ? 1 : 0);
}

// ---- the dictionary ----

namespace {

// One row per standard configuration: top serves the views from above and below, sides serves
// every other kind, kOther included.
struct StandardConfig {
    const wchar_t* name;
    const wchar_t* description;
    OxaDispRepKind top, sides;
};

// The first row becomes the default configuration, and standardConfigName exposes the row order as
// its index, so new rows belong at the end.
const StandardConfig kStandard[] = {
    {L"Standard", L"Plan from above and below, model from every other direction", OxaDispRepKind::kPlan,
     OxaDispRepKind::kModel},
    {L"Plan", L"Plan from every direction", OxaDispRepKind::kPlan, OxaDispRepKind::kPlan},
    {L"Model", L"Model from every direction", OxaDispRepKind::kModel, OxaDispRepKind::kModel},
    {L"Elevation", L"Plan from above and below, elevation from the sides", OxaDispRepKind::kPlan,
     OxaDispRepKind::kElevation},
};

// Does nothing when the dictionary exists, even if standard entries have since been removed from
// it, so a user's deletions are not undone.
Kova::ErrorStatus createDictionary(KoDbDatabase* db)
{
    if (!Oxa::namedDictionaryId(db, OxaDictDispRepConfig::dictionaryName(), false).isNull())
        return Kova::eOk;
    KoDbObjectId dictId;
    if (Kova::ErrorStatus es = Oxa::namedDictionaryId(dictId, db, OxaDictDispRepConfig::dictionaryName(), true))
        return es;
    KoDbObjectPointer<KoDbDictionary> dict(dictId, KoDb::kForWrite);
    if (Kova::ErrorStatus es = dict.openStatus())
        return es;
    for (const StandardConfig& s : kStandard) {
        KoDbObjectPointer<OxaDbDispRepConfig> c(new OxaDbDispRepConfig());
        // Every view kind is set explicitly. For the Elevation row, kTop and kBottom get kPlan and
        // the remaining kinds get kElevation.
        for (int k = 0; k < OxaDbDispRepConfig::kViewKinds; ++k) {
            const auto kind = static_cast<OxaDbDispRepConfig::ViewKind>(k);
            c->setRepresentation(kind, kind == OxaDbDispRepConfig::kTop || kind == OxaDbDispRepConfig::kBottom
                                           ? s.top
                                           : s.sides);
        }
        c->setDescription(s.description);
        // Compares addresses, so exactly the first row of the table is flagged.
        c->setIsDefault(&s == &kStandard[0]);
        KoDbObjectId id;
        dict->setAt(s.name, c, id);
    }
    return Kova::eOk;
}

} // namespace

OxaDictDispRepConfig::OxaDictDispRepConfig(KoDbDatabase* db, bool readOnly) : m_db(db), m_readOnly(readOnly)
{
}

Kova::ErrorStatus OxaDictDispRepConfig::createStandardConfigs(KoDbDatabase* db)
{
    if (!db)
        return Kova::eNullObjectPointer;
    return createDictionary(db);
}

// Returns null past either end of the table, so a caller can count up from 0 until it gets null.
const wchar_t* OxaDictDispRepConfig::standardConfigName(int index)
{
    return index >= 0 && index < static_cast<int>(std::size(kStandard)) ? kStandard[index].name : nullptr;
}

// Null when the drawing has no such dictionary; the false argument keeps this lookup from creating
// one.
KoDbObjectId OxaDictDispRepConfig::dictionaryId() const
{
    return Oxa::namedDictionaryId(m_db, dictionaryName(), false);
}

bool OxaDictDispRepConfig::kodbDictionaryExists() const
{
    return !dictionaryId().isNull();
}

// Without checkRecords it is enough that the dictionary opens. With it, every entry that is not
// erased must also open and be an OxaDbDispRepConfig, and the first that is not ends the check.
bool OxaDictDispRepConfig::isValid(bool checkRecords) const
{
    KoDbObjectPointer<KoDbDictionary> dict(dictionaryId(), KoDb::kForRead);
    if (dict.openStatus() != Kova::eOk)
        return false;
    if (!checkRecords)
        return true;
    for (const auto& [key, entry] : dict->entries()) {
        if (entry.id.isErased())
            continue;
        KoDbObjectPointer<KoDbObject> obj(entry.id, KoDb::kForRead);
        if (obj.openStatus() != Kova::eOk || !OxaDbDispRepConfig::cast(obj.object()))
            return false;
    }
    return true;
}

// Appends to the list without clearing it, and leaves out erased entries. If the dictionary
// pointer holds no object, the result is eNullObjectId whatever the open status was.
Kova::ErrorStatus OxaDictDispRepConfig::getRecordList(OxaStrObjIdList& list) const
{
    KoDbObjectPointer<KoDbDictionary> dict(dictionaryId(), KoDb::kForRead);
    if (Kova::ErrorStatus es = dict.openStatus())
        return dict.object() ? es : Kova::eNullObjectId;
    std::unique_ptr<KoDbDictionaryIterator> it(dict->newIterator());
    for (; !it->done(); it->next())
        if (!it->objectId().isErased())
            list.addTail(it->name(), it->objectId());
    return Kova::eOk;
}

// Tells a missing dictionary (eNullObjectId) from a missing or erased entry (eKeyNotFound). The id
// is looked up in a local first, so on failure the caller's id stays null.
Kova::ErrorStatus OxaDictDispRepConfig::getAt(const wchar_t* name, KoDbObjectId& id) const
{
    id = KoDbObjectId();
    if (!name || !*name)
        return Kova::eInvalidInput;
    KoDbObjectPointer<KoDbDictionary> dict(dictionaryId(), KoDb::kForRead);
    if (dict.openStatus() != Kova::eOk)
        return Kova::eNullObjectId;
    KoDbObjectId found;
    if (dict->getAt(name, found) != Kova::eOk || found.isErased())
        return Kova::eKeyNotFound;
    id = found;
    return Kova::eOk;
}

// In a drawing without the dictionary, the standard configurations are created first, so adding
// one named Standard there ends in eDuplicateKey. The name of an erased entry may be used again. A
// read-only wrapper refuses with eInvalidInput.
Kova::ErrorStatus OxaDictDispRepConfig::addConfig(const wchar_t* name, OxaDbDispRepConfig* config,
                                                  KoDbObjectId& id)
{
    if (!name || !*name || !config || m_readOnly)
        return Kova::eInvalidInput;
    if (!kodbDictionaryExists())
        if (Kova::ErrorStatus es = m_db ? createDictionary(m_db) : Kova::eNullObjectPointer)
            return es;
    KoDbObjectPointer<KoDbDictionary> dict(dictionaryId(), KoDb::kForWrite);
    if (Kova::ErrorStatus es = dict.openStatus())
        return es;
    KoDbObjectId taken;
    if (dict->getAt(name, taken) == Kova::eOk && !taken.isErased())
        return Kova::eDuplicateKey;
    return dict->setAt(name, config, id);
}
