/*
 * Tracks the annotation scale in force for a database and finds the scale collection by name. A
 * locked scale takes precedence over the database's own until it is unlocked, and a second lock is
 * refused meanwhile.
 */
#include "db/KoDbObjectContext.h"

#include "KoDbInternal.h"
#include "KoText.h"

Kova::ErrorStatus KoDbObjectContextCollection::lockContext(const KoDbAnnotationScale& scale)
{
    if (m_locked)
        return Kova::eInvalidContext;
    std::wstring name;
    scale.getName(name);
    for (const KoDbAnnotationScale& s : kodbAnnotationScales(m_db)) {
        std::wstring n;
        s.getName(n);
        if (kohost::equalsNoCase(n, name)) {
            // Stores the database's matching entry rather than the argument, which only supplies
            // the name.
            m_locked = s;
            return Kova::eOk;
        }
    }
    return Kova::eInvalidInput;
}

Kova::ErrorStatus KoDbObjectContextCollection::unlockContext()
{
    if (!m_locked)
        return Kova::eNotApplicable;
    m_locked.reset();
    return Kova::eOk;
}

KoDbAnnotationScale* KoDbObjectContextCollection::currentContext() const
{
    // The locked scale is returned as a new heap copy, so deleting the result leaves the lock
    // intact.
    return m_locked ? new KoDbAnnotationScale(*m_locked) : m_db->cannoscale();
}

KoDbObjectContextCollection* KoDbObjectContextManager::contextCollection(const wchar_t* name)
{
    return name && kohost::equalsNoCase(name, m_scales.name()) ? &m_scales : nullptr;
}

KoDbObjectContextManager* KoDbDatabase::objectContextManager() const
{
    if (!m_state->contexts)
        m_state->contexts = std::make_unique<KoDbObjectContextManager>(const_cast<KoDbDatabase*>(this));
    return m_state->contexts.get();
}
