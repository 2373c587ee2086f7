// What the drawing-file reader and writer and the DXF writer provide to KoDbDatabase. Until they
// are linked in, the database's file calls answer eNotImplementedYet.
#pragma once

#include "KoStatus.h"
#include "db/KoDb.h"

class KoDbDatabase;

namespace kohost {

// Writes the drawing atomically; with keepBackup an existing file is kept as "<name>.bak".
Kova::ErrorStatus dwgWriteFile(KoDbDatabase* db, const wchar_t* path, KoDb::KoDbDwgVersion version, bool keepBackup);
// Reads the file completely into db (which gets the file's contents only when all of it was read).
Kova::ErrorStatus dwgReadFile(KoDbDatabase* db, const wchar_t* path);
Kova::ErrorStatus dxfWriteFile(KoDbDatabase* db, const wchar_t* path, int precision, KoDb::KoDbDwgVersion version);

} // namespace kohost
