// The dimensions of a node string: points in order along a straight line (grid lines, the nodes
// of a divided edge) whose consecutive gaps are measured one by one. Node 0 starts the string,
// node 1 is the start-offset node, the node before the last the end-offset node and the last
// node the end. This set builds one aligned dimension per gap and shows the gaps and the overall
// length while the cursor rests on a grip; the node-string sets derived from it decide what is
// editable and follow the drag. A string needs at least two nodes; with fewer no dimension is made.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaEditDimension.h"
#include "OxaRefPtr.h"

#include <memory>
#include <vector>

class OxaEditDimensionLength;

class OXACORE_EXPORT OxaGripDimensionsGridLengthString : public OxaGripDimensions {
    OXACORE_RX_DECLARE(OxaGripDimensionsGridLengthString);

    // Which grip of the string the set serves; a derived set gives 0 its own meaning.
    enum EditType : int { kEditOther = 0, kEditStartOffset = 1, kEditEndOffset = 2 };

    // direction: the side the dimension lines stand on; normal: the dimension plane's, turned
    // to face viewDir.
    OxaGripDimensionsGridLengthString(OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> setValue,
                                      const KoArray<KoGePoint3d>& nodes, EditType editType,
                                      const KoGeVector3d& direction, const KoGeVector3d& normal,
                                      const KoGeVector3d& viewDir, double offset);
    ~OxaGripDimensionsGridLengthString() override;

    void cleanUp() override;
    // Appends one dimension per gap and the overall length; they live until the next hover
    // request or cleanUp.
    Kova::ErrorStatus getHoverDimensions(const KoDbObjectId& entId, double scale,
                                         KoArray<KoDbDimData*>& dims) override;
    // Builds the gap dimensions (behind any built before) and hands none to the host: a derived
    // set picks what it shows.
    Kova::ErrorStatus getHotDimensions(const KoDbObjectId& entId, double scale, KoArray<KoDbDimData*>& dims) override;
    void updateDimensions(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims) override;
    void setDimensionInvisible(bool on) override;

    // Lengths count positive along dir (a zero vector is ignored); the dimensions take it at the
    // next hover or hot request.
    virtual void setPositiveMeasurementDir(const KoGeVector3d& dir);
    // Node i (the origin for an index outside the string).
    virtual KoGePoint3d getDimPointAt(int i) const;
    virtual KoGePoint3d getGripPoint() const;
    virtual KoGeVector3d getNormal() const { return m_normal; }
    virtual KoGeVector3d getDirection() const { return m_direction; }
    // Unit vector from the first to the last node; zero when they coincide.
    virtual KoGeVector3d getStartEndVec() const;

    EditType editType() const { return m_editType; }
    double offset() const { return m_offset; }
    const OxaRefPtr<OxaGripDimSetValue>& setValue() const { return m_setValue; }
    const KoGeVector3d* positiveMeasurementDir() const { return m_positiveDir.get(); }
    int nodeCount() const { return m_nodes.length(); }
    const KoArray<KoGePoint3d>& nodes() const { return m_nodes; }
    KoArray<KoGePoint3d>& proposedNodes() { return m_proposedNodes; }
    std::vector<bool>& nodeFlags() { return m_nodeFlags; }
    int editNodeIndex() const { return m_editNodeIndex; }
    void setEditNodeIndex(int index) { m_editNodeIndex = index; }
    bool isEditNodeValid() const { return m_editNodeValid; }
    void setEditNodeValid(bool on) { m_editNodeValid = on; }
    int firstGapIndex() const { return m_firstGapIndex; }
    void setFirstGapIndex(int index) { m_firstGapIndex = index; }
    int lastGapIndex() const { return m_lastGapIndex; }
    void setLastGapIndex(int index) { m_lastGapIndex = index; }
    int gapDimensionCount() const { return m_gapDims.length(); }
    // Null for an index outside the list.
    OxaEditDimensionLength* gapDimension(int i) const;
    // The dimensions behind the last hover display, in the order handed over.
    int hoverDimensionCount() const { return static_cast<int>(m_hover.size()); }
    OxaEditDimensionLength* hoverDimension(int i) const
    {
        return i >= 0 && i < hoverDimensionCount() ? m_hover[static_cast<std::size_t>(i)].get() : nullptr;
    }

protected:
    // A dimension between two points in this set's orientation and offset, owned by the caller.
    OxaEditDimensionLength* makeDimension(const KoGePoint3d& start, const KoGePoint3d& end,
                                          void* appData = nullptr) const;
    // Bit 2 of dim as the invisible flag says.
    void applyInvisible(OxaEditDimension* dim) const;
    double gapLength(int i) const;
    // A hover request's start: the scale taken and the last hover display dropped; false while
    // hover dimensions are off or the string has no gap.
    bool beginHover(double scale);
    // The gap dimensions of getHotDimensions, built once until cleanUp: the host holds the data
    // of the first build, so a repeated request must not hand it a second copy.
    void buildGapDimensionsOnce(const KoDbObjectId& entId, double scale, KoArray<KoDbDimData*>& dims);
    // count node flags: true for the nodes 3 to count - 4.
    void flagInnerNodes(int count);
    // Two lengths of the start-offset dimension's host dimension, its measurement and its
    // elevation, times factor; false (both untouched) while it has none.
    bool readStartHostLengths(double factor, double& length1, double& length2);

    KoArray<KoGePoint3d> m_nodes;
    KoArray<KoGePoint3d> m_proposedNodes;
    std::vector<bool> m_nodeFlags;
    int m_editNodeIndex = -1;
    int m_firstGapIndex = 0;
    int m_lastGapIndex = 0;
    KoGeVector3d m_direction;
    KoGeVector3d m_normal;
    OxaRefPtr<KoGeVector3d> m_positiveDir;
    double m_offset;
    OxaRefPtr<OxaGripDimSetValue> m_setValue;
    EditType m_editType;
    KoArray<OxaEditDimensionLength*> m_gapDims;
    bool m_editNodeValid = false;
    // The host keeps only the data of the hover display; the dimensions behind it stay here
    // until the next hover request or cleanUp.
    std::vector<std::unique_ptr<OxaEditDimensionLength>> m_hover;

private:
    void deleteGapDimensions();
};
