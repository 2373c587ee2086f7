// The base of the product's located objects: entities placed in the drawing by a location and
// a direction, whose geometry may depend on other objects. A located object may be anchored to
// a curve (OxaDbAnchorEntToCurve): the anchor then places it.
#pragma once

#include "OxaDbEntity.h"
#include "db/entities/KoDbEntityFilingDecl.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"

#include <map>

class KoDbCurve;
class OxaDbAnchorEntToCurve;
class OxaDbObject;

class OXABASE_EXPORT OxaDbGeo : public OxaDbEntity {
    KORX_DECLARE(OxaDbGeo);

    OxaDbGeo() = default;
    ~OxaDbGeo() override;

    // Brings the object's geometry up to date after the objects it depends on changed behind
    // its back (an audit, a reference edit). Needs the object open for write; with notify the
    // object is marked modified so that it is drawn again and its dependents hear of it.
    virtual Kova::ErrorStatus updateGeo(bool notify);

    virtual KoGePoint3d location() const;
    virtual Kova::ErrorStatus setLocation(const KoGePoint3d& at);
    // The angle of the direction about the world Z axis, from the world X axis.
    virtual double rotation() const;
    virtual Kova::ErrorStatus setRotation(double angle);
    KoGeVector3d direction() const;
    // The object's own coordinate system: its location, its direction as X.
    void getEcs(KoGeMatrix3d& ecs) const override;
    // The axes of the object's own coordinate system.
    KoGeVector3d xDir() const;
    KoGeVector3d yDir() const;
    KoGeVector3d zDir() const;
    // The transform from world coordinates into the object's own (the inverse of getEcs).
    void getWorldToEcs(KoGeMatrix3d& worldToEcs) const;
    // Takes location and direction from the matrix (origin and X axis).
    Kova::ErrorStatus setPlacement(const KoGeMatrix3d& m);
    // The length the object takes along its curve.
    double width() const;
    Kova::ErrorStatus setWidth(double width);
    // The object's footprint along its direction, centred on its location: a new line that
    // the caller owns.
    virtual KoDbCurve* getBaseCurve() const;

    KoDbObjectId anchorId() const;
    // Opens the anchor; eNullObjectId when the object has none.
    Kova::ErrorStatus openAnchor(OxaDbAnchorEntToCurve*& anchor, KoDb::OpenMode mode) const;
    // Opens the anchor whatever its kind; eNullObjectId when the object has none.
    Kova::ErrorStatus openAnchorObject(OxaDbObject*& anchor, KoDb::OpenMode mode) const;
    // Gives the object a new anchor, not yet in the drawing: it is added beside the object and
    // the old one is erased.
    Kova::ErrorStatus setAnchor(OxaDbAnchorEntToCurve* anchor);
    // The same for an anchor of any kind (one that ties the object to another object).
    Kova::ErrorStatus setAnchorObject(OxaDbObject* anchor);
    // The anchor changed: the object takes its place on the anchor's curve again - on the given
    // curve, when the caller has the anchor's curve in hand (open, or a copy of it).
    Kova::ErrorStatus anchorChanged(const KoDbCurve* curveInHand = nullptr);
    // Lets go of the anchor (erasing it when asked); the object stays where it is.
    Kova::ErrorStatus releaseAnchor(bool eraseAnchor);

    // Other entities that hold on to the object (reference type 3), beside its anchor's curve.
    Kova::ErrorStatus addHolder(const KoDbObjectId& id);
    // The objects the object refers to, with the type of each reference: 3 for what its anchor
    // ties it to (a curve or another object) and the holders. Context 0 is the only one.
    void getReferencedObjects(std::map<KoDbObjectId, int>& refs, int context) const;
    // Counts the references that lead nowhere any more (a holder, or what the anchor ties the
    // object to, erased or gone); with repair the object lets go of them (such an anchor is
    // released and erased). Needs the object open for write to repair.
    virtual Kova::ErrorStatus verifyReferences(int& brokenCount, bool repair);

    Kova::ErrorStatus transformBy(const KoGeMatrix3d& m) override;
    void drawRepresentation(OxaStreamKova* stream, OxaDispRepKind rep) override;
    // Also the location and, for an object anchored to a curve, the curve and the offset.
    void list() const override;

    KODB_DECLARE_FILING()

private:
    KoGePoint3d m_location{0, 0, 0};
    KoGeVector3d m_direction{1, 0, 0};
    double m_width = 1.0;
    KoDbObjectId m_anchor;
    KoDbObjectIdArray m_holders;
};

// A located object that is nothing but its footprint: a symbol along a curve.
class OXABASE_EXPORT OxaDbGeoSymbol : public OxaDbGeo {
    KORX_DECLARE(OxaDbGeoSymbol);
    OxaDbGeoSymbol() = default;
    ~OxaDbGeoSymbol() override;
};
