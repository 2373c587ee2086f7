// The edit states of multi-view block references and the grips that switch between them: the
// attributes of a reference are edited, one attribute's justification is, or a view block is.
// Also the grip that moves a view block instance within its reference, with typed offsets.
#pragma once

#include "MvBlockRef/OxaGripMvBlockRef.h"
#include "OxaEditState.h"

class OXACORE_EXPORT OxaEditStateGripEditAttribute : public OxaEditStateGrip {
    OXACORE_RX_DECLARE(OxaEditStateGripEditAttribute);
    OxaEditStateGripEditAttribute() = default;
    ~OxaEditStateGripEditAttribute() override;
};

class OXACORE_EXPORT OxaEditStateGripEditViewBlock : public OxaEditStateGrip {
    OXACORE_RX_DECLARE(OxaEditStateGripEditViewBlock);
    OxaEditStateGripEditViewBlock() = default;
    ~OxaEditStateGripEditViewBlock() override;
};

class OXACORE_EXPORT OxaEditStateGripEditAttributeJustification : public OxaEditStateGrip {
    OXACORE_RX_DECLARE(OxaEditStateGripEditAttributeJustification);
    OxaEditStateGripEditAttributeJustification() = default;
    // A negative index is kept as -1.
    OxaEditStateGripEditAttributeJustification(KoDbObjectId viewBlockId, int attributeIndex);
    ~OxaEditStateGripEditAttributeJustification() override;

    KoDbObjectId viewBlockId() const { return m_viewBlockId; }
    int attributeIndex() const { return m_attributeIndex; }

private:
    int m_attributeIndex = -1;
    KoDbObjectId m_viewBlockId;
};

// Enters (or leaves) the editing of the reference's attributes.
class OXACORE_EXPORT OxaGripMvBlockRefEditAttributes : public OxaGripMvBlockRefBase {
    OXACORE_RX_DECLARE(OxaGripMvBlockRefEditAttributes);

    OxaGripMvBlockRefEditAttributes() = default;
    OxaGripMvBlockRefEditAttributes(OxaGripFactory* factory, const OxaDbEntity* entity, bool enterState);
    ~OxaGripMvBlockRefEditAttributes() override;

    int hotGrip(OxaDbEntity* entity) override;
    const wchar_t* toolTip() override;
    // One data object serves every such grip; it is per viewport for the grip that asked last.
    OxaGripData* gripData() override;

    bool entersState() const { return m_enterState; }

private:
    bool m_enterState = false;
};

// Enters the editing of one attribute's justification, or leaves it for the editing of all.
class OXACORE_EXPORT OxaGripMvBlockRefEditAttributeJustification : public OxaGripMvBlockRefAttributeBase {
    OXACORE_RX_DECLARE(OxaGripMvBlockRefEditAttributeJustification);

    OxaGripMvBlockRefEditAttributeJustification() = default;
    OxaGripMvBlockRefEditAttributeJustification(OxaGripFactory* factory, const OxaDbEntity* entity,
                                                KoDbObjectId viewBlockId, int attributeIndex,
                                                const OxaRmCString& attributeName, int gripNumber, bool enterState);
    ~OxaGripMvBlockRefEditAttributeJustification() override;

    int hotGrip(OxaDbEntity* entity) override;
    const wchar_t* toolTip() override;

private:
    bool m_enterState = false;
};

// Moves a view block instance within its reference by world deltas.
class OXACORE_EXPORT OxaGripMvBlockRefViewblockOffset : public OxaGrip {
    OXACORE_RX_DECLARE(OxaGripMvBlockRefViewblockOffset);

    OxaGripMvBlockRefViewblockOffset();
    OxaGripMvBlockRefViewblockOffset(OxaGripFactory* factory, const OxaDbEntity* entity, KoDbObjectId viewBlockId,
                                     const OxaRmCString& viewBlockName, int gripNumber,
                                     const KoGeVector3d& recordedVector, const KoGeVector3d& xDir,
                                     const KoGeVector3d& yDir, const KoGeVector3d& zDir);
    ~OxaGripMvBlockRefViewblockOffset() override;

    Kova::ErrorStatus move(OxaDbEntity* entity, const KoGeVector3d& delta) override;
    const wchar_t* toolTip() override;
    OxaGripData* gripData() override;
    void drawAdditionalGraphics(OxaStreamKova* stream, KoDbGripOperations::DrawType type, double size) override;
    OxaGripData* getGripDataToChange() override;

    KoDbObjectId viewBlockId() const { return m_viewBlockId; }
    const KoGeVector3d& recordedVector() const { return m_recordedVector; }
    // The direction of typed value 0 (X), 1 (Y) or 2 (Z).
    const KoGeVector3d& axis(int which) const { return which == 0 ? m_xAxis : which == 1 ? m_yAxis : m_zAxis; }

private:
    KoDbObjectId m_viewBlockId;
    OxaRmCString m_viewBlockName;
    int m_gripNumber = 0;
    KoGeVector3d m_recordedVector{0, 0, 0};
    KoGeVector3d m_xAxis{1, 0, 0};
    KoGeVector3d m_yAxis{0, 1, 0};
    KoGeVector3d m_zAxis{0, 0, 1};
    std::unique_ptr<OxaGripAdditionalGraphicsLocationStandardMarker> m_marker;
};

// Typed offsets of a view block instance along the offset grip's axes; Z takes only positive
// values.
class OXACORE_EXPORT OxaGripDimSetValueMvBlkRefViewBlockOffsetX : public OxaGripDimSetValue {
public:
    using OxaGripDimSetValue::OxaGripDimSetValue;
    using OxaGripDimSetValue::setDimValue2;
    Kova::ErrorStatus setDimValue2(OxaDbEntity* entity, double value, KoGeVector3d& appliedOffset) override;
};

class OXACORE_EXPORT OxaGripDimSetValueMvBlkRefViewBlockOffsetY : public OxaGripDimSetValue {
public:
    using OxaGripDimSetValue::OxaGripDimSetValue;
    using OxaGripDimSetValue::setDimValue2;
    Kova::ErrorStatus setDimValue2(OxaDbEntity* entity, double value, KoGeVector3d& appliedOffset) override;
};

class OXACORE_EXPORT OxaGripDimSetValueMvBlkRefViewBlockOffsetZ : public OxaGripDimSetValue {
public:
    using OxaGripDimSetValue::OxaGripDimSetValue;
    using OxaGripDimSetValue::setDimValue2;
    Kova::ErrorStatus setDimValue2(OxaDbEntity* entity, double value, KoGeVector3d& appliedOffset) override;
};
