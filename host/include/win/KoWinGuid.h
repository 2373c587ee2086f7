// GUIDs: 16 bytes, compared as such; text in the registry form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (38 characters, upper-case hex).
#pragma once

#include <cstring>

#include "win/KoWinTypes.h"

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
typedef GUID CLSID;
typedef GUID IID;
typedef GUID* LPGUID;
typedef CLSID* LPCLSID;
typedef wchar_t OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;

inline bool operator==(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
inline BOOL IsEqualGUID(const GUID& a, const GUID& b) { return a == b ? TRUE : FALSE; }

extern const GUID GUID_NULL;

#define CO_E_CLASSSTRING (static_cast<HRESULT>(0x800401F3))

// A new random GUID (version 4).
HRESULT CoCreateGuid(GUID* guid);
// Writes the 38-character form and its terminator; returns 39, or 0 when cch is under 39.
int StringFromGUID2(const GUID& guid, LPOLESTR out, int cch);
// A new string (free it with CoTaskMemFree).
HRESULT StringFromCLSID(const CLSID& clsid, LPOLESTR* out);
// Reads the form with braces; CO_E_CLASSSTRING for anything else.
HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID out);
void* CoTaskMemAlloc(std::size_t size);
void CoTaskMemFree(void* p);
