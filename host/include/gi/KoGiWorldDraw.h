// The draw contexts handed to drawables: world draw (view independent) and
// viewport draw (for one viewport).
#pragma once

#include "gi/KoGiGeometry.h"
#include "gi/KoGiSubEntityTraits.h"
#include "gi/KoGiViewport.h"

class KoDbDatabase;
class KoGsView;

// What a draw is drawing for: the database whose objects draw.
class KoGiContext {
public:
    virtual ~KoGiContext() = default;
    virtual KoDbDatabase* database() const = 0;
    virtual bool isPsOut() const { return false; }
    virtual bool isPlotGeneration() const { return false; }
};

class KoGiCommonDraw {
public:
    virtual ~KoGiCommonDraw() = default;

    virtual KoGiRegenType regenType() const = 0;
    // True when the host wants the drawing stopped (a drawable checks it in long loops).
    virtual bool regenAbort() const = 0;
    virtual KoGiSubEntityTraits& subEntityTraits() const = 0;
    virtual KoGiGeometry* rawGeometry() const = 0;
    virtual bool isDragging() const = 0;
    virtual KoGiContext* context() = 0;
    // Largest chord deviation allowed for curves at pointOnCurve, in drawing units.
    virtual double deviation(KoGiDeviationType type, const KoGePoint3d& pointOnCurve) const = 0;
    virtual std::uint32_t numberOfIsolines() const { return 4; }
    // The graphics-system view this draw is for, if any.
    virtual KoGsView* gsView() const { return nullptr; }
};

class KoGiWorldDraw : public KoGiCommonDraw {
public:
    virtual KoGiWorldGeometry& geometry() const = 0;
};

class KoGiViewportDraw : public KoGiCommonDraw {
public:
    virtual KoGiViewportGeometry& geometry() const = 0;
    virtual KoGiViewport& viewport() const = 0;
    virtual std::uint32_t sequenceNumber() const = 0;
    virtual bool isValidId(std::uint32_t viewportId) const = 0;
    virtual KoDbObjectId viewportObjectId() const = 0;
};
