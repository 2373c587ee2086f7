// Base of everything that draws itself through the drawing interfaces.
#pragma once

#include "db/KoDbObjectId.h"
#include "gi/KoGi.h"
#include "rx/KoRxObject.h"

#include <cstdint>

class KoGiDrawableTraits;
class KoGiViewportDraw;
class KoGiWorldDraw;
class KoGsNode;

class KoGiDrawable : public KoRxObject {
public:
    KORX_DECLARE(KoGiDrawable);
    ~KoGiDrawable() override;

    // Returns true when the drawing is complete, false when the drawable also
    // needs a viewportDraw for each viewport.
    bool worldDraw(KoGiWorldDraw* wd) { return subWorldDraw(wd); }
    void viewportDraw(KoGiViewportDraw* vd) { subViewportDraw(vd); }
    // Sets the drawable's own traits; answers KoGiDrawableFlags bits.
    std::uint32_t setAttributes(KoGiDrawableTraits* traits) { return subSetAttributes(traits); }

    // A persistent drawable is a database object with an id; others answer
    // the null id.
    virtual bool isPersistent() const = 0;
    virtual KoDbObjectId id() const { return KoDbObjectId(); }
    // The graphics system's cache node of this drawable; the drawable only stores it.
    virtual void setGsNode(KoGsNode* gsnode) = 0;
    virtual KoGsNode* gsNode() const = 0;

protected:
    KoGiDrawable() = default;
    virtual std::uint32_t subSetAttributes(KoGiDrawableTraits* traits) = 0;
    virtual bool subWorldDraw(KoGiWorldDraw* wd) = 0;
    virtual void subViewportDraw(KoGiViewportDraw* vd) = 0;
};
