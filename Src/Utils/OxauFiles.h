// The file side of drawings: file dialogs, the search path, comparing and shortening paths,
// the file name of a drawing, read-only and scratch tests, file status and times, and
// bitmaps copied into movable memory.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "OxaRmCString.h"
#include "win/CFile.h"
#include "win/KoWinSystem.h"

#include <cstdint>

class KoDbDatabase;

namespace Oxau {

enum ReadOnlyReason : int {
    kAccessCheckFailed = -1,
    kNotReadOnly = 0,
    kLockFileExists = 1,  // the drawing's ".dwk" file is there
    kReadOnlyAttribute = 2,
    kAccessDenied = 3,    // cannot be opened for reading and writing
    kXrefdIntoOpenDrawing = 4,
};

// flagA asks the dialog for its extra option (16), flagB for its second one (4). 0 with the
// chosen name, 3 when nothing was chosen.
OXACORE_EXPORT Kova::ErrorStatus getFileName(bool forWrite, const wchar_t* title, const wchar_t* defaultName,
                                             const wchar_t* extensions, OxaRmCString& result, bool flagA = false,
                                             bool flagB = false);
OXACORE_EXPORT Kova::ErrorStatus getFileNameForWrite(const wchar_t* title, const wchar_t* defaultName,
                                                     const wchar_t* extensions, OxaRmCString& result,
                                                     bool flagA = false, bool flagB = false);
OXACORE_EXPORT Kova::ErrorStatus getFileNameForRead(const wchar_t* title, const wchar_t* defaultName,
                                                    const wchar_t* extensions, OxaRmCString& result,
                                                    bool flagA = false, bool flagB = false);

// 0 with the full path; 3 after an alert naming the file.
OXACORE_EXPORT Kova::ErrorStatus findStandardKovaFile(const wchar_t* fileName, OxaRmCString& path);
OXACORE_EXPORT bool isSamePath(const OxaRmCString& a, const OxaRmCString& b);
OXACORE_EXPORT void getFullPath(OxaRmCString& path);
// Both paths name the same file.
OXACORE_EXPORT bool pathsMatch(const wchar_t* a, const wchar_t* b);
// Drops the second folder of the path for display; true when the result differs.
OXACORE_EXPORT bool abbreviatePath(const wchar_t* path, OxaRmCString& result);

// 124 for a null drawing.
OXACORE_EXPORT Kova::ErrorStatus getDwgFileName(const KoDbDatabase* db, OxaRmCString& fileName);
OXACORE_EXPORT bool isDwgReadOnly(KoDbDatabase* db, ReadOnlyReason* reason = nullptr);
// The drawing was never read from a file (the working database when db is null).
OXACORE_EXPORT bool isScratch(KoDbDatabase* db);
// Whether the file is attached to hostDb, directly or through nested references.
OXACORE_EXPORT bool isXrefdInto(const wchar_t* fileName, KoDbDatabase* db, KoDbDatabase* hostDb);

// The Windows file time of the last write; 0 when it cannot be read.
OXACORE_EXPORT std::uint64_t getLastWriteTime(const wchar_t* path);

} // namespace Oxau

// Whether the status of the file could be read (the record is cleared first).
OXACORE_EXPORT bool GetFileStatus(const wchar_t* path, CFileStatus& status);
// A copy of a bitmap that starts with its header, in a new movable block; null when the
// header does not describe a bitmap that can be copied.
OXACORE_EXPORT HGLOBAL ReadDibFromMemory(void* header);
