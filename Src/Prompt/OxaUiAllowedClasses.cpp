#include "Prompt/OxaUiAllowedClasses.h"

#include "rx/KoRxClass.h"

Kova::ErrorStatus OxaUiAllowedClasses::add(KoRxClass* cls, bool exactClassOnly)
{
    if (!cls)
        return Kova::eNullObjectPointer;
    if (m_classes.contains(cls))
        return Kova::eDuplicateKey;
    m_classes.append(cls);
    m_exact.append(exactClassOnly ? 1 : 0);
    return Kova::eOk;
}

bool OxaUiAllowedClasses::matches(const KoRxObject* object) const
{
    if (m_classes.isEmpty())
        return true;
    if (!object)
        return false;
    for (int i = 0; i < m_classes.length(); ++i)
        if (m_exact[i] ? object->isA() == m_classes[i] : object->isKindOf(m_classes[i]))
            return true;
    return false;
}
