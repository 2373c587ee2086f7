#include "Utils/OxaWorkingPlaneUCS.h"

#include "OxaGrip.h"
#include "Utils/OxauVariables.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "ed/KoEdViewports.h"
#include "ed/jig/KoEdView.h"
#include "ge/KoGeMatrix3d.h"

#include <algorithm>

std::vector<KoDbDatabase*> OxaWorkingPlaneUCS::workingPlaneOwnerDb;

namespace {

KoDbDatabase* workingDatabase()
{
    KoDbHostApplicationServices* services = kodbHostApplicationServices();
    return services ? services->workingDatabase() : nullptr;
}

bool isOwner(const KoDbDatabase* db)
{
    const auto& owners = OxaWorkingPlaneUCS::workingPlaneOwnerDb;
    return std::find(owners.begin(), owners.end(), db) != owners.end();
}

} // namespace

OxaWorkingPlaneUCS::OxaWorkingPlaneUCS(const KoGePlane& plane, std::int32_t mode) : OxaWorkingPlane(plane), m_mode(mode)
{
}

OxaWorkingPlaneUCS::~OxaWorkingPlaneUCS()
{
    deactivate();
}

bool OxaWorkingPlaneUCS::isActivateAllowed() const
{
    KoDbDatabase* db = workingDatabase();
    return db && !isOwner(db);
}

Kova::ErrorStatus OxaWorkingPlaneUCS::activate()
{
    if (!isActivateAllowed())
        return Kova::eOk;
    const bool wasActive = isActive();
    const Kova::ErrorStatus es = OxaWorkingPlane::activate();
    if (es == Kova::eOk && isActive() != wasActive) {
        m_ownerDb = workingDatabase();
        workingPlaneOwnerDb.push_back(m_ownerDb);
        m_ownerDb->addReactor(&m_watch);
    }
    return es;
}

void OxaWorkingPlaneUCS::releaseOwner()
{
    if (!m_ownerDb)
        return;
    auto& owners = workingPlaneOwnerDb;
    owners.erase(std::remove(owners.begin(), owners.end(), m_ownerDb), owners.end());
    m_ownerDb->removeReactor(&m_watch);
    m_ownerDb = nullptr;
}

void OxaWorkingPlaneUCS::OwnerWatch::goodbye(const KoDbDatabase* db)
{
    if (db != plane->m_ownerDb)
        return;
    auto& owners = workingPlaneOwnerDb;
    owners.erase(std::remove(owners.begin(), owners.end(), db), owners.end());
    plane->m_ownerDb = nullptr;
}

Kova::ErrorStatus OxaWorkingPlaneUCS::deactivate()
{
    if (!isActive())
        return Kova::eOk;
    // The UCS read on activation is put back only into the drawing it came from: not into
    // whichever one is worked on now, nor anywhere once that drawing has closed.
    const bool ownDrawing = m_ownerDb && m_ownerDb == workingDatabase();
    // The drawing this plane registered, even when another one is being worked on now.
    releaseOwner();
    if (ownDrawing)
        return OxaWorkingPlane::deactivate();
    // Skipped for this call only, also when a derived restore throws.
    struct SkipRestore {
        bool& skip;
        ~SkipRestore() { skip = false; }
    } const skipping{m_skipRestore = true};
    OxaWorkingPlane::deactivate();
    return Kova::eOk;
}

Kova::ErrorStatus OxaWorkingPlaneUCS::getCurrentWorkingPlane(KoGePlane& result)
{
    int number = -1;
    Oxau::getSysVar(L"CVPORT", number);
    m_viewport = number;
    KoGeMatrix3d ucs;
    if (Kova::ErrorStatus es = koedGetCurrentUCS(ucs))
        return es;
    KoGePoint3d origin;
    KoGeVector3d x, y, z;
    ucs.getCoordSystem(origin, x, y, z);
    const KoGeVector3d normal = plane().normal();
    if ((m_mode == kParallel && z.isParallelTo(normal)) || (m_mode == kCodirectional && z.isCodirectionalTo(normal)))
        result = plane();
    else
        result = KoGePlane(origin, x, y);
    return Kova::eOk;
}

Kova::ErrorStatus OxaWorkingPlaneUCS::setCurrentWorkingPlane(const KoGePlane& target)
{
    KoGePoint3d origin;
    KoGeVector3d u, v;
    target.getCoordSystem(origin, u, v);
    KoGeMatrix3d ucs;
    ucs.setCoordSystem(origin, u, v, u.crossProduct(v));
    return koedSetCurrentUCS(ucs);
}

Kova::ErrorStatus OxaWorkingPlaneUCS::restoreWorkingPlane(const KoGePlane& target)
{
    if (m_skipRestore)
        return Kova::eOk;
    int current = -1;
    Oxau::getSysVar(L"CVPORT", current);
    if (m_viewport == current)
        return setCurrentWorkingPlane(target);
    Kova::ErrorStatus es = koedSetCurrentVPort(m_viewport);
    if (es != Kova::eOk)
        return es;
    setCurrentWorkingPlane(target);
    return koedSetCurrentVPort(current);
}

OxaWorkingPlaneUCS* OxaWorkingPlaneUCS::setOnGrip(OxaGrip* grip, const KoGeVector3d& normal)
{
    if (!grip || !grip->isBasePointSet())
        return nullptr;
    const KoGeVector3d n = grip->xDir().crossProduct(grip->yDir());
    const double s = normal.dotProduct(n) > 0 ? -1.0 : 1.0;
    return new OxaWorkingPlaneUCS(KoGePlane(grip->basePoint(), grip->xDir() * s, grip->yDir()), kParallel);
}
