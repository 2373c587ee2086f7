/*
 * Works out where the detach grip of an anchored object belongs and offers that grip to the host.
 * createGrips lets the data class read the anchor and its target, stops when the target is not
 * shown, and passes the result to createDetachGrip, which makes the grip. The data class opens its
 * objects for read only and keeps plain points and vectors, so its result can be used after they
 * are closed.
 */
#include "Anchor/OxaGripFactoryObjAnchor.h"

#include "Anchor/OxaGripObjAnchorDetach.h"
#include "App/OxaCoreApp.h"
#include "OxaDbAnchorEntToEnt.h"
#include "OxaDbGeo.h"
#include "OxaDictBlockRefPath.h"
#include "db/KoDbObjectPointer.h"
#include "ge/KoGeTol.h"

#include <cmath>

Kova::ErrorStatus OxaGripFactoryObjAnchorTData::set(const OxaDbEntity* entity)
{
    const OxaDbGeo* object = OxaDbGeo::cast(entity);
    if (!object)
        return Kova::eInvalidInput;
    objectLocation = object->location();

    OxaDbObject* anchorObject = nullptr;
    if (object->openAnchorObject(anchorObject, KoDb::kForRead) != Kova::eOk)
        return Kova::eInvalidInput;
    OxaDbObjectId reference;
    KoDbObjectId targetId;
    // Everything needed from the anchor is fetched while it is open, as it is closed before the
    // target is opened.
    if (const OxaDbAnchorEntToEnt* anchor = OxaDbAnchorEntToEnt::cast(anchorObject)) {
        targetId = anchor->singleReferenceId();
        anchor->getSingleReference(reference);
    }
    // Kept as a flag, because the anchor pointer must not be used after the close below.
    const bool isEntToEnt = OxaDbAnchorEntToEnt::cast(anchorObject) != nullptr;
    anchorObject->close();
    if (!isEntToEnt || targetId.isNull())
        return Kova::eInvalidInput;

    valid = false;
    {
        KoDbObjectPointer<OxaDbGeo> target(targetId, KoDb::kForRead);
        if (target.openStatus() != Kova::eOk)
            return Kova::eOk;
        if (target->visibility() == KoDb::kVisible) {
            targetLocation = target->location();
            valid = true;
        }
    }
    if (reference.hasBlockRefPath()) {
        KoDbObjectPointer<OxaDbBlockRefPath> path(reference.blockRefPathId(), KoDb::kForRead);
        if (path.openStatus() == Kova::eOk)
            targetLocation = path->modelToWorldTransform() * targetLocation;
    }

    const double tol = KoGeContext::gTol.equalPoint();
    // For an object at (0,0,0) and a target at (6,0,0), the distance is 6, the middle is (3,0,0)
    // and the grip lies 6 / 6 = 1 unit to the side of it. Closer than the tolerance, the division
    // is skipped and the vectors keep their zero length, which createDetachGrip tests.
    if (valid && objectLocation.distanceSqrdTo(targetLocation) >= tol * tol) {
        const KoGeVector3d between = targetLocation - objectLocation;
        const double distance = between.length();
        direction = between / distance;
        perpendicular = direction.perpVector();
        gripLocation = objectLocation + between / 2 + perpendicular * (distance / 6);
    }
    return Kova::eOk;
}

OxaGripFactoryObjAnchor::OxaGripFactoryObjAnchor()
    : OxaGripFactory(GetOxaCoreAppName(), OxaDbAnchorEntToEnt::desc(), false)
{
}

OxaGripFactoryObjAnchor::~OxaGripFactoryObjAnchor() = default;

Kova::ErrorStatus OxaGripFactoryObjAnchor::createGrips(const OxaDbEntity* entity, double /*gripSize*/,
                                                       const KoGeVector3d& viewDir, OxaGripPointArray2& grips)
{
    const OxaDbGeo* object = OxaDbGeo::cast(entity);
    if (!object)
        return Kova::eWrongObjectType;
    OxaGripFactoryObjAnchorTData data;
    if (Kova::ErrorStatus es = data.set(entity))
        return es;
    // A target that is not shown is no error: the caller gets eOk and an unchanged grip list.
    if (!data.valid)
        return Kova::eOk;
    createDetachGrip(object, viewDir, grips, data);
    return Kova::eOk;
}

void OxaGripFactoryObjAnchor::supportsGripTypes(KoArray<KoRxClass*>& gripTypes) const
{
    gripTypes.append(OxaGripObjAnchorDetach::desc());
}

void OxaGripFactoryObjAnchor::createDetachGrip(const OxaDbGeo* object, const KoGeVector3d& viewDir,
                                               OxaGripPointArray2& grips, const OxaGripFactoryObjAnchorTData& data)
{
    if (!isGripTypeVisible(OxaGripObjAnchorDetach::desc()))
        return;
    // An object that sits on its target leaves no place between them: a grip at the world
    // origin with no axes would only mislead.
    if (data.direction.isZeroLength())
        return;
    auto* grip = new OxaGripObjAnchorDetach(this, object);
    grip->setBasePoint(data.gripLocation);
    grip->setAxes(data.direction, data.perpendicular);
    grips.appendIfVisible(grip, viewDir);
}
