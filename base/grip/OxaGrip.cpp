/*
 * Holds what belongs to one grip of an entity: its points, constraint, dimension sets and
 * additional graphics. The graphics are made on the first draw, from the class that
 * additionalGraphicsDrawObject names, initialised from the entity and then kept for later draws.
 * The defaults here name no such class, accept a move without changing anything and leave the grip
 * visible from every direction.
 */
#include "OxaGrip.h"

#include "OxaDbEntity.h"
#include "OxaEditDimension.h"
#include "OxaEditState.h"
#include "OxaGripAdditionalGraphics.h"
#include "OxaStreamKova.h"
#include "db/KoDbObjectPointer.h"
#include "gi/KoGiWorldDraw.h"

KORX_DEFINE(OxaGrip, KoRxObject)

OxaGrip::OxaGrip(OxaGripFactory* factory, const OxaDbEntity* entity)
    : m_entId(entity ? entity->objectId() : KoDbObjectId()), m_factory(factory)
{
}

OxaGrip::~OxaGrip()
{
    // The grip owns the sets appended to it; they are deleted while the constraint still exists.
    for (OxaGripDimensions* dims : m_dims)
        delete dims;
    m_constraint.reset();
}

void OxaGrip::setConstraint(OxaGripConstraint* constraint)
{
    // Handing in the constraint already held must change nothing, since a reset to the same
    // pointer could destroy it.
    if (constraint != m_constraint.get())
        m_constraint.reset(constraint);
}

Kova::ErrorStatus OxaGrip::move(OxaDbEntity* /*entity*/, const KoGeVector3d& /*delta*/)
{
    return Kova::eOk;
}

int OxaGrip::hotGrip(OxaDbEntity* /*entity*/)
{
    return KoDbGripOperations::eOk;
}

void OxaGrip::viewportDraw(KoGiViewportDraw* vd, const KoDbObjectId& /*entId*/)
{
    if (vd)
        vd->geometry().polyline(1, &m_basePoint);
}

const wchar_t* OxaGrip::toolTip()
{
    return L"";
}

void OxaGrip::dragStatus(OxaDbEntity* /*entity*/, KoDbGripOperations::GripStatus /*status*/) {}

OxaGripData* OxaGrip::gripData()
{
    return nullptr;
}

void OxaGrip::drawAdditionalGraphics(OxaStreamKova* stream, KoDbGripOperations::DrawType type, double /*size*/)
{
    if (!m_addnGraphics && additionalGraphicsDrawObject()) {
        // The entity is opened only while no graphics exist; if it cannot be read, nothing is
        // drawn and the next call tries again.
        KoDbObjectPointer<OxaDbEntity> entity(m_entId, KoDb::kForRead);
        if (entity.openStatus() == Kova::eOk)
            makeAdditionalGraphics(entity.object());
    }
    drawAdditionalGraphicsObject(stream, type);
}

OxaGripData* OxaGrip::getGripDataToChange()
{
    if (!m_gripData)
        m_gripData = std::make_unique<OxaGripData>(0, 0, 0, 0u);
    return m_gripData.get();
}

KoRxClass* OxaGrip::additionalGraphicsDrawObject()
{
    return nullptr;
}

bool OxaGrip::isVisible(const KoGeVector3d& viewDir)
{
    const OxaGripData* data = gripData();
    const int type = data ? data->viewDirVisibilityType() : 0;
    if (type != 1 && type != 2)
        return true;
    // With a normal of (0,0,1), a view along (0,0,1) shows both types, (1,0,1) shows type 2 only,
    // and (1,0,0) shows neither. A zero vector gives no direction to judge by, so the grip stays
    // visible.
    const KoGeVector3d normal = m_xDir.crossProduct(m_yDir);
    if (normal.isZeroLength() || viewDir.isZeroLength())
        return true;
    if (type == 1)
        return normal.isParallelTo(viewDir);
    return !normal.isPerpendicularTo(viewDir);
}

OxaGripAdditionalGraphics* OxaGrip::makeAdditionalGraphics(const OxaDbEntity* entity)
{
    if (m_addnGraphics)
        return m_addnGraphics.get();
    KoRxClass* cls = additionalGraphicsDrawObject();
    KoRxObject* made = cls ? cls->create() : nullptr;
    std::unique_ptr<OxaGripAdditionalGraphics> graphics(OxaGripAdditionalGraphics::cast(made));
    if (!graphics) {
        // The failed cast left the unique_ptr empty, so an object of the wrong class has to be
        // deleted here.
        delete made;
        return nullptr;
    }
    if (graphics->init(entity) != Kova::eOk)
        return nullptr;
    m_addnGraphics = std::move(graphics);
    return m_addnGraphics.get();
}

bool OxaGrip::drawAdditionalGraphicsObject(OxaStreamKova* stream, KoDbGripOperations::DrawType type)
{
    if (!stream || !m_addnGraphics || !m_addnGraphics->worksWith(type))
        return false;
    m_addnGraphics->draw(m_entId, stream);
    m_addnGraphics->setDrawnStatus(type, true);
    return true;
}

Kova::ErrorStatus OxaGrip::setCurrentEditState(OxaEditStateGrip* state)
{
    if (!state)
        return Kova::eNullObjectPointer;
    // States are registered under the entity's id, not the grip's, so removeEditState works on the
    // entity's registration.
    return state->registerState(m_entId);
}

Kova::ErrorStatus OxaGrip::removeEditState()
{
    return OxaEditStateManager::instance()->unregisterState(m_entId);
}

void OxaGrip::appendDimensions(OxaGripDimensions* dims)
{
    // Ownership passes to the grip, so a set may be appended only once; the destructor deletes
    // each entry.
    if (dims)
        m_dims.push_back(dims);
}

OxaGripDimensions* OxaGrip::dimension(int index) const
{
    return index >= 0 && index < numDimensions() ? m_dims[static_cast<size_t>(index)] : nullptr;
}

KORX_DEFINE(OxaGripConstraint, KoRxObject)

void OxaGripConstraint::pushGraphics(OxaStreamKova* stream, int type)
{
    if (stream)
        stream->pushColor(type == kAtLimit ? kLimitColor : kGuideColor);
}

void OxaGripConstraint::popGraphics(OxaStreamKova* stream)
{
    if (stream)
        stream->popColor();
}
