/*
 * Passes the host's selection events on to the adding context. The begin and end notifications
 * bracket one request for a pick: the first switches selecting on and attaches the preview
 * monitor, the second undoes both. The selection callback records the cursor point, the vertex or
 * edge mode and the constraint type, which the monitor and the rules read from the context, and it
 * stores each pick and tries the temporary Fix from the second one on.
 */
#include "Constraint/OxaConstraintInputContextReactor.h"

#include "Constraint/OxaConstraintAddingContext.h"
#include "OxaConstraintUtils.h"
#include "win/KoWinModule.h"

namespace {

// The adding type is a plain int because it holds a value of either enum, and the flag says which.
// It can't be told from the number: kGeomVertical and kDimAligned are both 2.
struct TypeMapping {
    KoGeomConstraint::GeomConstraintType host;
    bool geometric;
    int addingType;
};

using C = OxaConstraintAddingContext;

// The first row with a matching host type wins, so each host type should appear once; the order is
// otherwise free.
const TypeMapping kTypes[] = {
    {KoGeomConstraint::kHorizontal, true, C::kGeomHorizontal},
    {KoGeomConstraint::kVertical, true, C::kGeomVertical},
    {KoGeomConstraint::kPerpendicular, true, C::kGeomPerpendicular},
    {KoGeomConstraint::kTangent, true, C::kGeomTangent},
    {KoGeomConstraint::kParallel, true, C::kGeomParallel},
    {KoGeomConstraint::kSmooth, true, C::kGeomSmooth},
    {KoGeomConstraint::kCoincident, true, C::kGeomCoincident},
    {KoGeomConstraint::kCollinear, true, C::kGeomCollinear},
    {KoGeomConstraint::kConcentric, true, C::kGeomConcentric},
    {KoGeomConstraint::kSymmetric, true, C::kGeomSymmetric},
    {KoGeomConstraint::kEqual, true, C::kGeomEqual},
    {KoGeomConstraint::kFix, true, C::kGeomFix},
    {KoGeomConstraint::kLinearDim, false, C::kDimLinear},
    {KoGeomConstraint::kAlignedDim, false, C::kDimAligned},
    {KoGeomConstraint::kHorizontalDim, false, C::kDimHorizontal},
    {KoGeomConstraint::kVerticalDim, false, C::kDimVertical},
    {KoGeomConstraint::kAngularDim, false, C::kDimAngular},
    {KoGeomConstraint::kRadiusDim, false, C::kDimRadius},
    {KoGeomConstraint::kDiameterDim, false, C::kDimDiameter},
};

constexpr unsigned int kCoincidentKeywordsString = 240;

} // namespace

OxaConstraintInputContextReactor::OxaConstraintInputContextReactor() = default;

// Frees the module, so whatever handle is stored in m_resources must be one this object is
// entitled to release.
OxaConstraintInputContextReactor::~OxaConstraintInputContextReactor()
{
    if (m_resources)
        FreeLibrary(m_resources);
}

void OxaConstraintInputContextReactor::beginNentsel(const wchar_t*, bool, int, const wchar_t*)
{
    OxaConstraintAddingContext::setIsSelectingSubentityForAddingConstraint(true);
    m_monitor.registerPointMonitor();
}

// Looks at the keyword and at no other result, so selecting ends and the preview goes whatever the
// outcome of the pick.
void OxaConstraintInputContextReactor::endNentsel(int, const KoDbObjectId&, const KoGePoint3d&, const KoGeMatrix3d&,
                                                  const resbuf*, const wchar_t* keyword)
{
    disableAutoConstraintOptionForCoincidentCommand(keyword);
    OxaConstraintAddingContext::setIsSelectingSubentityForAddingConstraint(false);
    m_monitor.unRegisterPointMonitor();
}

// Gives an empty string when the resource is missing, which the caller then treats as having no
// keywords. Text beyond 1023 characters is cut off.
OxaRmCString OxaConstraintInputContextReactor::getKoCmResourceString(unsigned int id) const
{
    wchar_t buffer[1024] = {};
    if (LoadString(m_resources, id, buffer, 1024) <= 0)
        return OxaRmCString();
    return OxaRmCString(buffer);
}

// Compares the keyword, ignoring case, with the second word of the resource text. For a text "One
// Two Three" the spaces are at 3 and 7, so Mid(4, 3) yields "Two". A text with fewer than two
// spaces after trimming disables nothing.
void OxaConstraintInputContextReactor::disableAutoConstraintOptionForCoincidentCommand(const wchar_t* keyword)
{
    if (!keyword || !*keyword)
        return;
    if (OxaConstraintAddingContext::getGeomConstraintAddingType() != OxaConstraintAddingContext::kGeomCoincident)
        return;
    OxaRmCString text = getKoCmResourceString(kCoincidentKeywordsString);
    text.TrimLeft();
    const int first = text.Find(L' ');
    if (first < 0)
        return;
    // Starting two past the first space makes the word taken out at least one character long.
    const int second = text.Find(L' ', first + 2);
    if (second < 0)
        return;
    if (text.Mid(first + 1, second - first - 1).CompareNoCase(keyword) == 0)
        OxaConstraintUtils::addRuleOfValidSubentDisableAll();
}

void OxaConstraintSelectionCallback::selectedObject(const KoGePoint3d&, const KoDbFullSubentPath& path)
{
    // Stored before the Fix is tried, because that step reads both picks from the context and not
    // from its arguments.
    OxaConstraintAddingContext::addSelectedSubent(path);
    KoArray<KoDbFullSubentPath> all;
    if (OxaConstraintAddingContext::getAllSelectedSubents(all) && all.length() >= 2)
        OxaConstraintAddingContext::addTempFixConstraintOnFirstSubent();
}

// Bit 0 of flags selects vertex mode whatever the other bits are: 3 means vertex, 2 means edge.
void OxaConstraintSelectionCallback::inputPoint(const KoGePoint3d& point, ConstraintType type, unsigned int flags)
{
    OxaConstraintAddingContext::setSelectingPointWhileAddingConstraint(point);
    OxaConstraintAddingContext::setSubentSelectingMode((flags & 1u) ? OxaConstraintAddingContext::kSelectingVertex
                                                                    : OxaConstraintAddingContext::kSelectingEdge);
    getConstraintType(type);
}

// Leaves the bool as the caller set it, so no pick is influenced from here.
void OxaConstraintSelectionCallback::aboutToSelect(ConstraintType, const KoDbFullSubentPath&, bool&) {}

// Stores the type in the context and returns nothing. A host type without a row in the table
// leaves the types set earlier in place.
void OxaConstraintSelectionCallback::getConstraintType(ConstraintType type)
{
    for (const TypeMapping& m : kTypes) {
        if (m.host != type)
            continue;
        if (m.geometric)
            OxaConstraintAddingContext::setGeomConstraintAddingType(
                static_cast<OxaConstraintAddingContext::GeomConstraintAddingType>(m.addingType));
        else
            OxaConstraintAddingContext::setDimConstraintAddingType(
                static_cast<OxaConstraintAddingContext::DimConstraintAddingType>(m.addingType));
        return;
    }
}
