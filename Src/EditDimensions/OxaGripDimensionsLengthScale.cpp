/*
 * Restyles the dimensions of the base length set so that they read as scaled. A hover or hot
 * request goes to the base class with the pixel scale multiplied by the spacing factor, and the
 * dimension the base then holds gets its text placement, length factor and label from
 * setDimProperties. Updates during the drag, visibility and clean-up stay with the base. The
 * styling is applied again at each request, so no state records whether a dimension already has
 * it.
 */
#include "EditDimensions/OxaGripDimensionsLengthScale.h"

#include "App/OxaCoreApp.h"
#include "EditDimensions/OxaEditDimensionLength.h"
#include "OxaRmCString.h"
#include "OxaRxClassDecorator.h"
#include "db/KoDbDimData.h"
#include "db/entities/KoDbDimension.h"

// The parent named here matches the C++ base class, and the decorator below repeats both names as
// strings; a rename has to change them all together.
OXACORE_RX_DEFINE(OxaGripDimensionsLengthScale, OxaGripDimensionsLength, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripDimensionsLengthScale(L"OxaGripDimensionsLengthScale",
                                                              L"OxaGripDimensionsLength",
                                                              &OxaGripDimensionsLengthScale::rxInit,
                                                              &OxaGripDimensionsLengthScale::desc, &_hdllInstance,
                                                              -1, -1);

namespace {

// String table id of the label put in front of the measured value, looked up in the core
// application's resources.
constexpr unsigned kScaledLabel = 23863;

} // namespace

// Both constructors only store dimScale and spacingFactor; the base never receives them, and they
// take effect at the next request.
OxaGripDimensionsLengthScale::OxaGripDimensionsLengthScale(OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> setValue,
                                                           const KoGePoint3d& start, const KoGePoint3d& end,
                                                           const KoGeVector3d& direction, const KoGeVector3d& normal,
                                                           const KoGeVector3d& viewDir, double offset,
                                                           double dimScale, double spacingFactor, short baseArg,
                                                           short editFlags)
    : OxaGripDimensionsLength(grip, std::move(setValue), start, end, direction, normal, viewDir, offset, baseArg,
                              editFlags),
      m_dimScale(dimScale), m_spacingFactor(spacingFactor)
{
}

OxaGripDimensionsLengthScale::OxaGripDimensionsLengthScale(OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> setValue,
                                                           const KoGePoint3d& start, const KoGeVector3d& direction,
                                                           const KoGeVector3d& normal, const KoGeVector3d& viewDir,
                                                           double offset, double dimScale, double spacingFactor,
                                                           short baseArg, short editFlags)
    : OxaGripDimensionsLength(grip, std::move(setValue), start, direction, normal, viewDir, offset, baseArg,
                              editFlags),
      m_dimScale(dimScale), m_spacingFactor(spacingFactor)
{
}

Kova::ErrorStatus OxaGripDimensionsLengthScale::getHoverDimensions(const KoDbObjectId& entId, double scale,
                                                                   KoArray<KoDbDimData*>& dims)
{
    // The factor acts on the spacing scale alone: a scale of 2 with a factor of 1.5 reaches the
    // base as 3, while the measured points stay as they are.
    Kova::ErrorStatus es = OxaGripDimensionsLength::getHoverDimensions(entId, scale * m_spacingFactor, dims);
    // Runs after the base call so that a dimension made by this very request is styled too. The
    // base status is returned unchanged.
    setDimProperties(hoverDimension());
    return es;
}

Kova::ErrorStatus OxaGripDimensionsLengthScale::getHotDimensions(const KoDbObjectId& entId, double scale,
                                                                 KoArray<KoDbDimData*>& dims)
{
    Kova::ErrorStatus es = OxaGripDimensionsLength::getHotDimensions(entId, scale * m_spacingFactor, dims);
    setDimProperties(hotDimension());
    return es;
}

void OxaGripDimensionsLengthScale::setDimProperties(OxaEditDimensionLength* dim)
{
    // Each link may be absent, the dimension, its data or the host object; the styling is then
    // skipped without an error.
    KoDbDimData* data = dim ? dim->dimension() : nullptr;
    KoDbDimension* hostDim = data ? data->dimension() : nullptr;
    if (!hostDim)
        return;
    // The text stands clear of the dimension line and moves freely, showing the scaled value.
    hostDim->setDimtad(2);
    hostDim->setDimtmove(2);
    // Changes the number shown, not the geometry: with a factor of 2 a measured 250 reads 500.
    hostDim->setDimlfac(m_dimScale);
    OxaRmCString label;
    label.LoadString(GetOxaCoreAppName(), kScaledLabel);
    // The host puts the measured value in place of the <> mark, so the text keeps following the
    // length during a drag.
    label += L" <>";
    hostDim->setDimensionText(label.GetString());
}
