// Grips of multi-view block references. Every grip knows whether its reference is annotative
// and at which scale, so that an annotative reference's grips show and act only at that scale;
// the attribute grips move, turn and justify one attribute of one view block instance.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "Grips/OxaGripGraphicsTraits.h"
#include "OxaEditDimension.h"
#include "OxaGrip.h"
#include "OxaRmCString.h"
#include "ge/KoArray.h"

#include <cstdint>
#include <memory>

class KoDbAttribute;
class OxaDbMvBlockRef;
class OxaGripAdditionalGraphicsLocationStandardMarker;
class OxaMvBlockAttribute;

class OXACORE_EXPORT OxaGripMvBlockRefBase : public OxaGrip {
    OXACORE_RX_DECLARE(OxaGripMvBlockRefBase);

    OxaGripMvBlockRefBase() = default;
    OxaGripMvBlockRefBase(OxaGripFactory* factory, const OxaDbEntity* entity);
    ~OxaGripMvBlockRefBase() override;

    void viewportDraw(KoGiViewportDraw* vd, const KoDbObjectId& entId) override;
    void dragStatus(OxaDbEntity* entity, KoDbGripOperations::GripStatus status) override;
    // Whether a drag of this grip may change the reference.
    virtual bool doAnnoScalesMatch(OxaDbMvBlockRef* ref) const;

    bool needToDrawInViewport(KoGiViewportDraw* vd, const KoDbObjectId& entId) const;
    bool drawInViewports() const { return m_drawInViewports; }
    bool isAnnotative() const { return m_annotative; }
    std::int64_t annoScaleId() const { return m_annoScaleId; }

    // The reference's block transform: the coordinate system (the scale-dependent one when
    // asked) times its scale factors.
    static KoGeMatrix3d blockTransform(const OxaDbMvBlockRef* ref, bool scaleDependent);
    // Grip data that name the representation of multi-view block references, made when null.
    static OxaGripData* referenceGripData(std::unique_ptr<OxaGripData>& data, int gripNumber, unsigned flags);
    static OxaGripData* referenceGripData(OxaGripData& data);

protected:
    // The reference a drag of delta changes: 34 for an entity that is none; null (status 0)
    // when there is nothing to do (no delta, or scales that do not match).
    Kova::ErrorStatus dragTarget(OxaDbEntity* entity, const KoGeVector3d& delta, OxaDbMvBlockRef*& ref) const;

private:
    bool m_drawInViewports = true;
    std::int64_t m_annoScaleId = 0;
    bool m_annotative = false;
};

class OXACORE_EXPORT OxaGripMvBlockRefAttributeBase : public OxaGripMvBlockRefBase {
    OXACORE_RX_DECLARE(OxaGripMvBlockRefAttributeBase);

    OxaGripMvBlockRefAttributeBase() = default;
    OxaGripMvBlockRefAttributeBase(OxaGripFactory* factory, const OxaDbEntity* entity, KoDbObjectId viewBlockId,
                                   int attributeIndex, const OxaRmCString& attributeName, int gripNumber);
    ~OxaGripMvBlockRefAttributeBase() override;

    OxaGripData* gripData() override;
    OxaGripData* getGripDataToChange() override;

    // Null for a null reference, no instance of the view block or an index out of range.
    OxaMvBlockAttribute* getMvBlockAttribute(OxaDbMvBlockRef* ref) const;

    int gripNumber() const { return m_gripNumber; }
    int attributeIndex() const { return m_attributeIndex; }
    const OxaRmCString& attributeName() const { return m_attributeName; }
    KoDbObjectId viewBlockId() const { return m_viewBlockId; }

private:
    int m_gripNumber = 0;
    int m_attributeIndex = 0;
    OxaRmCString m_attributeName;
    KoDbObjectId m_viewBlockId;
};

class OXACORE_EXPORT OxaGripMvBlockRefAttributeLocation : public OxaGripMvBlockRefAttributeBase {
    OXACORE_RX_DECLARE(OxaGripMvBlockRefAttributeLocation);

    OxaGripMvBlockRefAttributeLocation();
    OxaGripMvBlockRefAttributeLocation(OxaGripFactory* factory, const OxaDbEntity* entity, KoDbObjectId viewBlockId,
                                       int attributeIndex, const OxaRmCString& attributeName, int gripNumber,
                                       const KoGeVector3d& xDir, const KoGeVector3d& yDir);
    ~OxaGripMvBlockRefAttributeLocation() override;

    Kova::ErrorStatus move(OxaDbEntity* entity, const KoGeVector3d& delta) override;
    const wchar_t* toolTip() override;
    void drawAdditionalGraphics(OxaStreamKova* stream, KoDbGripOperations::DrawType type, double size) override;

    const KoGeVector3d& xAxis() const { return m_xAxis; }
    const KoGeVector3d& yAxis() const { return m_yAxis; }

private:
    KoGeVector3d m_xAxis{1, 0, 0};
    KoGeVector3d m_yAxis{0, 1, 0};
    std::unique_ptr<OxaGripAdditionalGraphicsLocationStandardMarker> m_marker;
};

class OXACORE_EXPORT OxaGripMvBlockRefAttributeRotation : public OxaGripMvBlockRefAttributeBase {
    OXACORE_RX_DECLARE(OxaGripMvBlockRefAttributeRotation);

    OxaGripMvBlockRefAttributeRotation() = default;
    OxaGripMvBlockRefAttributeRotation(OxaGripFactory* factory, const OxaDbEntity* entity, KoDbObjectId viewBlockId,
                                       int attributeIndex, const OxaRmCString& attributeName, int gripNumber,
                                       const KoGePoint3d& center, const KoGePoint3d& gripPoint,
                                       const KoGeVector3d& referenceDirection);
    ~OxaGripMvBlockRefAttributeRotation() override;

    Kova::ErrorStatus move(OxaDbEntity* entity, const KoGeVector3d& delta) override;
    const wchar_t* toolTip() override;
    void dragStatus(OxaDbEntity* entity, KoDbGripOperations::GripStatus status) override;
    void drawAdditionalGraphics(OxaStreamKova* stream, KoDbGripOperations::DrawType type, double size) override;

    void setupGraphics();
    void pushGraphics(OxaStreamKova* stream) { m_traits.push(stream); }
    void popGraphics(OxaStreamKova* stream) { m_traits.pop(stream); }

    const KoGePoint3d& center() const { return m_center; }
    const KoGePoint3d& gripPoint() const { return m_gripPoint; }
    bool dragEnded() const { return m_dragEnded; }
    const OxaGripGraphicsTraits& graphics() const { return m_traits; }

private:
    KoGePoint3d m_center{0, 0, 0};
    KoGePoint3d m_gripPoint{0, 0, 0};
    KoGeVector3d m_referenceDirection{1, 0, 0};
    bool m_dragEnded = false;
    OxaGripGraphicsTraits m_traits;
};

class OXACORE_EXPORT OxaGripMvBlockRefAttributeJustification : public OxaGripMvBlockRefAttributeBase {
    OXACORE_RX_DECLARE(OxaGripMvBlockRefAttributeJustification);

    enum JustificationType : int {
        kTopLeft = 0, kTopCenter, kTopRight, kMiddleLeft, kMiddleCenter, kMiddleRight,
        kBottomLeft, kBottomCenter, kBottomRight
    };

    OxaGripMvBlockRefAttributeJustification() = default;
    OxaGripMvBlockRefAttributeJustification(OxaGripFactory* factory, const OxaDbEntity* entity,
                                            KoDbObjectId viewBlockId, const KoGePoint3d& alignmentPoint,
                                            int attributeIndex, const OxaRmCString& attributeName, int gripNumber,
                                            JustificationType justification, double heightFactor);
    ~OxaGripMvBlockRefAttributeJustification() override;

    int hotGrip(OxaDbEntity* entity) override;
    const wchar_t* toolTip() override;
    void drawAdditionalGraphics(OxaStreamKova* stream, KoDbGripOperations::DrawType type, double size) override;

    // The point of a justification on a box given by its corners top left, top right, bottom
    // left, bottom right: 3 for another number of corners; a justification out of range leaves
    // the result as it was.
    static Kova::ErrorStatus getAlignmentPoint(const KoArray<KoGePoint3d>& corners, JustificationType justification,
                                               KoGePoint3d& result);
    // Gives the text the modes of this grip's justification (none out of range).
    void setAttributeTextMode(KoDbAttribute* attribute) const;

    void setupGraphics();
    void pushGraphics(OxaStreamKova* stream) { m_traits.push(stream); }
    void popGraphics(OxaStreamKova* stream) { m_traits.pop(stream); }

    JustificationType justification() const { return m_justification; }

private:
    JustificationType m_justification = kTopLeft;
    double m_heightFactor = 1.0;
    KoGePoint3d m_alignmentPoint{0, 0, 0};
    OxaGripGraphicsTraits m_traits;
};

// Typed values of the attribute grips: X and Y move the attribute along the location grip's
// axes (world units), the angle sets its rotation (radians).
class OXACORE_EXPORT OxaGripDimSetValueMvBlkRefAttrbLocationX : public OxaGripDimSetValue {
public:
    using OxaGripDimSetValue::OxaGripDimSetValue;
    using OxaGripDimSetValue::setDimValue2;
    Kova::ErrorStatus setDimValue2(OxaDbEntity* entity, double value, KoGeVector3d& appliedOffset) override;
};

class OXACORE_EXPORT OxaGripDimSetValueMvBlkRefAttrbLocationY : public OxaGripDimSetValue {
public:
    using OxaGripDimSetValue::OxaGripDimSetValue;
    using OxaGripDimSetValue::setDimValue2;
    Kova::ErrorStatus setDimValue2(OxaDbEntity* entity, double value, KoGeVector3d& appliedOffset) override;
};

class OXACORE_EXPORT OxaGripDimSetValueMvBlkRefAttrbRotation : public OxaGripDimSetValue {
public:
    using OxaGripDimSetValue::OxaGripDimSetValue;
    using OxaGripDimSetValue::setDimValue2;
    Kova::ErrorStatus setDimValue2(OxaDbEntity* entity, double value) override;
};
