// What the three polyline classes do alike with their chain of segments.
#pragma once

#include "KoDbEntityGeom.h"
#include "db/KoDbEntity.h"

class KoGiWorldDraw;
class KoDbExtents;

namespace kohost::ent {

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

} // namespace kohost::ent

// The curve hooks of a class that evaluates itself through a private
// chain() of segments (the three polyline classes).
#define KOHOST_CHAIN_CURVE(Class)                                                                            \
    KoGePoint3d Class::curvePoint(double param) const                                                        \
    {                                                                                                        \
        return chain().point(param);                                                                         \
    }                                                                                                        \
    KoGeVector3d Class::curveDeriv(double param) const                                                       \
    {                                                                                                        \
        return chain().deriv(param);                                                                         \
    }                                                                                                        \
    double Class::curveClosestParam(const KoGePoint3d& point, bool) const                                    \
    {                                                                                                        \
        return chain().closestParam(point);                                                                  \
    }                                                                                                        \
    double Class::curveLength(double param) const                                                            \
    {                                                                                                        \
        return chain().lengthAt(param);                                                                      \
    }                                                                                                        \
    double Class::curveParamAtLength(double length) const                                                    \
    {                                                                                                        \
        return chain().paramAtLength(length);                                                                \
    }

// The close and erase hooks of an owner of a chain of entities: they join
// the database when it is closed there, and are erased and unerased with it.
#define KOHOST_OWNER_HOOKS(Class, Base, member)                                                              \
    Kova::ErrorStatus Class::subClose()                                                                      \
    {                                                                                                        \
        if (Kova::ErrorStatus es = member.flush(this); es != Kova::eOk)                                      \
            return es;                                                                                       \
        return Base::subClose();                                                                             \
    }                                                                                                        \
    Kova::ErrorStatus Class::subErase(bool erasing)                                                          \
    {                                                                                                        \
        if (Kova::ErrorStatus es = Base::subErase(erasing); es != Kova::eOk)                                 \
            return es;                                                                                       \
        member.eraseAll(erasing);                                                                            \
        return Kova::eOk;                                                                                    \
    }
