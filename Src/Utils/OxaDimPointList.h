// Dimension points along a base line or arc, kept in curve order, and the rows of dimensions
// made from them: openings, the chain and the overall dimension.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"
#include "win/CObject.h"

#include <vector>

class KoGeCurve3d;
class KoDbDimStyleTableRecord;

class OXACORE_EXPORT OxaDimPoint : public CObject {
public:
    // The callers' kinds of point: 2 to 4 are openings; 0, 1 and 5 count for the overall
    // dimension.
    enum Type : int { kOpeningFirst = 2, kOpeningLast = 4 };

    Type type() const { return m_type; }
    void setType(Type type) { m_type = type; }
    double param() const { return m_param; }
    void setParam(double param) { m_param = param; }
    const KoGePoint3d& sourcePoint() const { return m_source; }
    void setSourcePoint(const KoGePoint3d& point) { m_source = point; }
    bool isOpeningType() const { return m_type >= kOpeningFirst && m_type <= kOpeningLast; }
    bool countsForOverall() const { return m_type == 0 || m_type == 1 || m_type == 5; }

private:
    double m_param = 0.0;
    Type m_type = Type(0);
    KoGePoint3d m_source;
};

class OXACORE_EXPORT OxaDimPointList : public CObject {
public:
    OxaDimPointList() = default;
    ~OxaDimPointList() override;
    OxaDimPointList(const OxaDimPointList&) = delete;
    OxaDimPointList& operator=(const OxaDimPointList&) = delete;

    // Takes the curve (a line or a circular arc).
    void setBaseGeometry(KoGeCurve3d* curve, const KoGeVector3d& normal);
    // Takes the point; a duplicate of a listed one is deleted at once, so the caller must not
    // use it afterwards.
    void insertPoint(OxaDimPoint* point);
    void transferDimPoints(OxaDimPointList& other);
    int dimPointCount() const { return static_cast<int>(m_points.size()); }
    OxaDimPoint* dimPoint(int index) const { return m_points[static_cast<size_t>(index)]; }
    bool hasOpenings() const;
    void removeAll();

    // Builds the rows in the current space of the working drawing, on one side of the base
    // curve or the other.
    void createDimensions(bool side);
    // One dimension from first to second, offset from the base curve; nothing for points at
    // one parameter.
    Kova::ErrorStatus createDimension(const OxaDimPoint& first, const OxaDimPoint& second, double offset,
                                      double scale, int linearFormat, int angularFormat,
                                      const KoDbDimStyleTableRecord* style);

private:
    double distanceToBase(const OxaDimPoint& point) const;

    KoGeCurve3d* m_base = nullptr;
    KoGeVector3d m_normal{0, 0, 1};
    std::vector<OxaDimPoint*> m_points;
};
