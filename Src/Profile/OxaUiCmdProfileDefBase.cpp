/*
 * Leads the user from picked closed curves to a profile with its plane and insertion point.
 * Picking collects curve ids and void flags side by side, and each new curve is checked against
 * the earlier ones before it joins them. The ids are then turned into rings in the plane of the
 * first curve, whose transform also serves the later rings and the insertion point. Source curves
 * are erased last, after every step that can fail or be cancelled.
 */
#include "Profile/OxaUiCmdProfileDefBase.h"

#include "App/OxaCoreApp.h"
#include "OxaBaseUcs.h"
#include "OxaBaseUtils.h"
#include "OxaDbProfileDef.h"
#include "OxaGeProfile.h"
#include "OxaRmCString.h"
#include "Prompt/OxaKeywordArray.h"
#include "Prompt/OxaUiPrPoint.h"
#include "Utils/OxauDialogs.h"
#include "Utils/OxauSelection.h"
#include "db/KoDbObjectPointer.h"

#include <memory>

namespace {

OxaRmCString moduleText(unsigned int number)
{
    return OxaRmCString(GetOxaCoreAppName(), number);
}

void say(unsigned int number)
{
    Oxa::koutPrintf(GetOxaCoreAppName(), number);
}

// With fillMatrix the curve sets worldToPlane; without it the curve is read in the plane already
// given there. The caller owns the ring, which may be null.
std::unique_ptr<OxaGeRing> ringOf(const KoDbObjectId& curve, bool fillMatrix, KoGeMatrix3d& worldToPlane)
{
    return std::unique_ptr<OxaGeRing>(OxaGeRing::curveToRing(curve, fillMatrix, worldToPlane));
}

// A world point on the profile's plane, in the plane's coordinates.
KoGePoint2d inPlane(const KoGePoint3d& world, const KoGePlane& plane, const KoGeMatrix3d& worldToPlane)
{
    const KoGePoint3d p = worldToPlane * plane.closestPointTo(world);
    return KoGePoint2d(p.x, p.y);
}

// Curves that cannot be opened are left.
void eraseCurves(const KoDbObjectIdArray& curves)
{
    for (const KoDbObjectId& id : curves) {
        KoDbObjectPointer<KoDbObject> curve(id, KoDb::kForWrite);
        if (curve.openStatus() == Kova::eOk)
            curve->erase();
    }
}

} // namespace

OxaUiCmdProfileDefBase::~OxaUiCmdProfileDefBase() = default;

Kova::ErrorStatus OxaUiCmdProfileDefBase::validCurve(const KoDbObjectIdArray& picked, const KoDbObjectId& curve)
{
    if (!picked.isEmpty() && picked.contains(curve)) {
        say(12030);
        return Kova::eInvalidInput;
    }
    KoGeMatrix3d worldToPlane;
    if (picked.isEmpty()) {
        std::unique_ptr<OxaGeRing> ring = ringOf(curve, true, worldToPlane);
        if (!ring || !ring->isValidRing()) {
            say(12031);
            return Kova::eInvalidInput;
        }
        return Kova::eOk;
    }
    // The plane comes from the first curve, so this ring must be made before the new one is read
    // in it.
    std::unique_ptr<OxaGeRing> first = ringOf(picked[0], true, worldToPlane);
    if (!first)
        return Kova::eInvalidInput;
    std::unique_ptr<OxaGeRing> ring = ringOf(curve, false, worldToPlane);
    if (!ring || !ring->isValidRing()) {
        say(12031);
        return Kova::eInvalidInput;
    }
    KoGePoint2dArray crossings;
    if (ring->intersectWith(*first, crossings)) {
        say(12032);
        return Kova::eInvalidInput;
    }
    // Starts at 1 because ring 0 was tested above. Only crossings are looked for, not which ring
    // lies inside which, and an earlier curve that gives no ring is skipped.
    for (int i = 1; i < picked.length(); ++i) {
        std::unique_ptr<OxaGeRing> other = ringOf(picked[i], false, worldToPlane);
        if (other && ring->intersectWith(*other, crossings)) {
            say(12032);
            return Kova::eInvalidInput;
        }
    }
    return Kova::eOk;
}

Kova::ErrorStatus OxaUiCmdProfileDefBase::getCurveFromUser(const KoDbObjectIdArray& picked, KoDbObjectId& curve)
{
    for (;;) {
        KoDbObjectId id;
        if (!Oxau::promptForSingleClosedCurve(moduleText(12029), id))
            return Kova::eInvalidInput;
        if (validCurve(picked, id) == Kova::eOk) {
            curve = id;
            return Kova::eOk;
        }
    }
}

// Keeps curves and voids equally long, entry i of one belonging to entry i of the other. A first
// curve and a void picked after it give voids {false, true}. On false both lists are empty.
bool OxaUiCmdProfileDefBase::getCurvesFromUser(KoDbObjectIdArray& curves, std::vector<bool>& voids, bool moreCurves)
{
    curves.removeAll();
    voids.clear();
    KoDbObjectId curve;
    if (getCurveFromUser(curves, curve) != Kova::eOk)
        return false;
    curves.append(curve);
    voids.push_back(false);
    if (!moreCurves)
        return true;
    for (;;) {
        bool another = false;
        // Declining or leaving this question ends the picking with success, whereas a cancel in
        // the steps after it drops the curves picked so far.
        if (Oxau::yesNoPromptDef(moduleText(11704), another, false) != 3 || !another)
            return true;
        if (getCurveFromUser(curves, curve) != Kova::eOk) {
            curves.removeAll();
            voids.clear();
            return false;
        }
        curves.append(curve);
        bool isVoid = true;
        if (Oxau::yesNoPromptDef(moduleText(11705), isVoid, true) != 3) {
            curves.removeAll();
            voids.clear();
            return false;
        }
        voids.push_back(isVoid);
    }
}

bool OxaUiCmdProfileDefBase::getProfileFromUser(OxaGeProfile& profile, bool erase, bool moreCurves,
                                                KoGePlane& plane, KoGeMatrix3d& worldToPlane)
{
    KoDbObjectIdArray curves;
    if (!profileFromUser(profile, moreCurves, plane, worldToPlane, curves))
        return false;
    if (erase)
        eraseCurves(curves);
    return true;
}

// Gathers the rings in a local profile first, so the caller's profile keeps its old rings unless
// the new ones form a valid profile. The curve ids are handed back for the caller to erase once
// nothing more can fail.
bool OxaUiCmdProfileDefBase::profileFromUser(OxaGeProfile& profile, bool moreCurves, KoGePlane& plane,
                                             KoGeMatrix3d& worldToPlane, KoDbObjectIdArray& curves)
{
    std::vector<bool> voids;
    if (!getCurvesFromUser(curves, voids, moreCurves) || curves.isEmpty() || static_cast<size_t>(curves.length()) != voids.size())
        return false;
    OxaGeProfile made;
    for (int i = 0; i < curves.length(); ++i) {
        // Only the first curve fills worldToPlane; later rings must use the same transform to
        // share one coordinate system.
        OxaGeRing* ring = OxaGeRing::curveToRing(curves[i], i == 0, worldToPlane);
        if (!ring)
            return false;
        // The first curve bounds the profile, whatever was answered.
        ring->setVoid(i > 0 && voids[static_cast<size_t>(i)]);
        made.addRing(ring);
    }
    if (!made.isValidProfile(false))
        return false;
    const KoGeMatrix3d planeToWorld = worldToPlane.inverse();
    plane.set(planeToWorld * KoGePoint3d::kOrigin, planeToWorld * KoGeVector3d::kZAxis);
    profile.removeAllRings();
    profile.transferRingsFrom(made);
    profile.calculateSegmentPositions(2, false);
    return true;
}

// A cancelled insertion point returns false with profile already holding the new rings, so go by
// the return value.
bool OxaUiCmdProfileDefBase::getProfileFromUser(OxaGeProfile& profile, bool erase, bool moreCurves,
                                                KoGePoint2d& insertionPoint, bool askInsertionPoint)
{
    KoGePlane plane;
    KoGeMatrix3d worldToPlane;
    KoDbObjectIdArray curves;
    if (!profileFromUser(profile, moreCurves, plane, worldToPlane, curves))
        return false;
    // The curves go only with a profile the caller gets: a cancelled insertion point leaves them.
    if (!insertionPointFromUser(profile, plane, worldToPlane, insertionPoint, askInsertionPoint))
        return false;
    if (erase)
        eraseCurves(curves);
    return true;
}

bool OxaUiCmdProfileDefBase::insertionPointFromUser(const OxaGeProfile& profile, const KoGePlane& plane,
                                                    const KoGeMatrix3d& worldToPlane, KoGePoint2d& insertionPoint,
                                                    bool askInsertionPoint)
{
    if (!askInsertionPoint) {
        insertionPoint = inPlane(Oxa::ucsToWcs(KoGePoint3d::kOrigin), plane, worldToPlane);
        return true;
    }
    OxaKeywordArray keys(GetOxaCoreAppName());
    keys.append(11789u, L"Centroid", 11784u);
    keys.setAsDefault(0);
    OxaRmCString keywords;
    keys.makeKeywordList(keywords);
    OxaUiPrPoint prompt(moduleText(11827), keywords);
    prompt.setAllowNone(true);
    // Enter without input counts as the default, and Centroid is the only keyword, so neither case
    // needs to look at which keyword came.
    switch (prompt.go()) {
    case OxaUiPr::eNone:
    case OxaUiPr::eKeyWord:
        insertionPoint = profile.centroid();
        return true;
    case OxaUiPr::eOk:
        // The answer is taken as a point of the user coordinate system; it goes to the world first
        // and is then projected, so a point off the plane still gives a place on it.
        insertionPoint = inPlane(Oxa::ucsToWcs(prompt.value()), plane, worldToPlane);
        return true;
    default:
        return false;
    }
}

bool OxaUiCmdProfileDefBase::getProfileFromUser(OxaGeProfile& profile, bool eraseCurves, bool moreCurves,
                                                bool askInsertionPoint)
{
    KoGePoint2d dropped;
    return getProfileFromUser(profile, eraseCurves, moreCurves, dropped, askInsertionPoint);
}

// With flag set there is nothing to ask and the call succeeds without touching obj. Otherwise the
// user picks the curves, which stay in the drawing, and chooses the insertion point.
bool OxaUiCmdProfileDefBase::setByPicking(KoDbObject* obj, bool flag)
{
    if (flag)
        return true;
    auto* def = OxaDbProfileDef::cast(obj);
    if (!def)
        return false;
    OxaGeProfile profile;
    KoGePoint2d insertion;
    if (!getProfileFromUser(profile, false, true, insertion, true))
        return false;
    const bool set = def->setProfile(profile, insertion, true) == Kova::eOk;
    if (!set && !profile.isValidProfile(false))
        say(11732);
    return set;
}
