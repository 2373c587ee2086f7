// Undo of a database. While a group is open, the first open for write of each object in the group
// saves the object's filed state; undo restores every object of the group, redo re-applies it.
// Objects appended in a group are erased by its undo and come back with redo.
#pragma once

#include "KoStatus.h"
#include "db/KoDbObjectId.h"

#include <memory>
#include <string>

class KoDbDatabase;

namespace kohost {
struct KoDbUndoState;
struct KoDbUndoStateAccess;
}

class KoDbUndoController {
public:
    explicit KoDbUndoController(KoDbDatabase* db);
    ~KoDbUndoController();

    // Groups nest; only the outermost one makes an undo step.
    void beginGroup(const wchar_t* name);
    void endGroup();
    bool isGroupOpen() const;
    // Undoes the last n steps (fewer when there are fewer); 3 when none, 57 while an object of the
    // step is open.
    Kova::ErrorStatus undo(int n = 1);
    Kova::ErrorStatus redo();
    // The objects that would not read back their state in the last undo or redo (it then failed
    // with their status and left the drawing and the steps as they were).
    KoDbObjectIdArray notRestored() const;
    int undoSteps() const;
    int redoSteps() const;
    // Name of the step undo would take back ("" when none).
    std::wstring nextUndoName() const;
    void clear();

private:
    friend struct kohost::KoDbUndoStateAccess;
    KoDbDatabase* m_db;
    std::unique_ptr<kohost::KoDbUndoState> m_state;
};
