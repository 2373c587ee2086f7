/*
 * Runs one grip through hovering, dragging and typed values, and shows the guides and extra
 * graphics as transients meanwhile. begin ends any hover, fixes the base point, activates the
 * constraint and ties the hot dimensions to it; move and typeValue then change the proposed point,
 * and end undoes the set-up and returns that point. Offsets are measured from the base point
 * throughout. The grip, constraint and dimension sets are used through plain pointers and have to
 * outlive this object.
 */
#include "OxaGripDrag.h"

#include "KoResbuf.h"
#include "OxaEditDimension.h"
#include "OxaGrip.h"
#include "OxaStreamKoGi.h"
#include "db/KoDbDimData.h"
#include "ed/KoEdSysVars.h"
#include "ed/jig/KoGiTransientManager.h"
#include "gi/KoGiViewport.h"
#include "gi/KoGiWorldDraw.h"

namespace {
// What the drag shows as transient graphics: drawn per viewport only, since it depends on the
// view the cursor moves in.
class OxaGripViewportDrawable : public KoGiDrawable {
public:
    bool isPersistent() const override { return false; }
    void setGsNode(KoGsNode* node) override { m_node = node; }
    KoGsNode* gsNode() const override { return m_node; }

protected:
    std::uint32_t subSetAttributes(KoGiDrawableTraits*) override { return 0; }
    bool subWorldDraw(KoGiWorldDraw*) override { return false; }

private:
    KoGsNode* m_node = nullptr;
};
} // namespace

// The guides of a constraint.
class OxaGripGuideDrawable : public OxaGripViewportDrawable {
public:
    explicit OxaGripGuideDrawable(OxaGripConstraint* constraint) : m_constraint(constraint) {}

protected:
    void subViewportDraw(KoGiViewportDraw* vd) override
    {
        if (!vd || !m_constraint)
            return;
        // The stream lives for this one call, as it wraps the viewport's own geometry.
        OxaStreamKoGi stream(nullptr, vd, &vd->geometry());
        m_constraint->draw(&stream);
    }

private:
    OxaGripConstraint* m_constraint;
};

// A grip's additional graphics for one draw type, at the grip's size in each viewport.
class OxaGripAddnGraphicsDrawable : public OxaGripViewportDrawable {
public:
    // pixelSize: the drag's size of a pixel, for a viewport that cannot tell its own.
    OxaGripAddnGraphicsDrawable(OxaGrip* grip, double pixelSize) : m_grip(grip), m_pixelSize(pixelSize) {}
    KoDbGripOperations::DrawType drawType() const { return m_type; }
    void setDrawType(KoDbGripOperations::DrawType type) { m_type = type; }

protected:
    void subViewportDraw(KoGiViewportDraw* vd) override
    {
        if (!vd || !m_grip)
            return;
        OxaStreamKoGi stream(m_grip->entId().database(), vd, &vd->geometry());
        m_grip->drawAdditionalGraphics(&stream, m_type, gripSize(vd->viewport()));
    }

private:
    // GRIPSIZE is in pixels; the grips take their size in drawing units at the grip's point.
    double gripSize(const KoGiViewport& viewport) const
    {
        // The default of 5 pixels stays when the variable cannot be read or is not a short.
        double pixels = 5.0;
        resbuf value{};
        if (koedGetVar(L"GRIPSIZE", &value) == KoRes::kNorm && value.restype == KoRt::kShort)
            pixels = value.resval.rint;
        // The drag image sits at the proposed point, and the scale is taken there because it can
        // differ across a perspective view.
        const KoGePoint3d& at =
            m_type == KoDbGripOperations::kDragImageGrip ? m_grip->proposedPoint() : m_grip->basePoint();
        KoGePoint2d perUnit;
        viewport.getNumPixelsInUnitSquare(at, perUnit);
        // With 10 pixels and 20 pixels per unit the size is 0.5 units. If the viewport reports no
        // positive scale, a pixel size of 0.1 gives 1 unit instead.
        return perUnit.x > 0.0 ? pixels / perUnit.x : pixels * m_pixelSize;
    }

    OxaGrip* m_grip;
    double m_pixelSize;
    KoDbGripOperations::DrawType m_type = KoDbGripOperations::kHoverGrip;
};

OxaGripDrag::OxaGripDrag(OxaGrip* grip, OxaGripConstraint* constraint, OxaGripDimensions* dims, double scale)
    : m_grip(grip), m_constraint(constraint), m_dims(dims), m_scale(scale)
{
}

const KoGiDrawable* OxaGripDrag::guides() const { return m_guides.get(); }

const KoGiDrawable* OxaGripDrag::additionalGraphics() const
{
    return m_addnShown ? m_addn.get() : nullptr;
}

KoDbGripOperations::DrawType OxaGripDrag::additionalGraphicsDrawType() const
{
    return m_addn ? m_addn->drawType() : KoDbGripOperations::kWarmGrip;
}

void OxaGripDrag::showAdditionalGraphics(KoDbGripOperations::DrawType type)
{
    if (!m_grip)
        return;
    // Made once and kept when hidden, so later calls only change its draw type.
    if (!m_addn)
        m_addn = std::make_unique<OxaGripAddnGraphicsDrawable>(m_grip, m_scale);
    m_addn->setDrawType(type);
    KoGiTransientManager* tm = kogiGetTransientManager();
    if (!tm)
        return;
    // The flag follows the result of addTransient, so a failed add is tried again on the next call
    // instead of being updated.
    if (m_addnShown)
        tm->updateTransient(m_addn.get(), KoArray<int>());
    else
        m_addnShown = tm->addTransient(m_addn.get(), kKoGiDirectShortTerm, 0, KoArray<int>());
}

void OxaGripDrag::hideAdditionalGraphics()
{
    if (m_addnShown)
        if (KoGiTransientManager* tm = kogiGetTransientManager())
            tm->eraseTransient(m_addn.get(), KoArray<int>());
    m_addnShown = false;
    // Off the screen now: the next hover or drag draws them afresh.
    if (OxaGripAdditionalGraphics* graphics = m_grip ? m_grip->additionalGraphics() : nullptr)
        graphics->cleanup();
}

OxaGripDrag::~OxaGripDrag()
{
    // At most one of the two states holds, because begin ends the hover and hover does nothing
    // during a drag.
    if (m_dragging)
        end();
    if (m_hovering)
        endHover();
}

const KoArray<KoDbDimData*>& OxaGripDrag::hover()
{
    // A repeated call while hovering returns the list already filled, without asking for the
    // dimensions again.
    if (m_grip && !m_hovering && !m_dragging) {
        if (m_dims)
            m_dims->getHoverDimensions(m_grip->entId(), m_scale, m_hover);
        m_hovering = true;
        showAdditionalGraphics(KoDbGripOperations::kHoverGrip);
    }
    return m_hover;
}

void OxaGripDrag::endHover()
{
    // Emptied before cleanUp, so that the list keeps no pointers to data the clean-up may delete.
    m_hover.setLogicalLength(0);
    if (m_hovering) {
        if (m_dims)
            m_dims->cleanUp();
        hideAdditionalGraphics();
    }
    m_hovering = false;
}

void OxaGripDrag::begin(const KoGePoint3d& gripPoint)
{
    if (!m_grip || m_dragging)
        return;
    // The hover's dimensions are cleaned up first, because the same set supplies the hot ones
    // below.
    endHover();
    m_grip->setBasePoint(gripPoint);
    m_grip->setProposedPoint(gripPoint);
    m_dragging = true;
    m_entityTook = false;
    m_applied = KoGeVector3d(0, 0, 0);
    if (m_constraint) {
        m_constraint->activate();
        m_constraint->filterInputPoint(gripPoint);
        m_constraint->activateDraw();
        m_guides = std::make_unique<OxaGripGuideDrawable>(m_constraint);
        if (KoGiTransientManager* tm = kogiGetTransientManager())
            tm->addTransient(m_guides.get(), kKoGiDirectShortTerm, 0, KoArray<int>());
    }
    if (m_dims) {
        m_dims->getHotDimensions(m_grip->entId(), m_scale, m_hot);
        if (m_constraint) {
            m_switch = std::make_unique<OxaGripDynamicConstraintSwitch>(m_constraint);
            // Has to follow getHotDimensions, since the set values are collected from m_hot; their
            // locks are numbered from 0.
            m_dims->setupSwitchConstraint(m_switch.get(), 0, m_hot);
        }
    }
    showAdditionalGraphics(KoDbGripOperations::kHotGrip);
}

Kova::ErrorStatus OxaGripDrag::move(const KoGePoint3d& cursor)
{
    if (!m_dragging)
        return Kova::eNotApplicable;
    Kova::ErrorStatus es = Kova::eOk;
    m_entityTook = false;
    if (m_constraint) {
        m_constraint->filterInputPoint(cursor);
        KoGePoint3d mapped;
        es = m_constraint->process(mapped);
        // If the constraint fails, the grip keeps its last proposed point; the graphics and
        // dimensions are still refreshed and the error is returned.
        if (es == Kova::eOk)
            m_grip->setProposedPoint(mapped);
        if (KoGiTransientManager* tm = kogiGetTransientManager())
            tm->updateTransient(m_guides.get(), KoArray<int>());
    } else {
        m_grip->setProposedPoint(cursor);
    }
    showAdditionalGraphics(KoDbGripOperations::kDragImageGrip);
    if (m_dims)
        m_dims->updateDimensions(nullptr, &m_hot);
    return es;
}

Kova::ErrorStatus OxaGripDrag::typeValue(double value, OxaDbEntity* entity)
{
    if (!m_dragging)
        return Kova::eNotApplicable;
    KoDbDimData* target = nullptr;
    // The first editable dimension with focus wins; without one, the second loop takes the first
    // editable dimension.
    for (int i = 0; i < m_hot.length() && !target; ++i)
        if (m_hot[i] && m_hot[i]->isEditable() && m_hot[i]->isFocal())
            target = m_hot[i];
    for (int i = 0; i < m_hot.length() && !target; ++i)
        if (m_hot[i] && m_hot[i]->isEditable())
            target = m_hot[i];
    if (!target)
        return Kova::eNotApplicable;
    // Application data is an OxaGripDimSetValue only when the framework's callback is set, so the
    // cast depends on this check.
    auto* setValue = target->dimValueFunc() == &OxaEditDimension::dimValueCallback
                         ? static_cast<OxaGripDimSetValue*>(target->appData())
                         : nullptr;
    if (entity && setValue) {
        KoGeVector3d applied;
        const Kova::ErrorStatus es = setValue->applyToEntity(entity, value, applied);
        // Only eNotApplicable passes the value on to the dimension below; any other result,
        // including a refusal, is final.
        if (es != Kova::eNotApplicable) {
            if (es == Kova::eOk) {
                m_entityTook = true;
                // Displacements taken by the entity add up: (2,0,0) and then (1,0,0) put the grip
                // at the base point plus (3,0,0).
                m_applied += applied;
                m_grip->setProposedPoint(m_grip->basePoint() + m_applied);
                showAdditionalGraphics(KoDbGripOperations::kDragImageGrip);
            }
            if (m_dims)
                m_dims->updateDimensions(nullptr, &m_hot);
            return es;
        }
    }
    // A value the dimension refuses leaves the grip where it is.
    const KoGePoint3d before = m_grip->proposedPoint();
    // The dimension works with displacements, so the current point is passed relative to the base
    // point.
    KoGeVector3d offset = before - m_grip->basePoint();
    Kova::ErrorStatus es = target->acceptValue(nullptr, value, offset);
    // So does a value that puts the grip where its constraint would not let the cursor take it
    // (beyond a limit of its locus).
    if (es == Kova::eOk && m_constraint) {
        const KoGePoint3d wanted = m_grip->proposedPoint();
        KoGePoint3d mapped;
        m_constraint->filterInputPoint(wanted);
        // If the locus ends at 10 and the value asks for 12, the constraint fails or maps to
        // another point, and the value is refused.
        if (m_constraint->process(mapped) != Kova::eOk || !mapped.isEqualTo(wanted)) {
            m_grip->setProposedPoint(before);
            // The constraint was just fed the refused point, so it is run again on the old one to
            // match the restored grip.
            m_constraint->filterInputPoint(before);
            m_constraint->process(mapped);
            es = Kova::eOutOfRange;
        }
    }
    if (es == Kova::eOk)
        showAdditionalGraphics(KoDbGripOperations::kDragImageGrip);
    if (m_dims)
        m_dims->updateDimensions(nullptr, &m_hot);
    return es;
}

KoGePoint3d OxaGripDrag::end()
{
    if (!m_dragging)
        return m_grip ? m_grip->proposedPoint() : KoGePoint3d();
    m_dragging = false;
    // The set values point to the switch, so they are released before it is destroyed, while m_hot
    // still lists them.
    if (m_switch) {
        if (m_dims)
            m_dims->releaseSwitchConstraint(m_switch.get(), m_hot);
        m_switch.reset();
    }
    if (m_constraint) {
        // The transient manager was given this drawable's address, so it is erased there before
        // being destroyed.
        if (KoGiTransientManager* tm = kogiGetTransientManager())
            tm->eraseTransient(m_guides.get(), KoArray<int>());
        m_guides.reset();
        m_constraint->releaseInnerConstraints();
        m_constraint->reset();
        m_constraint->deactivateDraw();
        m_constraint->deactivate();
    }
    hideAdditionalGraphics();
    // Emptied only after the switch was released through it, and before cleanUp may delete the
    // data it points to.
    m_hot.setLogicalLength(0);
    if (m_dims)
        m_dims->cleanUp();
    return m_grip->proposedPoint();
}
