// A watcher of a drawing that refuses appends by a throw, as any reactor may: those of the objects of
// a class, every one or only the nth one after it is armed; or that throws once an object joined,
// as an object of a class is told it was modified.
#pragma once

#include "db/KoDbDatabaseReactor.h"
#include "db/KoDbObject.h"

#include <stdexcept>
#include <vector>

class RefusingReactor : public KoDbDatabaseReactor {
public:
    // Refuses the appends of objects of that class (null: none), every one or only the nth one.
    void refuse(const KoRxClass* kind, int nth = 0)
    {
        m_kind = kind;
        m_nth = nth;
        m_seen = 0;
    }
    // The appends of objects of the class since it was armed.
    int seen() const { return m_seen; }
    // Throws once, as the next object of that class is told it was modified (at its close): an
    // append cut short after the object joined the drawing.
    void throwOnModified(const KoRxClass* kind) { m_modifiedKind = kind; }
    // Every object that joined the drawing, in turn.
    const std::vector<KoDbObjectId>& appended() const { return m_appended; }

    void objectAppended(const KoDbDatabase*, const KoDbObject* obj) override
    {
        m_appended.push_back(obj->objectId());
        if (!m_kind || !obj->isKindOf(m_kind))
            return;
        if (++m_seen == m_nth || m_nth == 0)
            throw std::runtime_error("refused");
    }

    void objectModified(const KoDbDatabase*, const KoDbObject* obj) override
    {
        if (m_modifiedKind && obj->isKindOf(m_modifiedKind)) {
            m_modifiedKind = nullptr;
            throw std::runtime_error("refused as modified");
        }
    }

private:
    std::vector<KoDbObjectId> m_appended;
    const KoRxClass* m_modifiedKind = nullptr;
    const KoRxClass* m_kind = nullptr;
    int m_nth = 0;
    int m_seen = 0;
};
