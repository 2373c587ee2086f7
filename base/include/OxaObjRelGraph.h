// The relationship graph of one drawing's product objects: which objects of a class the
// drawing holds, and a notification suppression that batch operations hold while they
// change many objects.
#pragma once

#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"

class KoDbDatabase;
class KoRxClass;

class OXABASE_EXPORT OxaObjRelGraph {
public:
    explicit OxaObjRelGraph(KoDbDatabase* db) : m_db(db) {}
    KoDbDatabase* database() const { return m_db; }

    // Appends the ids of the drawing's objects of the class (and, with includeDerived, of its
    // derived classes), in handle order; erased objects only with includeErased. Status 15
    // for a null class.
    Kova::ErrorStatus getObjectsOfType(const KoRxClass* cls, KoDbObjectIdArray& ids, bool includeErased = false,
                                       bool includeDerived = true) const;

    void pushSuppressNotification() { ++m_suppress; }
    void popSuppressNotification()
    {
        if (m_suppress > 0)
            --m_suppress;
    }
    bool isNotificationSuppressed() const { return m_suppress > 0; }

private:
    KoDbDatabase* m_db;
    int m_suppress = 0;
};
