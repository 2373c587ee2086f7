#include "db/KoDbUndoController.h"

#include "KoDbInternal.h"

#include <exception>
#include <unordered_set>

namespace kohost {

struct KoDbUndoState {
    struct Group {
        std::wstring name;
        KoDbStep step;
        std::unordered_set<const KoDbStub*> recorded;
    };
    int depth = 0;
    Group open;
    std::vector<Group> undo, redo;
    bool applying = false;
    KoDbObjectIdArray notRestored; // by the last undo or redo that failed for them
};

namespace {
// The open group that should record a first change of obj, or null.
KoDbUndoState::Group* recordingGroup(KoDbDatabase* db, KoDbObject* obj)
{
    if (!db || !db->undoRecording())
        return nullptr;
    KoDbUndoState* st = KoDbUndoStateAccess::of(db->undoController());
    if (!st || st->depth == 0 || st->applying)
        return nullptr;
    return st->open.recorded.insert(KoDbOpenAccess::stub(obj)).second ? &st->open : nullptr;
}
} // namespace

void undoRecordBeforeChange(KoDbDatabase* db, KoDbObject* obj)
{
    if (KoDbUndoState::Group* g = recordingGroup(db, obj))
        g->step.push_back(KoDbOpenAccess::snapshot(obj));
}

void undoRecordAppend(KoDbDatabase* db, KoDbObject* obj)
{
    if (KoDbUndoState::Group* g = recordingGroup(db, obj)) {
        KoDbSnapshot snap;
        snap.stub = KoDbOpenAccess::stub(obj);
        snap.erased = true; // before the append the object was not there
        g->step.push_back(std::move(snap));
    }
}

} // namespace kohost

using kohost::KoDbUndoState;

KoDbUndoController::KoDbUndoController(KoDbDatabase* db) : m_db(db), m_state(std::make_unique<KoDbUndoState>()) {}
KoDbUndoController::~KoDbUndoController() = default;

kohost::KoDbUndoState* kohost::KoDbUndoStateAccess::of(KoDbUndoController* c) { return c ? c->m_state.get() : nullptr; }

namespace {
// What the drawing's objects ask before they look for an open group.
void noteGroupOpen(KoDbDatabase* db, const KoDbUndoState& st)
{
    if (db)
        db->kohostState().undoGroupOpen = st.depth > 0;
}
} // namespace

void KoDbUndoController::beginGroup(const wchar_t* name)
{
    // Told as the depth changes, before anything that may throw: the group is open from here.
    const bool first = m_state->depth++ == 0;
    noteGroupOpen(m_db, *m_state);
    if (first) {
        m_state->open = {};
        m_state->open.name = name ? name : L"";
    }
}

void KoDbUndoController::endGroup()
{
    if (m_state->depth == 0 || --m_state->depth > 0)
        return;
    noteGroupOpen(m_db, *m_state);
    if (m_state->open.step.empty())
        return;
    m_state->undo.push_back(std::move(m_state->open));
    m_state->open = {};
    m_state->redo.clear();
}

bool KoDbUndoController::isGroupOpen() const { return m_state->depth > 0; }

namespace {

// Takes the newest step of one stack back and puts its reverse on the other.
Kova::ErrorStatus moveStep(KoDbDatabase* db, KoDbUndoState& st, std::vector<KoDbUndoState::Group>& from,
                           std::vector<KoDbUndoState::Group>& to)
{
    KoDbUndoState::Group& g = from.back();
    if (kohost::KoDbOpenAccess::anyOpen(g.step))
        return Kova::eOtherObjectsBusy;
    // Nothing the step does is recorded meanwhile, and recording comes back on every way out.
    struct Applying {
        bool& on;
        explicit Applying(bool& flag) : on(flag) { on = true; }
        ~Applying() { on = false; }
    };
    KoDbUndoState::Group r;
    r.name = g.name;
    std::exception_ptr thrown;
    kohost::KoDbStepRefusal refused;
    st.notRestored.clear();
    {
        const Applying applying(st.applying);
        r.step = kohost::KoDbOpenAccess::applyStep(db, g.step, thrown, refused);
        // An object that would not read its state back would leave the drawing in a state it
        // never had: the rest of the step goes back to where it was, and the step stays.
        if (refused.status != Kova::eOk)
            kohost::KoDbOpenAccess::applyStep(db, r.step, thrown, refused);
    }
    if (refused.status == Kova::eOk) {
        from.pop_back();
        to.push_back(std::move(r));
    }
    st.notRestored = refused.ids;
    if (thrown)
        std::rethrow_exception(thrown);
    return refused.status;
}

} // namespace

Kova::ErrorStatus KoDbUndoController::undo(int n)
{
    if (n < 1 || m_state->undo.empty() || m_state->depth > 0)
        return Kova::eInvalidInput;
    for (int i = 0; i < n && !m_state->undo.empty(); ++i)
        if (Kova::ErrorStatus es = moveStep(m_db, *m_state, m_state->undo, m_state->redo))
            return es;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbUndoController::redo()
{
    if (m_state->redo.empty() || m_state->depth > 0)
        return Kova::eInvalidInput;
    return moveStep(m_db, *m_state, m_state->redo, m_state->undo);
}

KoDbObjectIdArray KoDbUndoController::notRestored() const { return m_state->notRestored; }

int KoDbUndoController::undoSteps() const { return static_cast<int>(m_state->undo.size()); }
int KoDbUndoController::redoSteps() const { return static_cast<int>(m_state->redo.size()); }

std::wstring KoDbUndoController::nextUndoName() const
{
    return m_state->undo.empty() ? std::wstring() : m_state->undo.back().name;
}

void KoDbUndoController::clear()
{
    m_state->undo.clear();
    m_state->redo.clear();
    m_state->open = {};
    m_state->depth = 0;
    noteGroupOpen(m_db, *m_state);
}
