// Smaller system calls: environment, locale, movable memory, directory search and file handles.
#pragma once

#include "win/KoWinFile.h"

// ---- environment and locale ----
// The variable's value; returns its length, or the size needed (with the terminator) when the
// buffer is too small; 0 when it is not set (ERROR_ENVVAR_NOT_FOUND).
#define ERROR_ENVVAR_NOT_FOUND 203L
DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size);

#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_SDECIMAL 0x000E
#define LOCALE_STHOUSAND 0x000F
// The host formats numbers with '.' and ','. Returns the characters written with the terminator
// (the size needed when size is 0); 0 for an item it does not know.
int GetLocaleInfoW(DWORD locale, DWORD type, LPWSTR data, int size);

// ---- movable memory ----
typedef void* HGLOBAL;
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
void* GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);
std::size_t GlobalSize(HGLOBAL mem);
// Null on success, the block when it is not one.
HGLOBAL GlobalFree(HGLOBAL mem);

// ---- device-independent bitmaps ----
// The two headers a bitmap in memory starts with; biSize / bcSize tells them apart (40 or 12).
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight; // negative for a top-down bitmap
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage; // may be 0 for uncompressed bitmaps
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
struct BITMAPCOREHEADER {
    DWORD bcSize;
    WORD bcWidth;
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
};

// ---- directory search ----
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    wchar_t cFileName[MAX_PATH];
};
// pattern: a folder and a last part with '*' and '?' ("C:\plans\*.ldf"); names match ignoring
// case. INVALID_HANDLE_VALUE when nothing matches (ERROR_FILE_NOT_FOUND).
HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data);
// FALSE at the end (ERROR_NO_MORE_FILES).
#define ERROR_NO_MORE_FILES 18L
BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* data);
BOOL FindClose(HANDLE find);

// ---- file handles ----
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x1
#define FILE_SHARE_WRITE 0x2
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_SET_FILE_POINTER (static_cast<DWORD>(-1))
#define INVALID_FILE_SIZE (static_cast<DWORD>(0xFFFFFFFF))

struct BY_HANDLE_FILE_INFORMATION {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD dwVolumeSerialNumber;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD nNumberOfLinks;
    DWORD nFileIndexHigh;
    DWORD nFileIndexLow;
};

// Sharing has no effect here. INVALID_HANDLE_VALUE on failure (GetLastError says why).
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share, void* security, DWORD disposition, DWORD flags,
                   HANDLE templateFile);
BOOL CloseHandle(HANDLE handle);
BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, LPDWORD read, void* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, LPDWORD written, void* overlapped);
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method);
BOOL SetEndOfFile(HANDLE file);
BOOL FlushFileBuffers(HANDLE file);
// Times are in 100-nanosecond units since 1601, as the layer counts them.
BOOL GetFileInformationByHandle(HANDLE file, BY_HANDLE_FILE_INFORMATION* info);

// ---- variants ----
typedef unsigned short VARTYPE;
typedef LONG SCODE;
enum : VARTYPE { VT_EMPTY = 0, VT_NULL = 1, VT_I2 = 2, VT_I4 = 3, VT_R4 = 4, VT_R8 = 5, VT_ERROR = 10, VT_BOOL = 11 };
struct VARIANT {
    VARTYPE vt = VT_EMPTY;
    union {
        short iVal;
        LONG lVal;
        float fltVal;
        double dblVal;
        SCODE scode;
        short boolVal;
    };
};
typedef VARIANT tagVARIANT;
inline void VariantInit(VARIANT* v)
{
    v->vt = VT_EMPTY;
    v->dblVal = 0;
}

