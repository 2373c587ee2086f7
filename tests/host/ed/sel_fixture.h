// A session with a drawing of plain segments to pick and select.
#pragma once

#include "HostSession.h"
#include "KoText.h"
#include "ed/select/KoEdSelectionSet.h"
#include "kodb.h"
#include "kogi.h"
#include "korx.h"

#include <set>
#include <string>

// A straight segment; draws one polyline with selection marker 1.
class SelTestSegment : public KoDbEntity {
public:
    KORX_DECLARE(SelTestSegment);
    KoGePoint3d from, to;
    bool worldDraw(KoGiWorldDraw* wd) override
    {
        // The marker is set before the polyline because traits apply to geometry drawn after them.
        // The nested and rollover tests expect this 1 back.
        wd->subEntityTraits().setSelectionMarker(1);
        KoGePoint3d pts[2] = {from, to};
        return wd->geometry().polyline(2, pts);
    }
    Kova::ErrorStatus dxfOutFields(KoDbDxfFiler* f) const override
    {
        KoDbEntity::dxfOutFields(f);
        f->writePoint3d(10, from);
        f->writePoint3d(11, to);
        return f->writeDouble(40, from.distanceTo(to));
    }
};

// Adds the helpers that the jig, nested and pick fixtures share on top of HostSession.
class SelSession : public HostSession {
protected:
    // A colour of 256 leaves the default in place. Defaults are set first so that a colour passed
    // in has the last word. The segment is closed after appending, and callers keep just its id.
    KoDbObjectId addSegment(KoGePoint3d a, KoGePoint3d b, short color = 256)
    {
        auto* s = new SelTestSegment;
        s->from = a;
        s->to = b;
        s->setDatabaseDefaults(db());
        if (color != 256)
            s->setColorIndex(color);
        KoDbObjectPointer<KoDbBlockTableRecord> space(db()->currentSpaceId(), KoDb::kForWrite);
        KoDbObjectId id;
        EXPECT_EQ(space->appendKoDbEntity(id, s), Kova::eOk);
        s->close();
        return id;
    }
    static std::wstring handleOf(const KoDbObjectId& id) { return id.handle().ascii(); }
    static KoDbObjectId idOf(const kods_name n)
    {
        KoDbObjectId id;
        kodbGetObjectId(id, n);
        return id;
    }
    // The members of a set.
    static std::set<KoDbObjectId> members(const kods_name ss)
    {
        // A std::set makes comparisons independent of the order in which objects were picked.
        std::set<KoDbObjectId> out;
        // Starting from 0 gives an empty result when the length cannot be read.
        std::int32_t n = 0;
        koedSSLength(ss, &n);
        for (std::int32_t i = 0; i < n; ++i) {
            kods_name e;
            if (koedSSName(ss, i, e) == KoRes::kNorm)
                out.insert(idOf(e));
        }
        return out;
    }
};
