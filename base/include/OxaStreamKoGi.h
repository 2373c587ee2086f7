// The stream over a host world draw: what an entity streams is drawn into the host's
// graphics of that draw (screen or transient graphics).
#pragma once

#include "OxaStreamKova.h"

#include <memory>

class KoGiWorldDraw;
class OxaStreamGi;

class OXABASE_EXPORT OxaStreamKoGi : public OxaStreamKova {
public:
    OxaStreamKoGi(KoDbDatabase* db, KoGiWorldDraw* worldDraw);
    ~OxaStreamKoGi() override;

    void streamWcs(const KoGePoint3d* points, int count, bool closed, EntType type,
                   const KoGeVector3d* normal) override;
    void streamPolygonWcs(const KoGePoint3d* points, int count) override;
    void streamArcWcs(const KoGeCircArc3d& arc) override;
    void streamTextWcs(const KoGePoint3d& position, const KoGeVector3d& normal, const KoGeVector3d& direction,
                       double height, const std::wstring& string) override;
    void streamBlockRefWcs(KoDbObjectId blockId, const KoGeMatrix3d& xform) override;
    void streamEntity(KoDbEntity* entity) override;
    bool forScreen() const override;

private:
    // The host drawing of the base library's own screen stream, given this stream's colour
    // for each primitive.
    template <class F> void draw(F&& f);

    std::unique_ptr<OxaStreamGi> m_out;
};
