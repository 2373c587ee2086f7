// The relationship-graph commands: dumps, forced updates over the selection or the reference
// tree, and the owner repair after a DXF import.
#include "BlockDamage.h"
#include "CmdSession.h"

#include "App/OxaUiCmdObjRelGraph.h"
#include "OxaBaseServices.h"
#include "OxaDbColumn.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDbGeo.h"
#include "OxaObjRelGraph.h"
#include "db/KoDbDatabaseReactor.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbField.h"
#include "db/KoDbXrefGraph.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbLine.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

// Builds small drawings, runs the relationship-graph commands on them and compares what was sent,
// printed and evaluated. Three recorders follow an update: a handler set on a drawing's graph
// collects the ids sent, a database reactor the objects modified, and a notification receiver the
// objects reported as updated. Fields with an echoing evaluator show whether an object's fields
// were evaluated and in which context. The block, reference-tree and dictionary walks are also
// called directly, on structures with repeats and cycles that they must get through.
class ObjRelCommandsTest : public CmdSession {
protected:
    // Every update the graph of db sends, in order.
    std::vector<KoDbObjectId>& watchUpdates(KoDbDatabase* database)
    {
        // The handler keeps a reference to this entry. Elements of a std::map stay where they are
        // when others are added, so a second watched drawing does not invalidate the first one's
        // list.
        auto& sent = m_updates[database];
        OxaBaseServices::service()->objRelGraph(database)->setUpdateHandler(
            [&sent](const KoDbObjectId& id) { sent.push_back(id); });
        return sent;
    }
    static bool has(const std::vector<KoDbObjectId>& ids, KoDbObjectId id)
    {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    // A field on the object whose evaluator answers with its field code.
    static void addField(KoDbObjectId owner, const wchar_t* code)
    {
        // The value is the field code, an at sign and the context number: code L1 evaluated in
        // context 32 gives L1@32, which tells both that evaluation ran and in which context.
        kodbRegisterFieldEvaluator(L"Echo", [](const KoDbField* f, int context, KoDbDatabase*, std::wstring& v) {
            v = f->fieldCode() + L"@" + std::to_wstring(context);
            return true;
        });
        KoDbObjectPointer<KoDbObject> obj(owner, KoDb::kForWrite);
        auto* field = new KoDbField(code);
        field->setEvaluatorId(L"Echo");
        KoDbObjectId fieldId;
        ASSERT_EQ(kodbSetField(obj.object(), L"TEXT", field, fieldId), Kova::eOk);
    }
    static std::wstring fieldValue(KoDbObjectId owner)
    {
        KoDbObjectPointer<KoDbObject> obj(owner, KoDb::kForRead);
        KoDbObjectPointer<KoDbField> field(kodbGetField(obj.object(), L"TEXT"), KoDb::kForRead);
        // An empty value stands for a field not evaluated yet; the fallback text tells a missing
        // field apart from it.
        return field.openStatus() == Kova::eOk ? field->value() : L"<none>";
    }

private:
    std::map<KoDbDatabase*, std::vector<KoDbObjectId>> m_updates;
};

// Collects the id of each object reported as modified. Ids are kept rather than pointers because
// the object need not stay open after the call. The database is given the reactor's address, so
// the reactor is removed before this local object ends.
struct ModifiedIds : KoDbDatabaseReactor {
    void objectModified(const KoDbDatabase*, const KoDbObject* obj) override { ids.push_back(obj->objectId()); }
    std::vector<KoDbObjectId> ids;
};

// Collects what the notification manager reports as updated; registered by address with addEntry
// and taken out with removeEntry.
struct Heard : OxaObjRelUpdateNotificationManager::Receiver {
    void entityUpdated(KoDbObject* obj) override { ids.push_back(obj->objectId()); }
    std::vector<KoDbObjectId> ids;
};

TEST_F(ObjRelCommandsTest, DumpsPauseBetweenGraphsOnly)
{
    struct Case {
        int extraDrawings;
        int pauses;
    };
    // A pause stands between two graphs, not after the last: one drawing gives 1 graph and 0
    // pauses, two extra ones give 3 graphs and 2 pauses. Empty drawings are listed as well.
    for (Case c : {Case{0, 0}, Case{2, 2}}) {
        std::vector<std::unique_ptr<KoDbDatabase>> extra;
        for (int i = 0; i < c.extraDrawings; ++i)
            extra.push_back(std::make_unique<KoDbDatabase>());
        for (const wchar_t* cmd : {L"OxaObjRelDump", L"OxaObjRelDumpEnhancedReferences"}) {
            ASSERT_EQ(run(cmd, {L"", L"", L""}), Kova::eOk) << cmd;
            EXPECT_EQ(count(L"Relationship graph of"), c.extraDrawings + 1) << cmd;
            EXPECT_EQ(count(L"PAUSE: Press <Enter> to continue"), c.pauses) << cmd;
        }
    }
}

TEST_F(ObjRelCommandsTest, ShowAsksForObjectsUntilNoneIsGiven)
{
    const KoDbObjectId column = add(new OxaDbColumn(KoGePoint3d(0, 0, 0), 0.3, 0.3, 2));
    const KoDbObjectId line = add(new KoDbLine(KoGePoint3d(5, 0, 0), KoGePoint3d(6, 0, 0)));
    // ^C at the next request ends the asking; the command counts as cancelled.
    ASSERT_EQ(run(L"OxaObjRelShow", {pick(column), pick(line), L"^C"}), Kova::eUserBreak);
    EXPECT_EQ(count(L"Relations of"), 2);
    ASSERT_EQ(run(L"OxaObjRelShowEnhancedReferences", {pick(column), L"^C"}), Kova::eUserBreak);
    EXPECT_EQ(count(L"References of"), 1);
    // The first command printed two such headings, yet 0 is expected, so the count covers the
    // latest command only.
    EXPECT_EQ(count(L"Relations of"), 0);
}

TEST_F(ObjRelCommandsTest, UpdateWithoutSelectionRefreshesTheWholeDrawing)
{
    const KoDbObjectId column = add(new OxaDbColumn(KoGePoint3d(0, 0, 0), 0.3, 0.3, 2));
    const KoDbObjectId line = add(new KoDbLine(KoGePoint3d(5, 0, 0), KoGePoint3d(6, 0, 0)));
    addField(line, L"L1");
    auto& sent = watchUpdates(db());

    ASSERT_EQ(run(L"OxaObjRelUpdate", {L"^C"}), Kova::eUserBreak);
    EXPECT_EQ(numbers(), std::vector<int>{11873});
    EXPECT_TRUE(sent.empty());
    // The field exists but is still unevaluated: a cancelled selection updates nothing.
    EXPECT_EQ(fieldValue(line), L"");

    ASSERT_EQ(run(L"OxaObjRelUpdate", {L""}), Kova::eOk);
    EXPECT_TRUE(has(sent, column));
    // The plain line gets no graph update, but its field is evaluated all the same: the refresh of
    // fields reaches further than the objects the graph sends.
    EXPECT_FALSE(has(sent, line));
    EXPECT_EQ(fieldValue(line), L"L1@32");
}

TEST_F(ObjRelCommandsTest, UpdateOfASelectionRefreshesGeoObjectsAndTheReferencesAfterThem)
{
    const KoDbObjectId geo = add(new OxaDbGeoSymbol());
    // inner lies in a block that no picked reference shows, so it must not be reported.
    const KoDbObjectId inner = add(new OxaDbGeoSymbol(), addBlock(L"WITHGEO"));
    const KoDbObjectId empty = addBlock(L"PLAIN");
    add(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)), empty);
    const KoDbObjectId plainRef = add(new KoDbBlockReference(KoGePoint3d(9, 0, 0), empty));
    addField(plainRef, L"R");
    addField(geo, L"G");
    auto& sent = watchUpdates(db());
    Heard heard;
    auto* notifications = OxaObjRelUpdateNotificationManager::sObjRelUpdateNoficiationManager();
    notifications->addEntry(&heard);
    ModifiedIds modified;
    db()->addReactor(&modified);

    // The order of the picks matters: the geo object comes first, and this makes the later
    // reference to a block without geo objects refreshed too.
    ASSERT_EQ(run(L"OxaObjRelUpdate", {pick(geo), pick(plainRef), L""}), Kova::eOk);
    db()->removeReactor(&modified);
    notifications->removeEntry(&heard);

    EXPECT_TRUE(has(sent, geo));
    EXPECT_TRUE(has(sent, plainRef));
    // The reference's block holds no geo object, but one was picked before it.
    EXPECT_EQ(fieldValue(plainRef), L"R@32");
    EXPECT_TRUE(has(modified.ids, plainRef));
    EXPECT_EQ(fieldValue(geo), L"G@32");
    EXPECT_EQ(heard.ids, std::vector<KoDbObjectId>{geo});
    EXPECT_FALSE(has(heard.ids, inner));
}

TEST_F(ObjRelCommandsTest, NestedBlocksGiveTheirGeoObjectsOncePerBlock)
{
    // OUTER holds NESTED twice and MIDDLE, which holds NESTED again: each block's geo objects
    // once, in the order a walk into the references meets them.
    const KoDbObjectId nested = addBlock(L"NESTED");
    const KoDbObjectId geo = add(new OxaDbGeoSymbol(), nested);
    const KoDbObjectId middle = addBlock(L"MIDDLE");
    const KoDbObjectId inMiddle = add(new OxaDbGeoSymbol(), middle);
    add(new KoDbBlockReference(KoGePoint3d(0, 0, 0), nested), middle);
    const KoDbObjectId outer = addBlock(L"OUTER");
    const KoDbObjectId own = add(new OxaDbGeoSymbol(), outer);
    add(new KoDbBlockReference(KoGePoint3d(0, 0, 0), middle), outer);
    add(new KoDbBlockReference(KoGePoint3d(0, 0, 0), nested), outer);
    add(new KoDbBlockReference(KoGePoint3d(1, 0, 0), nested), outer);
    KoDbObjectIdArray found;
    OxaUiCmdObjRelGraph::getGeoEntsFromBlock(outer, found);
    // OUTER gives own, its first reference leads to MIDDLE with inMiddle and from there to NESTED
    // with geo; the two direct references to NESTED add nothing.
    EXPECT_EQ(found, (KoDbObjectIdArray{own, inMiddle, geo}));
}

TEST_F(ObjRelCommandsTest, TheUpdateEndsOnBlocksThatHoldThemselves)
{
    // A holds B twice, B holds A: the damage a file read behind the checks could leave.
    const KoDbObjectId a = addBlock(L"CYCLE_A"), b = addBlock(L"CYCLE_B");
    const KoDbObjectId inA = add(new OxaDbGeoSymbol(), a), inB = add(new OxaDbGeoSymbol(), b);
    add(new KoDbBlockReference(KoGePoint3d(0, 0, 0), b), a);
    add(new KoDbBlockReference(KoGePoint3d(1, 0, 0), b), a);
    // The reference is made to a spare block and then turned to A, which closes the cycle from A
    // to B to A.
    forceBlockOfReference(add(new KoDbBlockReference(KoGePoint3d(0, 0, 0), addBlock(L"SPARE")), b), a);
    const KoDbObjectId top = add(new KoDbBlockReference(KoGePoint3d(0, 0, 0), a));
    KoDbObjectIdArray found;
    OxaUiCmdObjRelGraph::getGeoEntsFromBlock(a, found);
    // A gives inA and its first reference gives inB; the way back to A and the second reference to
    // B add nothing more.
    EXPECT_EQ(found, (KoDbObjectIdArray{inA, inB}));
    auto& sent = watchUpdates(db());
    ASSERT_EQ(run(L"OxaObjRelUpdate", {pick(top), L""}), Kova::eOk);
    // The geo objects found make the reference refreshed.
    EXPECT_TRUE(has(sent, top));
}

TEST_F(ObjRelCommandsTest, TheReferenceTreeIsWalkedOnceAndUnresolvedDrawingsAreSkipped)
{
    // host -> a, host -> b, a -> b (b twice); a unresolved, but b below it still counts.
    KoDbDatabase a, b;
    // Adds a column to the model space of the given drawing. The new column is closed before its
    // id is returned, so that the walk can open it.
    auto column = [](KoDbDatabase& in) {
        KoDbObjectPointer<KoDbBlockTableRecord> space(in.modelSpaceId(), KoDb::kForWrite);
        auto* c = new OxaDbColumn(KoGePoint3d(0, 0, 0), 0.3, 0.3, 2);
        KoDbObjectId id;
        space->appendKoDbEntity(id, c);
        c->close();
        return id;
    };
    const KoDbObjectId inA = column(a), inB = column(b);
    const KoDbObjectId blockA = addBlock(L"XA"), blockB = addBlock(L"XB");
    KoDbXrefGraph graph;
    auto* host = new KoDbXrefGraphNode(L"", KoDbObjectId(), db());
    // nodeA carries the unresolved status, so its drawing gets no update and its block is not
    // listed, while the edge below it is still followed.
    auto* nodeA = new KoDbXrefGraphNode(L"XA", blockA, &a, KoDb::kXrfUnresolved);
    auto* nodeB = new KoDbXrefGraphNode(L"XB", blockB, &b);
    for (auto* n : {host, nodeA, nodeB})
        graph.addNode(n);
    host->setEdgeTo(nodeA);
    host->setEdgeTo(nodeB);
    nodeA->setEdgeTo(nodeB);
    auto& sentA = watchUpdates(&a);
    auto& sentB = watchUpdates(&b);

    KoDbObjectIdArray blocks;
    OxaUiCmdObjRelGraph::traverseXrefTree(graph.hostDwg(), blocks);
    // The second drawing is reached through the first and straight from the host, yet its block
    // and its column appear once.
    EXPECT_EQ(blocks, KoDbObjectIdArray{blockB});
    EXPECT_TRUE(sentA.empty());
    EXPECT_EQ(sentB, std::vector<KoDbObjectId>{inB});
    EXPECT_FALSE(has(sentA, inA));
}

TEST_F(ObjRelCommandsTest, OwnerlessDictionariesGetTheirOwnersBack)
{
    // A sound drawing comes first: the command must report no repair there.
    ASSERT_EQ(run(L"OxaPostDxfinFix"), Kova::eOk);
    EXPECT_EQ(count(L"owner of dictionary"), 0);

    const KoDbObjectId line = add(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)));
    KoDbObjectId ext, named;
    {
        KoDbObjectPointer<KoDbObject> obj(line, KoDb::kForWrite);
        ASSERT_EQ(obj->createExtensionDictionary(), Kova::eOk);
        ext = obj->extensionDictionary();
    }
    {
        KoDbObjectPointer<KoDbDictionary> nod(db()->namedObjectsDictionaryId(), KoDb::kForWrite);
        auto* d = new KoDbDictionary;
        ASSERT_EQ(nod->setAt(L"LOST", d, named), Kova::eOk);
        d->close();
    }
    // Both dictionaries are closed by the scopes above and then lose their owner, one hanging on
    // the line, the other in the named objects dictionary under LOST.
    for (KoDbObjectId id : {ext, named}) {
        KoDbObjectPointer<KoDbObject> obj(id, KoDb::kForWrite);
        ASSERT_EQ(obj->setOwnerId(KoDbObjectId()), Kova::eOk);
    }
    ASSERT_EQ(run(L"OxaPostDxfinFix"), Kova::eOk);
    EXPECT_EQ(count(L"Fixed owner of dictionary: Extension Dictionary"), 1);
    EXPECT_EQ(count(L"Fixed owner of dictionary: LOST"), 1);
    EXPECT_EQ(count(L"Owner is"), 2);
    KoDbObjectPointer<KoDbObject> fixedExt(ext, KoDb::kForRead);
    // The owner is the object whose extension dictionary this is; for LOST it is the dictionary
    // that lists it.
    EXPECT_EQ(fixedExt->ownerId(), line);
    KoDbObjectPointer<KoDbObject> fixedNamed(named, KoDb::kForRead);
    EXPECT_EQ(fixedNamed->ownerId(), db()->namedObjectsDictionaryId());
}


TEST_F(ObjRelCommandsTest, DictionaryWalksWithoutADrawingSayNoDrawing)
{
    KoDbObjectIdArray a, b;
    // A null database is answered with this status and nothing is collected, so the arrays stay
    // empty.
    EXPECT_EQ(OxaUiCmdObjRelGraph::searchNamedObjectDictionariesForOxaObjects(nullptr, a, b),
              Kova::eExplodeBeforeTransform);
    EXPECT_EQ(OxaUiCmdObjRelGraph::collectAllDictsFromNOD(nullptr, a, b), Kova::eExplodeBeforeTransform);
    EXPECT_TRUE(a.isEmpty());
    EXPECT_TRUE(b.isEmpty());
}


// Dictionaries that list each other end the walks instead of the stack.
TEST_F(ObjRelCommandsTest, DictionaryWalksEndOnDictionariesThatListEachOther)
{
    KoDbObjectId outer, inner, config;
    {
        KoDbObjectPointer<KoDbDictionary> nod(db()->namedObjectsDictionaryId(), KoDb::kForWrite);
        auto* d = new KoDbDictionary;
        ASSERT_EQ(nod->setAt(L"OUTER", d, outer), Kova::eOk);
        auto* e = new KoDbDictionary;
        ASSERT_EQ(d->setAt(L"INNER", e, inner), Kova::eOk);
        auto* c = new OxaDbDispRepConfig;
        ASSERT_EQ(e->setAt(L"CONFIG", c, config), Kova::eOk);
        c->close();
        KoDbObjectId same;
        // This entry lists OUTER inside INNER, so going from OUTER to INNER to BACK leads to OUTER
        // again. The outer dictionary stays open until here because it is passed by pointer.
        ASSERT_EQ(e->setAt(L"BACK", d, same), Kova::eOk);
        e->close();
        d->close();
    }
    KoDbObjectIdArray local, foreign, objects, owners;
    EXPECT_EQ(OxaUiCmdObjRelGraph::searchNamedObjectDictionariesForOxaObjects(db(), local, foreign), Kova::eOk);
    EXPECT_TRUE(local.contains(config));
    EXPECT_EQ(OxaUiCmdObjRelGraph::collectAllDictsFromNOD(db(), objects, owners), Kova::eOk);
    EXPECT_TRUE(objects.contains(inner));
    EXPECT_TRUE(objects.contains(config));
    EXPECT_EQ(run(L"OxaPostDxfinFix"), Kova::eOk);
}

// A damaged drawing may list one dictionary under several keys; a chain of such dictionaries, each
// listing the next twice, doubled the walks at every step.
TEST_F(ObjRelCommandsTest, DictionaryWalksEnterADictionaryListedTwiceOnce)
{
    // Each of the 14 dictionaries is listed under two keys, so a walk without a memory of where it
    // has been would reach the configuration 2 to the power of 14, or 16384, times.
    constexpr int kChain = 14;
    KoDbObjectId config;
    std::vector<KoDbObjectId> chain;
    {
        KoDbObjectPointer<KoDbDictionary> nod(db()->namedObjectsDictionaryId(), KoDb::kForWrite);
        KoDbDictionary* last = nullptr;
        for (int i = 0; i < kChain; ++i) {
            auto* d = new KoDbDictionary;
            KoDbObjectId id, again;
            // The first dictionary hangs in the named objects dictionary, each later one in the
            // one before it.
            KoDbDictionary* owner = last ? last : nod.object();
            ASSERT_EQ(owner->setAt(L"FIRST", d, id), Kova::eOk);
            ASSERT_EQ(owner->setAt(L"SECOND", d, again), Kova::eOk);
            ASSERT_EQ(again, id);
            if (last)
                last->close();
            chain.push_back(id);
            last = d;
        }
        auto* c = new OxaDbDispRepConfig;
        ASSERT_EQ(last->setAt(L"CONFIG", c, config), Kova::eOk);
        c->close();
        last->close();
    }
    const auto times = [](const KoDbObjectIdArray& list, KoDbObjectId id) {
        int n = 0;
        for (int i = 0; i < list.length(); ++i)
            n += list[i] == id;
        return n;
    };
    KoDbObjectIdArray local, foreign, objects, owners;
    EXPECT_EQ(OxaUiCmdObjRelGraph::searchNamedObjectDictionariesForOxaObjects(db(), local, foreign), Kova::eOk);
    // One hit shows that the second key of a dictionary did not start another walk into it.
    EXPECT_EQ(times(local, config), 1);
    EXPECT_EQ(OxaUiCmdObjRelGraph::collectAllDictsFromNOD(db(), objects, owners), Kova::eOk);
    EXPECT_EQ(times(objects, config), 1);
    EXPECT_TRUE(objects.contains(chain.back()));
}

} // namespace
