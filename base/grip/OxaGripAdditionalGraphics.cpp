/*
 * Keeps the drawing state of a grip's extra graphics: a bit for each draw type already drawn, and
 * the colour and linetype pushed around the drawing. setupGraphics has to run before pushGraphics
 * for the grip linetype to be used.
 */
#include "OxaGripAdditionalGraphics.h"

#include "OxaGripUtils.h"
#include "OxaStreamKova.h"

KORX_DEFINE(OxaGripAdditionalGraphics, KoRxObject)

namespace {
unsigned bitOf(KoDbGripOperations::DrawType type)
{
    const int t = static_cast<int>(type);
    // Type 3 gives bit 8. A type outside 0 to 15 gives 0, so it never reads as drawn and setting
    // it changes nothing.
    return t >= 0 && t < 16 ? 1u << t : 0u;
}
} // namespace

OxaGripAdditionalGraphics::~OxaGripAdditionalGraphics() = default;

bool OxaGripAdditionalGraphics::worksWith(KoDbGripOperations::DrawType type) const
{
    return type == KoDbGripOperations::kHoverGrip || type == KoDbGripOperations::kHotGrip ||
           type == KoDbGripOperations::kDragImageGrip;
}

bool OxaGripAdditionalGraphics::isDrawn(KoDbGripOperations::DrawType type) const
{
    return (m_drawn & bitOf(type)) != 0;
}

void OxaGripAdditionalGraphics::setDrawnStatus(KoDbGripOperations::DrawType type, bool drawn)
{
    if (drawn)
        m_drawn |= bitOf(type);
    else
        m_drawn &= ~bitOf(type);
}

void OxaGripAdditionalGraphics::cleanup()
{
    clearDrawnStatus();
}

void OxaGripAdditionalGraphics::draw(const KoDbObjectId& /*entId*/, OxaStreamKova* /*stream*/) {}

Kova::ErrorStatus OxaGripAdditionalGraphics::init(const OxaDbEntity* /*entity*/)
{
    return Kova::eOk;
}

void OxaGripAdditionalGraphics::setupGraphics()
{
    m_linetype = Oxa::getGripGraphicsLTypeID(OxaGripUtils::AddnGraphics);
}

void OxaGripAdditionalGraphics::pushGraphics(OxaStreamKova* stream, int /*type*/)
{
    if (!stream)
        return;
    stream->pushColor(m_color);
    stream->pushLinetype(m_linetype);
    ++m_pushed;
}

void OxaGripAdditionalGraphics::popGraphics(OxaStreamKova* stream)
{
    // A pop without its push would undo the caller's own settings.
    if (!stream || m_pushed == 0)
        return;
    // Undone in the reverse order of pushGraphics; the counter goes up once per colour and
    // linetype pair.
    stream->popLinetype();
    stream->popColor();
    --m_pushed;
}
