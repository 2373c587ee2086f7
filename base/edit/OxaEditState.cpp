#include "OxaEditState.h"

#include "KoHost.h"

KORX_DEFINE(OxaEditState, KoRxObject)

OxaEditState::~OxaEditState() = default;

KORX_DEFINE_CREATABLE(OxaEditStateGrip, OxaEditState, nullptr, nullptr)

OxaEditStateGrip::~OxaEditStateGrip() = default;

Kova::ErrorStatus OxaEditState::registerState(const KoDbObjectId& id)
{
    OxaEditStateManager* mgr = OxaEditStateManager::instance();
    if (!mgr) {
        delete this;
        return Kova::eNotApplicable;
    }
    return mgr->registerState(id, this);
}

bool OxaEditState::registerNewState(const KoRxClass* cls, const KoDbObjectId& id)
{
    KoRxObject* made = cls && !id.isNull() ? cls->create() : nullptr;
    OxaEditState* state = OxaEditState::cast(made);
    if (!state) {
        delete made;
        return false;
    }
    return state->registerState(id) == Kova::eOk;
}

namespace {

struct EditStateArea : kohost::KoHostArea {
    OxaEditStateManager manager;
};

} // namespace

OxaEditStateManager* OxaEditStateManager::instance()
{
    return kohost::KoHost::exists() ? &kohost::KoHost::instance().area<EditStateArea>().manager : nullptr;
}

OxaEditStateManager::~OxaEditStateManager()
{
    for (auto& entry : m_states)
        delete entry.second;
}

Kova::ErrorStatus OxaEditStateManager::registerState(const KoDbObjectId& id, OxaEditState* state)
{
    if (!state)
        return Kova::eNullObjectPointer;
    if (id.isNull()) {
        delete state;
        return Kova::eNullObjectId;
    }
    OxaEditState*& slot = m_states[id];
    if (slot != state)
        delete slot;
    slot = state;
    state->m_id = id;
    return Kova::eOk;
}

Kova::ErrorStatus OxaEditStateManager::unregisterState(const KoDbObjectId& id)
{
    auto it = m_states.find(id);
    if (it == m_states.end())
        return Kova::eKeyNotFound;
    delete it->second;
    m_states.erase(it);
    return Kova::eOk;
}

OxaEditState* OxaEditStateManager::currentState(const KoDbObjectId& id) const
{
    auto it = m_states.find(id);
    return it == m_states.end() ? nullptr : it->second;
}
