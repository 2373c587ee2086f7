/*
 * Takes a write lock on one document and, when asked, makes it current, then gives back the lock
 * and after it the earlier document. The constructors record the current document and the working
 * database before they set the target; the lock calls act on that target or move to a new one
 * through retarget. Flags record what this object itself changed, so the end of the scope undoes
 * that and nothing else. A target without a document has nothing to lock, and just the working
 * database is switched for it.
 */
#include "Utils/OxaDocLockWrite.h"

#include "KoHost.h"
#include "OxaAppDictionary.h"
#include "OxaAppNol.h"
#include "OxaBaseUtils.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbHostApplicationServices.h"

#include <algorithm>

namespace {

// Any of auto-write, write or exclusive write: the document is writable already.
constexpr int kWritableModes = KoAp::kAutoWrite | KoAp::kWrite | KoAp::kXWrite;
constexpr unsigned int kMsgLockFailed = 13498;

KoDbDatabase* workingDb()
{
    return kodbHostApplicationServices()->workingDatabase();
}

} // namespace

OxaDocLockWrite::OxaDocLockWrite()
{
    m_prevDoc = koDocManagerPtr()->curDocument();
    m_prevWorkingDb = workingDb();
}

OxaDocLockWrite::OxaDocLockWrite(KoDbDatabase* db) : OxaDocLockWrite()
{
    // The earlier state is recorded by now. If the database has no document, m_doc is null and
    // lockAndSetCurrent switches the working database instead.
    m_db = db;
    m_doc = db ? koDocManagerPtr()->document(db) : nullptr;
}

OxaDocLockWrite::OxaDocLockWrite(KoApDocument* doc) : OxaDocLockWrite()
{
    m_doc = doc;
    m_db = doc ? doc->database() : nullptr;
}

OxaDocLockWrite::~OxaDocLockWrite() noexcept(false)
{
    try {
        unlockAndRestoreCurrent();
    } catch (...) {
        // Built with no exception in flight and left normally, 0 <= 0 rethrows. Left by an
        // exception, the count is 1 and the new throw is dropped, because a second one escaping
        // during unwinding would end the program.
        if (std::uncaught_exceptions() <= m_exceptions)
            throw;
    }
}

void OxaDocLockWrite::reportError(Kova::ErrorStatus es)
{
    if (es == Kova::eOk)
        return;
    OxaAppNol* base = OxaAppDictionary::getApp(L"OxaBase70");
    if (!base)
        return;
    Oxa::koutPrintf(base->appName(), kMsgLockFailed, kovaErrorStatusText(es));
}

Kova::ErrorStatus OxaDocLockWrite::lock(bool prompt)
{
    if (!m_doc)
        return Kova::eOk;
    // A writable document is not locked again and m_locked stays as it was, so unlock does not
    // give back a lock taken elsewhere.
    if (m_doc->myLockMode() & kWritableModes)
        return Kova::eOk;
    const Kova::ErrorStatus es = koDocManagerPtr()->lockDocument(m_doc, KoAp::kWrite, nullptr, nullptr, prompt);
    if (es != Kova::eOk) {
        reportError(es);
        return es;
    }
    m_locked = true;
    return Kova::eOk;
}

Kova::ErrorStatus OxaDocLockWrite::lockAndSetCurrent(bool prompt)
{
    KoApDocManager* mgr = koDocManagerPtr();
    if (m_doc) {
        if (m_doc == mgr->curDocument())
            return lock(true);
        Kova::ErrorStatus es = lock(prompt);
        if (es != Kova::eOk)
            return es;
        // The lock comes first, so a refused lock leaves the current document alone. If this
        // switch fails, the lock stays held until unlock or the destructor gives it back.
        es = mgr->setCurDocument(m_doc, KoAp::kNone, false);
        if (es != Kova::eOk) {
            reportError(es);
            return es;
        }
        m_madeCurrent = true;
        return Kova::eOk;
    }
    if (m_db) {
        kodbHostApplicationServices()->setWorkingDatabase(m_db);
        m_switched = true;
    }
    return Kova::eOk;
}

Kova::ErrorStatus OxaDocLockWrite::unlock()
{
    if (!m_doc || !m_locked)
        return Kova::eOk;
    Kova::ErrorStatus es = Kova::eOk;
    try {
        es = koDocManagerPtr()->unlockDocument(m_doc);
    } catch (...) {
        // Given back once, whatever a reactor threw: asking again would tell the reactors again.
        m_locked = false;
        throw;
    }
    // A refused unlock leaves m_locked set, so a later call can try again.
    if (es != Kova::eOk) {
        reportError(es);
        return es;
    }
    m_locked = false;
    return Kova::eOk;
}

Kova::ErrorStatus OxaDocLockWrite::retarget(KoDbDatabase* db)
{
    if (db == m_db)
        return Kova::eOk;
    // The old target has to be unlocked while m_doc still points to it; on a refusal the target
    // stays unchanged.
    const Kova::ErrorStatus es = unlock();
    if (es != Kova::eOk)
        return es;
    m_locked = false;
    m_db = db;
    m_doc = db ? koDocManagerPtr()->document(db) : nullptr;
    return Kova::eOk;
}

Kova::ErrorStatus OxaDocLockWrite::retarget(KoApDocument* doc)
{
    if (doc == m_doc)
        return Kova::eOk;
    const Kova::ErrorStatus es = unlock();
    if (es != Kova::eOk)
        return es;
    m_locked = false;
    m_doc = doc;
    m_db = doc ? doc->database() : nullptr;
    return Kova::eOk;
}

Kova::ErrorStatus OxaDocLockWrite::lock(KoDbDatabase* db, bool prompt)
{
    const Kova::ErrorStatus es = retarget(db);
    return es != Kova::eOk ? es : lock(prompt);
}

Kova::ErrorStatus OxaDocLockWrite::lockAndSetCurrent(KoDbDatabase* db, bool prompt)
{
    const Kova::ErrorStatus es = retarget(db);
    return es != Kova::eOk ? es : lockAndSetCurrent(prompt);
}

Kova::ErrorStatus OxaDocLockWrite::lock(KoApDocument* doc, bool prompt)
{
    const Kova::ErrorStatus es = retarget(doc);
    return es != Kova::eOk ? es : lock(prompt);
}

Kova::ErrorStatus OxaDocLockWrite::lockAndSetCurrent(KoApDocument* doc, bool prompt)
{
    const Kova::ErrorStatus es = retarget(doc);
    return es != Kova::eOk ? es : lockAndSetCurrent(prompt);
}

Kova::ErrorStatus OxaDocLockWrite::unlockAndRestoreCurrent()
{
    // An unlock cut short by a throw still gives the earlier document back; a refused one does not.
    std::exception_ptr first;
    Kova::ErrorStatus es = Kova::eOk;
    // If unlock throws, the assignment does not happen and es stays eOk, which lets the restore
    // below run. A returned error skips the restore and leaves its flags set for another try.
    kohost::keepFirstThrow(first, [&] { es = unlock(); });
    if (es == Kova::eOk)
        kohost::keepFirstThrow(first, [&] { es = restoreCurrent(); });
    if (first)
        std::rethrow_exception(first);
    return es;
}

Kova::ErrorStatus OxaDocLockWrite::restoreCurrent()
{
    if (m_doc) {
        if (m_madeCurrent) {
            KoApDocManager* mgr = koDocManagerPtr();
            // The earlier document may have been closed meanwhile: then there is nothing to go back to.
            if (m_prevDoc && mgr->isOpen(m_prevDoc)) {
                const Kova::ErrorStatus es = mgr->setCurDocument(m_prevDoc, KoAp::kNone, false);
                if (es != Kova::eOk) {
                    reportError(es);
                    return es;
                }
            }
            // Cleared after the switch has succeeded; the error return above leaves it set, so the
            // next call tries again.
            m_madeCurrent = false;
        }
    } else if (m_switched) {
        // A working database deleted meanwhile is not brought back.
        KoDbDatabase* prev = m_prevWorkingDb;
        // The pointer is compared by value and not dereferenced, since its database may be
        // deleted. If it is not in the list, the working database becomes null.
        const auto& live = kodbActiveDatabaseArray();
        if (prev && std::find(live.begin(), live.end(), prev) == live.end())
            prev = nullptr;
        kodbHostApplicationServices()->setWorkingDatabase(prev);
        m_switched = false;
    }
    return Kova::eOk;
}
