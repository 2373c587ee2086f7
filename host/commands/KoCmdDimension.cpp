/*
 * Asks for two points, or takes the two ends of a picked curve, then asks where the dimension line
 * goes and adds the dimension to the current space. One template serves both commands and differs
 * only in the rotation that a rotated dimension needs. The entity is made after the last answer,
 * so stopping earlier leaves nothing behind.
 */
#include "KoCmdDimension.h"

#include "KoCmdSupport.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbCurve.h"
#include "db/entities/KoDbDimension.h"
#include "ed/KoEdIo.h"
#include "ed/select/KoEdSelection.h"

#include <cmath>
#include <numbers>

namespace kohost {

namespace {

// The ends of a picked curve, in the world.
KoAsk pickCurveEnds(KoGePoint3d& first, KoGePoint3d& second)
{
    for (;;) {
        kods_name en{};
        kods_point pt{};
        kods_matrix xf{};
        int rc = koedNEntSelP(L"\nSelect object to dimension: ", en, pt, 0, xf, nullptr);
        // No object was picked, so a result that would read as a value is turned into a stop:
        // kValue must mean that both points are set.
        if (rc != KoRes::kNorm)
            return askResult(rc) == KoAsk::kValue ? KoAsk::kStop : askResult(rc);
        KoDbObjectId id;
        kodbGetObjectId(id, en);
        KoDbObjectPointer<KoDbCurve> curve(id, KoDb::kForRead);
        KoGeMatrix3d toWorld;
        for (unsigned r = 0; r < 4; ++r)
            for (unsigned c = 0; c < 4; ++c)
                toWorld(r, c) = xf[r][c];
        // An object that is not a curve fails to open here. Ends that coincide, as on a full
        // circle, leave no distance to measure. A rejected curve may already have overwritten the
        // points, so they count only with kValue.
        if (curve.openStatus() == Kova::eOk && curve->getStartPoint(first) == Kova::eOk &&
            curve->getEndPoint(second) == Kova::eOk && !first.isEqualTo(second)) {
            // The curve gives its ends in the coordinates of its own block; the pick's matrix
            // takes them to the world.
            first = toWorld * first;
            second = toWorld * second;
            return KoAsk::kValue;
        }
        hostWrite(L"\nThe object cannot be dimensioned.");
    }
}

template <class Dim> void addDimension()
{
    KoGePoint3d first, second, place;
    KoAsk a = askPoint(L"\nSpecify first extension line origin or <select object>: ", first);
    if (a == KoAsk::kStop)
        return;
    // The empty answer replaces both point questions, since the curve supplies the second point as
    // well.
    if (a == KoAsk::kNone) {
        if (pickCurveEnds(first, second) != KoAsk::kValue)
            return;
    } else if (askPoint(L"\nSpecify second extension line origin: ", second, &first) != KoAsk::kValue) {
        return;
    }
    if (askPoint(L"\nSpecify dimension line location: ", place, &second) != KoAsk::kValue)
        return;
    auto* dim = new Dim();
    dim->setXLine1Point(first);
    dim->setXLine2Point(second);
    dim->setDimLinePoint(place);
    // Decided at compile time, so the aligned dimension does not need to have a setRotation.
    if constexpr (std::is_same_v<Dim, KoDbRotatedDimension>) {
        // Placed beside the points the dimension measures vertically, above or below them
        // horizontally.
        const KoGePoint3d mid = first + (second - first) * 0.5;
        // For (0,0) and (10,4) the middle is (5,2). A place at (14,3) is 9 across and 1 up, so the
        // dimension is vertical and measures 4; at (6,8) it is 1 across and 6 up, so it is
        // horizontal and measures 10. A tie gives horizontal.
        const bool vertical = std::fabs(place.x - mid.x) > std::fabs(place.y - mid.y);
        dim->setRotation(vertical ? std::numbers::pi / 2 : 0.0);
    }
    if (appendToCurrentSpace(dim).isNull())
        hostWrite(L"\nThe dimension cannot be added.");
}

} // namespace

void cmdDimLinear()
{
    addDimension<KoDbRotatedDimension>();
}

void cmdDimAligned()
{
    addDimension<KoDbAlignedDimension>();
}

} // namespace kohost
