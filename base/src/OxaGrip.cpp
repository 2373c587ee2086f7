#include "OxaGrip.h"

#include "OxaStreamKova.h"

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
