// Follows a drawing's viewports: when the visual style of a viewport (or of a viewport record)
// really changed, the drawing's add-on entities are regenerated, except those of the classes
// other modules excluded. One per drawing, owned by the drawing's data.
#pragma once

#include "App/OxaCoreRxClass.h"
#include "App/OxaDrawingReactor.h"
#include "KoStatus.h"
#include "db/KoDbObjectId.h"

#include <map>

class KoDbObject;
class KoRxClass;

class OXACORE_EXPORT OxaVisualStyleReactor : public OxaDrawingReactor {
    OXACORE_RX_DECLARE(OxaVisualStyleReactor);

    explicit OxaVisualStyleReactor(KoDbDatabase* db) : OxaDrawingReactor(db) {}

    void objectOpenedForModify(const KoDbDatabase* db, const KoDbObject* obj) override;
    void objectModified(const KoDbDatabase* db, const KoDbObject* obj) override;

    // Kept for the callers; the events do not consult it.
    void enable(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }

    // The flag goes with the class to the regeneration's filter: true excludes that exact
    // class only, false its derived classes too. eInvalidInput for no class,
    // eDuplicateClassEntry when the class is listed already (its flag unchanged).
    Kova::ErrorStatus addNotRegenEntityType(KoRxClass* cls, bool flag);
    // eInvalidInput for no class; eOk otherwise, listed or not.
    Kova::ErrorStatus removeNotRegenEntityType(KoRxClass* cls);
    // Whether the class is listed, and its flag.
    bool isNotRegenEntityType(const KoRxClass* cls, bool* flag = nullptr) const;

    // The current document runs an undo or redo; false without a current document or its data.
    bool undoCommandActive() const;
    // Whether a style recorded at an open for write waits for the modification, and which.
    bool hasRecordedStyle() const { return m_recorded; }
    const KoDbObjectId& recordedStyle() const { return m_recordedStyle; }

private:
    void forget();
    // The default style is the null id: whether one is recorded is kept apart.
    bool m_recorded = false;
    KoDbObjectId m_recordedStyle;
    bool m_enabled = true;
    std::map<const KoRxClass*, bool> m_notRegen;
};

// A diagnostic aid: prints the visual style of a viewport (isViewport) or of a viewport record.
OXACORE_EXPORT void dumpVisualStyleInfo(const KoDbObject* obj, bool isViewport);
