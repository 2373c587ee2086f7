/*
 * Copies objects within a drawing and between drawings, by clone, deep clone, wblock and insert,
 * and checks both the result and what a failed copy leaves. The tests build small graphs of dots,
 * layers and blocks through the fixture's helpers, run one operation, and then find the copies
 * through the id mapping, the handles or the owner's entity list. Objects are closed again before
 * an operation needs them, which is why so much of the setup sits in inner scopes. Later tests
 * cover erasing and purging, which depend on the same question of who still refers to whom.
 */
#include "core_fixture.h"

#include "KoText.h"

#include <memory>
#include <set>

// A dot that cannot be filed, as a module's object may refuse.
class CloneTestUnfiled : public CoreTestDot {
public:
    KORX_DECLARE(CloneTestUnfiled);
    // Only filing out is refused, so the object can be made and appended like any dot and the
    // failure first shows when a copy reads it.
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler*) const override { return Kova::eInvalidInput; }
};
KORX_DEFINE_CREATABLE(CloneTestUnfiled, CoreTestDot, L"KOTESTUNFILED", L"CoreTests")

namespace {

// The helpers that change something take ids, open the object for the length of the call and close
// it again, so a test can chain them without leaving anything open.
class Cloning : public DbCore {
protected:
    // Without a database the block goes into the fixture's own drawing. The name "*U" may be
    // passed repeatedly: the table gives each such anonymous block a number, as in *U1.
    KoDbObjectId addBlock(const wchar_t* name, KoDbDatabase* d = nullptr)
    {
        d = d ? d : db;
        KoDbObjectPointer<KoDbBlockTable> bt(d->blockTableId(), KoDb::kForWrite);
        auto* btr = new KoDbBlockTableRecord();
        btr->setName(name);
        KoDbObjectId id;
        EXPECT_EQ(bt->add(id, btr), Kova::eOk);
        // The table owns the record once it is added, but the record stays open for its maker, who
        // has to close it and must not delete it.
        btr->close();
        return id;
    }
    void link(KoDbObjectId from, KoDbObjectId to)
    {
        KoDbObjectPointer<CoreTestDot> d(from, KoDb::kForWrite);
        d->setLink(to);
    }
    void putOnLayer(KoDbObjectId dot, KoDbObjectId layer)
    {
        KoDbObjectPointer<CoreTestDot> d(dot, KoDb::kForWrite);
        // ASSERT in a helper leaves only the helper; the test that called it goes on with the
        // failure recorded.
        ASSERT_EQ(d->setLayer(layer), Kova::eOk);
    }
    KoDbObjectId cloneOf(const KoDbIdMapping& map, KoDbObjectId src)
    {
        // Only the source id is set in the pair; compute looks it up and fills in the rest. A
        // source the mapping does not know gives a null id.
        KoDbIdPair p(src, KoDbObjectId(), false);
        return map.compute(p) ? p.value() : KoDbObjectId();
    }
    static KoDbObjectIdArray ids(std::initializer_list<KoDbObjectId> l) { return KoDbObjectIdArray(l); }
    // Reads the object through its stub without opening it, so there is nothing to close. Callers
    // dereference the result at once, so the id must be valid and name a CoreTestDot.
    CoreTestDot* peekDot(KoDbObjectId id) { return CoreTestDot::cast(id.stub()->object); }
    int layerColor(KoDbDatabase* d, const wchar_t* name)
    {
        KoDbObjectPointer<KoDbLayerTable> t(d->layerTableId(), KoDb::kForRead);
        KoDbLayerTableRecord* rec = nullptr;
        // A missing layer answers -1, which matches none of the expected colours, so its absence
        // shows up as a failed comparison.
        if (t->getAt(name, rec, KoDb::kForRead) != Kova::eOk)
            return -1;
        int c = rec->color().colorIndex();
        rec->close();
        return c;
    }
    void setLayerColor(KoDbObjectId layer, int c)
    {
        KoDbObjectPointer<KoDbLayerTableRecord> l(layer, KoDb::kForWrite);
        KoDbCmColorHelper::set(l, c);
    }
    struct KoDbCmColorHelper {
        static void set(KoDbLayerTableRecord* l, int c)
        {
            KoCmColor col;
            // The index is narrowed to 16 bits, so a caller must stay within that range.
            col.setColorIndex(static_cast<std::int16_t>(c));
            l->setColor(col);
        }
    };
};

// An entity made outside any drawing (as explosions make them) names the drawing's records all
// the same: its copies name them too, and keep their own colour and lineweight when appended.
TEST_F(Cloning, CopiesOfAnEntityOutsideTheDrawingKeepEveryIdItHolds)
{
    const KoDbObjectId layer = addLayer(L"A-WALL");
    KoDbObjectId dashed, style;
    {
        KoDbObjectPointer<KoDbLinetypeTable> lt(db->linetypeTableId(), KoDb::kForWrite);
        auto* rec = new KoDbLinetypeTableRecord();
        rec->setName(L"DASHED");
        ASSERT_EQ(lt->add(dashed, rec), Kova::eOk);
        rec->close();
        KoDbObjectPointer<KoDbTextStyleTable> ts(db->textStyleTableId(), KoDb::kForWrite);
        auto* st = new KoDbTextStyleTableRecord();
        st->setName(L"NOTES");
        ASSERT_EQ(ts->add(style, st), Kova::eOk);
        st->close();
    }
    const KoDbObjectId door = addBlock(L"DOOR");

    auto* text = new KoDbText(KoGePoint3d(1, 2, 0), L"Room");
    // The defaults come first, so that the layer, linetype, colour and other values chosen below
    // are the ones that stand.
    text->setDatabaseDefaults(db);
    ASSERT_EQ(text->setLayer(layer), Kova::eOk);
    ASSERT_EQ(text->setLinetype(dashed), Kova::eOk);
    ASSERT_EQ(text->setColorIndex(3), Kova::eOk);
    ASSERT_EQ(text->setLineWeight(KoDb::kLnWt050), Kova::eOk);
    ASSERT_EQ(text->setTextStyle(style), Kova::eOk);
    auto* ref = new KoDbBlockReference(KoGePoint3d(5, 0, 0), door);
    ref->setDatabaseDefaults(db);
    ASSERT_EQ(ref->setLayer(layer), Kova::eOk);
    auto* tag = new KoDbAttribute(KoGePoint3d(5, 1, 0), L"D1", L"NUMBER");
    tag->setDatabaseDefaults(db);
    ASSERT_EQ(tag->setLayer(layer), Kova::eOk);
    // The reference takes the attribute over, so only text and ref are deleted later on.
    ASSERT_EQ(ref->appendAttribute(tag), Kova::eOk);

    std::vector<KoDbEntity*> copies;
    for (KoDbEntity* original : {static_cast<KoDbEntity*>(text), static_cast<KoDbEntity*>(ref)}) {
        // Each original is copied in two ways, by clone and by a transformed copy, since both have
        // to carry the ids over.
        copies.push_back(KoDbEntity::cast(original->clone()));
        KoDbEntity* moved = nullptr;
        ASSERT_EQ(original->getTransformedCopy(KoGeMatrix3d::translation(KoGeVector3d(0, 10, 0)), moved), Kova::eOk);
        copies.push_back(moved);
    }
    for (KoDbEntity* copy : copies) {
        ASSERT_NE(copy, nullptr);
        // Checked first while the copy still belongs to no drawing, and again below once it has
        // been appended.
        EXPECT_EQ(copy->layerId(), layer);
        if (auto* t = KoDbText::cast(copy)) {
            EXPECT_EQ(t->linetypeId(), dashed);
            EXPECT_EQ(t->textStyle(), style);
        }
        if (auto* r = KoDbBlockReference::cast(copy)) {
            EXPECT_EQ(r->blockTableRecord(), door);
        }
        KoDbObjectPointer<KoDbBlockTableRecord> space(db->modelSpaceId(), KoDb::kForWrite);
        KoDbObjectId id;
        // From here the space owns the copy, which then needs closing and no delete.
        ASSERT_EQ(space->appendKoDbEntity(id, copy), Kova::eOk);
        copy->close();
    }
    // The originals never joined a drawing, so they are freed by hand. They go before the second
    // round of checks, which therefore sees copies that must stand on their own.
    for (KoDbEntity* original : {static_cast<KoDbEntity*>(text), static_cast<KoDbEntity*>(ref)})
        delete original;

    KoDbObjectPointer<KoDbBlockTableRecord> space(db->modelSpaceId(), KoDb::kForRead);
    // Two originals, each with a clone and a transformed copy, make 4.
    ASSERT_EQ(space->entityIds().length(), 4);
    for (int i = 0; i < 4; ++i) {
        KoDbObjectPointer<KoDbEntity> ent(space->entityIds()[i], KoDb::kForRead);
        ASSERT_EQ(ent.openStatus(), Kova::eOk);
        EXPECT_EQ(ent->layerId(), layer) << i;
        if (KoDbText::cast(ent.object())) {
            EXPECT_EQ(ent->colorIndex(), 3) << i << ": appending keeps the colour";
            EXPECT_EQ(ent->lineWeight(), KoDb::kLnWt050) << i;
        }
        if (const auto* r = KoDbBlockReference::cast(ent.object())) {
            const KoDbObjectIdArray attributes = r->attributeIds();
            ASSERT_EQ(attributes.length(), 1) << i << ": the attribute came along";
            // Appending the reference gave its attribute an id in the drawing, so it can be opened
            // like any other object.
            KoDbObjectPointer<KoDbAttribute> a(attributes[0], KoDb::kForRead);
            ASSERT_EQ(a.openStatus(), Kova::eOk);
            EXPECT_EQ(std::wstring(a->textString()), L"D1");
            EXPECT_EQ(a->layerId(), layer);
        }
    }
}

TEST_F(Cloning, DeepCloneCopiesIntoTheOwnerAndTranslatesLinksAmongTheClones)
{
    KoDbObjectId a = addDot(1), b = addDot(2), outside = addDot(3);
    // The chain runs from a to b to outside and only a and b are cloned, so the first link has to
    // be translated and the second has to stay.
    link(a, b);
    link(b, outside);
    {
        KoDbObjectPointer<CoreTestDot> d(a, KoDb::kForWrite);
        ASSERT_EQ(d->createExtensionDictionary(), Kova::eOk);
    }
    KoDbObjectId block = addBlock(L"Copies");
    KoDbIdMapping map;
    ASSERT_EQ(db->deepCloneObjects(ids({a, b}), block, map), Kova::eOk);

    KoDbObjectId ca = cloneOf(map, a), cb = cloneOf(map, b);
    ASSERT_TRUE(ca.isValid());
    ASSERT_TRUE(cb.isValid());
    EXPECT_NE(ca, a);
    EXPECT_EQ(valueOf(ca), 1);
    EXPECT_EQ(peekDot(ca)->link(), cb);       // among the clones: to the clone
    EXPECT_EQ(peekDot(cb)->link(), outside);  // outside the clone: the same object
    EXPECT_EQ(peekDot(ca)->ownerId(), block);
    // The extension dictionary is owned, so it came along as a clone of its own.
    KoDbObjectId xd = peekDot(ca)->extensionDictionary();
    EXPECT_TRUE(xd.isValid());
    EXPECT_NE(xd, peekDot(a)->extensionDictionary());
    KoDbIdPair pair(peekDot(a)->extensionDictionary(), KoDbObjectId(), false);
    ASSERT_TRUE(map.compute(pair));
    EXPECT_TRUE(pair.isCloned());
    // It was cloned because its owner was, not because the caller listed it; that is what tells it
    // from the primary pair of a below.
    EXPECT_FALSE(pair.isPrimary());
    KoDbIdPair primary(a, KoDbObjectId(), false);
    ASSERT_TRUE(map.compute(primary));
    EXPECT_TRUE(primary.isCloned() && primary.isPrimary());

    KoDbObjectPointer<KoDbBlockTableRecord> btr(block, KoDb::kForRead);
    // The new owner lists the clones in the order in which their sources were given.
    EXPECT_EQ(btr->entityIds(), ids({ca, cb}));
    KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForRead);
    // Model space still holds the three originals and none of the clones, which went to the block.
    EXPECT_EQ(ms->entityIds().length(), 3);
}

// A clone filled from a source that did not file would lose its data: every kind of copy is
// refused with the source's status and leaves nothing behind.
TEST_F(Cloning, ACopyOfWhatCannotBeFiledIsRefused)
{
    const KoDbObjectId good = addDot(1);
    KoDbObjectId bad;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForWrite);
        auto* unfiled = new CloneTestUnfiled();
        ASSERT_EQ(ms->appendKoDbEntity(bad, unfiled), Kova::eOk);
        unfiled->close();
    }
    const KoDbObjectId block = addBlock(L"Copies");
    // Counts the live entries only, so a clone that was added and then erased again is not taken
    // for one left behind.
    auto entitiesOf = [](KoDbObjectId owner) {
        KoDbObjectPointer<KoDbBlockTableRecord> btr(owner, KoDb::kForRead);
        int live = 0;
        for (const KoDbObjectId& id : btr->entityIds())
            live += !id.isErased();
        return live;
    };
    {
        KoDbIdMapping map;
        // The good dot stands before the bad one, so a count of 0 shows that it is not kept on its
        // own when a later object refuses.
        EXPECT_EQ(db->deepCloneObjects(ids({good, bad}), block, map), Kova::eInvalidInput);
        EXPECT_EQ(entitiesOf(block), 0);
    }
    {
        KoDbObjectPointer<KoDbEntity> src(bad, KoDb::kForRead);
        KoDbObjectPointer<KoDbBlockTableRecord> owner(block, KoDb::kForRead);
        KoDbIdMapping map;
        KoDbObject* made = nullptr;
        // The same refusal is expected when one object is cloned directly, without the drawing's
        // call around it, and the out pointer has to stay null.
        EXPECT_EQ(src->deepClone(owner.object(), made, map), Kova::eInvalidInput);
        EXPECT_EQ(made, nullptr);
    }
    KoDbDatabase other(true, true);
    {
        KoDbIdMapping map;
        EXPECT_EQ(db->wblockCloneObjects(ids({good, bad}), other.modelSpaceId(), map, KoDb::kDrcIgnore),
                  Kova::eInvalidInput);
        EXPECT_EQ(entitiesOf(other.modelSpaceId()), 0);
    }
    // Not null to begin with, so the check for null below can pass only if the failed wblock
    // cleared it.
    KoDbDatabase* whole = reinterpret_cast<KoDbDatabase*>(1);
    EXPECT_EQ(db->wblock(whole), Kova::eInvalidInput);
    EXPECT_EQ(whole, nullptr);
    delete whole;
}

// A clone that refuses what it is filled with fails the whole clone, after others were filled:
// the target is left as it was, the block replaced meanwhile with its own entities again.
TEST_F(Cloning, ACloneThatRefusesItsDataLeavesTheTargetAsItWas)
{
    KoDbObjectId bad;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForWrite);
        // This one files out without complaint and its clone refuses on reading in. That is a
        // later step than the refusal of CloneTestUnfiled, hence the other status,
        // eDwgObjectImproperlyRead.
        auto* r = new CoreTestRefusing();
        r->setRefuses(true);
        ASSERT_EQ(ms->appendKoDbEntity(bad, r), Kova::eOk);
        r->close();
    }
    auto liveIn = [](KoDbObjectId owner) {
        KoDbObjectPointer<KoDbBlockTableRecord> btr(owner, KoDb::kForRead);
        std::vector<KoDbObjectId> live;
        for (const KoDbObjectId& id : btr->entityIds())
            if (!id.isErased())
                live.push_back(id);
        return live;
    };
    const KoDbObjectId block = addBlock(L"Copies");
    {
        KoDbIdMapping map;
        EXPECT_EQ(db->deepCloneObjects(ids({addDot(1), bad}), block, map), Kova::eDwgObjectImproperlyRead);
        EXPECT_TRUE(liveIn(block).empty());
    }

    KoDbDatabase target(true, true);
    // Both drawings get a block named Door with one dot in it, so cloning under the replace rule
    // has something to replace before the failure comes.
    const KoDbObjectId theirs = addBlock(L"Door", &target);
    KoDbObjectId oldDot;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> b(theirs, KoDb::kForWrite);
        auto* dot = new CoreTestDot();
        ASSERT_EQ(b->appendKoDbEntity(oldDot, dot), Kova::eOk);
        dot->close();
    }
    const KoDbObjectId mine = addBlock(L"Door");
    {
        KoDbObjectPointer<KoDbBlockTableRecord> b(mine, KoDb::kForWrite);
        auto* dot = new CoreTestDot();
        KoDbObjectId id;
        ASSERT_EQ(b->appendKoDbEntity(id, dot), Kova::eOk);
        dot->close();
    }
    const KoDbObjectId user = addDot(7);
    // The link is what brings Door along: the caller lists only user and bad.
    link(user, mine);
    KoDbIdMapping map;
    EXPECT_EQ(db->wblockCloneObjects(ids({user, bad}), target.modelSpaceId(), map, KoDb::kDrcReplace),
              Kova::eDwgObjectImproperlyRead);
    EXPECT_TRUE(liveIn(target.modelSpaceId()).empty());
    // A replacement that succeeds erases the old dot, so finding it alive and listed again shows
    // that the replacement was taken back.
    EXPECT_FALSE(oldDot.isErased());
    KoDbObjectPointer<KoDbBlockTableRecord> door(theirs, KoDb::kForRead);
    EXPECT_EQ(door->entityIds(), KoDbObjectIdArray{oldDot});
    EXPECT_EQ(door->name(), L"Door");
}

TEST_F(Cloning, WblockCloneBringsWhatIsPointedAtAndFollowsTheDuplicateRule)
{
    KoDbObjectId walls = addLayer(L"Walls");
    setLayerColor(walls, 1);
    KoDbObjectId dot = addDot(5);
    putOnLayer(dot, walls);
    KoDbObjectId other = addDot(6);
    link(dot, other); // a hard pointer: the linked dot comes along too

    struct Row {
        KoDb::DuplicateRecordCloning drc;
        bool targetHasWalls;
        int expectedColor;
        const wchar_t* expectedLayer;
    };
    // The source layer is Walls with colour 1, the target's is WALLS with colour 5, and case does
    // not keep them apart. Ignore leaves the target's record (5, WALLS), replace gives it the
    // source's colour and spelling (1, Walls), and mangle adds a second record, $0$Walls, with
    // colour 1. With no such layer in the target, even ignore brings the source's.
    for (const Row& r : {Row{KoDb::kDrcIgnore, false, 1, L"Walls"}, Row{KoDb::kDrcIgnore, true, 5, L"WALLS"},
                         Row{KoDb::kDrcReplace, true, 1, L"Walls"}, Row{KoDb::kDrcMangleName, true, 1, L"$0$Walls"}}) {
        // A fresh target for each row, so that a layer brought by one rule cannot clash in the
        // next.
        KoDbDatabase target(true, true);
        if (r.targetHasWalls) {
            KoDbObjectPointer<KoDbLayerTable> t(target.layerTableId(), KoDb::kForWrite);
            auto* rec = new KoDbLayerTableRecord();
            rec->setName(L"WALLS");
            KoCmColor c;
            c.setColorIndex(5);
            rec->setColor(c);
            ASSERT_EQ(t->add(rec), Kova::eOk);
            rec->close();
        }
        KoDbIdMapping map;
        ASSERT_EQ(db->wblockCloneObjects(ids({dot}), target.modelSpaceId(), map, r.drc), Kova::eOk) << r.drc;
        KoDbObjectId c = cloneOf(map, dot);
        ASSERT_TRUE(c.isValid()) << r.drc;
        EXPECT_EQ(c.database(), &target);
        const CoreTestDot* cd = peekDot(c);
        EXPECT_EQ(cd->layer(), r.expectedLayer) << r.drc;
        EXPECT_EQ(cd->layerId().database(), &target);
        EXPECT_EQ(layerColor(&target, r.expectedLayer), r.expectedColor) << r.drc;
        KoDbObjectId linked = cd->link();
        // Only dot was listed, so a mapping entry for other exists because the pointer to it was
        // followed.
        EXPECT_EQ(linked, cloneOf(map, other)) << r.drc;
        EXPECT_EQ(linked.database(), &target);
        EXPECT_EQ(map.destDb(), &target);
        EXPECT_EQ(map.origDb(), db);
    }
}

TEST_F(Cloning, WholeDatabaseWblockKeepsHandlesAndEverything)
{
    KoDbObjectId walls = addLayer(L"Walls");
    KoDbObjectId dot = addDot(7);
    putOnLayer(dot, walls);
    // The application has to be registered before extended data can be stored under its name.
    kodbRegApp(L"OXA");
    {
        KoDbObjectPointer<CoreTestDot> d(dot, KoDb::kForWrite);
        resbuf* xd = koutBuildList(1001, L"OXA", 1000, L"kept", 0);
        ASSERT_EQ(d->setXData(xd), Kova::eOk);
        // The dot keeps its own copy of the list, so the list built here is still the caller's to
        // free.
        koutRelRb(xd);
        d->createExtensionDictionary();
    }
    {
        KoDbObjectPointer<KoDbDictionary> nod(db->namedObjectsDictionaryId(), KoDb::kForWrite);
        auto* x = new KoDbXrecord();
        KoDbObjectId xid;
        nod->setAt(L"OXA_SETTINGS", x, xid);
        x->close();
    }
    // Erased before the copy is made; its handle has to be unknown in the copy.
    KoDbObjectId gone = addDot(8);
    {
        KoDbObjectPointer<CoreTestDot> d(gone, KoDb::kForWrite);
        d->erase();
    }
    db->setInsunits(2);

    KoDbDatabase* copy = nullptr;
    ASSERT_EQ(db->wblock(copy), Kova::eOk);
    // The caller owns the drawing that wblock made, and the pointer frees it even when an ASSERT
    // below returns early.
    std::unique_ptr<KoDbDatabase> own(copy);
    EXPECT_EQ(copy->numObjects(), db->numObjects());
    KoDbObjectId same;
    // This form of wblock hands back no mapping, so the copy is found by its handle, which is the
    // same in both drawings.
    ASSERT_EQ(copy->getObjectId(same, false, dot.handle()), Kova::eOk);
    ASSERT_TRUE(same.isValid());
    const CoreTestDot* d = peekDot(same);
    EXPECT_EQ(valueOf(same), 7);
    EXPECT_EQ(d->layer(), L"Walls");
    EXPECT_EQ(d->layerId().handle(), walls.handle());
    EXPECT_EQ(d->ownerId(), copy->modelSpaceId());
    EXPECT_TRUE(d->extensionDictionary().isValid());
    resbuf* xd = d->xData(L"OXA");
    ASSERT_NE(xd, nullptr);
    // The first node holds the application name, so the stored string is in the node after it.
    EXPECT_EQ(std::wstring(xd->rbnext->resval.rstring), L"kept");
    koutRelRb(xd);
    EXPECT_TRUE(kodbDictionaryExists(L"OXA_SETTINGS", copy));
    EXPECT_EQ(copy->insunits(), 2);
    EXPECT_EQ(copy->clayer().handle(), db->clayer().handle());
    // An equal handle could still belong to the source's record, so the database is compared as
    // well.
    EXPECT_EQ(copy->clayer().database(), copy);
    KoDbObjectId erased;
    EXPECT_EQ(copy->getObjectId(erased, false, gone.handle()), Kova::eUnknownHandle);
    // New objects in the copy get handles the source never used.
    KoDbObjectId fresh = addDot(9, copy);
    // The source's seed lies above the handles it has given out, so a handle at or above it cannot
    // repeat one, not even that of the erased dot.
    EXPECT_GE(fresh.handle().value(), db->handseed().value());
}

TEST_F(Cloning, InsertMakesABlockOrMergesIntoModelSpace)
{
    KoDbDatabase source(true, true);
    KoDbObjectId srcDot = addDot(3, &source);
    {
        KoDbObjectPointer<KoDbLayerTable> t(source.layerTableId(), KoDb::kForWrite);
        auto* rec = new KoDbLayerTableRecord();
        rec->setName(L"Imported");
        ASSERT_EQ(t->add(rec), Kova::eOk);
        rec->close();
    }
    {
        KoDbObjectPointer<CoreTestDot> d(srcDot, KoDb::kForWrite);
        d->setLayer(L"Imported");
    }
    KoDbObjectId block;
    ASSERT_EQ(db->insert(block, L"Plan", &source), Kova::eOk);
    KoDbObjectPointer<KoDbBlockTableRecord> btr(block, KoDb::kForRead);
    ASSERT_EQ(btr->entityIds().length(), 1);
    const CoreTestDot* inBlock = peekDot(btr->entityIds().first());
    EXPECT_EQ(valueOf(btr->entityIds().first()), 3);
    EXPECT_EQ(inBlock->layer(), L"Imported");
    EXPECT_EQ(inBlock->layerId().database(), db);
    // Closed by hand, as the pointer would otherwise hold the block open until the end of the test
    // while further inserts write to the same drawing.
    btr.close();
    KoDbObjectId again;
    // PLAN and Plan are one name to the block table, so the second insert is refused.
    EXPECT_EQ(db->insert(again, L"PLAN", &source), Kova::eDuplicateRecordName);
    EXPECT_EQ(db->insert(again, L"Self", db), Kova::eInsertFailed);

    ASSERT_EQ(db->insert(KoGeMatrix3d::kIdentity, &source), Kova::eOk);
    KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForRead);
    // The block insert added nothing to model space, so the single entity here is the one merged
    // by the second insert.
    ASSERT_EQ(ms->entityIds().length(), 1);
    EXPECT_EQ(valueOf(ms->entityIds().first()), 3);
    // Inserting reads the source and does not use it up: its dot is still there.
    EXPECT_TRUE(srcDot.isValid());
}

TEST_F(Cloning, AnonymousBlocksOfAnotherDrawingComeAlongUnderNewNumbers)
{
    // Both drawings have a "*U1"; the source's is named by an entity that comes along.
    const KoDbObjectId mine = addBlock(L"*U");
    KoDbDatabase source(true, true);
    const KoDbObjectId theirs = addBlock(L"*U", &source);
    // Nothing refers to this second block, yet it is expected to come along too, which makes the
    // count of 3 at the end.
    addBlock(L"*U", &source);
    link(addDot(5, &source), theirs);

    KoDbObjectId block;
    ASSERT_EQ(db->insert(block, L"Plan", &source), Kova::eOk);
    KoDbObjectPointer<KoDbBlockTableRecord> plan(block, KoDb::kForRead);
    ASSERT_EQ(plan->entityIds().length(), 1);
    const KoDbObjectId linked = peekDot(plan->entityIds().first())->link();
    ASSERT_TRUE(linked.isValid());
    // Matching by name would have tied the link to the drawing's own *U1, a different block with
    // the same name.
    EXPECT_NE(linked, mine);
    EXPECT_EQ(linked.database(), db);
    std::set<std::wstring> names;
    KoDbObjectPointer<KoDbBlockTable> bt(db->blockTableId(), KoDb::kForRead);
    for (const KoDbObjectId& id : bt->recordIds()) {
        const auto* r = KoDbBlockTableRecord::cast(id.stub()->object);
        if (r && r->isAnonymous()) {
            // The set refuses a name it already holds, so a number given out twice fails here.
            EXPECT_TRUE(names.insert(r->name()).second) << "twice: " << kohost::toUtf8(r->name());
        }
    }
    EXPECT_EQ(names.size(), 3u); // the drawing's own and both of the source's
}

// Each clone a copy adds to its owner once took a look through the owner's list, and each record a
// rebuild of its table's name index: a copy of many entities and blocks took the square of their
// number (60000 of each, longer than a test may take; now well under a second).
TEST_F(Cloning, ACopyOfManyEntitiesAndBlocksTakesTimeInProportion)
{
    constexpr int kMany = 60000;
    KoDbDatabase source(true, true);
    for (int i = 0; i < kMany; ++i)
        link(addDot(i, &source), addBlock((L"B" + std::to_wstring(i)).c_str(), &source));
    ASSERT_EQ(db->insert(KoGeMatrix3d::kIdentity, &source), Kova::eOk);
    KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForRead);
    ASSERT_EQ(ms->entityIds().length(), kMany);
    KoDbObjectPointer<KoDbBlockTable> bt(db->blockTableId(), KoDb::kForRead);
    // Looks at the first, the middle and the last, 0, 30000 and 59999. Entity i has to link to the
    // block named B and i, so both the order and the translated links are checked.
    for (int i : {0, kMany / 2, kMany - 1}) {
        KoDbObjectId block;
        ASSERT_EQ(bt->getAt((L"B" + std::to_wstring(i)).c_str(), block), Kova::eOk) << i;
        EXPECT_EQ(peekDot(ms->entityIds()[i])->link(), block) << i;
    }
}

TEST_F(Cloning, PurgeKeepsWhatIsStillReferenced)
{
    KoDbObjectId used = addLayer(L"Used"), unused = addLayer(L"Unused");
    KoDbObjectId dot = addDot(1);
    putOnLayer(dot, used);
    KoDbObjectId block = addBlock(L"Referenced"), lonely = addBlock(L"Lonely");
    // The dot now holds a layer and a block, and soon an application name through its extended
    // data. Each has an unreferenced counterpart among the candidates.
    link(dot, block);
    kodbRegApp(L"WITHDATA");
    kodbRegApp(L"WITHOUT");
    {
        KoDbObjectPointer<CoreTestDot> d(dot, KoDb::kForWrite);
        resbuf* xd = koutBuildList(1001, L"WITHDATA", 1070, 1, 0);
        d->setXData(xd);
        koutRelRb(xd);
    }
    KoDbObjectId withData, without;
    {
        KoDbObjectPointer<KoDbRegAppTable> t(db->regAppTableId(), KoDb::kForRead);
        t->getAt(L"WITHDATA", withData);
        t->getAt(L"WITHOUT", without);
    }
    KoDbObjectIdArray candidates = ids({used, unused, block, lonely, withData, without, db->layerZero(),
                                        db->modelSpaceId()});
    // purge answers through the array it is given, taking out the ids that must stay. Layer zero
    // and model space go too, though the dot names neither.
    ASSERT_EQ(db->purge(candidates), Kova::eOk);
    // Compared as a set, so the order in which purge leaves the ids does not matter.
    std::set<KoDbObjectId> left(candidates.begin(), candidates.end());
    EXPECT_EQ(left, (std::set<KoDbObjectId>{unused, lonely, without}));

    // Once the referring entity is erased, its layer and block may go too.
    {
        KoDbObjectPointer<CoreTestDot> d(dot, KoDb::kForWrite);
        d->erase();
    }
    candidates = ids({used, block, withData});
    db->purge(candidates);
    // The extended data of an erased entity no longer holds its application, so withData stays in
    // the list beside the layer and the block.
    EXPECT_EQ(candidates.length(), 3);
}

// What an erased block holds goes with it: it uses no block any more, so a block only it used can
// be purged, and no file keeps it; it still opens, and undo brings the block back whole.
TEST_F(Cloning, ErasingABlockTakesItsEntitiesAndFreesTheBlocksTheyUse)
{
    const KoDbObjectId inner = addBlock(L"Inner"), outer = addBlock(L"Outer");
    KoDbObjectId nested;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> b(outer, KoDb::kForWrite);
        auto* dot = new CoreTestDot();
        dot->setLink(inner);
        ASSERT_EQ(b->appendKoDbEntity(nested, dot), Kova::eOk);
        dot->close();
    }
    KoDbObjectIdArray candidates = ids({inner});
    ASSERT_EQ(db->purge(candidates), Kova::eOk);
    // Nothing refers to the outer block either, but as long as it is not erased its dot counts as
    // a user of the inner one.
    EXPECT_TRUE(candidates.isEmpty()) << "used by the outer block";

    KoDbUndoController* undo = db->undoController();
    // The group makes the erasure one step, so that undo(1) below takes back the whole of it.
    undo->beginGroup(L"ERASE");
    {
        KoDbObjectPointer<KoDbBlockTableRecord> b(outer, KoDb::kForWrite);
        ASSERT_EQ(b->erase(), Kova::eOk);
    }
    undo->endGroup();
    // Erasing the block does not mark its entities, so isErased on an entity does not tell whether
    // it is still in use; its owner's state counts as well.
    EXPECT_FALSE(nested.isErased()) << "it still opens";
    candidates = ids({inner});
    ASSERT_EQ(db->purge(candidates), Kova::eOk);
    EXPECT_EQ(candidates.length(), 1) << "nothing live uses it now";

    KoDbDatabase* copy = nullptr;
    ASSERT_EQ(db->wblock(copy), Kova::eOk);
    std::unique_ptr<KoDbDatabase> owned(copy);
    KoDbObjectId there;
    // Either answer will do: the handle is unknown to the copy, or it leads to an id that is not
    // valid.
    EXPECT_TRUE(copy->getObjectId(there, false, nested.handle()) != Kova::eOk || !there.isValid())
        << "a copy of the drawing keeps no entity of the erased block";

    ASSERT_EQ(undo->undo(1), Kova::eOk);
    EXPECT_FALSE(outer.isErased());
    candidates = ids({inner});
    ASSERT_EQ(db->purge(candidates), Kova::eOk);
    // With the outer block back, its dot uses the inner one again, though no link was set anew.
    EXPECT_TRUE(candidates.isEmpty());
}

// What every drawing's objects fall back to cannot be erased.
TEST_F(Cloning, TheDrawingsOwnLayerLinetypesAndSpacesCannotBeErased)
{
    for (const KoDbObjectId& id : {db->layerZero(), db->continuousLinetype(), db->byLayerLinetype(),
                                   db->byBlockLinetype(), db->modelSpaceId(), db->paperSpaceId()}) {
        KoDbObject* o = nullptr;
        // Opening for write has to succeed, so that the refusal is seen to come from erase itself.
        ASSERT_EQ(kodbOpenObject(o, id, KoDb::kForWrite), Kova::eOk);
        EXPECT_EQ(o->erase(), Kova::eCannotBeErasedByCaller) << kohost::toUtf8(id.objectClass()->name());
        o->close();
        EXPECT_FALSE(id.isErased());
    }
    const KoDbObjectId walls = addLayer(L"Walls");
    KoDbObjectPointer<KoDbLayerTableRecord> l(walls, KoDb::kForWrite);
    // An ordinary layer can be erased, so the refusals above belong to those particular objects
    // and not to layers as such.
    EXPECT_EQ(l->erase(), Kova::eOk);
}

// Whatever a replacement takes the place of goes: a replaced block's old entities and the object a
// dictionary key named before are not left alive without an owner that lists them.
TEST_F(Cloning, ReplacingErasesWhatIsReplaced)
{
    KoDbDatabase target(true, true);
    const KoDbObjectId theirs = addBlock(L"Door", &target);
    KoDbObjectId oldDot;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> b(theirs, KoDb::kForWrite);
        auto* dot = new CoreTestDot();
        dot->setValue(2);
        ASSERT_EQ(b->appendKoDbEntity(oldDot, dot), Kova::eOk);
        dot->close();
    }
    const KoDbObjectId mine = addBlock(L"Door");
    KoDbObjectId newDot;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> b(mine, KoDb::kForWrite);
        auto* dot = new CoreTestDot();
        dot->setValue(1);
        ASSERT_EQ(b->appendKoDbEntity(newDot, dot), Kova::eOk);
        dot->close();
    }
    const KoDbObjectId user = addDot(7);
    // The link makes Door come along with user, which is the only object listed.
    link(user, mine);
    KoDbIdMapping map;
    ASSERT_EQ(db->wblockCloneObjects(ids({user}), target.modelSpaceId(), map, KoDb::kDrcReplace), Kova::eOk);
    // The replaced block keeps its id and takes the new contents, so whatever in the target refers
    // to Door still finds it.
    EXPECT_EQ(cloneOf(map, mine), theirs);
    {
        KoDbObjectPointer<KoDbBlockTableRecord> b(theirs, KoDb::kForRead);
        ASSERT_EQ(b->entityIds().length(), 1);
        EXPECT_EQ(b->entityIds().first(), cloneOf(map, newDot));
    }
    EXPECT_TRUE(oldDot.isErased());

    KoDbObjectPointer<KoDbDictionary> nod(db->namedObjectsDictionaryId(), KoDb::kForWrite);
    KoDbObjectId first, second, again;
    auto* x1 = new KoDbXrecord();
    ASSERT_EQ(nod->setAt(L"SETTINGS", x1, first), Kova::eOk);
    x1->close();
    auto* x2 = new KoDbXrecord();
    // Dictionary keys match without regard to case, so this takes the place of x1 instead of
    // adding a second entry.
    ASSERT_EQ(nod->setAt(L"settings", x2, second), Kova::eOk);
    x2->close();
    EXPECT_TRUE(first.isErased());
    EXPECT_FALSE(second.isErased());
    KoDbXrecord* same = nullptr;
    ASSERT_EQ(kodbOpenObject(same, second, KoDb::kForWrite), Kova::eOk);
    // Setting the object that the key already names must not count as a replacement: erasing the
    // old value here would erase the very object being stored.
    ASSERT_EQ(nod->setAt(L"SETTINGS", same, again), Kova::eOk);
    same->close();
    EXPECT_EQ(again, second);
    EXPECT_FALSE(second.isErased());
}

} // namespace
