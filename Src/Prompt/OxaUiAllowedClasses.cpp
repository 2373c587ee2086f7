/*
 * Keeps a list of accepted runtime classes and tests objects and classes against it. Two parallel
 * arrays hold the class and its exact-match flag under the same index, so both must change
 * together.
 */
#include "Prompt/OxaUiAllowedClasses.h"

#include "rx/KoRxClass.h"
#include "rx/KoRxDictionary.h"
#include "rx/KoRxSystem.h"

#include <memory>

#include "rx/KoRxClass.h"

Kova::ErrorStatus OxaUiAllowedClasses::add(KoRxClass* cls, bool exactClassOnly)
{
    if (!cls)
        return Kova::eInvalidInput;
    // A repeated class is refused even with a different flag; the first flag stays.
    if (m_classes.contains(cls))
        return Kova::eDuplicateKey;
    m_classes.append(cls);
    m_exact.append(exactClassOnly ? 1 : 0);
    return Kova::eOk;
}

bool OxaUiAllowedClasses::matches(const KoRxObject* object) const
{
    // An empty list means no restriction, so even a null object matches.
    if (m_classes.isEmpty())
        return true;
    if (!object)
        return false;
    for (int i = 0; i < m_classes.length(); ++i)
        if (m_exact[i] ? object->isA() == m_classes[i] : object->isKindOf(m_classes[i]))
            return true;
    return false;
}

KoArray<KoRxClass*> OxaUiAllowedClasses::expanded() const
{
    // Starts from the listed classes and adds registered descendants of those not marked exact.
    // The contains test keeps a class reached through two listed bases from appearing twice.
    KoArray<KoRxClass*> out = m_classes;
    KoRxDictionary* classes = KoRxDictionary::cast(korxSysRegistry()->at(L"ClassDictionary"));
    if (!classes)
        return out;
    for (int i = 0; i < m_classes.length(); ++i) {
        if (exactOnly(i))
            continue;
        std::unique_ptr<KoRxDictionaryIterator> it(classes->newIterator());
        for (; it && !it->done(); it->next()) {
            KoRxClass* cls = KoRxClass::cast(it->object());
            if (cls && cls->isDerivedFrom(m_classes[i]) && !out.contains(cls))
                out.append(cls);
        }
    }
    return out;
}

// Unlike matches, an empty list gives false here.
bool OxaUiAllowedClasses::allowsClassOf(const KoRxClass* cls) const
{
    for (int i = 0; i < m_classes.length(); ++i)
        if (m_classes[i] == cls || (!exactOnly(i) && m_classes[i] && m_classes[i]->isDerivedFrom(cls)))
            return true;
    return false;
}
