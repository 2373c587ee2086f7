// Reference edits keep the drawing's block-reference path record apart and merge it back.
#include "ReactSession.h"

#include "App/OxaBaseLongTransactionReactor.h"
#include "OxaAppDictionary.h"
#include "OxaAppNol.h"
#include "OxaDbAnchorEntToCurve.h"
#include "OxaDbGeo.h"
#include "OxaDictBlockRefPath.h"
#include "OxaMsgObject.h"
#include "OxaNolServicesArch.h"
#include "ap/KoApLongTransactionManager.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDatabaseReactor.h"
#include "db/KoDbIdMapping.h"
#include "db/KoDbLongTransaction.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbLine.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Records the steps the architectural services hear of.
struct StepLog : OxaNolServicesArch {
    std::vector<std::string> steps;
    void longTransactionCheckOut(const KoDbObjectId&, KoDbDatabase*, KoDbDatabase*, KoDbObjectIdArray&) override
    {
        steps.push_back("check-out");
    }
    void longTransactionEndCheckOut(const KoDbObjectId&, KoDbDatabase*, KoDbDatabase*) override
    {
        steps.push_back("end check-out");
    }
    void longTransactionBeginCheckIn(const KoDbObjectId&, KoDbDatabase*, KoDbDatabase*) override
    {
        steps.push_back("check-in");
    }
    void longTransactionEndCheckIn(const KoDbObjectId&, KoDbDatabase*, KoDbDatabase*, const KoDbObjectIdArray&) override
    {
        steps.push_back("end check-in");
    }
    void longTransactionFinalCheckIn(const KoDbObjectId&, KoDbDatabase*, KoDbDatabase*,
                                     const KoDbObjectIdArray& ids) override
    {
        steps.push_back("final check-in");
        lastIds = ids;
    }
    void longTransactionAbort(const KoDbObjectId&, KoDbDatabase*, KoDbDatabase*) override { steps.push_back("abort"); }
    KoDbObjectIdArray lastIds;
};

class ReactLongTransTest : public ReactSession {
protected:
    void SetUp() override
    {
        ReactSession::SetUp();
        if (HasFatalFailure())
            return;
        block = addBlock(L"PROBE_EDIT");
        inBlock = appendEntity(block, new KoDbLine({0, 0, 0}, {1, 0, 0}));
        refA = appendEntity(db()->modelSpaceId(), new KoDbLine({0, 1, 0}, {1, 1, 0}));
        refB = appendEntity(db()->modelSpaceId(), new KoDbLine({0, 2, 0}, {1, 2, 0}));
        base->setNolServicesArch(&log);
        reactor = hub->longTransactionReactor();
    }
    void TearDown() override
    {
        if (base)
            base->setNolServicesArch(nullptr);
        ReactSession::TearDown();
    }
    // A record of the name with one path per chain.
    KoDbObjectId addRecord(const wchar_t* name, const std::vector<KoDbObjectIdArray>& chains)
    {
        KoDbObjectId recId;
        EXPECT_EQ(OxaDictBlockRefPath(db()).addRecord(name, recId), Kova::eOk);
        KoDbObjectPointer<OxaDbBlockRefPathDictRec> rec(recId, KoDb::kForWrite);
        for (const KoDbObjectIdArray& chain : chains) {
            auto* path = new OxaDbBlockRefPath();
            path->setBlockRefChain(chain);
            KoDbObjectId pathId;
            EXPECT_EQ(db()->addKoDbObject(pathId, path), Kova::eOk);
            path->setOwnerId(recId);
            path->close();
            rec->addPathId(pathId);
        }
        return recId;
    }
    std::vector<KoDbObjectIdArray> chainsOf(const wchar_t* name)
    {
        std::vector<KoDbObjectIdArray> chains;
        KoDbObjectPointer<OxaDbBlockRefPathDictRec> rec(OxaDictBlockRefPath(db()).recordId(name), KoDb::kForRead);
        if (rec.openStatus() != Kova::eOk)
            return chains;
        KoDbObjectIdArray paths;
        rec->getPathIds(paths);
        for (const KoDbObjectId& id : paths) {
            KoDbObjectPointer<OxaDbBlockRefPath> path(id, KoDb::kForRead);
            if (path.openStatus() == Kova::eOk)
                chains.push_back(path->blockRefChain());
        }
        return chains;
    }
    KoDbObjectId checkOut()
    {
        KoDbObjectIdArray ids{inBlock};
        KoDbIdMapping map;
        KoDbObjectId lt;
        EXPECT_EQ(koapLongTransactionManagerPtr()->checkOut(lt, ids, db()->modelSpaceId(), map), Kova::eOk);
        return lt;
    }
    bool has(const wchar_t* name) { return OxaDictBlockRefPath(db()).hasRecord(name); }

    KoDbObjectId block, inBlock, refA, refB;
    StepLog log;
    OxaBaseLongTransactionReactor* reactor = nullptr;
};

const wchar_t* const kNormal = L"OxaDbBlockRefPathContainer";
const wchar_t* const kHidden = L"OxaDbBlockRefPathContainer_REFEDIT";

TEST_F(ReactLongTransTest, CheckOutHidesThePathRecordAndAbortBringsItBack)
{
    addRecord(kNormal, {KoDbObjectIdArray{refA}});
    const KoDbObjectId lt = checkOut();
    EXPECT_TRUE(reactor->destinationRecordHidden());
    EXPECT_TRUE(has(kHidden));
    EXPECT_FALSE(has(kNormal));
    EXPECT_FALSE(reactor->isLongTransactionCloningActive());

    ASSERT_EQ(koapLongTransactionManagerPtr()->abortLongTransaction(lt), Kova::eOk);
    EXPECT_TRUE(has(kNormal));
    EXPECT_FALSE(has(kHidden));
    EXPECT_FALSE(reactor->destinationRecordHidden());
    EXPECT_FALSE(reactor->isLongTransactionCloningActive());
    EXPECT_EQ(log.steps, (std::vector<std::string>{"check-out", "end check-out", "abort"}));
}

// A line that cannot be copied: its filing fails.
class UncopyableLine : public KoDbLine {
public:
    using KoDbLine::KoDbLine;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler*) const override { return Kova::eFilerError; }
};

// A check-out that fails once begun is aborted for the reactors, so that the path record it hid
// comes back and nothing stays cloning.
TEST_F(ReactLongTransTest, ACheckOutThatFailsIsAbortedAndHidesNothing)
{
    addRecord(kNormal, {KoDbObjectIdArray{refA}});
    KoDbObjectIdArray ids{appendEntity(block, new UncopyableLine({0, 0, 0}, {2, 0, 0}))};
    KoDbIdMapping map;
    KoDbObjectId lt;
    EXPECT_NE(koapLongTransactionManagerPtr()->checkOut(lt, ids, db()->modelSpaceId(), map), Kova::eOk);
    EXPECT_TRUE(has(kNormal));
    EXPECT_FALSE(has(kHidden));
    EXPECT_FALSE(reactor->destinationRecordHidden());
    EXPECT_FALSE(reactor->isLongTransactionCloningActive());
    EXPECT_EQ(log.steps, (std::vector<std::string>{"check-out", "abort"}));
}

// A drawing reactor that throws when the failed check-out's transaction is erased: its exception
// reaches the caller as any reactor's would (it does not end the program), and the transaction
// is still closed and the reactors' check-out aborted.
TEST_F(ReactLongTransTest, AReactorThatThrowsWhileAFailedCheckOutIsUndoneReachesTheCaller)
{
    addRecord(kNormal, {KoDbObjectIdArray{refA}});
    KoDbObjectIdArray ids{appendEntity(block, new UncopyableLine({0, 0, 0}, {2, 0, 0}))};
    struct Refusing : KoDbDatabaseReactor {
        KoDbObjectId erased;
        void objectErased(const KoDbDatabase*, const KoDbObject* obj, bool erasing) override
        {
            if (erasing && KoDbLongTransaction::cast(obj)) {
                erased = obj->objectId();
                throw std::runtime_error("reactor");
            }
        }
    } refusing;
    db()->addReactor(&refusing);
    KoDbIdMapping map;
    KoDbObjectId lt;
    EXPECT_THROW(koapLongTransactionManagerPtr()->checkOut(lt, ids, db()->modelSpaceId(), map), std::runtime_error);
    db()->removeReactor(&refusing);
    ASSERT_FALSE(refusing.erased.isNull());
    KoDbObjectPointer<KoDbLongTransaction> gone(refusing.erased, KoDb::kForRead, true);
    EXPECT_EQ(gone.openStatus(), Kova::eOk) << "closed after its erase";
    EXPECT_TRUE(refusing.erased.isErased());
    EXPECT_TRUE(has(kNormal));
    EXPECT_FALSE(has(kHidden));
    EXPECT_FALSE(reactor->isLongTransactionCloningActive());
    EXPECT_EQ(log.steps, (std::vector<std::string>{"check-out", "abort"}));
}

TEST_F(ReactLongTransTest, CheckInMovesNewChainsAndDropsTheOnesThereAlready)
{
    addRecord(kNormal, {KoDbObjectIdArray{refA}, KoDbObjectIdArray{refB}});
    const KoDbObjectId lt = checkOut();
    addRecord(kNormal, {KoDbObjectIdArray{refA}}); // made during the edit
    ASSERT_EQ(koapLongTransactionManagerPtr()->checkIn(lt, *std::make_unique<KoDbIdMapping>()), Kova::eOk);

    EXPECT_FALSE(has(kHidden));
    EXPECT_EQ(chainsOf(kNormal), (std::vector<KoDbObjectIdArray>{KoDbObjectIdArray{refA}, KoDbObjectIdArray{refB}}));
    EXPECT_EQ(log.steps, (std::vector<std::string>{"check-out", "end check-out", "check-in", "end check-in",
                                                   "final check-in"}));
    EXPECT_EQ(log.lastIds, KoDbObjectIdArray{inBlock}) << "the origin block's entities";
    EXPECT_FALSE(reactor->isLongTransactionCloningActive());
    EXPECT_FALSE(graph()->isNotificationSuppressed()) << "the check-in's suppression is undone";
}

// A drawing reactor that throws while the check-in drops the clone: the reactors, told the
// check-in began, hear it aborted, the path record it hid comes back and the transaction ends
// with its clone gone; the exception reaches the caller.
TEST_F(ReactLongTransTest, ACheckInCutShortByAThrowIsAbortedForTheReactors)
{
    addRecord(kNormal, {KoDbObjectIdArray{refA}});
    KoDbObjectIdArray ids{inBlock};
    KoDbIdMapping map;
    KoDbObjectId lt;
    ASSERT_EQ(koapLongTransactionManagerPtr()->checkOut(lt, ids, db()->modelSpaceId(), map), Kova::eOk);
    KoDbIdPair pair(inBlock, KoDbObjectId(), false);
    ASSERT_TRUE(map.compute(pair));
    struct Refusing : KoDbDatabaseReactor {
        KoDbObjectId clone;
        bool thrown = false;
        void objectErased(const KoDbDatabase*, const KoDbObject* obj, bool erasing) override
        {
            if (erasing && !thrown && obj->objectId() == clone) {
                thrown = true;
                throw std::runtime_error("reactor");
            }
        }
    } refusing;
    refusing.clone = pair.value();
    db()->addReactor(&refusing);
    EXPECT_THROW(koapLongTransactionManagerPtr()->checkIn(lt, *std::make_unique<KoDbIdMapping>()),
                 std::runtime_error);
    db()->removeReactor(&refusing);
    ASSERT_TRUE(refusing.thrown);

    EXPECT_EQ(log.steps, (std::vector<std::string>{"check-out", "end check-out", "check-in", "abort"}));
    EXPECT_FALSE(reactor->isLongTransactionCloningActive());
    EXPECT_TRUE(has(kNormal));
    EXPECT_FALSE(has(kHidden));
    EXPECT_TRUE(lt.isErased());
    EXPECT_TRUE(koapLongTransactionManagerPtr()->currentLongTransactionFor(kodocManager()->document(db())).isNull());
    EXPECT_FALSE(graph()->isNotificationSuppressed()) << "the check-in's suppression is undone";
    KoDbObjectIdArray modelSpace;
    for (const KoDbObjectId& id : {refA, refB, pair.value()})
        if (!id.isErased())
            modelSpace.append(id);
    EXPECT_EQ(modelSpace, (KoDbObjectIdArray{refA, refB})) << "the clone does not stay in the drawing";
    // The drawing takes a new edit.
    EXPECT_FALSE(checkOut().isNull());
}

TEST_F(ReactLongTransTest, AHiddenRecordWithoutANewOneGetsItsNameBack)
{
    addRecord(kNormal, {KoDbObjectIdArray{refB}});
    const KoDbObjectId lt = checkOut();
    ASSERT_EQ(koapLongTransactionManagerPtr()->checkIn(lt, *std::make_unique<KoDbIdMapping>()), Kova::eOk);
    EXPECT_EQ(chainsOf(kNormal), (std::vector<KoDbObjectIdArray>{KoDbObjectIdArray{refB}}));
    EXPECT_FALSE(has(kHidden));
}

TEST_F(ReactLongTransTest, WithoutAPathRecordNothingIsHidden)
{
    const KoDbObjectId lt = checkOut();
    EXPECT_FALSE(reactor->destinationRecordHidden());
    ASSERT_EQ(koapLongTransactionManagerPtr()->checkIn(lt, *std::make_unique<KoDbIdMapping>()), Kova::eOk);
    EXPECT_FALSE(has(kNormal));
    EXPECT_FALSE(has(kHidden));
}

TEST_F(ReactLongTransTest, RecordOperationsSayWhyNothingHappened)
{
    using R = OxaBaseLongTransactionReactor;
    EXPECT_EQ(R::hideBlockRefPathDictRec(nullptr), Kova::eInvalidInput);
    EXPECT_EQ(R::hideBlockRefPathDictRec(db()), Kova::eKeyNotFound) << "no dictionary";
    EXPECT_FALSE(R::blockRefPathDictRecExists(db(), kNormal));
    addRecord(L"Other", {});
    EXPECT_EQ(R::hideBlockRefPathDictRec(db()), Kova::eNotApplicable) << "no record";
    EXPECT_EQ(R::restoreBlockRefPathDictRec(db(), nullptr), Kova::eNotApplicable);
    EXPECT_EQ(R::mergeBlockRefPathDictRecs(db()), Kova::eNotApplicable);
    addRecord(kNormal, {});
    addRecord(kHidden, {});
    EXPECT_EQ(R::hideBlockRefPathDictRec(db()), Kova::eDuplicateKey) << "the hidden name is taken";
}

// A symbol in the edited block anchored to the object.
KoDbObjectId anchoredSymbol(const KoDbObjectId& block, const KoDbObjectId& target)
{
    auto* symbol = new OxaDbGeoSymbol();
    KoDbObjectId id;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> owner(block, KoDb::kForWrite);
        EXPECT_EQ(owner->appendKoDbEntity(id, symbol), Kova::eOk);
    }
    EXPECT_EQ(symbol->setAnchor(new OxaDbAnchorEntToCurve(target, OxaAnchorToCurveX::kFromStart, 0)), Kova::eOk);
    symbol->close();
    return id;
}

TEST_F(ReactLongTransTest, CheckOutTakesWhatTheChosenObjectsHangOnWithinTheirBlock)
{
    const KoDbObjectId c = anchoredSymbol(block, inBlock);
    const KoDbObjectId b = anchoredSymbol(block, c);
    const KoDbObjectId a = anchoredSymbol(block, b);
    const KoDbObjectId outside = anchoredSymbol(block, refA); // refA lies in model space

    KoDbObjectIdArray ids{a, outside, c};
    KoDbIdMapping map;
    KoDbObjectId lt;
    ASSERT_EQ(koapLongTransactionManagerPtr()->checkOut(lt, ids, db()->modelSpaceId(), map), Kova::eOk);
    EXPECT_EQ(base->getDatabaseData(db())->m_longTransactionIds, (KoDbObjectIdArray{a, outside, c, b, inBlock}))
        << "the chain followed to its end, each once; nothing outside the block, no layer or linetype";

    KoDbObjectIdArray plain{inBlock};
    OxaBaseLongTransactionReactor::addReferencedObjectsToCheckOutSet(inBlock, plain);
    OxaBaseLongTransactionReactor::addReferencedObjectsToCheckOutSet(KoDbObjectId(), plain);
    EXPECT_EQ(plain, KoDbObjectIdArray{inBlock}) << "a line refers to no entity; a null id adds nothing";
    ASSERT_EQ(koapLongTransactionManagerPtr()->abortLongTransaction(lt), Kova::eOk);
}

// What a block and its references hear.
struct Heard : OxaMsgObject {
    std::vector<int>* codes;
    explicit Heard(std::vector<int>* codes) : codes(codes) {}
    void message(int code, const KoDbObjectId&) override { codes->push_back(code); }
};

TEST_F(ReactLongTransTest, CheckInRepairsLocatedObjectsAndTellsWhoShowsTheBlock)
{
    const KoDbObjectId symbol = anchoredSymbol(block, inBlock);
    const KoDbObjectId ref = appendEntity(db()->modelSpaceId(), new KoDbBlockReference({0, 0, 0}, block));
    std::vector<int> onBlock, onRef;
    ASSERT_EQ(graph()->registerMsgObject(block, new Heard(&onBlock)), Kova::eOk);
    ASSERT_EQ(graph()->registerMsgObject(ref, new Heard(&onRef)), Kova::eOk);

    KoDbObjectIdArray ids{symbol, inBlock};
    KoDbIdMapping map;
    KoDbObjectId lt;
    ASSERT_EQ(koapLongTransactionManagerPtr()->checkOut(lt, ids, db()->modelSpaceId(), map), Kova::eOk);
    KoDbIdPair pair(inBlock, KoDbObjectId(), false);
    ASSERT_TRUE(map.compute(pair));
    {
        KoDbObjectPointer<KoDbEntity> clone(pair.value(), KoDb::kForWrite);
        ASSERT_EQ(clone->erase(), Kova::eOk); // the curve goes during the edit
    }
    ASSERT_EQ(koapLongTransactionManagerPtr()->checkIn(lt, *std::make_unique<KoDbIdMapping>()), Kova::eOk);

    EXPECT_EQ(onBlock, std::vector<int>{OxaMsgObject::kBlockModified});
    EXPECT_EQ(onRef, std::vector<int>{OxaMsgObject::kBlockModified});
    KoDbObjectPointer<OxaDbGeo> geo(symbol, KoDb::kForRead);
    ASSERT_EQ(geo.openStatus(), Kova::eOk);
    EXPECT_TRUE(geo->anchorId().isNull()) << "an anchor whose curve is gone is let go";
}

// Stands in for the base application and counts what it is handed.
class BaseAppProbe : public OxaAppNol {
public:
    BaseAppProbe() : OxaAppNol(L"OxaBase70", nullptr, m_ext, L"Probe") {}
    void backdoorFunc2(KoDbEntity* entity) override
    {
        if (entity && entity->isReadEnabled())
            handed.append(entity->objectId());
    }
    KoDbObjectIdArray handed;

private:
    AFX_EXTENSION_MODULE m_ext{};
};

TEST_F(ReactLongTransTest, CheckInHandsTheBlockToTheBaseApplicationAndReplacesWhatHangsOnTheEdit)
{
    const KoDbObjectId symbol = anchoredSymbol(block, inBlock);
    OxaAppNol* real = OxaAppDictionary::getApp(L"OxaBase70");
    ASSERT_NE(real, nullptr);
    OxaAppDictionary::remove(real);
    auto probe = std::make_unique<BaseAppProbe>();

    KoDbObjectIdArray ids{inBlock}; // the curve only: the symbol stays in the block
    KoDbIdMapping map;
    KoDbObjectId lt;
    ASSERT_EQ(koapLongTransactionManagerPtr()->checkOut(lt, ids, db()->modelSpaceId(), map), Kova::eOk);
    KoDbIdPair pair(inBlock, KoDbObjectId(), false);
    ASSERT_TRUE(map.compute(pair));
    {
        KoDbObjectPointer<KoDbLine> clone(pair.value(), KoDb::kForWrite);
        ASSERT_EQ(clone->setStartPoint({4, 0, 0}), Kova::eOk);
        ASSERT_EQ(clone->setEndPoint({8, 0, 0}), Kova::eOk);
    }
    ASSERT_EQ(koapLongTransactionManagerPtr()->checkIn(lt, *std::make_unique<KoDbIdMapping>()), Kova::eOk);

    KoDbObjectIdArray handed = probe->handed;
    probe.reset();
    OxaAppDictionary::add(real);
    EXPECT_EQ(handed.length(), 2);
    EXPECT_TRUE(handed.contains(inBlock));
    EXPECT_TRUE(handed.contains(symbol));
    KoDbObjectPointer<OxaDbGeo> geo(symbol, KoDb::kForRead);
    ASSERT_EQ(geo.openStatus(), Kova::eOk);
    EXPECT_NEAR(geo->location().distanceTo({4, 0, 0}), 0, 1e-9) << "at the start of the curve as checked in";
}

} // namespace

namespace {

class ReactReferrersTest : public ReactSession {
protected:
    // A symbol anchored to the object.
    KoDbObjectId anchoredTo(const KoDbObjectId& target)
    {
        const KoDbObjectId id = appendEntity(db()->modelSpaceId(), new OxaDbGeoSymbol());
        KoDbObjectPointer<OxaDbGeo> geo(id, KoDb::kForWrite);
        EXPECT_EQ(geo->setAnchor(new OxaDbAnchorEntToCurve(target, OxaAnchorToCurveX::kFromStart, 0)), Kova::eOk);
        return id;
    }
};

TEST_F(ReactReferrersTest, ReferrersOfReferrersAreCollectedOnce)
{
    const KoDbObjectId a = appendEntity(db()->modelSpaceId(), new KoDbLine({0, 0, 0}, {10, 0, 0}));
    const KoDbObjectId b = anchoredTo(a);
    const KoDbObjectId c = anchoredTo(b);
    const KoDbObjectId d = anchoredTo(a);
    KoDbObjectIdArray ids;
    OxaBaseLongTransactionReactor::addReferencesToMe(graph(), a, ids);
    EXPECT_EQ(ids, (KoDbObjectIdArray{b, c, d})) << "depth first, each once";

    KoDbObjectIdArray none;
    clearLog();
    OxaBaseLongTransactionReactor::addReferencesToMe(graph(), KoDbObjectId(), none);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(numbersOf(L"OxaCore70"), std::vector<int>{11701});
}

} // namespace
