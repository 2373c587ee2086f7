/*
 * Registers OxaDbGeo and gives updateGeo a default that checks write access and computes nothing.
 */
#include "OxaDbGeo.h"

#include "rx/KoRxClass.h"

KORX_DEFINE(OxaDbGeo, OxaDbEntity)

OxaDbGeo::~OxaDbGeo() = default;

Kova::ErrorStatus OxaDbGeo::updateGeo(bool notify)
{
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    if (notify)
        assertWriteEnabled();
    return Kova::eOk;
}
