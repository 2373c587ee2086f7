// What the three polyline classes do alike with their chain of segments.
#pragma once

#include "KoDbEntityGeom.h"
#include "db/KoDbEntity.h"

class KoGiWorldDraw;
class KoDbExtents;

namespace kohost {

// The chain as one polyline, arcs as short chords.
void drawChain(KoGiWorldDraw* wd, const KoSegChain& chain, const KoGeVector3d* normal);
void addChainExtents(KoDbExtents& ext, const KoSegChain& chain);
// One line or arc per segment of non-zero length, with the properties of
// from.
void explodeChain(const KoSegChain& chain, const KoDbEntity* from, KoRxObjectArray& entitySet);

// The ellipse a circle or arc becomes under a matrix that stretches it,
// with the properties of from.
Kova::ErrorStatus transformedArc(const KoDbEntity* from, const KoArcGeom& arc, const KoGeMatrix3d& m,
                                 KoDbEntity*& copy);

} // namespace kohost
