/*
 * Decides which display configuration applies to a viewport and which representation an entity is
 * drawn with. A viewport stores the name of its configuration in extended data; when it has none
 * that can be resolved, the drawing's default is used. Drawing turns the configuration and the
 * view direction into a representation and passes that to the current entity. Between
 * pushInitialization and the matching popInitialization, the representations of each configuration
 * are cached, so repeated draws need not reopen it. External reference inserts can carry a
 * configuration name under the same key.
 */
#include "OxaDispRepMgr.h"

#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "ed/KoEdViewports.h"

#include "OxaAppXdata.h"
#include "OxaDbDispRepConfig.h"
#include "OxaStreamKova.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbEntityChain.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbBlockReference.h"

#include <vector>

namespace {

constexpr const wchar_t* kXdataApp = kOxaGuiBaseXdataApp;
// The key of a configuration name in the product's extended data.
constexpr int kConfigNameKey = 100;

// Finds the name through the owner: the object gives its owner's id, and that dictionary gives the
// key. Any failure returns an empty string, which the callers reject as invalid input.
std::wstring nameOf(KoDbObjectId configId)
{
    KoDbObjectPointer<KoDbObject> obj(configId, KoDb::kForRead);
    if (obj.openStatus() != Kova::eOk)
        return {};
    KoDbObjectPointer<KoDbDictionary> dict(obj->ownerId(), KoDb::kForRead);
    std::wstring name;
    if (dict.openStatus() != Kova::eOk || dict->nameAt(configId, name) != Kova::eOk)
        return {};
    return name;
}

} // namespace

OxaDispRepMgr::OxaDispRepMgr(KoDbDatabase* db) : m_db(db) {}

OxaDispRepMgr::~OxaDispRepMgr() = default;

// Calls nest, and representationFor uses the cache only while the depth is above zero.
void OxaDispRepMgr::pushInitialization(bool)
{
    ++m_initDepth;
}

// Only the outermost pop drops the cache: after two pushes the first pop leaves depth 1 and the
// cache intact, the second reaches 0 and clears it. A pop without a push is ignored.
void OxaDispRepMgr::popInitialization()
{
    if (m_initDepth > 0 && --m_initDepth == 0)
        m_cache.clear();
}

// A null viewport, a missing or empty name and a name no longer in the dictionary all mean no
// configuration of its own, reported as eNotApplicable. Other errors from reading the extended
// data are passed on.
Kova::ErrorStatus OxaDispRepMgr::getViewConfigId(KoDbObjectId viewport, KoDbObjectId& configId) const
{
    configId = KoDbObjectId();
    if (viewport.isNull())
        return Kova::eNotApplicable;
    std::wstring name;
    if (Kova::ErrorStatus es = OxaAppXdata::getStringOf(viewport, kXdataApp, kConfigNameKey, name))
        return es == Kova::eKeyNotFound ? Kova::eNotApplicable : es;
    if (name.empty())
        return Kova::eNotApplicable;
    KoDbObjectId found;
    if (OxaDictDispRepConfig(viewport.database(), true).getAt(name.c_str(), found) != Kova::eOk)
        return Kova::eNotApplicable;
    configId = found;
    return Kova::eOk;
}

// A null configId stores an empty name, which getViewConfigId treats as no setting.
Kova::ErrorStatus OxaDispRepMgr::setViewConfigId(KoDbObjectId viewport, KoDbObjectId configId)
{
    std::wstring name;
    if (!configId.isNull()) {
        // Only the name is stored and it is later looked up in the viewport's own drawing, so a
        // configuration from another drawing could not be found again.
        if (configId.database() != viewport.database())
            return Kova::eWrongDatabase;
        name = nameOf(configId);
        if (name.empty())
            return Kova::eInvalidInput;
    }
    return OxaAppXdata::setStringOf(viewport, kXdataApp, kConfigNameKey, name);
}

// Prefers the first configuration flagged as default, then the one named Standard, then the first
// in the list. Entries that do not open as configurations are skipped in the flag search. Null
// means the list is empty or could not be read.
KoDbObjectId OxaDispRepMgr::defaultViewConfigId() const
{
    OxaStrObjIdList list;
    if (OxaDictDispRepConfig(m_db, false).getRecordList(list) != Kova::eOk || list.isEmpty())
        return KoDbObjectId();
    for (int i = 0; i < list.count(); ++i) {
        OxaDbDispRepConfig* c = nullptr;
        if (OxaDbDispRepConfig::open(c, list.idAt(i), KoDb::kForRead) != Kova::eOk)
            continue;
        // The flag is copied out because c must not be used after close.
        const bool isDefault = c->isDefault();
        c->close();
        if (isDefault)
            return list.idAt(i);
    }
    const KoDbObjectId standard = list.findId(L"Standard");
    return standard.isNull() ? list.idAt(0) : standard;
}

// Works in passes: check that configId is listed, collect the records whose flag differs, open
// them all for write, then set and close them. Moving the default from A to B collects A and B;
// choosing A again collects nothing and returns eOk without a write.
Kova::ErrorStatus OxaDispRepMgr::setDefaultViewConfigId(KoDbObjectId configId)
{
    OxaStrObjIdList list;
    if (Kova::ErrorStatus es = OxaDictDispRepConfig(m_db, false).getRecordList(list))
        return es;
    bool found = false;
    for (int i = 0; i < list.count(); ++i)
        found = found || list.idAt(i) == configId;
    if (!found)
        return Kova::eKeyNotFound;
    // Only the configurations whose flag changes are written, and each of them is opened before
    // any is changed: one that cannot be written would leave the drawing with no default, or two.
    KoDbObjectIdArray changing;
    for (int i = 0; i < list.count(); ++i) {
        OxaDbDispRepConfig* c = nullptr;
        const Kova::ErrorStatus es = OxaDbDispRepConfig::open(c, list.idAt(i), KoDb::kForRead);
        // An entry of another class has no flag to change, so it does not block the operation; any
        // other open error does.
        if (es == Kova::eWrongObjectType)
            continue;
        if (es != Kova::eOk)
            return es;
        if (c->isDefault() != (list.idAt(i) == configId))
            changing.append(list.idAt(i));
        c->close();
    }
    std::vector<OxaDbDispRepConfig*> opened;
    Kova::ErrorStatus es = Kova::eOk;
    for (int i = 0; i < changing.length() && es == Kova::eOk; ++i) {
        OxaDbDispRepConfig* c = nullptr;
        if ((es = OxaDbDispRepConfig::open(c, changing[i], KoDb::kForWrite)) == Kova::eOk)
            opened.push_back(c);
    }
    // Runs after a failure as well, since the records opened so far must be closed; their flags
    // are then left as they were.
    for (OxaDbDispRepConfig* c : opened) {
        if (es == Kova::eOk)
            c->setIsDefault(c->objectId() == configId);
        c->close();
    }
    return es;
}

KoDbObjectId OxaDispRepMgr::viewConfigIdFor(KoDbObjectId viewport) const
{
    KoDbObjectId id;
    if (getViewConfigId(viewport, id) == Kova::eOk)
        return id;
    return defaultViewConfigId();
}

KoDbObjectId OxaDispRepMgr::viewConfigIdForCurrentVport() const
{
    if (!m_db)
        return KoDbObjectId();
    // The editor's active viewport is asked for only when m_db is the working database. For
    // another drawing the viewport comes from that database.
    const bool working = kodbHostApplicationServices()->workingDatabase() == m_db;
    return viewConfigIdFor(working ? koedActiveViewportId() : m_db->activeViewportId());
}

// A null configuration, or one that does not open, falls back to plan from above and below and
// model otherwise, the same rule as a newly constructed configuration. This fallback is not
// cached.
OxaDispRepKind OxaDispRepMgr::representationFor(KoDbObjectId configId, const KoGeVector3d& viewDir)
{
    const OxaDbDispRepConfig::ViewKind kind = OxaDbDispRepConfig::viewKindOf(viewDir);
    if (m_initDepth > 0)
        if (auto it = m_cache.find(configId); it != m_cache.end())
            return it->second[kind];
    OxaDbDispRepConfig* c = nullptr;
    if (configId.isNull() || OxaDbDispRepConfig::open(c, configId, KoDb::kForRead) != Kova::eOk) {
        const bool vertical = kind == OxaDbDispRepConfig::kTop || kind == OxaDbDispRepConfig::kBottom;
        return vertical ? OxaDispRepKind::kPlan : OxaDispRepKind::kModel;
    }
    std::array<OxaDispRepKind, OxaDbDispRepConfig::kViewKinds> reps{};
    // Reads every view kind, not just the one asked for, so that one cache entry answers later
    // calls from any direction.
    for (int k = 0; k < OxaDbDispRepConfig::kViewKinds; ++k)
        reps[k] = c->representation(static_cast<OxaDbDispRepConfig::ViewKind>(k));
    c->close();
    // A configuration edited while the cache is active keeps its old representations here until
    // cleanCaches or the outermost pop.
    if (m_initDepth > 0)
        m_cache[configId] = reps;
    return reps[kind];
}

Kova::ErrorStatus OxaDispRepMgr::drawViews(OxaStreamKova* stream)
{
    if (!stream || !stream->currentEnt())
        return Kova::eNullObjectPointer;
    // With a configuration pushed on the stream the default is not consulted, so its search
    // through the dictionary is skipped.
    return drawViews(stream, stream->viewParams() ? KoDbObjectId() : defaultViewConfigId());
}

Kova::ErrorStatus OxaDispRepMgr::drawViews(OxaStreamKova* stream, KoDbObjectId defaultConfigId)
{
    OxaDbEntity* ent = stream ? stream->currentEnt() : nullptr;
    if (!ent)
        return Kova::eNullObjectPointer;
    OxaDispRepKind rep;
    // A configuration pushed on the stream takes precedence over defaultConfigId.
    if (OxaDbDispRepConfig* pushed = stream->viewParams())
        rep = pushed->representationFor(stream->viewDir());
    else
        rep = representationFor(defaultConfigId, stream->viewDir());
    ent->drawRepresentation(stream, rep);
    return Kova::eOk;
}

void OxaDispRepMgr::cleanCaches(bool)
{
    m_cache.clear();
}

Kova::ErrorStatus OxaDispRepMgr::setXrefInsertConfigOverride(KoDbBlockReference* ref, KoDbObjectId configId,
                                                             bool regen)
{
    if (!ref)
        return Kova::eNullObjectPointer;
    const std::wstring name = nameOf(configId);
    if (name.empty())
        return Kova::eInvalidInput;
    OxaAppXdata xdata(kXdataApp, ref->database(), true);
    // The existing data is loaded first so that other keys of the same application, such as a
    // theme name, are written back along with the new one.
    xdata.getXdata(ref);
    xdata.setString(kConfigNameKey, name.c_str());
    Kova::ErrorStatus es = xdata.setXdata(ref);
    if (es == Kova::eOk && regen) {
        const KoDbObjectId id = ref->objectId();
        kodbQueueForRegen(&id, 1);
    }
    return es;
}

Kova::ErrorStatus OxaDispRepMgr::removeXrefInsertConfigOverride(KoDbBlockReference* ref)
{
    if (!ref)
        return Kova::eNullObjectPointer;
    OxaAppXdata xdata(kXdataApp, ref->database(), false);
    xdata.getXdata(ref);
    xdata.remove(kConfigNameKey);
    return xdata.setXdata(ref);
}

// Returns the stored name as it is, without checking that a configuration of that name still
// exists. Empty means no override.
std::wstring OxaDispRepMgr::xrefInsertConfigOverride(const KoDbBlockReference* ref)
{
    std::wstring name;
    if (!ref)
        return name;
    OxaAppXdata xdata(kXdataApp, ref->database(), false);
    if (xdata.getXdata(ref) == Kova::eOk)
        xdata.getString(kConfigNameKey, name);
    return name;
}
