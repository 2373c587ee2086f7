// A watcher of a drawing that refuses appends by a throw, as any reactor may: those of the objects of
// a class, every one or only the nth one after it is armed.
#pragma once

#include "db/KoDbDatabaseReactor.h"
#include "db/KoDbObject.h"

#include <stdexcept>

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

    void objectAppended(const KoDbDatabase*, const KoDbObject* obj) override
    {
        if (!m_kind || !obj->isKindOf(m_kind))
            return;
        if (++m_seen == m_nth || m_nth == 0)
            throw std::runtime_error("refused");
    }

private:
    const KoRxClass* m_kind = nullptr;
    int m_nth = 0;
    int m_seen = 0;
};
