// Supplies the grip that releases an object's anchor to another object; owned by the base
// library's grip manager once registered.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaGripManager.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"

class OxaDbGeo;

// Where the detach grip of an anchored object goes: halfway between the object and its target,
// a sixth of their distance to the side. Computed anew for each request.
class OXACORE_EXPORT OxaGripFactoryObjAnchorTData {
public:
    OxaGripFactoryObjAnchorTData() = default;
    virtual ~OxaGripFactoryObjAnchorTData() = default;

    // 3 for an entity without location, without an anchor to another object or whose anchor
    // refers to nothing. A target that cannot be opened or is invisible leaves valid false
    // and answers 0.
    virtual Kova::ErrorStatus set(const OxaDbEntity* entity);

    KoGePoint3d gripLocation{0, 0, 0};
    // World coordinates, through the target's block-reference path.
    KoGePoint3d targetLocation{0, 0, 0};
    KoGePoint3d objectLocation{0, 0, 0};
    // Unit vector from the object towards the target.
    KoGeVector3d direction{0, 0, 0};
    KoGeVector3d perpendicular{0, 0, 0};
    bool valid = false;
};

class OXACORE_EXPORT OxaGripFactoryObjAnchor : public OxaGripFactory {
public:
    OxaGripFactoryObjAnchor();
    ~OxaGripFactoryObjAnchor() override;

    // 34 for an entity without location; no grip while the target is not shown.
    Kova::ErrorStatus createGrips(const OxaDbEntity* entity, double gripSize, const KoGeVector3d& viewDir,
                                  OxaGripPointArray2& grips) override;
    void supportsGripTypes(KoArray<KoRxClass*>& gripTypes) const override;

    void createDetachGrip(const OxaDbGeo* object, const KoGeVector3d& viewDir, OxaGripPointArray2& grips,
                          const OxaGripFactoryObjAnchorTData& data);
};
