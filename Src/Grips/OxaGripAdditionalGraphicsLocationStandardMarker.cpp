/*
 * Sets up the dash traits from the grip's drawing at construction; each draw then pushes them onto
 * the stream, streams two lines and pops them again. update only stores the location and axes, so
 * a draw before the first update shows the cross at the origin along the world x and y axes.
 */
#include "Grips/OxaGripAdditionalGraphicsLocationStandardMarker.h"

#include "OxaGrip.h"
#include "OxaStreamKova.h"

OxaGripAdditionalGraphicsLocationStandardMarker::OxaGripAdditionalGraphicsLocationStandardMarker(
    OxaGrip* grip, const OxaDbEntity* entity)
    : m_grip(grip)
{
    init(entity);
}

void OxaGripAdditionalGraphicsLocationStandardMarker::init(const OxaDbEntity* /*entity*/)
{
    // The entity argument plays no part: the drawing is found through the grip's entity id, or
    // through a null id when there is no grip.
    initGraphics(OxaGripGraphicsTraits::drawingOf(m_grip ? m_grip->entId() : KoDbObjectId()));
}

void OxaGripAdditionalGraphicsLocationStandardMarker::initGraphics(const KoDbDatabase* db)
{
    m_traits.setup(db);
}

void OxaGripAdditionalGraphicsLocationStandardMarker::pushGraphics(OxaStreamKova* stream)
{
    m_traits.push(stream);
}

void OxaGripAdditionalGraphicsLocationStandardMarker::popGraphics(OxaStreamKova* stream)
{
    m_traits.pop(stream);
}

void OxaGripAdditionalGraphicsLocationStandardMarker::update(const KoGePoint3d& location, const KoGeVector3d& xDir,
                                                             const KoGeVector3d& yDir, const KoGeVector3d& zDir)
{
    m_location = location;
    m_xDir = xDir;
    m_yDir = yDir;
    m_zDir = zDir;
}

void OxaGripAdditionalGraphicsLocationStandardMarker::draw(OxaStreamKova* stream, KoDbGripOperations::DrawType,
                                                           double size)
{
    if (!stream)
        return;
    pushGraphics(stream);
    // With size 2 and unit axes, each line runs 20 from end to end, centred on the location.
    const double arm = size * 5.0;
    for (const KoGeVector3d* dir : {&m_xDir, &m_yDir}) {
        const KoGePoint3d ends[2] = {m_location - *dir * arm, m_location + *dir * arm};
        stream->streamWcs(ends, 2, false, OxaStreamKova::kLine, nullptr);
    }
    popGraphics(stream);
}
