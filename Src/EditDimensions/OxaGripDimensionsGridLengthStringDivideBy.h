// The dimensions of a node string divided into equal bays by a count: the start offset, the span
// with its number of bays and the end offset. One set serves each grip of the string: the count
// grip (which proposes one bay fewer or more), the start-offset grip and the end-offset grip.
// Dragging an offset grip shows the offset as an editable dimension and the span as what is left
// for the bays.
#pragma once

#include "EditDimensions/OxaGripDimensionsGridLengthString.h"

class OXACORE_EXPORT OxaGripDimensionsGridLengthStringDivideBy : public OxaGripDimensionsGridLengthString {
    OXACORE_RX_DECLARE(OxaGripDimensionsGridLengthStringDivideBy);

    // Edit types: kEditOther is the count grip.
    OxaGripDimensionsGridLengthStringDivideBy(OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> setValue,
                                              const KoArray<KoGePoint3d>& nodes, EditType editType,
                                              const KoGeVector3d& direction, const KoGeVector3d& normal,
                                              const KoGeVector3d& viewDir, double offset, bool decrease);
    ~OxaGripDimensionsGridLengthStringDivideBy() override;

    Kova::ErrorStatus draw(OxaStreamKova* stream) override;
    void cleanUp() override;
    Kova::ErrorStatus getHoverDimensions(const KoDbObjectId& entId, double scale,
                                         KoArray<KoDbDimData*>& dims) override;
    Kova::ErrorStatus getHotDimensions(const KoDbObjectId& entId, double scale, KoArray<KoDbDimData*>& dims) override;
    void updateDimensions(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims) override;
    void setDimensionInvisible(bool on) override;

    void getHotDimensions2(const KoDbObjectId& entId, double scale, KoArray<KoDbDimData*>& dims);
    void getHoverDimensions2(const KoDbObjectId& entId, double scale, KoArray<KoDbDimData*>& dims);
    void updateDimensions2(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims);
    void updateDimensionsOffsetStart2(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims);
    void updateDimensionsOffsetEnd2(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims);

    // The alternative display on the base's gap dimensions: the offsets of the string's nodes,
    // and a drag that lays the bays out again on the proposed nodes.
    void getHotDimensions1(const KoDbObjectId& entId, double scale, KoArray<KoDbDimData*>& dims);
    // The gaps and the overall length, and on the count grip the proposed bays as a chain.
    void getHoverDimensions1(const KoDbObjectId& entId, double scale, KoArray<KoDbDimData*>& dims);
    void updateDimensions1(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims);
    // The offset moves to the proposed point (held between the string's start and the end-offset
    // node); the count bays are spread evenly over what is left.
    void updateDimensionsOffsetStart1(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims);
    // The mirror: held between the start-offset node and the string's end.
    void updateDimensionsOffsetEnd1(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims);

    bool isAlternativeBuilt() const { return m_altBuilt; }
    double alternativeLength1() const { return m_altLength1; }
    double alternativeLength2() const { return m_altLength2; }
    bool isDecrease() const { return m_decrease; }
    int count() const { return m_count; }
    int startNodeIndex() const { return m_startNodeIndex; }
    OxaEditDimensionLength* startDimension() const { return m_startDim; }
    OxaEditDimensionLength* spanDimension() const { return m_spanDim; }
    OxaEditDimensionLength* endDimension() const { return m_endDim; }

private:
    OxaEditDimensionLength* newDimension(const KoGePoint3d& a, const KoGePoint3d& b, void* appData = nullptr) const;
    OxaEditDimensionLength* newHoverDimension(const KoGePoint3d& a, const KoGePoint3d& b);
    void deleteOwnDimensions();
    // The host dimension's text.
    void setText(OxaEditDimensionLength* dim, const std::wstring& text) const;
    // Moves dim's text to stand beside basePoint: shifted back by alongShift and by most of
    // half its width across the view, then onto the plane through planePoint with planeNormal.
    // atTextPosition measures the text where it stands now instead of at basePoint.
    void placeText(OxaEditDimensionLength* dim, const KoGePoint3d& basePoint, const KoGeVector3d& alongShift,
                   const KoGePoint3d& planePoint, const KoGeVector3d& planeNormal, bool atTextPosition) const;
    KoGePoint3d spacedMid(const KoGePoint3d& a, const KoGePoint3d& b) const;
    // The span between the moved offset and the other end's offset node, hidden when the drag was
    // held at that node; its suppression may clear startZero.
    void updateSpan(const KoGePoint3d& from, const KoGePoint3d& to, bool clamped, bool& startZero);
    // The proposed nodes: node 0, first, count - 1 points spread evenly from first to second,
    // second and the last node; then the start, first-bay and end gaps measured on them.
    void proposeEvenly(const KoGePoint3d& first, const KoGePoint3d& second, bool firstMoves);
    // The proposed count of the count grip: one bay fewer or more.
    int proposedCount() const;

    bool m_decrease;
    int m_startNodeIndex = 1;
    bool m_altBuilt = false;
    double m_altLength1 = 0.0;
    double m_altLength2 = 0.0;
    int m_count = 0;
    OxaEditDimensionLength* m_startDim = nullptr;
    OxaEditDimensionLength* m_endDim = nullptr;
    OxaEditDimensionLength* m_spanDim = nullptr;
};
