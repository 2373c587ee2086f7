// Edit states: what an object being edited in place offers while its session runs (its grips
// and their behaviour). At most one state per object; the manager owns the states.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"
#include "rx/KoRxClass.h"

#include <map>

class OXABASE_EXPORT OxaEditState : public KoRxObject {
    KORX_DECLARE(OxaEditState);

    OxaEditState() = default;
    ~OxaEditState() override;

    // Makes this the object's state; the manager takes it over and deletes the state it
    // replaces. eNullObjectId for a null id (this is then deleted too).
    Kova::ErrorStatus registerState(const KoDbObjectId& id);
    KoDbObjectId objectId() const { return m_id; }
    // A new state of the class (made by the class) registered for the object; false when the
    // class is null or makes no edit state.
    static bool registerNewState(const KoRxClass* cls, const KoDbObjectId& id);

private:
    friend class OxaEditStateManager;
    KoDbObjectId m_id;
};

// The edit state of an entity's grips: which grips its module offers while the state holds.
class OXABASE_EXPORT OxaEditStateGrip : public OxaEditState {
    KORX_DECLARE(OxaEditStateGrip);

    OxaEditStateGrip() = default;
    ~OxaEditStateGrip() override;
};

class OXABASE_EXPORT OxaEditStateManager {
public:
    // The host's manager (one per host).
    static OxaEditStateManager* instance();

    // eNullObjectId / eNullObjectPointer for null arguments.
    Kova::ErrorStatus registerState(const KoDbObjectId& id, OxaEditState* state);
    // Deletes the object's state; eKeyNotFound when it has none.
    Kova::ErrorStatus unregisterState(const KoDbObjectId& id);
    // Null when the object has none.
    OxaEditState* currentState(const KoDbObjectId& id) const;
    size_t stateCount() const { return m_states.size(); }

    OxaEditStateManager() = default;
    ~OxaEditStateManager();
    OxaEditStateManager(const OxaEditStateManager&) = delete;
    OxaEditStateManager& operator=(const OxaEditStateManager&) = delete;

private:
    std::map<KoDbObjectId, OxaEditState*> m_states;
};
