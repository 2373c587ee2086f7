// The dimensions of a node string whose grid lines are placed one by one. One set serves each grip:
// a grid-line grip shows the moving line's distances from the first grid line, from the middle of
// the span and from the last grid line, each editable; the alternate grid-line grip shows the
// moving line between the two nodes of the gap the cursor is in; the start- and end-offset grips
// make the offset follow the cursor and show where the move puts the inner grid lines.
#pragma once

#include "EditDimensions/OxaGripDimensionsGridLengthString.h"

#include <memory>

class OXACORE_EXPORT OxaGripDimensionsGridLengthStringManual : public OxaGripDimensionsGridLengthString {
    OXACORE_RX_DECLARE(OxaGripDimensionsGridLengthStringManual);

    // Which reference the grid-line mode measures the edited line from in the hover and marks
    // focal; the constructors choose kFocalBefore or kFocalNone.
    enum FocalSelector : int { kFocalNone = 0, kFocalBefore = 1, kFocalMiddle = 2, kFocalAfter = 3 };

    // Alternate grid-line grip of node editNode (between the first and the last grid line).
    OxaGripDimensionsGridLengthStringManual(OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> before,
                                            OxaRefPtr<OxaGripDimSetValue> after, const KoArray<KoGePoint3d>& nodes,
                                            int editNode, const KoGeVector3d& direction, const KoGeVector3d& normal,
                                            const KoGeVector3d& viewDir, double offset);
    // Grid-line grip with the three distances.
    OxaGripDimensionsGridLengthStringManual(OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> before,
                                            OxaRefPtr<OxaGripDimSetValue> middle,
                                            OxaRefPtr<OxaGripDimSetValue> after, const KoArray<KoGePoint3d>& nodes,
                                            int editNode, const KoGeVector3d& direction, const KoGeVector3d& normal,
                                            const KoGeVector3d& viewDir, double offset);
    // Start-offset (kEditStartOffset) or end-offset (kEditEndOffset) grip.
    OxaGripDimensionsGridLengthStringManual(OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> setValue,
                                            const KoArray<KoGePoint3d>& nodes, EditType editType,
                                            const KoGeVector3d& direction, const KoGeVector3d& normal,
                                            const KoGeVector3d& viewDir, double offset);
    ~OxaGripDimensionsGridLengthStringManual() override;

    void cleanUp() override;
    Kova::ErrorStatus getHoverDimensions(const KoDbObjectId& entId, double scale,
                                         KoArray<KoDbDimData*>& dims) override;
    // The gap dimensions are built once until cleanUp, so a repeated request hands the host no
    // second copy.
    Kova::ErrorStatus getHotDimensions(const KoDbObjectId& entId, double scale, KoArray<KoDbDimData*>& dims) override;
    // Runs the update of the set's mode once the dimensions that update moves exist.
    void updateDimensions(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims) override;
    void setDimensionInvisible(bool on) override;

    void getHotDimensionsGridLine(const KoDbObjectId& entId, double scale, KoArray<KoDbDimData*>& dims);
    void getHotDimensionsGridLineAlt(const KoDbObjectId& entId, double scale, KoArray<KoDbDimData*>& dims);
    void getHotDimensionsOffset(const KoDbObjectId& entId, double scale, KoArray<KoDbDimData*>& dims);
    void updateDimensionsGridLine(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims);
    void updateDimensionsGridLineAlt(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims);
    void updateDimensionsOffsetsInitial(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims);
    void updateDimensionsOffsetStart(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims);
    void updateDimensionsOffsetEnd(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims);

    OxaEditDimensionLength* beforeDimension() const { return m_beforeDim; }
    OxaEditDimensionLength* middleDimension() const { return m_middleDim; }
    OxaEditDimensionLength* afterDimension() const { return m_afterDim; }
    const KoGePoint3d& middlePoint() const { return m_middlePoint; }
    int focalSelector() const { return m_focal; }
    void setFocalSelector(int selector) { m_focal = selector; }
    // Null for the offset grips.
    const bool* alternate() const { return m_alternate.get(); }
    int alternateGapIndex() const { return m_altGapIndex; }

private:
    // The constructors' common part: own set values, the grid-line edit node and the middle point.
    void initGridLine(int editNode, bool alternate);
    void initMiddlePoint();
    OxaEditDimensionLength* newDimension(const KoGePoint3d& a, const KoGePoint3d& b, double spacing,
                                         void* appData = nullptr) const;
    void deleteOwnDimensions();
    // Does the drag update of the set's mode find the dimensions it moves?
    bool hasUpdateDimensions() const;
    bool startZero() const;
    bool endZero() const;
    // The string's vector from the first to the last node.
    KoGeVector3d stringVector() const;

    OxaRefPtr<OxaGripDimSetValue> m_beforeValue;
    OxaRefPtr<OxaGripDimSetValue> m_middleValue;
    OxaRefPtr<OxaGripDimSetValue> m_afterValue;
    OxaEditDimensionLength* m_beforeDim = nullptr;
    OxaEditDimensionLength* m_afterDim = nullptr;
    OxaEditDimensionLength* m_middleDim = nullptr;
    KoGePoint3d m_middlePoint;
    int m_focal = kFocalNone;
    std::unique_ptr<bool> m_alternate;
    int m_altGapIndex = -1;
};
