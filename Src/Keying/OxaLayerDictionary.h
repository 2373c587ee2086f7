// Access to a drawing's layer-manager dictionary.
#pragma once

#include "App/OxaCoreExport.h"

class KoDbDatabase;

class OXACORE_EXPORT OxaLayerDictionary {
public:
    OxaLayerDictionary(KoDbDatabase* db, int flags) : m_db(db), m_flags(flags) {}
    virtual ~OxaLayerDictionary() = default;

    KoDbDatabase* database() const { return m_db; }
    int flags() const { return m_flags; }

private:
    KoDbDatabase* m_db;
    int m_flags;
};
