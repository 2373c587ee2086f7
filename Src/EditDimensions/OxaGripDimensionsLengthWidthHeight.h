// The length, the width and the height of a box-shaped grip's object: the length-width
// dimensions and a height dimension on the edge that faces the viewer.
#pragma once

#include "EditDimensions/OxaGripDimensionsLengthWidth.h"

// Adds the height of the box on the edge that faces the viewer.
class OXACORE_EXPORT OxaGripDimensionsLengthWidthHeight : public OxaGripDimensionsLengthWidth {
    OXACORE_RX_DECLARE(OxaGripDimensionsLengthWidthHeight);

    OxaGripDimensionsLengthWidthHeight(OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> lengthValue,
                                       OxaRefPtr<OxaGripDimSetValue> widthValue,
                                       OxaRefPtr<OxaGripDimSetValue> heightValue, const KoGePoint3d& origin,
                                       const KoGeVector3d& lengthDir, const KoGeVector3d& widthDir,
                                       const KoGeVector3d& heightDir, const KoGeVector3d& viewDir,
                                       double offset);
    ~OxaGripDimensionsLengthWidthHeight() override;

    // Also puts the plane back at the grip's height.
    void cleanUp() override;
    Kova::ErrorStatus getHoverDimensions(const KoDbObjectId& entId, double scale,
                                         KoArray<KoDbDimData*>& dims) override;
    Kova::ErrorStatus getHotDimensions(const KoDbObjectId& entId, double scale,
                                       KoArray<KoDbDimData*>& dims) override;
    // The plane follows the grip's height; the three dimensions keep clear of a shrinking box.
    void updateDimensions(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims) override;
    void setDimensionInvisible(bool on) override;

    const KoGeVector3d& heightDir() const { return m_heightDir; }
    OxaEditDimensionLengthRotated* heightDimension() const { return m_heightDim; }
    // 0 to 3: the edge the height dimension stands on.
    int heightEdge() const { return m_heightEdge; }

private:
    struct Edge {
        int index;
        KoGePoint3d corner;
        KoGeVector3d offsetDir, side;
    };
    // The edge of the four that faces the viewer most; the first of equals wins.
    Edge chooseEdge(const BoxPoint& box) const;
    // Where the height dimension of an edge starts.
    KoGePoint3d footOf(const Edge& edge) const;
    // The plane through the origin raised to a point's height.
    KoGePoint3d levelOf(const KoGePoint3d& point) const;

    KoGeVector3d m_heightDir;
    KoGeVector3d m_viewDir;
    OxaRefPtr<OxaGripDimSetValue> m_heightValue;
    OxaEditDimensionLengthRotated* m_heightDim = nullptr;
    int m_heightEdge = 0;
};
