#include "win/KoWinGuid.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <random>

const GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

HRESULT CoCreateGuid(GUID* guid)
{
    if (!guid)
        return E_INVALIDARG;
    std::random_device rd;
    BYTE b[16];
    for (int i = 0; i < 16; i += 4) {
        std::uint32_t r = rd();
        std::memcpy(b + i, &r, 4);
    }
    std::memcpy(guid, b, 16);
    guid->Data3 = static_cast<WORD>((guid->Data3 & 0x0FFF) | 0x4000);     // version 4
    guid->Data4[0] = static_cast<BYTE>((guid->Data4[0] & 0x3F) | 0x80); // variant 1
    return S_OK;
}

int StringFromGUID2(const GUID& g, LPOLESTR out, int cch)
{
    if (!out || cch < 39)
        return 0;
    std::swprintf(out, 39, L"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return 39;
}

HRESULT StringFromCLSID(const CLSID& clsid, LPOLESTR* out)
{
    if (!out)
        return E_INVALIDARG;
    *out = static_cast<LPOLESTR>(CoTaskMemAlloc(39 * sizeof(OLECHAR)));
    if (!*out)
        return E_FAIL;
    StringFromGUID2(clsid, *out, 39);
    return S_OK;
}

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID out)
{
    if (!text || !out)
        return E_INVALIDARG;
    if (std::wcslen(text) != 38 || text[0] != L'{' || text[37] != L'}')
        return CO_E_CLASSSTRING;
    static const int dashes[] = {9, 14, 19, 24};
    BYTE bytes[16];
    int n = 0;
    for (int i = 1; i < 37;) {
        if (i == dashes[0] || i == dashes[1] || i == dashes[2] || i == dashes[3]) {
            if (text[i] != L'-')
                return CO_E_CLASSSTRING;
            ++i;
            continue;
        }
        auto nib = [](wchar_t c) -> int {
            if (c >= L'0' && c <= L'9')
                return c - L'0';
            if (c >= L'a' && c <= L'f')
                return c - L'a' + 10;
            if (c >= L'A' && c <= L'F')
                return c - L'A' + 10;
            return -1;
        };
        int hi = nib(text[i]), lo = nib(text[i + 1]);
        if (hi < 0 || lo < 0 || n >= 16)
            return CO_E_CLASSSTRING;
        bytes[n++] = static_cast<BYTE>(hi * 16 + lo);
        i += 2;
    }
    if (n != 16)
        return CO_E_CLASSSTRING;
    // The text puts the first three fields most significant byte first.
    out->Data1 = (DWORD(bytes[0]) << 24) | (DWORD(bytes[1]) << 16) | (DWORD(bytes[2]) << 8) | bytes[3];
    out->Data2 = static_cast<WORD>((bytes[4] << 8) | bytes[5]);
    out->Data3 = static_cast<WORD>((bytes[6] << 8) | bytes[7]);
    std::memcpy(out->Data4, bytes + 8, 8);
    return S_OK;
}

void* CoTaskMemAlloc(std::size_t size) { return std::malloc(size ? size : 1); }
void CoTaskMemFree(void* p) { std::free(p); }
