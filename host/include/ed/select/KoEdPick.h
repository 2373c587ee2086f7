// What lies where: the objects of the drawing under a pick point, inside a window or a
// polygon, crossed by a fence, judged by the graphics they draw in the current view.
#pragma once

#include "db/KoDbObjectId.h"
#include "ge/KoGeMatrix3d.h"
#include "ge/KoGePoint3d.h"

#include <cstdint>
#include <vector>

struct resbuf;
class KoDbEntity;

namespace kohost {

struct KoEdPickHit {
    // The picked object of the current space first, then the objects inside it down to
    // the innermost one under the cursor (nested picks only).
    KoDbObjectIdArray path;
    // From the innermost object's block to the world.
    KoGeMatrix3d xform;
    std::int64_t marker = 0;
};

// Objects of the current space whose graphics come within the pick box of a world point
// in the current view, topmost (last drawn) first.
std::vector<KoEdPickHit> picksAt(const KoGePoint3d& wcs, bool nested);
// Inside a window, or for crossing also touching it; corners in world coordinates.
std::vector<KoDbObjectId> inWindow(const KoGePoint3d& a, const KoGePoint3d& b, bool crossing);
// Inside a polygon (or touching it, crossing); crossed by a fence (open polyline).
std::vector<KoDbObjectId> inPolygon(const std::vector<KoGePoint3d>& wcs, bool crossing);
std::vector<KoDbObjectId> onFence(const std::vector<KoGePoint3d>& wcs);
// The selectable objects of the current space (visible, on layers that are on and thawed);
// with withLayersOff, as ALL selects: on layers that are off too, only frozen ones left out.
std::vector<KoDbObjectId> allInCurrentSpace(bool withLayersOff = false);
// Every entity of the model space and the paper spaces.
std::vector<KoDbObjectId> allInDatabase();
// The last selectable object drawn in the current space; null when none.
KoDbObjectId lastInCurrentSpace();
// The object of the working database with that handle (hexadecimal); null when none.
KoDbObjectId byHandle(const std::wstring& hex);
// The data list a selection filter reads: the object's DXF groups, its extended data
// after (-3), and (0 class name) first. The caller releases it.
resbuf* filterData(const KoDbObjectId& id);
bool onLockedLayer(const KoDbObjectId& id);
// Whether the entity's graphics in the current view come within aperture (drawing units)
// of the world point.
bool graphicsHit(KoDbEntity* entity, const KoGePoint3d& wcs, double aperture);

} // namespace kohost

// The host's pick test of one entity at a world point: its curves within the pick box, or a
// filled area it shows (a hatch, a solid fill) that the line through the point along the view
// direction meets inside.
bool kodbHatchHitTest(const KoDbEntity* entity, const KoGePoint3d& point, const KoGeVector3d& viewDir);
