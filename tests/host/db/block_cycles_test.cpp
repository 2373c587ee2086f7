// Blocks that hold themselves and objects that own themselves: the database refuses to make them,
// a drawing file that has them is refused whole, and every walk over a drawing damaged so behind
// the database's back ends with a status (or draws what it can) instead of overflowing the stack.
#include "BlockDamage.h"
#include "DrawingFileTest.h"
#include "cyclic_drawing.h"

#include "db/KoDbBlockNesting.h"
#include "db/KoDbExtents.h"
#include "db/KoDbIdMapping.h"
#include "db/KoDbMemoryFiler.h"
#include "db/KoDbUndoController.h"
#include "db/KoDbXrecord.h"
#include "gi/KoGiRecorder.h"
#include "korx.h"
#include "plot/KoPlot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A point that counts how often its extents are asked for: how many times a walk reached it.
class CycleTestProbe : public KoDbEntity {
public:
    KORX_DECLARE(CycleTestProbe);
    static inline int asked = 0;
    Kova::ErrorStatus getGeomExtents(KoDbExtents& ext) const override
    {
        ++asked;
        ext.addPoint(KoGePoint3d(0, 0, 0));
        return Kova::eOk;
    }
};
KORX_DEFINE_CREATABLE(CycleTestProbe, KoDbEntity, L"KOTESTPROBE", L"CycleTests")

namespace {

using cyclic::detail::addBlock;

class BlockCycles : public DrawingFileTest {
protected:
    KoDbObjectId block(const wchar_t* name) { return addBlock(*db, name); }
    // Appends to a block; the status of the append.
    Kova::ErrorStatus tryAppend(KoDbObjectId blockId, KoDbEntity* e, KoDbObjectId* made = nullptr)
    {
        KoDbObjectPointer<KoDbBlockTableRecord> btr(blockId, KoDb::kForWrite);
        EXPECT_EQ(btr.openStatus(), Kova::eOk);
        KoDbObjectId id;
        const Kova::ErrorStatus es = btr->appendKoDbEntity(id, e);
        if (es == Kova::eOk)
            e->close();
        else
            delete e;
        if (made)
            *made = id;
        return es;
    }
    KoDbObjectId append(KoDbObjectId blockId, KoDbEntity* e)
    {
        KoDbObjectId id;
        EXPECT_EQ(tryAppend(blockId, e, &id), Kova::eOk);
        return id;
    }
    KoDbObjectId ref(KoDbObjectId in, KoDbObjectId to, double x = 0)
    {
        return append(in, new KoDbBlockReference(KoGePoint3d(x, 0, 0), to));
    }
    KoDbObjectId line(KoDbObjectId in, double length)
    {
        return append(in, new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(length, 0, 0)));
    }
    static void forceBlock(KoDbObjectId refId, KoDbObjectId target) { forceBlockOfReference(refId, target); }
    // The same damage to an object's owner: its fields filed again with another owner in them.
    static void forceOwner(KoDbObjectId id, KoDbObjectId owner) { forceOwnerOf(id, owner); }
    static Kova::ErrorStatus extentsOf(KoDbObjectId id, KoDbExtents& ext)
    {
        KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForRead);
        EXPECT_EQ(e.openStatus(), Kova::eOk);
        return e->getGeomExtents(ext);
    }
    std::size_t primitivesOf(KoDbObjectId id)
    {
        KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForWrite);
        kohost::KoGiRecorder rec(kKoGiStandardDisplay, db);
        rec.draw(e.object());
        return rec.recording().size();
    }
    std::size_t liveEntities(KoDbObjectId blockId)
    {
        KoDbObjectPointer<KoDbBlockTableRecord> btr(blockId, KoDb::kForRead);
        std::size_t n = 0;
        for (const KoDbObjectId& id : btr->entityIds())
            n += !id.isErased();
        return n;
    }
};

TEST_F(BlockCycles, AReferenceThatWouldCloseACycleIsRefusedAndOthersAreNot)
{
    const KoDbObjectId a = block(L"A"), b = block(L"B"), c = block(L"C");
    ref(a, b);
    ref(b, c);
    // Sharing is no cycle: A reaches C twice.
    ref(a, c, 1);
    EXPECT_EQ(tryAppend(a, new KoDbBlockReference(KoGePoint3d(), a)), Kova::eSelfReference);
    EXPECT_EQ(tryAppend(c, new KoDbBlockReference(KoGePoint3d(), a)), Kova::eSelfReference);
    EXPECT_EQ(tryAppend(c, new KoDbMInsertBlock(KoGePoint3d(), b, 2, 2, 1, 1)), Kova::eSelfReference);
    EXPECT_EQ(liveEntities(a), 2u);
    EXPECT_EQ(liveEntities(c), 0u);
    // A block that leads back only through a reference of a class below the plain one, after a line.
    const KoDbObjectId e = block(L"E"), f = block(L"F");
    line(e, 2);
    append(e, new KoDbMInsertBlock(KoGePoint3d(), f, 2, 2, 1, 1));
    EXPECT_EQ(tryAppend(f, new KoDbBlockReference(KoGePoint3d(), e)), Kova::eSelfReference);
    line(f, 1);
    EXPECT_EQ(tryAppend(e, new KoDbBlockReference(KoGePoint3d(), f)), Kova::eOk);
    // Among lines, after a reference that points nowhere: the references past it are still seen.
    const KoDbObjectId g = block(L"G"), h = block(L"H");
    line(g, 1);
    line(g, 2);
    append(g, new KoDbBlockReference(KoGePoint3d(), KoDbObjectId()));
    ref(g, h);
    line(g, 3);
    EXPECT_EQ(tryAppend(h, new KoDbBlockReference(KoGePoint3d(), g)), Kova::eSelfReference);

    // Pointing a reference that is in place at a block that leads back.
    const KoDbObjectId inC = ref(c, block(L"D"));
    {
        KoDbObjectPointer<KoDbBlockReference> r(inC, KoDb::kForWrite);
        EXPECT_EQ(r->setBlockTableRecord(a), Kova::eSelfReference);
        EXPECT_EQ(r->setBlockTableRecord(c), Kova::eSelfReference);
        KoDbBlockReference toA(KoGePoint3d(), a);
        EXPECT_EQ(r->copyFrom(&toA), Kova::eSelfReference);
        EXPECT_NE(r->blockTableRecord(), a);
    }
    // Copying a reference into a block its own block leads back to.
    const KoDbObjectId inMs = ref(db->modelSpaceId(), a);
    KoDbIdMapping map;
    EXPECT_EQ(db->deepCloneObjects(KoDbObjectIdArray{inMs}, c, map), Kova::eSelfReference);
    EXPECT_EQ(liveEntities(c), 1u);
    KoDbIdMapping fine;
    EXPECT_EQ(db->deepCloneObjects(KoDbObjectIdArray{inMs}, db->modelSpaceId(), fine), Kova::eOk);
}

// A block whose entities all came one by one as no reference is passed by without a look; one whose
// list was put back by an undo, or that a copy added to, is still looked through.
TEST_F(BlockCycles, ABlockWhoseListWasPutBackOrCopiedIntoIsStillLookedThrough)
{
    // Undone, the block's line goes and its list is read back: a reference appended then is the
    // block's only entity, and leads back.
    const KoDbObjectId a = block(L"A"), b = block(L"B");
    KoDbUndoController* undo = db->undoController();
    undo->beginGroup(L"LINE");
    line(a, 1);
    undo->endGroup();
    ASSERT_EQ(undo->undo(1), Kova::eOk);
    EXPECT_EQ(liveEntities(a), 0u);
    ref(a, b);
    EXPECT_EQ(tryAppend(b, new KoDbBlockReference(KoGePoint3d(), a)), Kova::eSelfReference);
    EXPECT_EQ(liveEntities(b), 0u);

    // A block of lines that a copy gives a reference.
    const KoDbObjectId c = block(L"C"), d = block(L"D");
    line(c, 1);
    line(c, 2);
    KoDbIdMapping map;
    ASSERT_EQ(db->deepCloneObjects(KoDbObjectIdArray{ref(db->modelSpaceId(), d)}, c, map), Kova::eOk);
    EXPECT_EQ(liveEntities(c), 3u);
    EXPECT_EQ(tryAppend(d, new KoDbBlockReference(KoGePoint3d(), c)), Kova::eSelfReference);
    // Lines alone lead nowhere.
    const KoDbObjectId e = block(L"E");
    line(e, 1);
    line(e, 2);
    EXPECT_EQ(tryAppend(d, new KoDbBlockReference(KoGePoint3d(), e)), Kova::eOk);
}

TEST_F(BlockCycles, InsertingADrawingThatHoldsABlockOfTheNewBlocksNameIsRefused)
{
    // The drawing "X" uses a block "X" of its own: inserted as block "X", the two would be one
    // block that holds itself.
    KoDbDatabase source(true, true);
    const KoDbObjectId x = addBlock(source, L"X");
    cyclic::detail::append(x, new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)));
    cyclic::detail::append(source.modelSpaceId(), new KoDbBlockReference(KoGePoint3d(), x));
    KoDbObjectId made;
    EXPECT_EQ(db->insert(made, L"X", &source), Kova::eSelfReference);
    EXPECT_TRUE(made.isNull());
    KoDbObjectPointer<KoDbBlockTable> table(db->blockTableId(), KoDb::kForRead);
    EXPECT_FALSE(table->has(L"X"));
    table.close();
    EXPECT_EQ(db->insert(made, L"Y", &source), Kova::eOk);
}

TEST_F(BlockCycles, DamagedFilesAreRefusedAndLeaveTheDrawingAsItWas)
{
    const KoDbObjectId marker = line(db->modelSpaceId(), 7);
    for (cyclic::Damage d : {cyclic::Damage::kSelfBlock, cyclic::Damage::kBlockPair, cyclic::Damage::kOwnerPair}) {
        SCOPED_TRACE(cyclic::damageName(d));
        const std::wstring file = path(cyclic::damageName(d)) + L".dwg";
        ASSERT_TRUE(cyclic::writeDrawing(d, file));
        EXPECT_EQ(db->readDwgFile(file.c_str()), Kova::eSelfReference);
        EXPECT_TRUE(marker.isValid());
        EXPECT_EQ(liveEntities(db->modelSpaceId()), 1u);
        // Nor does it come in by INSERT.
        KoDbDatabase source(false, true);
        EXPECT_EQ(source.readDwgFile(file.c_str()), Kova::eSelfReference);
    }
}

TEST_F(BlockCycles, EveryWalkEndsOnBlocksThatHoldThemselves)
{
    // A holds a line and B; B holds a line and, after the damage, A again. C holds itself.
    const KoDbObjectId a = block(L"A"), b = block(L"B"), c = block(L"C");
    line(a, 1);
    line(b, 2);
    line(c, 3);
    ref(a, b);
    forceBlock(ref(b, block(L"SPARE")), a);
    forceBlock(ref(c, block(L"SPARE2")), c);
    const KoDbObjectId topA = ref(db->modelSpaceId(), a, 10), topC = ref(db->modelSpaceId(), c, 20);
    line(db->modelSpaceId(), 4);

    for (KoDbObjectId top : {topA, topC}) {
        KoDbExtents ext;
        EXPECT_EQ(extentsOf(top, ext), Kova::eSelfReference);
        // Drawn once round the cycle: every line of the blocks, nothing twice over.
        EXPECT_EQ(primitivesOf(top), top == topA ? 2u : 1u);
        KoDbObjectPointer<KoDbEntity> e(top, KoDb::kForRead);
        KoRxObjectArray pieces;
        ASSERT_EQ(e->explode(pieces), Kova::eOk);
        EXPECT_EQ(pieces.length(), 2);
        for (KoRxObject* p : pieces)
            delete p;
    }
    EXPECT_EQ(KoDbBlockNestingScope::depth(), 0);

    // Copies: within the drawing, out to a new one, and into another drawing.
    KoDbIdMapping within;
    EXPECT_EQ(db->deepCloneObjects(KoDbObjectIdArray{topA, topC}, db->modelSpaceId(), within), Kova::eOk);
    KoDbDatabase* out = nullptr;
    EXPECT_EQ(db->wblock(out, KoDbObjectIdArray{topA, topC}, KoGePoint3d(), KoDb::kDrcIgnore), Kova::eSelfReference);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(db->wblock(out), Kova::eOk);
    delete out;
    KoDbDatabase other(true, true);
    KoDbObjectId made;
    EXPECT_EQ(other.insert(made, L"Z", db), Kova::eSelfReference);
    // The same with more references than are asked about one by one.
    for (int i = 0; i < 70; ++i) {
        const KoDbObjectId part = block((L"P" + std::to_wstring(i)).c_str());
        line(part, 1);
        ref(db->modelSpaceId(), part);
    }
    EXPECT_EQ(other.insert(made, L"Z", db), Kova::eSelfReference);
    KoDbObjectPointer<KoDbBlockTable> otherBlocks(other.blockTableId(), KoDb::kForRead);
    EXPECT_FALSE(otherBlocks->has(L"Z"));
    EXPECT_FALSE(otherBlocks->has(L"P0"));
    otherBlocks.close();
    KoDbObjectIdArray purgeable{a, b, c, block(L"UNUSED")};
    ASSERT_EQ(db->purge(purgeable), Kova::eOk);
    EXPECT_EQ(purgeable.length(), 1);

    kohost::KoPlotRequest request;
    request.layout = L"Model";
    request.output = path("cycle.png");
    EXPECT_EQ(kohost::plotDrawing(db, request).status, Kova::eOk);
    // Saving writes what the drawing holds; reading it back refuses it.
    ASSERT_EQ(db->saveAs(path("damaged.dwg").c_str()), Kova::eOk);
    KoDbDatabase again(false, true);
    EXPECT_EQ(again.readDwgFile(path("damaged.dwg").c_str()), Kova::eSelfReference);
}

TEST_F(BlockCycles, SharedNestingIsWalkedOncePerBlock)
{
    // 24 levels, each block holding two references to the one below: 2^24 paths to the probe.
    KoDbObjectId below = block(L"L0");
    append(below, new CycleTestProbe());
    for (int level = 1; level <= 24; ++level) {
        const KoDbObjectId here = block((L"L" + std::to_wstring(level)).c_str());
        ref(here, below, 0);
        ref(here, below, 1);
        below = here;
    }
    const KoDbObjectId top = ref(db->modelSpaceId(), below);
    CycleTestProbe::asked = 0;
    KoDbExtents ext;
    ASSERT_EQ(extentsOf(top, ext), Kova::eOk);
    EXPECT_EQ(CycleTestProbe::asked, 1);
    // The 24 levels shift by 0 or 1 each: the probe's copies span 0 .. 24.
    EXPECT_DOUBLE_EQ(ext.minPoint().x, 0.0);
    EXPECT_DOUBLE_EQ(ext.maxPoint().x, 24.0);
    CycleTestProbe::asked = 0;
    ASSERT_EQ(extentsOf(top, ext), Kova::eOk);
    EXPECT_EQ(CycleTestProbe::asked, 1); // asked anew, not kept from the request before
}

TEST_F(BlockCycles, DeepNestingIsHandledUpToTheLimitAndRefusedBeyondIt)
{
    // A chain of blocks, each holding a reference to the one below; the lowest holds a line.
    std::vector<KoDbObjectId> chain;
    for (int level = 0; level <= 5000; ++level)
        chain.push_back(block((L"N" + std::to_wstring(level)).c_str()));
    // From the top down, so that each block is still empty when it is referenced.
    for (int level = 5000; level >= 1; --level)
        ref(chain[level], chain[level - 1], 1);
    line(chain[0], 1);
    // Within the limit: all of it, the lines of 900 levels shifted by one each.
    const KoDbObjectId shallow = ref(db->modelSpaceId(), chain[899]);
    KoDbExtents ext;
    ASSERT_EQ(extentsOf(shallow, ext), Kova::eOk);
    EXPECT_DOUBLE_EQ(ext.maxPoint().x, 900.0);
    EXPECT_EQ(primitivesOf(shallow), 1u);

    const KoDbObjectId deep = ref(db->modelSpaceId(), chain.back());
    EXPECT_EQ(extentsOf(deep, ext), Kova::eCannotNestBlockDefs);
    EXPECT_EQ(primitivesOf(deep), 0u);
    // Copies follow the nesting without recursion: the whole chain comes along.
    KoDbDatabase* out = nullptr;
    ASSERT_EQ(db->wblock(out, KoDbObjectIdArray{deep}, KoGePoint3d(), KoDb::kDrcIgnore), Kova::eOk);
    std::unique_ptr<KoDbDatabase> copy(out);
    KoDbObjectPointer<KoDbBlockTable> table(copy->blockTableId(), KoDb::kForRead);
    EXPECT_TRUE(table->has(L"N0"));
    EXPECT_TRUE(table->has(L"N5000"));
}

TEST_F(BlockCycles, NoObjectOwnsItselfAndCopiesPassAnOwnerCycleBy)
{
    KoDbObjectPointer<KoDbDictionary> nod(db->namedObjectsDictionaryId(), KoDb::kForWrite);
    auto* outer = new KoDbDictionary();
    auto* inner = new KoDbDictionary();
    KoDbObjectId outerId, innerId;
    ASSERT_EQ(nod->setAt(L"OUTER", outer, outerId), Kova::eOk);
    ASSERT_EQ(outer->setAt(L"INNER", inner, innerId), Kova::eOk);
    nod.close();
    EXPECT_EQ(outer->setOwnerId(innerId), Kova::eSelfReference);
    EXPECT_EQ(outer->setOwnerId(outerId), Kova::eSelfReference);
    EXPECT_EQ(outer->ownerId(), db->namedObjectsDictionaryId());
    EXPECT_EQ(inner->setOwnerId(outerId), Kova::eOk);
    inner->close();
    outer->close();

    // The damage behind the database's back: the outer dictionary owned by the inner one, and a
    // block owned by the inner dictionary, which a reference in model space points at.
    const KoDbObjectId q = block(L"Q");
    line(q, 1);
    const KoDbObjectId holder = ref(db->modelSpaceId(), q);
    forceOwner(outerId, innerId);
    forceOwner(q, innerId);

    // A copy to another drawing places what the reference points at under its owner's copy:
    // the block has none, so it stays behind.
    KoDbDatabase other(true, true);
    KoDbIdMapping map;
    EXPECT_EQ(db->wblockCloneObjects(KoDbObjectIdArray{holder}, other.modelSpaceId(), map, KoDb::kDrcIgnore),
              Kova::eOk);
    KoDbIdPair pair(q, KoDbObjectId(), false);
    EXPECT_TRUE(!map.compute(pair) || pair.value().isNull());
    KoDbDatabase* out = nullptr;
    ASSERT_EQ(db->wblock(out, KoDbObjectIdArray{holder}, KoGePoint3d(), KoDb::kDrcIgnore), Kova::eOk);
    delete out;
    ASSERT_EQ(db->saveAs(path("owners.dwg").c_str()), Kova::eOk);
    KoDbDatabase again(false, true);
    EXPECT_EQ(again.readDwgFile(path("owners.dwg").c_str()), Kova::eSelfReference);
}

} // namespace

namespace {

TEST_F(BlockCycles, WhatAnErasedObjectOwnsIsEffectivelyErasedEvenThroughAnOwnerLoop)
{
    // A line of block Q with an xrecord in its extension dictionary, a line of model space with
    // the same, and two dictionaries of the drawing.
    const KoDbObjectId q = block(L"Q");
    auto noteOn = [&](KoDbObjectId owner) {
        KoDbObjectPointer<KoDbObject> obj(owner, KoDb::kForWrite);
        EXPECT_EQ(obj->createExtensionDictionary(), Kova::eOk);
        KoDbObjectPointer<KoDbDictionary> ext(obj->extensionDictionary(), KoDb::kForWrite);
        KoDbObjectId id;
        auto* note = new KoDbXrecord();
        EXPECT_EQ(ext->setAt(L"NOTE", note, id), Kova::eOk);
        note->close();
        return id;
    };
    const KoDbObjectId inQ = line(q, 1), noteInQ = noteOn(inQ);
    const KoDbObjectId inModel = line(db->modelSpaceId(), 2), noteInModel = noteOn(inModel);
    KoDbObjectId d1, d2, entry;
    {
        KoDbObjectPointer<KoDbDictionary> nod(db->namedObjectsDictionaryId(), KoDb::kForWrite);
        auto* one = new KoDbDictionary();
        auto* two = new KoDbDictionary();
        ASSERT_EQ(nod->setAt(L"D1", one, d1), Kova::eOk);
        ASSERT_EQ(nod->setAt(L"D2", two, d2), Kova::eOk);
        auto* x = new KoDbXrecord();
        ASSERT_EQ(one->setAt(L"X", x, entry), Kova::eOk);
        x->close();
        one->close();
        two->close();
    }
    for (KoDbObjectId id : {inQ, noteInQ, inModel, noteInModel, entry})
        EXPECT_FALSE(id.isEffectivelyErased());

    {
        KoDbObjectPointer<KoDbObject> block(q, KoDb::kForWrite);
        ASSERT_EQ(block->erase(), Kova::eOk);
    }
    EXPECT_FALSE(inQ.isErased()) << "the block's entities are not erased themselves";
    EXPECT_TRUE(inQ.isEffectivelyErased());
    EXPECT_TRUE(noteInQ.isEffectivelyErased()) << "three owners up";
    EXPECT_FALSE(noteInModel.isEffectivelyErased());
    {
        KoDbObjectPointer<KoDbObject> block(q, KoDb::kForWrite, true);
        ASSERT_EQ(block.openStatus(), Kova::eOk);
        ASSERT_EQ(block->erase(false), Kova::eOk);
    }
    EXPECT_FALSE(noteInQ.isEffectivelyErased()) << "back with its block";

    // Damaged drawings: D1 and D2 owning each other. The walk ends, and finds an erased owner
    // inside the loop.
    forceOwner(d1, d2);
    forceOwner(d2, d1);
    EXPECT_FALSE(entry.isEffectivelyErased());
    EXPECT_FALSE(d2.isEffectivelyErased());
    {
        KoDbObjectPointer<KoDbObject> two(d2, KoDb::kForWrite);
        ASSERT_EQ(two->erase(), Kova::eOk);
    }
    EXPECT_FALSE(entry.isErased());
    EXPECT_TRUE(entry.isEffectivelyErased());
    EXPECT_TRUE(d1.isEffectivelyErased());
}

} // namespace
