#include "db/KoDbUndoController.h"

#include "KoDbInternal.h"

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
};

void undoRecordBeforeChange(KoDbDatabase* db, KoDbObject* obj)
{
    if (!db || !db->undoRecording())
        return;
    KoDbUndoState* st = KoDbUndoStateAccess::of(db->undoController());
    if (!st || st->depth == 0 || st->applying)
        return;
    KoDbStub* s = KoDbOpenAccess::stub(obj);
    if (!st->open.recorded.insert(s).second)
        return;
    st->open.step.push_back(KoDbOpenAccess::snapshot(obj));
}

void undoRecordAppend(KoDbDatabase* db, KoDbObject* obj)
{
    if (!db || !db->undoRecording())
        return;
    KoDbUndoState* st = KoDbUndoStateAccess::of(db->undoController());
    if (!st || st->depth == 0 || st->applying)
        return;
    KoDbStub* s = KoDbOpenAccess::stub(obj);
    if (!st->open.recorded.insert(s).second)
        return;
    KoDbSnapshot snap;
    snap.stub = s;
    snap.hasData = false;
    snap.erased = true; // before the append the object was not there
    st->open.step.push_back(std::move(snap));
}

} // namespace kohost

using kohost::KoDbUndoState;

KoDbUndoController::KoDbUndoController(KoDbDatabase* db) : m_db(db), m_state(std::make_unique<KoDbUndoState>()) {}
KoDbUndoController::~KoDbUndoController() = default;

kohost::KoDbUndoState* kohost::KoDbUndoStateAccess::of(KoDbUndoController* c) { return c ? c->m_state.get() : nullptr; }

void KoDbUndoController::beginGroup(const wchar_t* name)
{
    if (m_state->depth++ == 0) {
        m_state->open = {};
        m_state->open.name = name ? name : L"";
    }
}

void KoDbUndoController::endGroup()
{
    if (m_state->depth == 0 || --m_state->depth > 0)
        return;
    if (m_state->open.step.empty())
        return;
    m_state->undo.push_back(std::move(m_state->open));
    m_state->open = {};
    m_state->redo.clear();
}

bool KoDbUndoController::isGroupOpen() const { return m_state->depth > 0; }

Kova::ErrorStatus KoDbUndoController::undo(int n)
{
    if (n < 1 || m_state->undo.empty() || m_state->depth > 0)
        return Kova::eInvalidInput;
    for (int i = 0; i < n && !m_state->undo.empty(); ++i) {
        auto& g = m_state->undo.back();
        if (kohost::KoDbOpenAccess::anyOpen(g.step))
            return Kova::eOtherObjectsBusy;
        m_state->applying = true;
        kohost::KoDbStep reverse = kohost::KoDbOpenAccess::applyStep(m_db, g.step);
        m_state->applying = false;
        KoDbUndoState::Group r;
        r.name = g.name;
        r.step = std::move(reverse);
        m_state->undo.pop_back();
        m_state->redo.push_back(std::move(r));
    }
    return Kova::eOk;
}

Kova::ErrorStatus KoDbUndoController::redo()
{
    if (m_state->redo.empty() || m_state->depth > 0)
        return Kova::eInvalidInput;
    auto& g = m_state->redo.back();
    if (kohost::KoDbOpenAccess::anyOpen(g.step))
        return Kova::eOtherObjectsBusy;
    m_state->applying = true;
    kohost::KoDbStep reverse = kohost::KoDbOpenAccess::applyStep(m_db, g.step);
    m_state->applying = false;
    KoDbUndoState::Group u;
    u.name = g.name;
    u.step = std::move(reverse);
    m_state->redo.pop_back();
    m_state->undo.push_back(std::move(u));
    return Kova::eOk;
}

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
}
