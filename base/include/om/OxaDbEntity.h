// The base of the product's drawing entities. What an entity shows depends on the view: the
// direction it is seen from, the display configuration of that view (which representation -
// plan, model, elevation - each direction shows) and the application's explode type (screen
// only parts are left out when the entity is exploded for an export).
#pragma once

#include "OxaBaseExport.h"
#include "db/KoDbEntity.h"
#include "ge/KoGeMatrix3d.h"
#include "gi/KoGi.h"

#include <string>
#include <vector>

class OxaScaleInfo;
class OxaStreamKova;

// The display representations an entity can draw.
enum class OxaDispRepKind : int { kPlan = 0, kModel = 1, kElevation = 2 };

class OXABASE_EXPORT OxaDbEntity : public KoDbEntity {
    KORX_DECLARE(OxaDbEntity);

    OxaDbEntity() = default;
    ~OxaDbEntity() override;

    // The text that describes the entity to the user; empty for a kind that has none.
    virtual Kova::ErrorStatus getDescription(std::wstring& text) const;

    // The style record the entity follows; null for an entity without a style.
    virtual KoDbObjectId styleId() const { return KoDbObjectId(); }
    // The layer key that chooses the entity's layer ("WALL" for a wall); empty for none.
    virtual const wchar_t* layerKey() const { return L""; }

    // Whether the entity follows the host's curve commands (stretch, trim, extend, break) as a
    // curve that carries anchored objects.
    virtual bool supportsBaseCurveCommands() const { return false; }
    // Whether the dynamic UCS may snap to the faces of the object's body.
    virtual bool participatesInDynamicUCS() const { return false; }

    // Where the entity is placed: its own coordinate system within its entity coordinate
    // system (identity for an entity drawn in world coordinates).
    virtual Kova::ErrorStatus getInsertCoordSystem(KoGeMatrix3d& ics) const;

    // Rescales the entity: by the transform the information carries, or, for sizes only, its
    // own sizes by the information's factor with its placement kept (an entity without sizes
    // of its own then has nothing to do).
    virtual Kova::ErrorStatus scaleBy(const OxaScaleInfo& info);

    // Draws the entity into the stream in the stream's view: the display manager chooses the
    // representation from the pushed configuration and view direction.
    virtual void draw(OxaStreamKova* stream);
    // Draws one representation in entity (world) coordinates through the stream's primitives.
    virtual void drawRepresentation(OxaStreamKova* stream, OxaDispRepKind rep);

    // The display is view dependent: worldDraw leaves it to viewportDraw.
    bool worldDraw(KoGiWorldDraw* wd) override;
    void viewportDraw(KoGiViewportDraw* vd) override;
    // Plain entities of the top (plan) view in the drawing's default configuration.
    Kova::ErrorStatus explode(KoRxObjectArray& entitySet) const override;
    Kova::ErrorStatus getGeomExtents(KoDbExtents& ext) const override;

    // The graphics markers of the components the user selected (OxaGsMarkerInfoMap); the array
    // is emptied first.
    void getSelectedComponentGsMarkersForHighligting(std::vector<KoGsMarker>& markers) const;
    // Shows those components highlighted: each marker names a class sub-entity of the entity.
    virtual void highlightGsMarkers(const std::vector<KoGsMarker>& markers) const;
    virtual void unhighlightGsMarkers(const std::vector<KoGsMarker>& markers) const;

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;
    Kova::ErrorStatus dxfOutFields(KoDbDxfFiler* filer) const override;

protected:
    // For an entity kept as a placement upright on the ground plane with sizes: the scale of a
    // transform that only moves it, turns it about Z and scales it alike in every direction;
    // 0 for one that stretches, tilts or mirrors it, which such an entity cannot show.
    static double uprightUniformScale(const KoGeMatrix3d& m);
};
