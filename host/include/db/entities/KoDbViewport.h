#pragma once

#include "db/KoDbEntity.h"
#include "db/entities/KoDbEntityFilingDecl.h"
#include "ge/KoArray.h"
#include "ge/KoGePoint2d.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"

#include <string>
#include <vector>

class KoDbAnnotationScale;

// A window of a layout onto model space: its frame in paper space (centre,
// width, height) and the view it shows (target, direction, centre, height,
// twist, lens), with the layers frozen in it alone.
class KoDbViewport : public KoDbEntity {
public:
    KORX_DECLARE(KoDbViewport);
    KODB_DECLARE_FILING()

    KoDbViewport() = default;
    ~KoDbViewport() override;

    KoGePoint3d centerPoint() const;
    Kova::ErrorStatus setCenterPoint(const KoGePoint3d& p);
    double width() const;
    Kova::ErrorStatus setWidth(double w);
    double height() const;
    Kova::ErrorStatus setHeight(double h);

    // The view centre in display coordinates of the view.
    KoGePoint2d viewCenter() const;
    Kova::ErrorStatus setViewCenter(const KoGePoint2d& p);
    KoGePoint3d viewTarget() const;
    Kova::ErrorStatus setViewTarget(const KoGePoint3d& p);
    // As stored, not normalised.
    KoGeVector3d viewDirection() const;
    Kova::ErrorStatus setViewDirection(const KoGeVector3d& d);
    double viewHeight() const;
    Kova::ErrorStatus setViewHeight(double h);
    double twistAngle() const;
    Kova::ErrorStatus setTwistAngle(double a);
    double lensLength() const;
    Kova::ErrorStatus setLensLength(double mm);
    double frontClipDistance() const;
    Kova::ErrorStatus setFrontClipDistance(double d);
    double backClipDistance() const;
    Kova::ErrorStatus setBackClipDistance(double d);
    // Paper units per model unit: height over view height.
    double customScale() const;
    Kova::ErrorStatus setCustomScale(double s);

    bool isOn() const;
    Kova::ErrorStatus setOn();
    Kova::ErrorStatus setOff();
    bool isPerspectiveOn() const;
    Kova::ErrorStatus setPerspectiveOn(bool on);
    // The view is locked against zoom and pan.
    bool isLocked() const;
    Kova::ErrorStatus setLocked(bool on);
    // 1 for the layout's own (first) viewport, then 2, 3, ... for the other
    // viewports of the layout that are on, in the layout's order; -1 when
    // off or not in a layout.
    std::int16_t number() const;

    // The annotation scale of the viewport, one of its drawing's list (the caller deletes it);
    // null when none is set or the drawing no longer lists it. Kept by name.
    KoDbAnnotationScale* annotationScale() const;
    // eInvalidInput for a scale the drawing does not list; null clears it.
    Kova::ErrorStatus setAnnotationScale(const KoDbAnnotationScale* scale);
    // Host side: whether the scale changed since the last call (the viewport's annotation-scale
    // event is sent once the changed viewport is closed).
    bool takeAnnotationScaleChange();

    KoDbObjectId visualStyle() const;
    Kova::ErrorStatus setVisualStyle(const KoDbObjectId& id);

    Kova::ErrorStatus freezeLayersInViewport(const KoDbObjectIdArray& layerIds);
    Kova::ErrorStatus thawLayersInViewport(const KoDbObjectIdArray& layerIds);
    Kova::ErrorStatus thawAllLayersInViewport();
    bool isLayerFrozenInViewport(const KoDbObjectId& layerId) const;
    Kova::ErrorStatus getFrozenLayerList(KoDbObjectIdArray& layerIds) const;

    bool worldDraw(KoGiWorldDraw* wd) override;
    Kova::ErrorStatus transformBy(const KoGeMatrix3d& m) override;
    Kova::ErrorStatus getGeomExtents(KoDbExtents& ext) const override;
    void list() const override;

    // The application name of the extended data in which a viewport in a
    // database also carries its view and frozen layers, in the classic
    // form: 1000 "MVIEW", 1002 "{", the view values, 1002 "{", one 1003
    // layer name per frozen layer, 1002 "}", 1002 "}". Its twist is in degrees, as in DXF.
    static constexpr const wchar_t* kViewDataApp = L"KOVA";

protected:
    // Brings the view data of the extended data up to date.
    Kova::ErrorStatus subClose() override;

private:
    enum Flags : std::int32_t { kPerspective = 1, kLocked = 16384, kOff = 131072 };
    void setFlag(std::int32_t bit, bool on);
    void noteAnnotationScaleChange();
    // 1-based place among the viewports of its layout (those on only, or all); -1 outside one.
    std::int16_t positionInLayout(bool onOnly) const;

    KoGePoint3d m_center{0, 0, 0};
    double m_width = 0;
    double m_height = 0;
    KoGePoint2d m_viewCenter{0, 0};
    KoGePoint3d m_viewTarget{0, 0, 0};
    KoGeVector3d m_viewDirection{0, 0, 1};
    double m_viewHeight = 1;
    double m_twist = 0;
    double m_lens = 50;
    double m_frontClip = 0;
    double m_backClip = 0;
    std::int32_t m_flags = 0;
    KoDbObjectId m_visualStyle;
    std::vector<KoDbObjectId> m_frozen;
    std::wstring m_annotationScale;
    bool m_annotationScaleChanged = false;
};
