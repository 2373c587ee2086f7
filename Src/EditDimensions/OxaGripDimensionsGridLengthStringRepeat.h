// The dimensions of a node string whose grid lines repeat at a bay size between a start and an
// end offset. One set serves each grip: the bay-size grip (node 2), the start-offset grip (node 1)
// and the end-offset grip (the node before the last). While a grip is dragged the set shows the
// offsets, one cell of the nominal bay size, the distance to the first cell boundary and the
// slack cells that take up the rest of the length; the grip's own quantity is editable.
#pragma once

#include "EditDimensions/OxaGripDimensionsGridLengthString.h"
#include "EditDimensions/OxaGripDimensionsGridLengthStringRepeatTData.h"

#include <cstdint>

class OXACORE_EXPORT OxaGripDimensionsGridLengthStringRepeat : public OxaGripDimensionsGridLengthString {
    OXACORE_RX_DECLARE(OxaGripDimensionsGridLengthStringRepeat);

    // Edit types: kEditOther is the bay-size grip.
    OxaGripDimensionsGridLengthStringRepeat(OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> setValue,
                                            const KoArray<KoGePoint3d>& nodes, EditType editType,
                                            OxaGripDimensionsGridLengthStringRepeatTData& calculator,
                                            const KoGeVector3d& direction, const KoGeVector3d& normal,
                                            const KoGeVector3d& viewDir, double offset);
    ~OxaGripDimensionsGridLengthStringRepeat() override;

    void cleanUp() override;
    Kova::ErrorStatus getHoverDimensions(const KoDbObjectId& entId, double scale,
                                         KoArray<KoDbDimData*>& dims) override;
    // The gap and cell dimensions are built once until cleanUp; a repeated request moves the cell
    // dimensions to the calculator's cells and hands the host no second copy.
    Kova::ErrorStatus getHotDimensions(const KoDbObjectId& entId, double scale, KoArray<KoDbDimData*>& dims) override;
    void updateDimensions(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims) override;
    void setDimensionInvisible(bool on) override;

    // The owner's changes of the calculator; a negative value (or no number) is ignored.
    virtual void updateStartOffset(double offset);
    virtual void updateEndOffset(double offset);
    virtual void updateBaySize(double size);
    virtual void updateDimensionsOffsetStart(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims);
    // The bay-size drag on the proposed nodes: node 0, node 1, the bays from node 1 at the dragged
    // size, the last grid line and the end node (only node 0 and node 1 when the cursor defines no
    // bay, or a bay so small it would not be drawn).
    virtual void updateDimensionsGridLine(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims);
    virtual void updateDimensionsOffsetEnd(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims);

    // Bits of foundSlackCells, one per distribution position.
    enum SlackCells : std::uint16_t { kSlackStart = 1, kSlackMiddle = 2, kSlackSecondMiddle = 4, kSlackEnd = 8 };
    // The most bays the grid-line drag generates.
    enum : int { kMaxBays = 10000 };

    int draggedBayIndex() const { return m_draggedBay; }
    double baySize() const { return m_baySize; }
    bool isHotBuilt() const { return m_hotBuilt; }
    double alternativeLength1() const { return m_altLength1; }
    double alternativeLength2() const { return m_altLength2; }
    std::uint16_t foundSlackCells() const { return m_foundSlack; }
    const OxaGripDimensionsGridLengthStringRepeatTData& calculator() const { return m_calc; }
    OxaEditDimensionLength* cellDimension() const { return m_cellDim; }
    OxaEditDimensionLength* firstEdgeDimension() const { return m_firstEdgeDim; }
    // Null for a position outside 0 to 3.
    OxaEditDimensionLength* slackDimension(int at) const { return at >= 0 && at < 4 ? m_slackDims[at] : nullptr; }
    // The dimension of the last bay in the grid-line drag; the owner supplies and keeps it.
    OxaEditDimensionLength* remainderDimension() const { return m_remainderDim; }
    void setRemainderDimension(OxaEditDimensionLength* dim) { m_remainderDim = dim; }

private:
    KoGePoint3d along(double t) const;
    KoGeVector3d unitDir() const;
    // Creates dim at its points or moves it there, with the spacing factor given.
    void placeDimension(OxaEditDimensionLength*& dim, double from, double to, double spacing);
    // The cell, first-edge and slack dimensions at the calculator's cells, then the slack shown.
    void placeCells();
    void showSlack();
    void suppressByLength(OxaEditDimensionLength* dim);
    void deleteOwnDimensions();

    int m_draggedBay = 1;
    OxaEditDimensionLength* m_remainderDim = nullptr;
    OxaEditDimensionLength* m_cellDim = nullptr;
    OxaEditDimensionLength* m_firstEdgeDim = nullptr;
    OxaEditDimensionLength* m_slackDims[4] = {nullptr, nullptr, nullptr, nullptr};
    double m_baySize = 0.0;
    bool m_hotBuilt = false;
    double m_altLength1 = 0.0;
    double m_altLength2 = 0.0;
    std::uint16_t m_foundSlack = 0;
    OxaGripDimensionsGridLengthStringRepeatTData m_calc;
};
