#include "Grips/OxaGripGraphicsTraits.h"

#include "OxaGripUtils.h"
#include "OxaStreamKova.h"
#include "Utils/OxauVariables.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"

void OxaGripGraphicsTraits::setup(const KoDbDatabase* db)
{
    linetype = Oxa::getGripGraphicsLTypeID(OxaGripUtils::AddnGraphics);
    linetypeScale = linetypeScaleFor(db);
    lineWeight = 5;
}

double OxaGripGraphicsTraits::linetypeScaleFor(const KoDbDatabase* db)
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

const KoDbDatabase* OxaGripGraphicsTraits::drawingOf(const KoDbObjectId& entId)
{
    const KoDbDatabase* db = entId.database();
    return db ? db : kodbHostApplicationServices()->workingDatabase();
}

void OxaGripGraphicsTraits::push(OxaStreamKova* stream) const
{
    stream->pushColor(254);
    stream->pushLinetype(linetype);
    stream->pushLineTypeScale(linetypeScale);
    stream->pushLineWeight(lineWeight);
}

void OxaGripGraphicsTraits::pop(OxaStreamKova* stream) const
{
    stream->popLineWeight();
    stream->popLineTypeScale();
    stream->popLinetype();
    stream->popColor();
}
