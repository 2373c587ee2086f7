// A drawable whose drawing is given by the test.
#pragma once

#include "kogi.h"

#include <functional>

class TestDrawable : public KoGiDrawable {
public:
    // Each function may stay empty: the drawable then reports no attributes, returns true from its
    // world draw and draws nothing for a viewport.
    std::function<std::uint32_t(KoGiDrawableTraits*)> attributes;
    std::function<bool(KoGiWorldDraw*)> world;
    std::function<void(KoGiViewportDraw*)> viewport;

    // A drawable standing for a database object reports its id.
    KoDbObjectId persistentId;

    // Follows the id alone, so a test makes the drawable persistent by assigning persistentId.
    bool isPersistent() const override { return !persistentId.isNull(); }
    KoDbObjectId id() const override { return persistentId; }
    void setGsNode(KoGsNode* node) override { m_node = node; }
    KoGsNode* gsNode() const override { return m_node; }

protected:
    std::uint32_t subSetAttributes(KoGiDrawableTraits* traits) override
    {
        return attributes ? attributes(traits) : kKoGiDrawableNone;
    }
    bool subWorldDraw(KoGiWorldDraw* wd) override { return world ? world(wd) : true; }
    void subViewportDraw(KoGiViewportDraw* vd) override
    {
        if (viewport)
            viewport(vd);
    }

private:
    // Kept and handed back, never deleted here.
    KoGsNode* m_node = nullptr;
};
