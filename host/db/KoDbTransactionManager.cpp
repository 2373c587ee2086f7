#include "db/KoDbTransactionManager.h"

#include "KoDbInternal.h"
#include "KoHost.h"
#include "db/KoDbObjectPointer.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace kohost {

struct KoDbTransactionState {
    KoDbStep step;
    std::unordered_set<const KoDbStub*> recorded;
    // Objects opened through the transaction, with whether for write; closed when it ends.
    std::vector<std::pair<KoDbObject*, bool>> opened;
    std::unordered_map<const KoDbObject*, std::size_t> index;
    // For the manager: the stack of live transactions.
    std::vector<KoDbTransaction*> stack;
};

struct KoDbTransactionAccess {
    static KoDbTransactionState* top(KoDbDatabase* db)
    {
        KoDbTransactionManager* tm = db ? db->transactionManager() : nullptr;
        KoDbTransaction* t = tm ? tm->topTransaction() : nullptr;
        return t ? state(t) : nullptr;
    }
    static KoDbTransactionState* state(KoDbTransaction* t);
};

void transactionRecordBeforeChange(KoDbDatabase* db, KoDbObject* obj)
{
    KoDbTransactionState* st = KoDbTransactionAccess::top(db);
    if (!st)
        return;
    KoDbStub* s = KoDbOpenAccess::stub(obj);
    if (st->recorded.insert(s).second)
        st->step.push_back(KoDbOpenAccess::snapshot(obj));
}

void transactionRecordAppend(KoDbDatabase* db, KoDbObject* obj)
{
    KoDbTransactionState* st = KoDbTransactionAccess::top(db);
    if (!st)
        return;
    KoDbStub* s = KoDbOpenAccess::stub(obj);
    if (!st->recorded.insert(s).second)
        return;
    KoDbSnapshot snap;
    snap.stub = s;
    snap.erased = true;
    st->step.push_back(std::move(snap));
}

} // namespace kohost

using kohost::KoDbTransactionState;

// ---- transaction ----

KoDbTransaction::KoDbTransaction(KoDbDatabase* db) : m_db(db), m_state(std::make_unique<KoDbTransactionState>()) {}
KoDbTransaction::~KoDbTransaction() = default;

KoDbTransactionState* kohost::KoDbTransactionAccess::state(KoDbTransaction* t) { return t->m_state.get(); }

Kova::ErrorStatus KoDbTransaction::getObject(KoDbObject*& obj, KoDbObjectId id, KoDb::OpenMode mode, bool openErased)
{
    obj = nullptr;
    if (id.isNull())
        return Kova::eNullObjectId;
    if (!id.isValid())
        return Kova::eUnknownHandle;
    if (id.isErased() && !openErased)
        return Kova::eWasErased;
    KoDbObject* o = id.stub()->object;
    // An object this transaction or one around it opened is the same open object here.
    std::vector<KoDbTransactionState*> holders{m_state.get()};
    if (KoDbTransactionManager* tm = m_db ? m_db->transactionManager() : nullptr) {
        const auto& stack = tm->m_state->stack;
        auto self = std::find(stack.rbegin(), stack.rend(), this);
        if (self != stack.rend())
            for (auto outer = std::next(self); outer != stack.rend(); ++outer)
                holders.push_back((*outer)->m_state.get());
    }
    for (KoDbTransactionState* h : holders) {
        auto it = h->index.find(o);
        if (it == h->index.end())
            continue;
        auto& [held, forWrite] = h->opened[it->second];
        if (mode == KoDb::kForWrite && !forWrite) {
            if (Kova::ErrorStatus es = o->upgradeOpen())
                return es;
            forWrite = true;
        } else if (mode == KoDb::kForWrite) {
            // Written here through an outer transaction's open: an abort here takes it back.
            kohost::transactionRecordBeforeChange(m_db, o);
        }
        obj = o;
        return Kova::eOk;
    }
    const KoDb::OpenMode m = mode == KoDb::kForWrite ? KoDb::kForWrite : KoDb::kForRead;
    if (Kova::ErrorStatus es = kodbOpenObject(o, id, m, openErased))
        return es;
    m_state->index[o] = m_state->opened.size();
    m_state->opened.emplace_back(o, m == KoDb::kForWrite);
    obj = o;
    return Kova::eOk;
}

int KoDbTransaction::numOpenedObjects() const { return static_cast<int>(m_state->opened.size()); }

// ---- manager ----

KoDbTransactionManager::KoDbTransactionManager(KoDbDatabase* db)
    : m_db(db), m_state(std::make_unique<KoDbTransactionState>())
{
}

KoDbTransactionManager::~KoDbTransactionManager()
{
    // Each ends whatever a reactor throws as its objects close (it is off the stack by then).
    while (!m_state->stack.empty())
        kohost::tellInDestructor(L"A transaction ended as its drawing was freed", [&] { endTransaction(); });
}

namespace {
// What the drawing's objects ask before they look for the innermost transaction.
void noteActive(KoDbDatabase* db, const KoDbTransactionState& st)
{
    if (db)
        db->kohostState().transactionActive = !st.stack.empty();
}
} // namespace

KoDbTransaction* KoDbTransactionManager::startTransaction()
{
    auto* t = new KoDbTransaction(m_db);
    m_state->stack.push_back(t);
    noteActive(m_db, *m_state);
    return t;
}

namespace {

// Newest first, the reverse of opening. Every object is closed, whatever a reactor throws on the
// way; the first exception is handed back for the caller to pass on once the transaction is done.
std::exception_ptr closeAll(KoDbTransactionState* st)
{
    std::exception_ptr first;
    for (auto it = st->opened.rbegin(); it != st->opened.rend(); ++it)
        if (kohost::KoDbOpenAccess::stub(it->first) && it->first->isOpen())
            kohost::keepFirstThrow(first, [&] { it->first->close(); });
    st->opened.clear();
    st->index.clear();
    return first;
}

} // namespace

Kova::ErrorStatus KoDbTransactionManager::endTransaction()
{
    if (m_state->stack.empty())
        return Kova::eInvalidInput;
    // Gone on every way out (its destructor is the manager's alone to call).
    const auto drop = [](KoDbTransaction* done) { delete done; };
    const std::unique_ptr<KoDbTransaction, decltype(drop)> t(m_state->stack.back(), drop);
    m_state->stack.pop_back();
    noteActive(m_db, *m_state);
    KoDbTransactionState* st = t->m_state.get();
    // The outer transaction takes over the earliest state of each object, and the open objects.
    if (!m_state->stack.empty()) {
        KoDbTransactionState* outer = m_state->stack.back()->m_state.get();
        for (kohost::KoDbSnapshot& s : st->step)
            if (outer->recorded.insert(s.stub).second)
                outer->step.push_back(std::move(s));
        for (const auto& [o, forWrite] : st->opened) {
            if (!outer->index.count(o)) {
                outer->index[o] = outer->opened.size();
                outer->opened.emplace_back(o, forWrite);
            }
        }
        st->opened.clear();
        st->index.clear();
    } else if (const std::exception_ptr thrown = closeAll(st)) {
        std::rethrow_exception(thrown);
    }
    return Kova::eOk;
}

Kova::ErrorStatus KoDbTransactionManager::abortTransaction()
{
    if (m_state->stack.empty())
        return Kova::eInvalidInput;
    // Gone on every way out (its destructor is the manager's alone to call).
    const auto drop = [](KoDbTransaction* done) { delete done; };
    const std::unique_ptr<KoDbTransaction, decltype(drop)> t(m_state->stack.back(), drop);
    KoDbTransactionState* st = t->m_state.get();
    std::exception_ptr thrown = closeAll(st);
    m_state->stack.pop_back();
    noteActive(m_db, *m_state);
    // Taken back also when a reactor threw as the objects closed: the abort is what the caller asked.
    std::exception_ptr thrownBack;
    kohost::KoDbStepRefusal refused;
    kohost::KoDbOpenAccess::applyStep(m_db, st->step, thrownBack, refused);
    if (!thrown)
        thrown = thrownBack;
    if (thrown)
        std::rethrow_exception(thrown);
    // What would not read its state back is not as it was before the transaction.
    return refused.status;
}

int KoDbTransactionManager::numActiveTransactions() const { return static_cast<int>(m_state->stack.size()); }

KoDbTransaction* KoDbTransactionManager::topTransaction() const
{
    return m_state->stack.empty() ? nullptr : m_state->stack.back();
}

Kova::ErrorStatus KoDbTransactionManager::getObject(KoDbObject*& obj, KoDbObjectId id, KoDb::OpenMode mode,
                                                    bool openErased)
{
    obj = nullptr;
    KoDbTransaction* t = topTransaction();
    if (!t)
        return Kova::eInvalidInput;
    return t->getObject(obj, id, mode, openErased);
}

KoDbTransactionManager* kodbTransactionManagerPtr()
{
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    return db ? db->transactionManager() : nullptr;
}
