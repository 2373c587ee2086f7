// The document lock: locking, making current and putting everything back.
#include "UtilsFixture.h"
#include "Utils/OxaDocLockWrite.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Follows one lock object through locking, making a document or database current, retargeting and
// release, and compares the host's lock mode, current document and working database before and
// after. Locks are mostly released by scope: the inner blocks end the lock object, and the checks
// after them see what its destructor put back. The last tests add reactors that veto a lock or
// throw during its release, and each is removed before the test ends.
class DocLockTest : public UtilsSession {};

// Tests the write bit alone, since the lock mode is a set of flags and may carry others.
bool writeLocked(KoApDocument* d)
{
    return (d->myLockMode() & KoAp::kWrite) != 0;
}

TEST_F(DocLockTest, LockAndSetCurrentOnAnotherDocumentRestoresTheEarlierOne)
{
    KoApDocument* first = doc();
    // Opening the second document makes it the current one; that is the state the destructor has
    // to bring back, not the first document.
    KoApDocument* second = openSecondDocument();
    ASSERT_FALSE(writeLocked(first));
    {
        OxaDocLockWrite lock(first->database());
        EXPECT_EQ(lock.document(), first);
        EXPECT_FALSE(writeLocked(first)); // constructing locks nothing
        ASSERT_EQ(lock.lockAndSetCurrent(false), Kova::eOk);
        EXPECT_EQ(kodocManager()->curDocument(), first);
        EXPECT_TRUE(writeLocked(first));
        EXPECT_TRUE(lock.isLocked());
    }
    EXPECT_EQ(kodocManager()->curDocument(), second);
    EXPECT_FALSE(writeLocked(first));
}

TEST_F(DocLockTest, AnAlreadyWritableDocumentIsNotLockedAgain)
{
    // Takes the lock outside the lock object, which then finds the document writable already. It
    // reports success but owns nothing, hence isLocked is false.
    ASSERT_EQ(kodocManager()->lockDocument(doc(), KoAp::kWrite), Kova::eOk);
    {
        OxaDocLockWrite lock(doc());
        EXPECT_EQ(lock.lock(), Kova::eOk);
        EXPECT_FALSE(lock.isLocked());
    }
    // Still held by its first owner: the lock object released nothing.
    EXPECT_TRUE(writeLocked(doc()));
    EXPECT_EQ(kodocManager()->unlockDocument(doc()), Kova::eOk);
    EXPECT_FALSE(writeLocked(doc()));
}

TEST_F(DocLockTest, DatabaseWithoutDocumentSwitchesTheWorkingDatabaseAndBack)
{
    // A database that belongs to no document. There is nothing to lock, so lock succeeds with
    // isLocked false, and making it current means switching the working database.
    auto side = std::make_unique<KoDbDatabase>(true, true);
    KoDbDatabase* before = kodbHostApplicationServices()->workingDatabase();
    ASSERT_NE(before, side.get());
    {
        OxaDocLockWrite lock(side.get());
        EXPECT_EQ(lock.document(), nullptr);
        EXPECT_EQ(lock.lock(), Kova::eOk);
        EXPECT_FALSE(lock.isLocked());
        EXPECT_EQ(lock.lockAndSetCurrent(), Kova::eOk);
        EXPECT_EQ(kodbHostApplicationServices()->workingDatabase(), side.get());
    }
    EXPECT_EQ(kodbHostApplicationServices()->workingDatabase(), before);
}

TEST_F(DocLockTest, RelockingTheSameDatabaseKeepsTheFirstLock)
{
    OxaDocLockWrite lock;
    ASSERT_EQ(lock.lock(db()), Kova::eOk);
    EXPECT_TRUE(lock.isLocked());
    // Comparing the mode before and after the second call shows that the repeated lock changed
    // nothing.
    const KoAp::DocLockMode held = doc()->myLockMode();
    ASSERT_EQ(lock.lock(db()), Kova::eOk);
    EXPECT_EQ(doc()->myLockMode(), held);
    EXPECT_EQ(lock.unlock(), Kova::eOk);
    EXPECT_FALSE(writeLocked(doc())); // one unlock releases everything it took
}

TEST_F(DocLockTest, RetargetingReleasesTheOldDocument)
{
    KoApDocument* first = doc();
    KoApDocument* second = openSecondDocument();
    OxaDocLockWrite lock(first);
    ASSERT_EQ(lock.lock(), Kova::eOk);
    // One object holds one target at a time: taking the second document gives the first one back
    // without an explicit unlock.
    ASSERT_EQ(lock.lock(second), Kova::eOk);
    EXPECT_FALSE(writeLocked(first));
    EXPECT_TRUE(writeLocked(second));
    EXPECT_EQ(lock.database(), second->database());
}

TEST_F(DocLockTest, NullTargetsChangeNothing)
{
    KoApDocument* cur = kodocManager()->curDocument();
    KoDbDatabase* working = kodbHostApplicationServices()->workingDatabase();
    // Covers the three ways to have no target: default construction, a null database and a null
    // document. Each call must still report success and leave the current document and working
    // database alone.
    for (int form = 0; form < 3; ++form) {
        std::unique_ptr<OxaDocLockWrite> lock;
        if (form == 0)
            lock = std::make_unique<OxaDocLockWrite>();
        else if (form == 1)
            lock = std::make_unique<OxaDocLockWrite>(static_cast<KoDbDatabase*>(nullptr));
        else
            lock = std::make_unique<OxaDocLockWrite>(static_cast<KoApDocument*>(nullptr));
        EXPECT_EQ(lock->lock(), Kova::eOk);
        EXPECT_EQ(lock->lockAndSetCurrent(), Kova::eOk);
        EXPECT_EQ(lock->unlock(), Kova::eOk);
        EXPECT_EQ(lock->unlockAndRestoreCurrent(), Kova::eOk);
    }
    EXPECT_EQ(kodocManager()->curDocument(), cur);
    EXPECT_EQ(kodbHostApplicationServices()->workingDatabase(), working);
    EXPECT_FALSE(writeLocked(doc()));
}

// A reactor that refuses every lock-mode change: the refusal comes back as the lock's status.
struct Veto : KoApDocManagerReactor {
    void documentLockModeWillChange(KoApDocument*, KoAp::DocLockMode, KoAp::DocLockMode, KoAp::DocLockMode,
                                    const wchar_t*) override
    {
        veto();
    }
};

TEST_F(DocLockTest, RefusedLockIsReturned)
{
    Veto veto;
    kodocManager()->addReactor(&veto);
    OxaDocLockWrite lock(doc());
    const Kova::ErrorStatus es = lock.lock();
    // Removed before the lock object is destroyed, so the veto covers the attempt to lock and
    // nothing later.
    kodocManager()->removeReactor(&veto);
    EXPECT_NE(es, Kova::eOk);
    EXPECT_FALSE(lock.isLocked());
    EXPECT_FALSE(writeLocked(doc()));
}

// Throws as the write lock on its document is given back: before the host lets it go, or after.
struct ThrowOnRelease : KoApDocManagerReactor {
    KoApDocument* doc = nullptr;
    // Selects which of the two notifications throws: the one announcing the change, with the lock
    // still held, or the one after it.
    bool beforeRelease = true;
    void documentLockModeWillChange(KoApDocument* d, KoAp::DocLockMode before, KoAp::DocLockMode after,
                                    KoAp::DocLockMode, const wchar_t*) override
    {
        if (beforeRelease)
            throwOnRelease(d, before, after);
    }
    void documentLockModeChanged(KoApDocument* d, KoAp::DocLockMode before, KoAp::DocLockMode after,
                                 KoAp::DocLockMode, const wchar_t*) override
    {
        if (!beforeRelease)
            throwOnRelease(d, before, after);
    }
    void throwOnRelease(KoApDocument* d, KoAp::DocLockMode before, KoAp::DocLockMode after) const
    {
        // Fires only on the change that takes the write bit away from the watched document, so
        // acquiring the lock and changes on the other document pass undisturbed.
        if (d == doc && (before & KoAp::kWrite) && !(after & KoAp::kWrite))
            throw std::runtime_error("release");
    }
};

TEST_F(DocLockTest, AThrowAsTheLockEndsPassesOnUnlessAnotherIsOnItsWayAndTheEarlierDocumentComesBack)
{
    KoApDocument* first = doc();
    KoApDocument* second = openSecondDocument();
    for (bool beforeRelease : {true, false}) {
        SCOPED_TRACE(beforeRelease ? "before the host lets go" : "after the host let go");
        ThrowOnRelease thrower;
        thrower.doc = first;
        thrower.beforeRelease = beforeRelease;
        kodocManager()->addReactor(&thrower);
        // The exception comes out of the lock object's destructor at the end of the block. It may
        // leave there because no other exception is under way, and the earlier document must be
        // current again all the same.
        EXPECT_THROW(
            {
                OxaDocLockWrite lock(first);
                EXPECT_EQ(lock.lockAndSetCurrent(false), Kova::eOk);
            },
            std::runtime_error);
        EXPECT_EQ(kodocManager()->curDocument(), second);
        // Here the work's own exception is already unwinding when the destructor runs. A second
        // one escaping from it would call std::terminate, so the logic_error has to be what
        // arrives.
        EXPECT_THROW(
            {
                OxaDocLockWrite lock(first);
                EXPECT_EQ(lock.lockAndSetCurrent(false), Kova::eOk);
                throw std::logic_error("the work");
            },
            std::logic_error);
        EXPECT_EQ(kodocManager()->curDocument(), second);
        // Taken off first, since the unlocking below gives up the write lock and would make the
        // reactor throw again.
        kodocManager()->removeReactor(&thrower);
        // What a throw before the release left held.
        while (kodocManager()->unlockDocument(first) == Kova::eOk) {
        }
        // Both rounds use the same document, so the next one must start with it unlocked.
        EXPECT_FALSE(writeLocked(first));
    }
}

} // namespace
