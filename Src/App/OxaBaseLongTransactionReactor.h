// Follows the host's reference edits (long transactions) for the add-on: the drawings'
// block-reference path records are kept apart while the edit runs and merged afterwards, and
// every product application and the architectural services hear of each step. Attaches itself
// to the host's long-transaction manager while it lives.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "ap/KoApLongTransactionManager.h"

class KoDbDatabase;
class OxaObjRelGraph;

class OXACORE_EXPORT OxaBaseLongTransactionReactor : public KoApLongTransactionReactor {
    OXACORE_RX_DECLARE(OxaBaseLongTransactionReactor);

    OxaBaseLongTransactionReactor();
    ~OxaBaseLongTransactionReactor() override;
    OxaBaseLongTransactionReactor(const OxaBaseLongTransactionReactor&) = delete;
    OxaBaseLongTransactionReactor& operator=(const OxaBaseLongTransactionReactor&) = delete;

    void beginCheckOut(KoDbLongTransaction& lt, KoDbObjectIdArray& ids) override;
    void endCheckOut(KoDbLongTransaction& lt) override;
    void beginCheckIn(KoDbLongTransaction& lt) override;
    void endCheckIn(KoDbLongTransaction& lt) override;
    void abortLongTransaction(KoDbLongTransaction& lt) override;

    // Set while objects are cloned into or out of a reference edit; every command end clears it.
    bool isLongTransactionCloningActive() const { return m_cloningActive; }
    bool cloningActive() const { return m_cloningActive; }
    void setCloningActive(bool on) { m_cloningActive = on; }
    bool destinationRecordHidden() const { return m_destRecordHidden; }
    bool originRecordHidden() const { return m_originRecordHidden; }

    // The drawing's path dictionary is valid and holds a record of that name.
    static bool blockRefPathDictRecExists(KoDbDatabase* db, const wchar_t* name);
    // Puts the path record under its reference-edit name: 3 no drawing, 2 no record, 22 no
    // valid dictionary, 23 when the rename fails.
    static Kova::ErrorStatus hideBlockRefPathDictRec(KoDbDatabase* db);
    // Gives the hidden record its name back; the same statuses.
    static Kova::ErrorStatus restoreBlockRefPathDictRec(KoDbDatabase* db, KoDbLongTransaction* lt);
    // Brings the hidden record's paths into the record made during the edit (a path whose chain
    // is there already goes) and removes the hidden record; without a new record the hidden one
    // gets its name back. 3 no drawing, 2 nothing hidden, 22 no valid dictionary.
    static Kova::ErrorStatus mergeBlockRefPathDictRecs(KoDbDatabase* db);

    // Re-expresses the work set in the destination drawing's insertion units at check-out, and
    // back in the origin's at check-in (only what check-out rescaled). Unitless or equal units,
    // or units the host cannot convert, change nothing.
    void scale(KoDbLongTransaction& lt, bool checkingIn);
    // What the last check-out rescaled.
    const KoDbObjectIdArray& scaledObjects() const { return m_scaledObjects; }

    // Appends to ids, each once, the entities of id's block that id refers to.
    static void addReferencedObjectsToCheckOutSet(const KoDbObjectId& id, KoDbObjectIdArray& ids);

    // Appends the objects that refer to id (whose anchors follow it), and theirs in turn, each
    // once; an object that does not open is reported and its branch ends.
    static void addReferencesToMe(OxaObjRelGraph* graph, const KoDbObjectId& id, KoDbObjectIdArray& ids);

private:
    bool m_cloningActive = false;
    bool m_destRecordHidden = false;
    bool m_originRecordHidden = false;
    // The destination's relation graph whose notifications the running check-in holds back.
    OxaObjRelGraph* m_checkInSuppressed = nullptr;
    KoDbObjectIdArray m_scaledObjects;
};

// The entities of the origin block of an edit within one drawing, appended; nothing otherwise.
OXACORE_EXPORT void getObjectIdsFromLongTransaction(KoDbLongTransaction* lt, KoDbObjectIdArray& ids);
