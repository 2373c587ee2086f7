/*
 * Implements a dimension set that never creates a dimension, so a grip can own one and answer
 * hover, hot and update calls without showing anything.
 */
#include "EditDimensions/OxaGripDimensionsVertex.h"

#include "App/OxaCoreApp.h"
#include "OxaRxClassDecorator.h"

OXACORE_RX_DEFINE(OxaGripDimensionsVertex, OxaGripDimensions, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripDimensionsVertex(L"OxaGripDimensionsVertex", L"OxaGripDimensions",
                                                         &OxaGripDimensionsVertex::rxInit,
                                                         &OxaGripDimensionsVertex::desc, &_hdllInstance, -1,
                                                         -1);

OxaGripDimensionsVertex::OxaGripDimensionsVertex(OxaGrip* grip) : OxaGripDimensions(grip, 0) {}

// Success with an untouched array means that there is nothing to show, which is not a failure.
Kova::ErrorStatus OxaGripDimensionsVertex::getHoverDimensions(const KoDbObjectId&, double,
                                                              KoArray<KoDbDimData*>&)
{
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripDimensionsVertex::getHotDimensions(const KoDbObjectId&, double,
                                                            KoArray<KoDbDimData*>&)
{
    return Kova::eOk;
}

// Neither request creates a dimension, so a drag has nothing to move.
void OxaGripDimensionsVertex::updateDimensions(const KoDbEntity*, KoArray<KoDbDimData*>*) {}
