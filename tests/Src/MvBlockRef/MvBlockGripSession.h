// A grip session with a multi-view block reference in model space (at (10,0,0), scale 2): one
// instance of its view block holds the attribute "TAG" (text "ABC", height 1) at (1,1,0) of
// the block.
#pragma once

#include "GripSession.h"

#include "OxaDbMvBlock.h"
#include "OxaDbUtils.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbAttribute.h"
#include "db/entities/KoDbLine.h"

#include <functional>
#include <memory>

// The drawing is built from the inside out: the view block, then the definition that names it,
// then a reference to that definition. Only ids are kept, so no object stays open between steps,
// and each helper opens the reference just for the time it needs it.
class MvBlockGripSession : public GripSession {
protected:
    void SetUp() override
    {
        GripSession::SetUp();
        if (HasFatalFailure())
            return;
        KoDbBlockTableRecord* blk = nullptr;
        // Hands back the new block record open, together with its id. It is renamed and filled
        // while open, then closed before the definition refers to it by id.
        ASSERT_EQ(Oxa::defineNewAnonymousBlock(db(), blk, viewBlock), Kova::eOk);
        blk->setName(L"VB");
        auto* line = new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0));
        line->setDatabaseDefaults(db());
        ASSERT_EQ(blk->appendKoDbEntity(line), Kova::eOk);
        line->close();
        blk->close();
        auto* d = new OxaDbMvBlockDef();
        ASSERT_EQ(d->setViewBlock(OxaDbDispRepConfig::kTop, viewBlock), Kova::eOk);
        KoDbObjectPointer<KoDbDictionary> dict(OxaDictMvBlockDef::dictionaryId(db(), true), KoDb::kForWrite);
        // The dictionary takes the definition in and fills in its id, which the reference below is
        // built from.
        ASSERT_EQ(dict->setAt(L"DESK", d, def), Kova::eOk);
        d->close();
        // Closed by hand; otherwise the dictionary would stay open for write until the end of
        // SetUp.
        dict.close();

        // With the insertion at (10,0,0), no rotation and scale 2, the attribute at (1,1,0) of the
        // block appears at (12,2,0) in the world.
        auto* r = new OxaDbMvBlockRef(def, KoGePoint3d(10, 0, 0), 0, 2);
        r->setDatabaseDefaults(db());
        auto* text = new KoDbAttribute();
        text->setTextString(L"ABC");
        text->setPosition({1, 1, 0});
        // Position and alignment point start out equal, so a test can see whether an edit carries
        // both along.
        text->setAlignmentPoint({1, 1, 0});
        r->addViewBlock(viewBlock)->appendAttribute(new OxaMvBlockAttribute(L"TAG", text, 4));
        KoDbObjectPointer<KoDbBlockTableRecord> space(db()->modelSpaceId(), KoDb::kForWrite);
        ASSERT_EQ(space->appendKoDbEntity(ref, r), Kova::eOk);
        r->close();
    }

    // Runs f on the reference opened for write (or read).
    void withRef(const std::function<void(OxaDbMvBlockRef*)>& f, KoDb::OpenMode mode = KoDb::kForWrite)
    {
        KoDbObjectPointer<OxaDbMvBlockRef> r(ref, mode);
        ASSERT_EQ(r.openStatus(), Kova::eOk);
        f(r.object());
    }
    // A grip of the reference, made the way the reference's module makes it.
    template <class G, class... A> std::unique_ptr<G> make(A&&... args)
    {
        // Declared outside the lambda because withRef returns nothing. If the reference cannot be
        // opened, the result stays null.
        std::unique_ptr<G> g;
        withRef([&](OxaDbMvBlockRef* r) { g = std::make_unique<G>(nullptr, r, std::forward<A>(args)...); },
                KoDb::kForRead);
        return g;
    }
    // A copy of the text's values, so states from before and after an edit can be compared with
    // the reference closed.
    struct TextState {
        KoGePoint3d position, alignment;
        double rotation;
        int horizontal, vertical;
    };
    TextState text(int index = 0)
    {
        TextState s{};
        withRef(
            [&](OxaDbMvBlockRef* r) {
                // The attribute belongs to the instance of the view block inside the reference, so
                // it is read there and not from the block definition.
                const KoDbAttribute* t = r->getViewBlock(viewBlock)->attributeAt(index)->attributeForRead();
                s = {t->position(), t->alignmentPoint(), t->rotation(), t->horizontalMode(), t->verticalMode()};
            },
            KoDb::kForRead);
        return s;
    }

    KoDbObjectId viewBlock, def, ref;
};
