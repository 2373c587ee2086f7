/*
 * Draws the arc for one anchored object: each draw opens the object for read, works out its
 * placement again and sends at most one arc to the stream. The class is registered with a factory
 * function, so a grip can name it by its class descriptor.
 */
#include "Anchor/OxaGripAdditionalGraphicsObjAnchor.h"

#include "App/OxaCoreApp.h"
#include "OxaDbGeo.h"
#include "OxaRxClassDecorator.h"
#include "OxaStreamKova.h"
#include "db/KoDbObjectPointer.h"
#include "ge/KoGeCircArc3d.h"
#include "ge/KoGeTol.h"

namespace {
KoRxObject* makeOxaGripAdditionalGraphicsObjAnchor()
{
    return new OxaGripAdditionalGraphicsObjAnchor();
}
} // namespace

OXACORE_RX_DEFINE(OxaGripAdditionalGraphicsObjAnchor, OxaGripAdditionalGraphics,
                  &makeOxaGripAdditionalGraphicsObjAnchor)

OxaRxClassDecorator gOxaDecoratorOxaGripAdditionalGraphicsObjAnchor(
    L"OxaGripAdditionalGraphicsObjAnchor", L"OxaGripAdditionalGraphics", &OxaGripAdditionalGraphicsObjAnchor::rxInit,
    &OxaGripAdditionalGraphicsObjAnchor::desc, &_hdllInstance, -1, -1);

OxaGripAdditionalGraphicsObjAnchor::~OxaGripAdditionalGraphicsObjAnchor() = default;

void OxaGripAdditionalGraphicsObjAnchor::draw(const KoDbObjectId& entId, OxaStreamKova* stream)
{
    if (!stream)
        return;
    KoDbObjectPointer<OxaDbGeo> object(entId, KoDb::kForRead);
    if (object.openStatus() != Kova::eOk)
        return;
    // Start from a fresh value, because set can return before it resets valid; a stale flag would
    // then draw the arc of an earlier placement.
    m_data = OxaGripFactoryObjAnchorTData();
    m_data.set(object.object());
    setupGraphics();
    pushGraphics(stream, kStandard);
    const double tol = KoGeContext::gTol.equalPoint();
    // Squares are compared to spare a root. Points that coincide have no computed grip point, so
    // there is nothing to draw an arc through.
    if (m_data.valid && m_data.objectLocation.distanceSqrdTo(m_data.targetLocation) >= tol * tol)
        stream->arc(KoGeCircArc3d(m_data.objectLocation, m_data.gripLocation, m_data.targetLocation));
    popGraphics(stream);
}
