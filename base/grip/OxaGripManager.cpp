/*
 * Collects the grips of an entity from registered factories. The manager owns the factories and
 * asks those that serve the entity, in order of registration, to append to a shared array; a
 * factory matches by the entity's own class or by that of its anchor. The manager also keeps the
 * hidden grip types, which factories can query, and the entities to stretch for each drawing.
 */
#include "OxaGripManager.h"

#include "OxaBaseServices.h"
#include "OxaDbGeo.h"
#include "OxaGrip.h"
#include "db/KoDbObjectPointer.h"

#include <algorithm>

KORX_DEFINE(OxaGripFactory, KoRxObject)

bool OxaGripPointArray2::appendIfVisible(OxaGrip* grip, const KoGeVector3d& viewDir)
{
    if (!grip)
        return false;
    if (!grip->isVisible(viewDir)) {
        // The array takes the grip over on either path: after false it is already deleted, and the
        // caller must not use it.
        delete grip;
        return false;
    }
    m_grips.append(OxaRefPtr<OxaGrip>(grip));
    return true;
}

OxaGripFactory::OxaGripFactory(const wchar_t* moduleName, KoRxClass* objectClass, bool byEntityClass)
    : m_module(moduleName ? moduleName : L""), m_class(objectClass), m_byEntityClass(byEntityClass)
{
}

OxaGripFactory::~OxaGripFactory() = default;

Kova::ErrorStatus OxaGripFactory::createGrips(const OxaDbEntity* /*entity*/, double /*gripSize*/,
                                              const KoGeVector3d& /*viewDir*/, OxaGripPointArray2& /*grips*/)
{
    return Kova::eOk;
}

void OxaGripFactory::supportsGripTypes(KoArray<KoRxClass*>& /*gripTypes*/) const {}

bool OxaGripFactory::isGripTypeVisible(KoRxClass* gripType) const
{
    const OxaBaseServices* services = OxaBaseServices::service();
    const OxaGripManager* manager = services ? services->gripManager() : nullptr;
    // Without a service or a manager there is no record of hidden types, so the type counts as
    // visible.
    return !manager || manager->isGripTypeVisible(gripType);
}

bool OxaGripFactory::servesEntity(const OxaDbEntity* entity) const
{
    if (!entity || !m_class)
        return false;
    if (m_byEntityClass)
        return entity->isKindOf(m_class);
    // Here the class describes the anchor, so an entity that is no OxaDbGeo, or has no anchor, is
    // not served.
    const OxaDbGeo* geo = OxaDbGeo::cast(entity);
    if (!geo || geo->anchorId().isNull())
        return false;
    KoDbObjectPointer<KoDbObject> anchor(geo->anchorId(), KoDb::kForRead);
    return anchor.openStatus() == Kova::eOk && anchor->isKindOf(m_class);
}

OxaGripManager::~OxaGripManager()
{
    // Deleted in the reverse order of registration.
    for (auto it = m_factories.rbegin(); it != m_factories.rend(); ++it)
        delete *it;
}

Kova::ErrorStatus OxaGripManager::registerGripClassFactory(OxaGripFactory* factory)
{
    if (!factory)
        return Kova::eNullObjectPointer;
    // A second entry would be deleted twice by the destructor. On an error the factory stays with
    // the caller.
    if (std::find(m_factories.begin(), m_factories.end(), factory) != m_factories.end())
        return Kova::eDuplicateKey;
    m_factories.push_back(factory);
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripManager::unRegisterGripClassFactory(OxaGripFactory* factory)
{
    auto it = std::find(m_factories.begin(), m_factories.end(), factory);
    if (!factory || it == m_factories.end())
        return Kova::eKeyNotFound;
    // The factory is removed but not deleted, so ownership returns to the caller.
    m_factories.erase(it);
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripManager::createGrips(const OxaDbEntity* entity, double gripSize,
                                              const KoGeVector3d& viewDir, OxaGripPointArray2& grips) const
{
    for (OxaGripFactory* factory : m_factories)
        if (factory->servesEntity(entity))
            if (Kova::ErrorStatus es = factory->createGrips(entity, gripSize, viewDir, grips))
                return es;
    return Kova::eOk;
}

void OxaGripManager::setGripTypeVisible(const KoRxClass* gripType, bool visible)
{
    // Only hidden types are stored, so a type nobody has set is visible.
    if (visible)
        m_hiddenTypes.erase(gripType);
    else if (gripType)
        m_hiddenTypes.insert(gripType);
}

void OxaGripManager::addStretchEntity(const KoDbDatabase* db, const KoDbObjectId& id)
{
    if (!db || id.isNull())
        return;
    KoDbObjectIdArray& ids = m_stretch[db];
    if (!ids.contains(id))
        ids.append(id);
}

const KoDbObjectIdArray& OxaGripManager::stretchEntities(const KoDbDatabase* db) const
{
    // Static because a reference is returned, which must stay valid when the drawing has no list.
    static const KoDbObjectIdArray none;
    auto it = m_stretch.find(db);
    return it == m_stretch.end() ? none : it->second;
}
