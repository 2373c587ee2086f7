#include "App/OxaDrawingReactor.h"

#include "App/OxaHostAlive.h"
#include "db/KoDbDatabase.h"

OxaDrawingReactor::OxaDrawingReactor(KoDbDatabase* db) : m_db(db)
{
    if (m_db)
        m_db->addReactor(this);
}

OxaDrawingReactor::~OxaDrawingReactor()
{
    if (m_db && OxaCore::hostAlive())
        m_db->removeReactor(this);
}

void OxaDrawingReactor::goodbye(const KoDbDatabase* db)
{
    if (db == m_db)
        m_db = nullptr;
}
