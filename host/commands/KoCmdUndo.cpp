// UNDO, U, REDO over the drawing's undo steps (one per command). Marks are kept per
// document as the number of steps there were when the mark was set.
#include "KoCmdUndo.h"

#include "KoCmdSupport.h"
#include "KoHost.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbUndoController.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdIo.h"
#include "rx/KoRxClass.h"

#include <vector>

namespace kohost {

namespace {

struct KoUndoMarks : KoHostArea {
    std::vector<int> marks; // undo-step counts, oldest first
};

// Says why an undo or redo failed, naming the objects that would not read their state back.
void reportStepFailure(KoDbUndoController* undo, const std::wstring& what, Kova::ErrorStatus es)
{
    reportFailure(what, es);
    const KoDbObjectIdArray refused = undo->notRestored();
    if (refused.empty())
        return;
    std::wstring names;
    for (const KoDbObjectId& id : refused) {
        const KoRxClass* cls = id.objectClass();
        names += L" " + std::wstring(cls ? cls->name() : L"?") + L" " + id.handle().ascii();
    }
    hostWrite(L"Could not be restored:" + names + L"\n");
}

// Takes back up to n steps, naming each; false when there was nothing to undo.
bool undoSteps(KoDbUndoController* undo, int n)
{
    if (undo->undoSteps() == 0) {
        hostWrite(L"\nNothing to undo.\n");
        return false;
    }
    std::wstring names;
    for (int i = 0; i < n && undo->undoSteps() > 0; ++i) {
        std::wstring name = undo->nextUndoName();
        Kova::ErrorStatus es = undo->undo(1);
        if (es != Kova::eOk) {
            reportStepFailure(undo, L"Cannot undo " + name, es);
            break;
        }
        names += L" " + name;
    }
    if (!names.empty())
        hostWrite(L"\nUndone:" + names + L"\n");
    return true;
}

// Marks above the current step count were undone with their steps.
void dropStaleMarks(KoUndoMarks& m, int steps)
{
    while (!m.marks.empty() && m.marks.back() > steps)
        m.marks.pop_back();
}

} // namespace

void cmdUndo()
{
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return;
    KoDbUndoController* undo = db->undoController();
    KoUndoMarks& marks = curDoc()->area<KoUndoMarks>();
    dropStaleMarks(marks, undo->undoSteps());
    koedInitGet(KoRsg::kNoZero | KoRsg::kNoNeg, L"Mark Back");
    int n = 1;
    int rc = koedGetInt(L"\nEnter the number of operations to undo or [Mark/Back] <1>: ", &n);
    if (rc == KoRes::kNone) {
        n = 1;
    } else if (rc == KoRes::kKeyword) {
        wchar_t kw[32] = {};
        koedGetInput(kw, 32);
        if (std::wstring(kw) == L"Mark") {
            marks.marks.push_back(undo->undoSteps());
            hostWrite(L"\nMark set.\n");
            return;
        }
        int target = marks.marks.empty() ? 0 : marks.marks.back();
        if (!marks.marks.empty())
            marks.marks.pop_back();
        int count = undo->undoSteps() - target;
        if (count > 0)
            undoSteps(undo, count);
        hostWrite(target == 0 ? L"\nEverything has been undone.\n" : L"\nBack to the mark.\n");
        return;
    } else if (rc != KoRes::kNorm) {
        return;
    }
    undoSteps(undo, n);
}

void cmdU()
{
    if (KoDbDatabase* db = currentDrawing()) {
        undoSteps(db->undoController(), 1);
        dropStaleMarks(curDoc()->area<KoUndoMarks>(), db->undoController()->undoSteps());
    }
}

namespace {

// The current drawing's undo controller when there is something to redo; null with a message.
KoDbUndoController* redoable()
{
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return nullptr;
    KoDbUndoController* undo = db->undoController();
    if (undo->redoSteps() == 0) {
        hostWrite(L"\nNothing to redo.\n");
        return nullptr;
    }
    return undo;
}

} // namespace

void cmdMredo()
{
    KoDbUndoController* undo = redoable();
    if (!undo)
        return;
    koedInitGet(KoRsg::kNoZero | KoRsg::kNoNeg, L"All Last");
    int n = 0;
    int rc = koedGetInt(L"\nEnter number of actions or [All/Last]: ", &n);
    if (rc == KoRes::kKeyword) {
        wchar_t kw[16] = {};
        koedGetInput(kw, 16);
        n = std::wstring(kw) == L"All" ? static_cast<int>(undo->redoSteps()) : 1;
    } else if (rc != KoRes::kNorm) {
        return;
    }
    int done = 0;
    while (done < n && undo->redoSteps() > 0) {
        if (Kova::ErrorStatus es = undo->redo()) {
            reportStepFailure(undo, L"Cannot redo", es);
            break;
        }
        ++done;
    }
    hostWrite(L"\n" + std::to_wstring(done) + (done == 1 ? L" action" : L" actions") + L" redone.\n");
}

void cmdRedo()
{
    if (KoDbUndoController* undo = redoable())
        if (Kova::ErrorStatus es = undo->redo())
            reportStepFailure(undo, L"Cannot redo", es);
}

} // namespace kohost
