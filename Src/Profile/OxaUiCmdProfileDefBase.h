// The base of the sibling modules' profile-definition commands: turns closed curves picked in
// the drawing into a profile (the first curve the outer ring, further ones voids or islands as
// the user says), finds its plane and asks for its insertion point.
#pragma once

#include "App/OxaCoreExport.h"
#include "Cmd/OxaUiCmd.h"
#include "ge/KoArray.h"
#include "ge/KoGeMatrix3d.h"
#include "ge/KoGePlane.h"
#include "ge/KoGePoint2d.h"

#include <vector>

class OxaGeProfile;

class OXACORE_EXPORT OxaUiCmdProfileDefBase : public OxaUiCmd {
public:
    OxaUiCmdProfileDefBase() = default;
    ~OxaUiCmdProfileDefBase() override;

    // 0 when the curve may join those picked so far, 3 (with the reason printed) otherwise.
    static Kova::ErrorStatus validCurve(const KoDbObjectIdArray& picked, const KoDbObjectId& curve);
    // 0 with a curve that validCurve accepts (refused ones are asked again), 3 on a cancel.
    static Kova::ErrorStatus getCurveFromUser(const KoDbObjectIdArray& picked, KoDbObjectId& curve);
    // The first curve, and with moreCurves further ones with their void flags.
    static bool getCurvesFromUser(KoDbObjectIdArray& curves, std::vector<bool>& voids, bool moreCurves);
    // The profile in the plane of the first curve; worldToPlane receives the transform into it.
    static bool getProfileFromUser(OxaGeProfile& profile, bool eraseCurves, bool moreCurves, KoGePlane& plane,
                                   KoGeMatrix3d& worldToPlane);
    // With the insertion point in the profile's plane: asked for (the centroid by default) or,
    // when not asked, the origin of the current user coordinate system.
    static bool getProfileFromUser(OxaGeProfile& profile, bool eraseCurves, bool moreCurves,
                                   KoGePoint2d& insertionPoint, bool askInsertionPoint);
    static bool getProfileFromUser(OxaGeProfile& profile, bool eraseCurves, bool moreCurves,
                                   bool askInsertionPoint);

    // A profile definition takes a profile picked by the user.
    bool setByPicking(KoDbObject* obj, bool flag) override;

private:
    // The profile of the curves the user picks, which are handed back and left in the drawing.
    static bool profileFromUser(OxaGeProfile& profile, bool moreCurves, KoGePlane& plane, KoGeMatrix3d& worldToPlane,
                                KoDbObjectIdArray& curves);
    static bool insertionPointFromUser(const OxaGeProfile& profile, const KoGePlane& plane,
                                       const KoGeMatrix3d& worldToPlane, KoGePoint2d& insertionPoint,
                                       bool askInsertionPoint);
};
