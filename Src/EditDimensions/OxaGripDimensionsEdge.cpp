/*
 * Registers the class under OxaGripDimensions and answers each dimension request with success,
 * leaving the caller's array untouched.
 */
#include "EditDimensions/OxaGripDimensionsEdge.h"

#include "App/OxaCoreApp.h"
#include "OxaRxClassDecorator.h"

OXACORE_RX_DEFINE(OxaGripDimensionsEdge, OxaGripDimensions, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripDimensionsEdge(L"OxaGripDimensionsEdge", L"OxaGripDimensions",
                                                       &OxaGripDimensionsEdge::rxInit,
                                                       &OxaGripDimensionsEdge::desc, &_hdllInstance, -1, -1);

OxaGripDimensionsEdge::OxaGripDimensionsEdge(OxaGrip* grip) : OxaGripDimensions(grip, 0) {}

// Returning eOk with nothing appended means there is nothing to show, not that the request failed.
Kova::ErrorStatus OxaGripDimensionsEdge::getHoverDimensions(const KoDbObjectId&, double,
                                                            KoArray<KoDbDimData*>&)
{
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripDimensionsEdge::getHotDimensions(const KoDbObjectId&, double, KoArray<KoDbDimData*>&)
{
    return Kova::eOk;
}

void OxaGripDimensionsEdge::updateDimensions(const KoDbEntity*, KoArray<KoDbDimData*>*) {}

// The base class version is not called, so its state stays as it was.
void OxaGripDimensionsEdge::setDimensionInvisible(bool) {}
