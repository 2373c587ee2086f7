// Filters of a block reference: what of its block it shows. The spatial filter clips it to a
// boundary drawn in the reference's own plane.
#pragma once

#include "db/KoDbObject.h"
#include "ge/KoGePoint2d.h"
#include "ge/KoGeVector3d.h"

#include <vector>

class KoDbFilter : public KoDbObject {
public:
    KORX_DECLARE(KoDbFilter);
    // The class a reference keeps this filter under (one filter per class).
    virtual KoRxClass* indexClass() const { return nullptr; }
};

class KoDbSpatialFilter : public KoDbFilter {
public:
    KORX_DECLARE(KoDbSpatialFilter);
    KoDbSpatialFilter() = default;

    KoRxClass* indexClass() const override { return KoDbSpatialFilter::desc(); }

    // The boundary: a closed polygon of at least three points, or two points for a rectangle
    // (opposite corners), in the plane of the normal at the elevation. eInvalidInput otherwise.
    Kova::ErrorStatus setDefinition(const std::vector<KoGePoint2d>& points, const KoGeVector3d& normal,
                                    double elevation, double frontClip, double backClip, bool enabled);
    std::vector<KoGePoint2d> boundary() const;
    KoGeVector3d normal() const;
    double elevation() const;
    double frontClip() const;
    double backClip() const;
    bool isEnabled() const;

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

private:
    template <class Io>
    void fileFields(Io& io);
    std::vector<KoGePoint2d> m_points;
    KoGeVector3d m_normal{0, 0, 1};
    double m_elevation = 0, m_front = 0, m_back = 0;
    bool m_enabled = true;
};
