#include "Grips/OxaGripAdditionalGraphicsLocationStandardMarker.h"

#include "OxaGrip.h"
#include "OxaGripUtils.h"
#include "OxaStreamKova.h"
#include "Utils/OxauVariables.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"

OxaGripAdditionalGraphicsLocationStandardMarker::OxaGripAdditionalGraphicsLocationStandardMarker(
    OxaGrip* grip, const OxaDbEntity* entity)
    : m_grip(grip)
{
    init(entity);
}

void OxaGripAdditionalGraphicsLocationStandardMarker::init(const OxaDbEntity* /*entity*/)
{
    const KoDbDatabase* db = m_grip ? m_grip->entId().database() : nullptr;
    if (!db)
        db = kodbHostApplicationServices()->workingDatabase();
    initGraphics(db);
}

double OxaGripAdditionalGraphicsLocationStandardMarker::graphicsLinetypeScale(const KoDbDatabase* db)
{
    double viewSize = 100.0;
    double read = 0.0;
    if (Oxau::getSysVar(L"VIEWSIZE", read) == Kova::eOk)
        viewSize = read;
    double scale = viewSize * 0.05;
    if (db && db->ltscale() > 0.0)
        scale /= db->ltscale();
    return scale;
}

void OxaGripAdditionalGraphicsLocationStandardMarker::initGraphics(const KoDbDatabase* db)
{
    m_linetype = Oxa::getGripGraphicsLTypeID(OxaGripUtils::AddnGraphics);
    m_linetypeScale = graphicsLinetypeScale(db);
    m_lineWeight = 5;
}

void OxaGripAdditionalGraphicsLocationStandardMarker::pushGraphics(OxaStreamKova* stream)
{
    stream->pushColor(254);
    stream->pushLinetype(m_linetype);
    stream->pushLineTypeScale(m_linetypeScale);
    stream->pushLineWeight(m_lineWeight);
}

void OxaGripAdditionalGraphicsLocationStandardMarker::popGraphics(OxaStreamKova* stream)
{
    stream->popLineWeight();
    stream->popLineTypeScale();
    stream->popLinetype();
    stream->popColor();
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
    const double arm = size * 5.0;
    for (const KoGeVector3d* dir : {&m_xDir, &m_yDir}) {
        const KoGePoint3d ends[2] = {m_location - *dir * arm, m_location + *dir * arm};
        stream->streamWcs(ends, 2, false, OxaStreamKova::kLine, nullptr);
    }
    popGraphics(stream);
}
