#include "App/OxaVisualStyleReactor.h"

Kova::ErrorStatus OxaVisualStyleReactor::addNotRegenEntityType(KoRxClass* cls, bool flag)
{
    if (!cls)
        return Kova::eInvalidInput;
    if (!m_notRegen.emplace(cls, flag).second)
        return Kova::eDuplicateClassEntry;
    return Kova::eOk;
}

Kova::ErrorStatus OxaVisualStyleReactor::removeNotRegenEntityType(KoRxClass* cls)
{
    if (!cls)
        return Kova::eInvalidInput;
    m_notRegen.erase(cls);
    return Kova::eOk;
}

bool OxaVisualStyleReactor::isNotRegenEntityType(const KoRxClass* cls, bool* flag) const
{
    auto it = m_notRegen.find(cls);
    if (it == m_notRegen.end())
        return false;
    if (flag)
        *flag = it->second;
    return true;
}
