// The stream an entity draws through on screen, in plots and in transient graphics: primitives
// go to the host's draw context. Over no draw context it draws nothing.
#pragma once

#include "OxaStreamKova.h"

class KoGiCommonDraw;
class KoGiGeometry;
class KoGiWorldDraw;

class OXABASE_EXPORT OxaStreamKoGi : public OxaStreamKova {
public:
    OxaStreamKoGi(KoDbDatabase* db, KoGiWorldDraw* worldDraw);
    OxaStreamKoGi(KoDbDatabase* db, KoGiCommonDraw* draw, KoGiGeometry* geometry);

    void streamWcs(const KoGePoint3d* points, int count, bool closed, EntType type,
                   const KoGeVector3d* normal) override;
    void streamPolygonWcs(const KoGePoint3d* points, int count) override;
    void streamArcWcs(const KoGeCircArc3d& arc) override;
    void streamTextWcs(const KoGePoint3d& position, const KoGeVector3d& normal, const KoGeVector3d& direction,
                       double height, const std::wstring& string) override;
    void streamBlockRefWcs(KoDbObjectId blockId, const KoGeMatrix3d& xform) override;
    void streamEntity(KoDbEntity* entity) override;
    bool forScreen() const override;

    // The infinite construction line through two world points; pushed transforms do not move it.
    void streamXlineWcs(const KoGePoint3d& first, const KoGePoint3d& second);
    // With it set, "by layer" colour is drawn as the colour of the layer in force (the pushed
    // layer, else the properties' layer).
    void setResolveByLayerTraits(bool on) { m_resolveByLayer = on; }
    bool resolveByLayerTraits() const { return m_resolveByLayer; }

private:
    // The colour, and a pushed layer and linetype, as the traits of the next primitive.
    void applyColor();
    bool m_resolveByLayer = false;

    KoGiCommonDraw* m_draw;
    KoGiGeometry* m_geometry;
};
