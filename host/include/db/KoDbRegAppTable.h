// Registered applications: extended data may only name applications found here.
#pragma once

#include "db/KoDbSymbolTable.h"

KODB_SYMBOL_TABLE_TYPES(KoDbRegAppTable, KoDbRegAppTableRecord, KoDbRegAppTableIterator);

class KoDbRegAppTableRecord : public KoDbSymbolTableRecord {
public:
    KORX_DECLARE(KoDbRegAppTableRecord);
    KoDbRegAppTableRecord();
    ~KoDbRegAppTableRecord() override;
};

// Registers the application in the working database; 5100 on success (also when it already was).
int kodbRegApp(const wchar_t* appName);
