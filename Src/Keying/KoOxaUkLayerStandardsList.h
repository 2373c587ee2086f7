// The layer standards a drawing keeps, by name.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCStringArray.h"

class KoDbDatabase;

class OXACORE_EXPORT KoOxaUkLayerStandardsList {
public:
    // Loads the list from the drawing.
    explicit KoOxaUkLayerStandardsList(KoDbDatabase* db);
    virtual ~KoOxaUkLayerStandardsList() = default;

    KoDbDatabase* database() const { return m_db; }
    // Reads the list again from the drawing.
    void resetFromCurrentDwg();
    const OxaRmCStringArray& standardNames() const { return m_names; }

private:
    KoDbDatabase* m_db;
    OxaRmCStringArray m_names;
};
