// The registry: keys and typed values under a machine, a user and a classes root, kept in
// $MORVIK_HOME/registry.json. Key and value names ignore case and keep their spelling; values
// enumerate in the order they were first set. Every change is written at once (temporary file,
// then rename), so a crash never leaves a half-written store.
#pragma once

#include <string>
#include <vector>

#include "win/KoWinTypes.h"

struct HKEY__;
typedef HKEY__* HKEY;
typedef HKEY* PHKEY;
typedef DWORD REGSAM;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u)))

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_MULTI_SZ 7
#define REG_QWORD 11

#define REG_OPTION_NON_VOLATILE 0
#define REG_CREATED_NEW_KEY 1
#define REG_OPENED_EXISTING_KEY 2

// String data is wide text with its terminator (REG_MULTI_SZ: each string terminated, then one
// more terminator); sizes are in bytes. A query with a null data pointer, or a buffer too small,
// gives the needed size (ERROR_MORE_DATA for the latter).
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                     void* security, PHKEY result, LPDWORD disposition);
LONG RegCloseKey(HKEY key);
LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
// Value names by index from 0; ERROR_NO_MORE_ITEMS past the last. nameSize is in characters, in:
// the buffer, out: the name's length without its terminator.
LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved, LPDWORD type,
                   LPBYTE data, LPDWORD dataSize);
LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved, LPWSTR keyClass,
                   LPDWORD classSize, void* lastWriteTime);
LONG RegDeleteValueW(HKEY key, LPCWSTR valueName);
// Refused (ERROR_ACCESS_DENIED) while the key has subkeys; RegDeleteTreeW takes everything.
LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey);
LONG RegDeleteTreeW(HKEY key, LPCWSTR subKey);
LONG RegQueryInfoKeyW(HKEY key, LPDWORD subKeys, LPDWORD values);

namespace kohost {

// The host's own keys, below HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER.
inline constexpr const wchar_t* kProductRootKey = L"Software\\Morvik";
inline constexpr const wchar_t* kDefaultProfile = L"<<Unnamed Profile>>";

// The profile whose settings the user root holds now; kept in the store.
std::wstring currentProfile();
// Makes a profile current (creating its key). False for an empty name or a name with '\'.
bool setCurrentProfile(const std::wstring& name);
std::vector<std::wstring> profiles();
// "Software\Morvik\Profiles\<current profile>", below HKEY_CURRENT_USER.
std::wstring currentProfileKey();

// Where the store lives: $MORVIK_HOME/registry.json.
std::wstring registryFilePath();
// Reads the store again from its file (a host starts with it read).
void reloadRegistry();

} // namespace kohost
