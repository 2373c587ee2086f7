#include "App/OxaDrawingReactor.h"

#include "db/KoDbDatabase.h"

OxaDrawingReactor::OxaDrawingReactor(KoDbDatabase* db) : m_db(db)
{
    if (m_db)
        m_db->addReactor(this);
}

OxaDrawingReactor::~OxaDrawingReactor()
{
    // A drawing that has not said goodbye is still there, also while the host ends (its
    // packets go as it starts to end): it must not keep a dead reactor.
    if (m_db)
        m_db->removeReactor(this);
}

void OxaDrawingReactor::goodbye(const KoDbDatabase* db)
{
    if (db == m_db)
        m_db = nullptr;
}
