#include "Keying/KoOxaUkLayerStandardsList.h"

KoOxaUkLayerStandardsList::KoOxaUkLayerStandardsList(KoDbDatabase* db) : m_db(db)
{
    resetFromCurrentDwg();
}

void KoOxaUkLayerStandardsList::resetFromCurrentDwg()
{
    // Drawings keep no layer standards of their own yet.
    m_names.RemoveAll();
}
