// Finding what add-on objects depend on, and copying objects between drawings with their
// block definitions and materials.
#include "UtilsFixture.h"
#include "OxaBaseEventReactor.h"
#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaDbDictRecord.h"
#include "OxaDbUtils.h"
#include "OxaDict.h"
#include "OxaRegistryInfo.h"
#include "Utils/OxaCloningHelper.h"
#include "Utils/OxauCloning.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbFiler.h"
#include "db/KoDbIdMapping.h"
#include "db/KoDbMaterial.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbTransactionManager.h"
#include "db/entities/KoDbCircle.h"
#include "ed/KoEditor.h"
#include "kodb.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// An add-on style that points to a block definition, a material and another style.
class LinkedStyle : public OxaDbDictRecord {
public:
    KORX_DECLARE(LinkedStyle);
    LinkedStyle() = default;
    // Each may be null. All three are filed as hard pointers, the kind of reference the collecting
    // functions under test follow.
    KoDbObjectId block, material, next;

    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* f) const override
    {
        // Kova::eOk is zero, so the condition holds only for an error; the base class's fields
        // have to be filed first.
        if (Kova::ErrorStatus es = OxaDbDictRecord::dwgOutFields(f))
            return es;
        f->writeHardPointerId(block);
        f->writeHardPointerId(material);
        f->writeHardPointerId(next);
        return f->filerStatus();
    }
    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* f) override
    {
        if (Kova::ErrorStatus es = OxaDbDictRecord::dwgInFields(f))
            return es;
        // Read in the order dwgOutFields wrote them: block, material, next. The filer stores no
        // names, so a change of order in one method needs the same change in the other, or the
        // pointers end up in the wrong members.
        f->readHardPointerId(&block);
        f->readHardPointerId(&material);
        f->readHardPointerId(&next);
        return f->filerStatus();
    }
};
KORX_DEFINE_CREATABLE(LinkedStyle, OxaDbDictRecord, L"TEST_LINKED_STYLE", L"OxaTest70")

struct Veto : KoApDocManagerReactor {
    void documentLockModeWillChange(KoApDocument*, KoAp::DocLockMode, KoAp::DocLockMode, KoAp::DocLockMode,
                                    const wchar_t*) override
    {
        // Refuses every change of lock mode on any document while the reactor is registered, so a
        // copy cannot get its lock on the source.
        veto();
    }
};

// Notes whether the source's document was locked whenever a clone read the source, and
// refuses the first clone of existing records into the refused drawing.
struct CloneWatch : KoEditorReactor {
    KoDbDatabase* source = nullptr;
    KoDbDatabase* refuseInto = nullptr;
    // Counts of clones that read the source, of those that found its document unlocked, and of
    // record clones into refuseInto, including the ones let through.
    int readsOfSource = 0, unlockedReads = 0, refused = 0;
    void beginDeepClone(KoDbDatabase*, KoDbIdMapping& map) override
    {
        // With source left null, a clone from a real drawing is not counted, so a test can use the
        // refusing half of this reactor alone.
        if (map.origDb() != source)
            return;
        ++readsOfSource;
        KoApDocument* d = kodocManager()->document(source);
        // A source without a document has no lock to look at and is not counted as unlocked.
        if (d && d->lockMode() == KoAp::kNotLocked)
            ++unlockedReads;
    }
    void beginDeepCloneXlation(KoDbIdMapping& map, Kova::ErrorStatus* status) override
    {
        // The count goes up only when the earlier conditions hold, and only the first match is
        // refused. Two matching clones therefore leave refused at 2 with one of them turned down.
        if (refuseInto && map.destDb() == refuseInto && map.deepCloneContext() == KoDb::kDcWblkObjects &&
            refused++ == 0)
            *status = Kova::eNotApplicable;
    }
};

class CloningTest : public StartedUtilsSession {
protected:
    // A block of one circle (of the radius) in the drawing.
    static KoDbObjectId addDoor(KoDbDatabase* d, double radius)
    {
        KoDbObjectPointer<KoDbBlockTable> blocks(d->blockTableId(), KoDb::kForWrite);
        auto* rec = new KoDbBlockTableRecord;
        rec->setName(L"Door");
        KoDbObjectId id;
        EXPECT_EQ(blocks->add(id, rec), Kova::eOk);
        auto* circle = new KoDbCircle(KoGePoint3d(0, 0, 0), KoGeVector3d::kZAxis, radius);
        circle->setDatabaseDefaults(d);
        rec->appendKoDbEntity(circle);
        // The circle and the record are closed here because their later readers open them again by
        // id.
        circle->close();
        rec->close();
        return id;
    }

    // The description plays the part the radius plays for blocks: the same name with "ours" or
    // "theirs" shows which drawing the material came from.
    static KoDbObjectId addMaterial(KoDbDatabase* d, const wchar_t* name, const wchar_t* description)
    {
        const KoDbObjectId dict = Oxa::namedDictionaryId(d, KoDbMaterial::dictionaryKey(), true);
        KoDbObjectPointer<KoDbDictionary> materials(dict, KoDb::kForWrite);
        auto* m = new KoDbMaterial;
        m->setName(name);
        m->setDescription(description);
        KoDbObjectId id;
        EXPECT_EQ(materials->setAt(name, m, id), Kova::eOk);
        m->close();
        return id;
    }

    // The next pointer stays null here; link() sets it afterwards, since a cycle needs both styles
    // to exist first.
    static KoDbObjectId addStyle(KoDbDatabase* d, const wchar_t* name, KoDbObjectId block, KoDbObjectId material)
    {
        const KoDbObjectId dict = Oxa::namedDictionaryId(d, L"TEST_STYLES", true, OxaDict::desc());
        KoDbObjectPointer<KoDbDictionary> styles(dict, KoDb::kForWrite);
        auto* s = new LinkedStyle;
        s->block = block;
        s->material = material;
        KoDbObjectId id;
        EXPECT_EQ(styles->setAt(name, s, id), Kova::eOk);
        s->close();
        return id;
    }

    static void link(KoDbObjectId from, KoDbObjectId to)
    {
        KoDbObjectPointer<LinkedStyle> s(from, KoDb::kForWrite);
        // A failed open ends link() only, not the calling test; it keeps the null pointer from
        // being used on the next line.
        ASSERT_EQ(s.openStatus(), Kova::eOk);
        s->next = to;
    }

    // The radius of the circle in the drawing's block "Door"; 0 when there is none.
    static double doorRadius(KoDbDatabase* d)
    {
        const KoDbObjectId id = Oxa::nameToSymbolId(KoDbBlockTableRecord::desc(), L"Door", d);
        KoDbObjectPointer<KoDbBlockTableRecord> rec(id, KoDb::kForRead);
        if (rec.openStatus() != Kova::eOk)
            return 0;
        double r = 0;
        KoDbBlockTableRecordIterator* it = nullptr;
        rec->newIterator(it);
        for (; it && !it->done(); it->step()) {
            // Reset for each step, so a failed open leaves null and is skipped by both the cast
            // and the close.
            KoDbEntity* e = nullptr;
            it->getEntity(e, KoDb::kForRead);
            if (auto* c = KoDbCircle::cast(e))
                r = c->radius();
            // Whatever was opened is closed, circle or not; an entity left open for read would
            // block a later open for write.
            if (e)
                e->close();
        }
        delete it;
        return r;
    }

    static std::wstring materialDescription(KoDbDatabase* d, const wchar_t* name)
    {
        KoDbObjectPointer<KoDbDictionary> materials(d->materialDictionaryId(), KoDb::kForRead);
        KoDbObjectId id;
        // The dictionary is asked for the name only if it opened. An empty result stands for no
        // dictionary, no such material or an empty description alike.
        if (materials.openStatus() != Kova::eOk || materials->getAt(name, id) != Kova::eOk)
            return L"";
        KoDbObjectPointer<KoDbMaterial> m(id, KoDb::kForRead);
        return m.openStatus() == Kova::eOk ? m->description() : L"";
    }

    // The destination drawing: a second document with a block "Door" and a material "Oak" of
    // its own.
    KoDbDatabase* makeDestination()
    {
        // Noted before the second document opens, because opening it changes the current document.
        KoDbDatabase* source = db();
        KoApDocument* first = doc();
        KoApDocument* second = openSecondDocument();
        KoDbDatabase* dest = second->database();
        addDoor(dest, 9);
        addMaterial(dest, L"Oak", L"theirs");
        // Makes the source current again, so that db(), doc() and addLine() in the tests refer to
        // the source and not to the new drawing. The next line checks this.
        EXPECT_EQ(kodocManager()->setCurDocument(first, KoAp::kNone, false), Kova::eOk);
        EXPECT_EQ(db(), source);
        return dest;
    }

    // Ids in the source drawing, null until fillSource() has run.
    KoDbObjectId m_door, m_oak, m_style;

    void fillSource()
    {
        m_door = addDoor(db(), 2);
        m_oak = addMaterial(db(), L"Oak", L"ours");
        m_style = addStyle(db(), L"Frame", m_door, m_oak);
    }

    // One style, which is no entity, and one line, which is. Every call adds another line to the
    // current drawing, so call it while the source is current.
    KoDbObjectIdArray cloneSet()
    {
        KoDbObjectIdArray ids;
        ids.append(m_style);
        ids.append(addLine({0, 0, 0}, {5, 0, 0}));
        return ids;
    }
};

TEST_F(CloningTest, HardPointersAreFollowedOnceThroughCycles)
{
    const KoDbObjectId door = addDoor(db(), 1);
    const KoDbObjectId oak = addMaterial(db(), L"Oak", L"");
    const KoDbObjectId a = addStyle(db(), L"A", door, oak);
    const KoDbObjectId b = addStyle(db(), L"B", door, KoDbObjectId());
    // Closes the ring a -> b -> a; a walk that did not remember visited objects would never end.
    link(a, b);
    link(b, a);

    KoDbObjectIdArray direct;
    ASSERT_EQ(Oxau::collectHardPointers(a, direct), Kova::eOk);
    // The three pointers of a itself: the block, the material and b. What b points to is not
    // followed here.
    EXPECT_EQ(direct.length(), 3);
    EXPECT_TRUE(direct.contains(door) && direct.contains(oak) && direct.contains(b));

    KoDbIdMapping seen;
    EXPECT_EQ(Oxau::collectHardPointersRecursive(a, seen), Kova::eOk);
    EXPECT_GE(seen.numPairs(), 4) << "a, b, the block and the material";
    for (const KoDbObjectId& id : {a, b, door, oak}) {
        // The pair is only a key: compute() looks up the id and fills in the flags that are
        // checked next.
        KoDbIdPair pair(id, KoDbObjectId(), false);
        ASSERT_TRUE(seen.compute(pair));
        EXPECT_FALSE(pair.isCloned());
        EXPECT_TRUE(pair.isOwnerXlated());
    }
    // A null start is refused, even with a mapping that already holds pairs.
    EXPECT_EQ(Oxau::collectHardPointersRecursive(KoDbObjectId(), seen), Kova::eInvalidInput);

    KoDbObjectIdArray reached;
    EXPECT_EQ(Oxau::collectOxaDbObjectHardPointersRecursive(a, reached), Kova::eOk);
    EXPECT_TRUE(reached.contains(door) && reached.contains(oak) && reached.contains(b));
    KoDbObjectIdArray none;
    // The starting object has to be an add-on object itself. A block definition is turned down and
    // the array stays empty.
    EXPECT_NE(Oxau::collectOxaDbObjectHardPointersRecursive(door, none), Kova::eOk) << "not an add-on object";
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(CloningTest, DependentsGroupedByOwnerInTheDestination)
{
    const KoDbObjectId door = addDoor(db(), 1);
    const KoDbObjectId oak = addMaterial(db(), L"Oak", L"");
    const KoDbObjectId a = addStyle(db(), L"A", door, oak);
    const KoDbObjectId b = addStyle(db(), L"B", door, KoDbObjectId());
    KoDbDatabase dest(true, true);
    // Puts an entry into the destination's own material dictionary, whose id is expected as a key
    // below although it holds no Oak.
    addMaterial(&dest, L"Pine", L"");

    KoDbObjectIdArray objects;
    objects.append(a);
    objects.append(b);
    objects.append(addLine({0, 0, 0}, {1, 0, 0})); // no add-on object: nothing
    // The keys are owners in the destination, while the arrays hold ids from the source: the
    // source's Door is listed under the destination's block table.
    OxaDependentsByOwner dependents;
    ASSERT_EQ(Oxau::collectDependentKoDbObjects(&dest, objects, dependents), Kova::eOk);
    ASSERT_EQ(dependents.size(), 2u);
    ASSERT_TRUE(dependents.count(dest.blockTableId()));
    ASSERT_EQ(dependents[dest.blockTableId()]->length(), 1) << "the block both styles use, once";
    EXPECT_EQ((*dependents[dest.blockTableId()])[0], door);
    ASSERT_TRUE(dependents.count(dest.materialDictionaryId()));
    EXPECT_EQ((*dependents[dest.materialDictionaryId()])[0], oak);
    EXPECT_EQ(Oxau::collectDependentKoDbObjects(nullptr, objects, dependents), Kova::eInvalidInput);

    KoDbObjectIdArray nonEntities, entities;
    // The list is now a, b, the line and a null id. Two go to the non-entities and one to the
    // entities; the null id appears in neither.
    objects.append(KoDbObjectId());
    Oxau::divideCloneSet(objects, nonEntities, entities);
    EXPECT_EQ(nonEntities.length(), 2);
    EXPECT_EQ(entities.length(), 1);
}

TEST_F(CloningTest, EnhancedCloneReplacesWhatTheStylesUse)
{
    fillSource();
    KoDbDatabase* dest = makeDestination();
    // Replacement needs three things at once: kind 1, the caller's permission and the user's
    // preference. The preference is not written here, so the test relies on the value in force
    // allowing it.
    ASSERT_EQ(Oxau::doEnhancedClone(db(), cloneSet(), LinkedStyle::desc(), 1, dest, true, true, true), Kova::eOk);
    EXPECT_DOUBLE_EQ(doorRadius(dest), 2) << "the source's block definition replaced the destination's";
    EXPECT_EQ(materialDescription(dest, L"Oak"), L"ours");
    EXPECT_TRUE(Oxa::getRegularDictionaryId(dest, L"TEST_STYLES").isValid()) << "the style came along";
    EXPECT_DOUBLE_EQ(doorRadius(db()), 2) << "the source is left as it was";
}

TEST_F(CloningTest, EnhancedCloneKeepsTheDestinationsDefinitions)
{
    // Each row switches off exactly one of the three conditions and leaves the other two on, so a
    // failure points to the condition that was ignored.
    const struct {
        const char* what;
        int kind;
        bool allow;
        bool preference;
    } cases[] = {
        {"kind 0 never replaces", 0, true, true},
        {"the caller does not allow it", 1, false, true},
        {"the user's preference forbids it", 1, true, false},
    };
    fillSource();
    // All cases copy into this one drawing. A wrong replacement in one case would persist into the
    // next ones, so the first failing case is the telling one.
    KoDbDatabase* dest = makeDestination();
    OxaRegistryInfo* user = OxaCoreApp::getApp()->userRegistryInfo();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written in every round, since the value from the round before would otherwise still
        // apply.
        user->writeRegistryBool(L"Preferences", L"AllowKoDbObjectOverwriting", c.preference);
        EXPECT_EQ(Oxau::doEnhancedClone(db(), cloneSet(), LinkedStyle::desc(), c.kind, dest, c.allow, true, true),
                  Kova::eOk);
        EXPECT_DOUBLE_EQ(doorRadius(dest), 9);
        EXPECT_EQ(materialDescription(dest, L"Oak"), L"theirs");
    }
    EXPECT_TRUE(Oxa::getRegularDictionaryId(dest, L"TEST_STYLES").isValid()) << "the objects were copied";
}

TEST_F(CloningTest, RefusedSourceLockChangesNothing)
{
    fillSource();
    KoDbDatabase* dest = makeDestination();
    Veto veto;
    // Registered only once both drawings are filled, so the refusal meets the copy and not the
    // setup.
    kodocManager()->addReactor(&veto);
    const Kova::ErrorStatus es = Oxau::doEnhancedClone(db(), cloneSet(), LinkedStyle::desc(), 1, dest, true, true, true);
    // The manager holds a pointer to a local object, so it has to be removed before the test
    // returns; doing so before the checks keeps them free of the refusal.
    kodocManager()->removeReactor(&veto);
    EXPECT_EQ(es, Kova::eLockViolation);
    EXPECT_DOUBLE_EQ(doorRadius(dest), 9);
    EXPECT_TRUE(Oxa::getRegularDictionaryId(dest, L"TEST_STYLES").isNull());
}

TEST_F(CloningTest, HelperRefusesMissingArgumentsAndEmptyLists)
{
    fillSource();
    KoDbDatabase* dest = makeDestination();
    OxaCloningHelper helper;
    // An empty list is answered with eNotApplicable, as there is nothing to do, whereas a null
    // class or drawing counts as invalid input.
    EXPECT_EQ(helper.clone(db(), dest, KoDbObjectIdArray(), LinkedStyle::desc(), true), Kova::eNotApplicable);
    EXPECT_EQ(helper.clone(db(), dest, cloneSet(), nullptr, true), Kova::eInvalidInput);
    EXPECT_EQ(helper.clone(nullptr, dest, cloneSet(), LinkedStyle::desc(), true), Kova::eInvalidInput);
    // The free function answers a null source or destination with a different code from the
    // helper's, and callers that compare codes depend on it.
    EXPECT_EQ(Oxau::doEnhancedClone(nullptr, cloneSet(), LinkedStyle::desc(), 1, dest, true, true, true),
              Kova::eExplodeBeforeTransform);
    EXPECT_EQ(Oxau::doEnhancedClone(db(), cloneSet(), LinkedStyle::desc(), 1, nullptr, true, true, true),
              Kova::eExplodeBeforeTransform);
    EXPECT_TRUE(Oxa::getRegularDictionaryId(dest, L"TEST_STYLES").isNull());
}

TEST_F(CloningTest, HelperCopiesStylesAndReplacesWhatTheyUse)
{
    fillSource();
    KoDbDatabase* dest = makeDestination();
    OxaCloningHelper helper;
    helper.setUseTransactions(true);
    // No entity in the set: the styles must be copied even when there is nothing to put into a
    // drawing space.
    KoDbObjectIdArray stylesOnly;
    stylesOnly.append(m_style);
    // The helper's own settings for overwriting and merge type are left alone, so this also shows
    // that they allow replacement by default.
    ASSERT_EQ(helper.clone(db(), dest, stylesOnly, LinkedStyle::desc(), true), Kova::eOk);
    EXPECT_TRUE(Oxa::getRegularDictionaryId(dest, L"TEST_STYLES").isValid()) << "styles alone travel too";
    EXPECT_DOUBLE_EQ(doorRadius(dest), 2);
    EXPECT_EQ(materialDescription(dest, L"Oak"), L"ours");
    // Both transaction managers are back at zero; a transaction left open would keep the copy
    // uncommitted and nest whatever comes later.
    EXPECT_EQ(dest->transactionManager()->numActiveTransactions(), 0);
    EXPECT_EQ(db()->transactionManager()->numActiveTransactions(), 0);
}

TEST_F(CloningTest, HelperKeepsTheTargetsDefinitionsUnlessAllowed)
{
    // One condition is off in each row: the helper's setting, merge type 1 or the preference. The
    // first row has the right merge type and preference, for instance, but overwriting is off.
    const struct {
        const char* what;
        bool overwrite;
        int mergeType;
        bool preference;
    } cases[] = {
        {"the setting is off", false, 1, true},
        {"another merge type", true, 2, true},
        {"the user's preference forbids it", true, 1, false},
    };
    fillSource();
    KoDbDatabase* dest = makeDestination();
    OxaRegistryInfo* user = OxaCoreApp::getApp()->userRegistryInfo();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        user->writeRegistryBool(L"Preferences", L"AllowKoDbObjectOverwriting", c.preference);
        // A new helper for each round, so no setting carries over from the row before.
        OxaCloningHelper helper;
        helper.setOverwriteDependentKoDbObjects(c.overwrite);
        helper.setMergeType(c.mergeType);
        EXPECT_EQ(helper.clone(db(), dest, cloneSet(), LinkedStyle::desc(), true), Kova::eOk);
        EXPECT_DOUBLE_EQ(doorRadius(dest), 9);
    }
}

TEST_F(CloningTest, HelperWithRefusedSourceLock)
{
    fillSource();
    KoDbDatabase* dest = makeDestination();
    Veto veto;
    kodocManager()->addReactor(&veto);
    OxaCloningHelper helper;
    // With transactions on, a refused lock also has to end the transaction begun on the source,
    // which the count below checks.
    helper.setUseTransactions(true);
    const Kova::ErrorStatus es = helper.clone(db(), dest, cloneSet(), LinkedStyle::desc(), true);
    kodocManager()->removeReactor(&veto);
    EXPECT_EQ(es, Kova::eLockViolation);
    EXPECT_EQ(db()->transactionManager()->numActiveTransactions(), 0) << "the source transaction is aborted";
    EXPECT_DOUBLE_EQ(doorRadius(dest), 9);
}

TEST_F(CloningTest, HelperReadsTheSourceOnlyWhileItIsLocked)
{
    fillSource();
    KoDbDatabase* dest = makeDestination();
    CloneWatch watch;
    watch.source = db();
    koedEditor()->addReactor(&watch);
    OxaCloningHelper helper;
    const Kova::ErrorStatus es = helper.clone(db(), dest, cloneSet(), LinkedStyle::desc(), true);
    // Removed ahead of the ASSERT, which would return at once and leave the editor with a pointer
    // to a dead local.
    koedEditor()->removeReactor(&watch);
    ASSERT_EQ(es, Kova::eOk);
    // Without at least one counted read, the zero unlocked reads below would prove nothing.
    EXPECT_GT(watch.readsOfSource, 0);
    EXPECT_EQ(watch.unlockedReads, 0);
    EXPECT_DOUBLE_EQ(doorRadius(dest), 2) << "the source's definition still replaces the target's";
    EXPECT_EQ(materialDescription(dest, L"Oak"), L"ours");
}

// A refused replacement of one owner's records is the result, whatever the other owner's
// clone gives; the helper then takes back the whole copy rather than commit half of it.
TEST_F(CloningTest, ARefusedDependentCloneIsReported)
{
    fillSource();
    KoDbDatabase* dest = makeDestination();
    CloneWatch watch;
    // The source member stays null; only the refusal of record clones is used here.
    watch.refuseInto = dest;
    koedEditor()->addReactor(&watch);
    const Kova::ErrorStatus enhanced =
        Oxau::doEnhancedClone(db(), cloneSet(), LinkedStyle::desc(), 1, dest, true, true, true);
    // Kept aside because the counter starts again for the helper's run.
    const int refusedByEnhanced = watch.refused;
    // The first run has already worked on dest, so the helper gets a drawing with untouched
    // definitions; only then do 9 and "theirs" show that nothing was changed.
    KoDbDatabase* fresh = makeDestination();
    watch.refuseInto = fresh;
    // Back to zero so that the first matching clone into the new drawing is refused again; at 2 it
    // would be let through.
    watch.refused = 0;
    OxaCloningHelper helper;
    helper.setUseTransactions(true);
    const Kova::ErrorStatus helped = helper.clone(db(), fresh, cloneSet(), LinkedStyle::desc(), true);
    koedEditor()->removeReactor(&watch);

    EXPECT_EQ(enhanced, Kova::eNotApplicable);
    // The owners are the block table and the material dictionary. The first clone is refused, yet
    // the second is still attempted, which gives 2.
    EXPECT_EQ(refusedByEnhanced, 2) << "both owners were tried";
    EXPECT_EQ(helped, Kova::eNotApplicable);
    EXPECT_EQ(fresh->transactionManager()->numActiveTransactions(), 0);
    // The styles went in before the dependent clone was refused, so their dictionary is gone only
    // if the helper aborted the whole transaction.
    EXPECT_TRUE(Oxa::getRegularDictionaryId(fresh, L"TEST_STYLES").isNull()) << "the insert was taken back";
    EXPECT_DOUBLE_EQ(doorRadius(fresh), 9);
    EXPECT_EQ(materialDescription(fresh, L"Oak"), L"theirs");
}

// A reactor that throws while the copy goes into the target takes the copy back, ends every
// transaction and lock, and leaves no import/export information behind.
TEST_F(CloningTest, AThrowingInsertLeavesNoTransactionOrLockBehind)
{
    struct Thrower : KoEditorReactor {
        KoDbDatabase* into = nullptr;
        void beginDeepClone(KoDbDatabase* to, KoDbIdMapping& map) override
        {
            // Only the insert into the target throws; clones with another context or destination
            // pass, so the exception comes in the middle of the copy, with locks and transactions
            // already held.
            if (to == into && map.deepCloneContext() == KoDb::kDcInsert)
                throw std::runtime_error("reactor");
        }
    } thrower;
    fillSource();
    KoDbDatabase* dest = makeDestination();
    // Set after the drawing exists; until then the null value matches no real destination.
    thrower.into = dest;
    OxaCloningHelper helper;
    helper.setUseTransactions(true);
    koedEditor()->addReactor(&thrower);
    EXPECT_THROW(helper.clone(db(), dest, cloneSet(), LinkedStyle::desc(), true), std::runtime_error);
    koedEditor()->removeReactor(&thrower);
    EXPECT_EQ(dest->transactionManager()->numActiveTransactions(), 0);
    EXPECT_EQ(db()->transactionManager()->numActiveTransactions(), 0);
    EXPECT_EQ(kodocManager()->document(dest)->lockMode(), KoAp::kNotLocked);
    EXPECT_EQ(doc()->lockMode(), KoAp::kNotLocked);
    // The entries are kept by a shared service that outlives the call, so an exception has to
    // clear them as well.
    EXPECT_TRUE(OxaBaseServices::service()->eventReactor()->importExportInfo().empty());

    // The second half repeats the throw for the free function, after the first half has shown that
    // both drawings were left unlocked.
    koedEditor()->addReactor(&thrower);
    EXPECT_THROW(Oxau::doEnhancedClone(db(), cloneSet(), LinkedStyle::desc(), 1, dest, true, true, true),
                 std::runtime_error);
    koedEditor()->removeReactor(&thrower);
    EXPECT_TRUE(OxaBaseServices::service()->eventReactor()->importExportInfo().empty())
        << "a later WBLOCK would carry the objects along";
    EXPECT_EQ(doc()->lockMode(), KoAp::kNotLocked);
}

// A copy whose lock on either drawing throws as it is given back: the throw reaches the caller,
// with neither drawing left locked.
TEST_F(CloningTest, AThrowAsALockIsGivenBackReachesTheCaller)
{
    struct ThrowOnRelease : KoApDocManagerReactor {
        KoApDocument* doc = nullptr;
        void documentLockModeChanged(KoApDocument* d, KoAp::DocLockMode before, KoAp::DocLockMode after,
                                     KoAp::DocLockMode, const wchar_t*) override
        {
            // True only when a write lock goes away: the bit is set before and clear after. Taking
            // the lock, the opposite change, does not throw, so the copy itself runs to its end.
            if (d == doc && (before & KoAp::kWrite) && !(after & KoAp::kWrite))
                throw std::runtime_error("release");
        }
    };
    fillSource();
    KoDbDatabase* dest = makeDestination();
    KoDbDatabase* source = db();
    KoApDocument* sourceDoc = doc();
    KoApDocument* destDoc = kodocManager()->document(dest);
    // Four rounds: helper or free function, each with the throw on the source's or on the
    // destination's release.
    for (const bool helped : {true, false})
        for (KoApDocument* released : {sourceDoc, destDoc}) {
            SCOPED_TRACE(std::string(helped ? "helper" : "enhanced clone") +
                         (released == sourceDoc ? ", source" : ", destination"));
            ThrowOnRelease thrower;
            thrower.doc = released;
            kodocManager()->addReactor(&thrower);
            OxaCloningHelper helper;
            // Only the chosen branch of the conditional runs, so each round makes a single copy.
            EXPECT_THROW(helped ? helper.clone(source, dest, cloneSet(), LinkedStyle::desc(), true)
                                : Oxau::doEnhancedClone(source, cloneSet(), LinkedStyle::desc(), 1, dest, true, true, true),
                         std::runtime_error);
            kodocManager()->removeReactor(&thrower);
            // Both documents are checked in every round: the throw from one release must not keep
            // the other lock from being given back.
            EXPECT_EQ(sourceDoc->lockMode(), KoAp::kNotLocked);
            EXPECT_EQ(destDoc->lockMode(), KoAp::kNotLocked);
            EXPECT_EQ(kodocManager()->curDocument(), sourceDoc) << "the destination was current only for the copy";
        }
}

} // namespace
