/*
 * Keeps pairs of an inspector and its class list in a vector, and finds who takes part by testing
 * the queried class against each list. Inspectors are held as raw pointers and called through them
 * when caches are reset, so one must be unregistered before it is destroyed.
 */
#include "EntityInspector/OxaEntityInspectorMgr.h"

#include "rx/KoRxClass.h"

#include <algorithm>

void OxaEntityInspectorBase::appendLines(OxaRmCString& text, const OxaRmCStringArray& lines)
{
    bool previousBlank = false;
    for (int i = 0; i < lines.GetSize(); ++i) {
        const OxaRmCString& line = lines.GetAt(i);
        if (i == 0) {
            if (!line.IsEmpty())
                text = line;
            continue;
        }
        // The break is left out after an empty line, which has already written it: "A", "", "B"
        // gives "A", two breaks, then "B".
        if (!previousBlank)
            text += L"\n";
        if (!line.IsEmpty()) {
            text += line;
            previousBlank = false;
        } else {
            text += L"\n";
            previousBlank = true;
        }
    }
}

Kova::ErrorStatus OxaEntityInspectorMgr::registerInspector(OxaEntityInspectorBase* inspector,
                                                           const std::vector<KoRxClass*>& classes)
{
    if (!inspector)
        return Kova::eNullObjectPointer;
    for (const Entry& e : m_entries)
        if (e.first == inspector)
            return Kova::eDuplicateKey;
    m_entries.emplace_back(inspector, classes);
    return Kova::eOk;
}

Kova::ErrorStatus OxaEntityInspectorMgr::unregisterInspector(OxaEntityInspectorBase* inspector)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [inspector](const Entry& e) { return e.first == inspector; });
    if (it == m_entries.end())
        return Kova::eKeyNotFound;
    m_entries.erase(it);
    return Kova::eOk;
}

Kova::ErrorStatus
OxaEntityInspectorMgr::getParticipatingInspectors(std::vector<OxaEntityInspectorBase*>& inspectors,
                                                  const KoRxClass* cls) const
{
    if (!cls)
        return Kova::eInvalidInput;
    // Cleared only after the class check, so on eInvalidInput the caller's list stays as it was.
    inspectors.clear();
    for (const Entry& e : m_entries) {
        // One match is enough, so an inspector registered for both a class and its parent is still
        // listed once.
        bool takesPart = std::any_of(e.second.begin(), e.second.end(),
                                     [cls](const KoRxClass* c) { return c && cls->isDerivedFrom(c); });
        if (takesPart)
            inspectors.push_back(e.first);
    }
    return inspectors.empty() ? Kova::eNotApplicable : Kova::eOk;
}

void OxaEntityInspectorMgr::resetInspectorsCaches(const KoApDocument* doc)
{
    for (const Entry& e : m_entries)
        e.first->resetCache(doc);
}
