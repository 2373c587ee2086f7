// Files and paths. Paths may use '\' or '/'; a leading drive letter ("C:") is dropped, as this
// system has no drives.
#pragma once

#include <cstdio>
#include <string>

#include "win/KoWinTypes.h"

#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

#define FILE_ATTRIBUTE_READONLY 0x01
#define FILE_ATTRIBUTE_HIDDEN 0x02
#define FILE_ATTRIBUTE_DIRECTORY 0x10
#define FILE_ATTRIBUTE_ARCHIVE 0x20
#define FILE_ATTRIBUTE_NORMAL 0x80

#define UNIVERSAL_NAME_INFO_LEVEL 1

// What WNetGetUniversalNameW puts at the start of its buffer at the universal-name level; the
// name it points to follows in the same buffer.
struct UNIVERSAL_NAME_INFOW {
    LPWSTR lpUniversalName;
};

namespace kohost {

// $MORVIK_HOME, else ~/.config/morvik (not created here).
std::wstring morvikHome();
// The path as this system names it: '\' becomes '/', a drive letter goes.
std::wstring nativePath(const std::wstring& path);
std::string nativePathUtf8(const wchar_t* path);
// Writes bytes to a temporary file beside path, then renames it over path, creating the folder
// when needed. On failure the file that was there is untouched and *why says what went wrong.
bool writeFileAtomically(const std::wstring& path, const std::string& bytes, std::string* why = nullptr);

} // namespace kohost

// Splits at the last '\' or '/'; any part may be null. dir keeps its final separator, ext its dot.
// Parts longer than their buffer sizes above are cut.
void _wsplitpath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* fname, wchar_t* ext);
// Joins the parts (adding the separator after dir and the dot before ext when missing) into a
// buffer of _MAX_PATH characters.
void _wmakepath(wchar_t* path, const wchar_t* drive, const wchar_t* dir, const wchar_t* fname, const wchar_t* ext);
BOOL PathIsRelativeW(LPCWSTR path);

// The temporary folder ($TMPDIR or /tmp) with a final '/'. Returns its length, or the size needed
// (with the terminator) when the buffer is too small.
DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer);
// unique 0: makes a new empty file "<dir>/<first 3 of prefix><hex>.tmp" and returns its number;
// otherwise only forms the name with that number. out has room for MAX_PATH characters. 0 on
// failure (GetLastError says why).
UINT GetTempFileNameW(LPCWSTR dir, LPCWSTR prefix, UINT unique, LPWSTR out);
// A name for a new temporary file in dir (or the temporary folder), not created; free() it.
wchar_t* _wtempnam(const wchar_t* dir, const wchar_t* prefix);

FILE* _wfopen(const wchar_t* path, const wchar_t* mode);
// Sharing flags have no meaning here; the file is opened as by _wfopen.
FILE* _wfsopen(const wchar_t* path, const wchar_t* mode, int shareFlag);
int _wremove(const wchar_t* path);
// mode 0 exists, 2 writable, 4 readable, 6 both; 0 when so, else -1 with errno set.
int _waccess(const wchar_t* path, int mode);
BOOL DeleteFileW(LPCWSTR path);
// FILE_ATTRIBUTE_* bits, or INVALID_FILE_ATTRIBUTES when the path does not exist.
DWORD GetFileAttributesW(LPCWSTR path);
// Paths have no short form here: copies the path. Returns its length (or the size needed).
DWORD GetShortPathNameW(LPCWSTR longPath, LPWSTR shortPath, DWORD bufferLength);
// No path here is on a network drive: always ERROR_NOT_CONNECTED (ERROR_INVALID_PARAMETER
// without a path).
DWORD WNetGetUniversalNameW(LPCWSTR localPath, DWORD infoLevel, LPVOID buffer, LPDWORD bufferSize);

inline DWORD GetTempPath(DWORD n, LPWSTR b) { return GetTempPathW(n, b); }
inline UINT GetTempFileName(LPCWSTR d, LPCWSTR p, UINT u, LPWSTR o) { return GetTempFileNameW(d, p, u, o); }
