// Module handles and run-time loading of libraries. A module handle is the address where the
// shared object is loaded; LoadLibraryW hands out the same value that Mac_GetCurrentModule gives
// for code inside that library.
#pragma once

#include "win/KoWinTypes.h"

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L

struct AFX_EXTENSION_MODULE {
    BOOL bInitialized = FALSE;
    HMODULE hModule = nullptr;
    HMODULE hResource = nullptr;
};

typedef INT_PTR (*FARPROC)();

// The module that holds the code or data at address; null when no loaded object holds it.
HMODULE Mac_GetCurrentModule(const void* address);

// Loads a library by path or name. A name ending in ".dll" also finds "lib<name>.so" and "<name>.so"
// in the host's module folder and on the library search path. Null on failure
// (GetLastError: ERROR_MOD_NOT_FOUND).
HMODULE LoadLibraryW(LPCWSTR fileName);
// Releases one LoadLibraryW of the module; FALSE when it holds none.
BOOL FreeLibrary(HMODULE module);
// An exported symbol of the module (of the program for null); null when missing
// (GetLastError: ERROR_PROC_NOT_FOUND).
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// The folder the host loads its own modules and libraries from (a full path).
LPCWSTR Mac_GetModuleFolder();
// The program for null, else an already loaded module by path or file name; null when not loaded.
HMODULE GetModuleHandleW(LPCWSTR moduleName);
// The module's file path (the program's for null). Returns the length; when the buffer is too
// small, the cut path and size, with ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);

inline HMODULE LoadLibrary(LPCWSTR fileName) { return LoadLibraryW(fileName); }
inline DWORD GetModuleFileName(HMODULE m, LPWSTR f, DWORD n) { return GetModuleFileNameW(m, f, n); }

// String resources. A module has the strings that were given to it with kohost::setModuleString
// (null stands for the host itself). Copies at most maxChars-1 characters and a terminator and
// returns the number copied; 0 (with an empty buffer) when the module has no such string.
int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int maxChars);
inline int LoadString(HINSTANCE m, UINT id, LPWSTR b, int n) { return LoadStringW(m, id, b, n); }

namespace kohost {
void setModuleString(HMODULE module, UINT id, const wchar_t* text);
} // namespace kohost
