/*
 * Keeps owned points sorted by their curve parameter and turns pairs of them into dimensions in
 * the working drawing. insertPoint upholds the order, and createDimensions relies on it when it
 * pairs neighbours and takes the front and back points as the ends of the overall row. It settles
 * style, scale and spacing once, then createDimension makes a linear or an angular dimension for
 * each pair, depending on the base curve. The base should be set before points are inserted,
 * because it decides which of two duplicates stays.
 */
#include "Utils/OxaDimPointList.h"

#include "OxaBaseUtils.h"
#include "OxaDbVarsDwgSetup.h"
#include "Utils/OxauDocuments.h"
#include "db/KoDbAnnotationScale.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDimStyleTable.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbDimension.h"
#include "db/entities/KoDbViewport.h"
#include "ed/jig/KoEdView.h"
#include "ge/KoGeCircArc3d.h"
#include "ge/KoGeLinearEnt3d.h"
#include "ge/KoGeTol.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double kZero = 1e-8;

bool isLine(const KoGeCurve3d* curve) { return curve && curve->isKindOf(KoGe::kLinearEnt3d); }
bool isArc(const KoGeCurve3d* curve) { return curve && curve->isKindOf(KoGe::kCircArc3d); }

// Model units per paper unit of the current viewport, negated; 0 when there is none to ask.
double viewportFallback()
{
    const KoDbObjectId vpId = koedGetCurViewportObjectId();
    if (vpId.isNull())
        return 0.0;
    KoDbObjectPointer<KoDbViewport> vp(vpId, KoDb::kForRead);
    if (vp.openStatus() != Kova::eOk) {
        Oxa::rxErrorMsg(vp.openStatus());
        return 0.0;
    }
    // A view 480 units high in a viewport 10 high gives -48. The caller uses the absolute value,
    // and a zero height yields 0 instead of a division by zero.
    return vp->height() != 0.0 ? -vp->viewHeight() / vp->height() : 0.0;
}

// Drawing units per paper unit of the current annotation scale; 0 when it has none.
double annotationFallback(const KoDbDatabase* db)
{
    std::unique_ptr<KoDbAnnotationScale> scale(db->cannoscale());
    double paper = 0.0, drawing = 0.0;
    if (!scale || scale->getPaperUnits(paper) != Kova::eOk || scale->getDrawingUnits(drawing) != Kova::eOk ||
        paper == 0.0)
        return 0.0;
    // One paper unit standing for 48 drawing units gives 48.
    return drawing / paper;
}

} // namespace

OxaDimPointList::~OxaDimPointList()
{
    removeAll();
    delete m_base;
}

void OxaDimPointList::setBaseGeometry(KoGeCurve3d* curve, const KoGeVector3d& normal)
{
    // Setting the same curve again must not delete it, or m_base would dangle. Points already
    // listed keep their old parameters, which are not recomputed for a new curve.
    if (curve != m_base)
        delete m_base;
    m_base = curve;
    m_normal = normal;
}

double OxaDimPointList::distanceToBase(const OxaDimPoint& point) const
{
    // Without a base every distance is 0, so the point listed first wins over a later duplicate.
    return m_base ? m_base->distanceTo(point.sourcePoint()) : 0.0;
}

void OxaDimPointList::insertPoint(OxaDimPoint* point)
{
    if (!point)
        return;
    const double tol = KoGeContext::gTol.equalPoint();
    // A reference to the slot, so that a nearer point can take the listed one's place.
    for (OxaDimPoint*& listed : m_points) {
        // Must come before the duplicate test, which would otherwise delete the point while it is
        // still listed.
        if (listed == point)
            return;
        // Only points of one type are duplicates; an opening and a chain point at the same
        // parameter both stay.
        if (listed->type() != point->type() || std::fabs(listed->param() - point->param()) > tol)
            continue;
        // Of two points at one place the one that lies nearer the base curve stays.
        if (distanceToBase(*point) < distanceToBase(*listed)) {
            delete listed;
            listed = point;
        } else {
            delete point;
        }
        return;
    }
    // Inserting 5 into 0, 5, 9 puts it at index 1, ahead of the equal one. Changing a parameter
    // after insertion would break this order.
    auto at = std::find_if(m_points.begin(), m_points.end(),
                           [&](const OxaDimPoint* p) { return !(p->param() < point->param()); });
    m_points.insert(at, point);
}

void OxaDimPointList::transferDimPoints(OxaDimPointList& other)
{
    if (&other == this)
        return;
    std::vector<OxaDimPoint*> moving;
    // The other list is emptied first, so no point has two owners while insertPoint keeps or
    // deletes it.
    moving.swap(other.m_points);
    for (OxaDimPoint* p : moving)
        insertPoint(p);
}

bool OxaDimPointList::hasOpenings() const
{
    return std::any_of(m_points.begin(), m_points.end(), [](const OxaDimPoint* p) { return p->isOpeningType(); });
}

void OxaDimPointList::removeAll()
{
    for (OxaDimPoint* p : m_points)
        delete p;
    m_points.clear();
}

void OxaDimPointList::createDimensions(bool side)
{
    if (m_points.size() < 2 || !(isLine(m_base) || isArc(m_base)))
        return;
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    if (!db)
        return;

    // These values stand when the drawing setup cannot be opened.
    double scale = 96.0;
    int linearFormat = 4, angularFormat = 2;
    OxaDbVarsDwgSetup* setup = nullptr;
    if (OxaDbVarsDwgSetup::get(setup, KoDb::kForRead, db) == Kova::eOk) {
        scale = setup->dwgScale();
        linearFormat = setup->linearDisplayFormat();
        angularFormat = setup->angularDisplayFormat();
        setup->close();
    }

    auto style = std::make_unique<KoDbDimStyleTableRecord>();
    KoDbDimStyleTableRecord* record = style.get();
    KoDbObjectId styleId;
    // Must match the class that createDimension makes for this kind of base.
    const KoRxClass* kind = isLine(m_base) ? KoDbRotatedDimension::desc() : KoDb3PointAngularDimension::desc();
    // On failure createDimension gets a null style and leaves the values the dimension took when
    // it was appended.
    if (db->getDimstyleChildData(kind, record, styleId) != Kova::eOk)
        style.reset();

    // The row spacing is the dimension-line increment in paper units, brought to the drawing by
    // the dimension scale or, where that fits to the viewport, by the viewport's own scale.
    const double spacing = db->headerVars().getReal(L"DIMDLI");
    const double dimScale = db->dimscale();
    const bool paper = Oxau::isPaperSpace(db, false);
    double rowSpacing;
    // With an increment of 0.5 and a dimension scale of 48, rows lie 24 units apart; in paper
    // space the dimensions themselves are then given scale 1.
    if (std::fabs(dimScale) > kZero) {
        rowSpacing = spacing * dimScale;
        scale = paper ? 1.0 : dimScale;
    } else {
        double fallback = annotationFallback(db);
        // Any current viewport overrides the annotation scale, even when its own result is 0; that
        // case ends at a factor of 1.
        if (!koedGetCurViewportObjectId().isNull())
            fallback = viewportFallback();
        if (std::fabs(fallback) <= kZero)
            fallback = 1.0;
        rowSpacing = std::fabs(fallback) * spacing;
        // A zero scale tells createDimension not to set one. In model space the drawing scale read
        // above stays in force.
        if (paper)
            scale = 0.0;
    }
    // For a line along X with normal Z, true puts the rows towards +Y; for an arc, true makes them
    // larger in radius than the base.
    if (!side)
        rowSpacing = -rowSpacing;

    const auto build = [&](const OxaDimPoint& a, const OxaDimPoint& b, double offset) {
        createDimension(a, b, offset, scale, linearFormat, angularFormat, style.get());
    };

    double chainOffset = 0.0;
    // Openings get their own row on the base curve, joining every neighbouring pair, and push the
    // chain out by one row.
    if (hasOpenings()) {
        for (size_t i = 1; i < m_points.size(); ++i)
            build(*m_points[i - 1], *m_points[i], 0.0);
        chainOffset = rowSpacing;
    }
    // The first point starts the chain whatever its type; after it openings are skipped. Types 0,
    // 2, 4, 1 at 0, 3, 5, 10 give the opening row 0-3, 3-5, 5-10 and the single chain dimension
    // 0-10.
    const OxaDimPoint* previous = m_points.front();
    for (size_t i = 1; i < m_points.size(); ++i) {
        if (m_points[i]->isOpeningType())
            continue;
        build(*previous, *m_points[i], chainOffset);
        previous = m_points[i];
    }
    const auto counting = std::count_if(m_points.begin(), m_points.end(),
                                        [](const OxaDimPoint* p) { return p->countsForOverall(); });
    // Type 0 points at 0, 4 and 10 give the chain 0-4, 4-10 and an overall 0-10 one row further
    // out. With just 0 and 10 the chain already spans the whole length.
    if (counting >= 3)
        build(*m_points.front(), *m_points.back(), chainOffset + rowSpacing);
}

Kova::ErrorStatus OxaDimPointList::createDimension(const OxaDimPoint& first, const OxaDimPoint& second, double offset,
                                                   double scale, int linearFormat, int angularFormat,
                                                   const KoDbDimStyleTableRecord* style)
{
    // Neighbours of different types can share a parameter; they would give a dimension of no
    // length, so this counts as success with nothing made.
    if (std::fabs(first.param() - second.param()) <= KoGeContext::gTol.equalPoint())
        return Kova::eOk;
    const double middle = (first.param() + second.param()) / 2.0;
    KoDbDimension* dimension = nullptr;
    if (isLine(m_base)) {
        const KoGeVector3d direction = static_cast<const KoGeLinearEnt3d*>(m_base)->direction();
        const KoGeVector3d across = m_normal.crossProduct(direction).normal();
        auto* rotated = new KoDbRotatedDimension();
        // The angle is measured about the normal, so the dimension runs parallel to the base line
        // even when the measured points lie off it.
        rotated->setRotation(KoGeVector3d::kXAxis.angleTo(direction, m_normal));
        rotated->setXLine1Point(first.sourcePoint());
        rotated->setXLine2Point(second.sourcePoint());
        rotated->setDimLinePoint(m_base->evalPoint(middle) + across * offset);
        rotated->setNormal(m_normal);
        dimension = rotated;
    } else if (isArc(m_base)) {
        const auto* arc = static_cast<const KoGeCircArc3d*>(m_base);
        // A copy is resized, since the base arc serves the other rows too.
        std::unique_ptr<KoGeCircArc3d> row(arc->copy());
        const double radius = arc->radius() + offset;
        // An inward offset can exceed the radius: 10 with an offset of -12 would be -2, so 1 is
        // used instead.
        row->setRadius(radius > 0.0 ? radius : 1.0);
        auto* angular = new KoDb3PointAngularDimension();
        angular->setCenterPoint(arc->center());
        angular->setXLine1Point(first.sourcePoint());
        angular->setXLine2Point(second.sourcePoint());
        angular->setArcPoint(row->evalPoint(middle));
        angular->setNormal(m_normal);
        dimension = angular;
    } else {
        return Kova::eNotApplicable;
    }

    // Appending takes the drawing's defaults, so the style values follow it. The dimension is the
    // drawing's once appended, and closed however the call ends; one refused, by a status or a
    // reactor's throw, is freed.
    KoDbObjectPointer<KoDbDimension> made(dimension);
    KoDbObjectId id;
    if (Kova::ErrorStatus es = Oxa::addToCurrentSpace(dimension, id); es != Kova::eOk)
        return es;
    if (style)
        dimension->setDimstyleData(style);
    if (std::fabs(scale) > kZero)
        dimension->setDimscale(scale);
    // Lines take the linear unit format and arcs the angular one, matching the class made above.
    if (isLine(m_base))
        dimension->setDimlunit(linearFormat);
    else
        dimension->setDimaunit(angularFormat);
    made.close();
    // Reopened by id for the layer change, since the first pointer was closed just before; this
    // one closes the dimension on return.
    KoDbObjectPointer<KoDbDimension> placed(id, KoDb::kForWrite);
    if (placed.openStatus() != Kova::eOk)
        return placed.openStatus();
    // A drawing whose layer key style has no dimension key keeps the current layer.
    Oxa::setLayer(placed.object(), L"DIMLINE");
    return Kova::eOk;
}
