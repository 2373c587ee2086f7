// A host with one drawing for the product object model, and helpers to place objects and look
// at what they draw.
#pragma once

#include "HostSession.h"
#include "OxaDbEntity.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "gi/KoGiRecorder.h"

#include <map>

namespace omtest {

class OmTest : public HostSession {
protected:
    // Appends the entity to model space (with the drawing's defaults) and closes it.
    KoDbObjectId add(KoDbEntity* ent, KoDbObjectId block = KoDbObjectId())
    {
        if (block.isNull())
            block = db()->modelSpaceId();
        ent->setDatabaseDefaults(db());
        KoDbObjectPointer<KoDbBlockTableRecord> space(block, KoDb::kForWrite);
        KoDbObjectId id;
        EXPECT_EQ(space->appendKoDbEntity(id, ent), Kova::eOk);
        ent->close();
        return id;
    }

    // What the entity draws through the host for a view from that direction.
    static kohost::KoGiRecording drawFrom(KoDbObjectId id, const KoGeVector3d& dir)
    {
        kohost::KoGiRecorder rec(kKoGiStandardDisplay, id.database());
        kohost::KoGiViewFrame frame;
        frame.setFromDirection(KoGePoint3d::kOrigin, dir, 0, 20, 20);
        rec.setView(frame);
        KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
        EXPECT_EQ(ent.openStatus(), Kova::eOk);
        rec.draw(ent.object());
        return rec.takeRecording();
    }
};

// Kinds of primitives and how many of each.
inline std::map<kohost::KoGiPrimitiveKind, int> kinds(const kohost::KoGiRecording& rec)
{
    std::map<kohost::KoGiPrimitiveKind, int> n;
    for (const auto& p : rec)
        ++n[p.kind];
    return n;
}

} // namespace omtest
