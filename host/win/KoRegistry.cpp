#include "win/KoRegistry.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "KoHost.h"
#include "KoText.h"
#include "ed/KoEdIo.h"
#include "win/KoWinFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kohost {

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

struct RegValue {
    std::wstring name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

struct RegKey {
    std::wstring name;
    std::map<std::wstring, std::unique_ptr<RegKey>> subkeys; // by folded name
    std::vector<RegValue> values;                            // in the order first set

    RegValue* value(const std::wstring& n)
    {
        for (RegValue& v : values)
            if (equalsNoCase(v.name, n))
                return &v;
        return nullptr;
    }
    RegKey* subkey(const std::wstring& n) const
    {
        auto it = subkeys.find(toUpper(n));
        return it == subkeys.end() ? nullptr : it->second.get();
    }
    RegKey* addSubkey(const std::wstring& n)
    {
        auto& slot = subkeys[toUpper(n)];
        if (!slot) {
            slot = std::make_unique<RegKey>();
            slot->name = n;
        }
        return slot.get();
    }
};

constexpr const char* kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};
constexpr int kRootCount = 3;

struct Handle {
    int root;
    std::vector<std::wstring> path;
    REGSAM access;
};

std::vector<std::wstring> splitPath(LPCWSTR subKey)
{
    std::vector<std::wstring> parts;
    std::wstring cur;
    for (const wchar_t* p = subKey ? subKey : L""; *p; ++p) {
        if (*p == L'\\') {
            if (!cur.empty())
                parts.push_back(cur);
            cur.clear();
        } else {
            cur += *p;
        }
    }
    if (!cur.empty())
        parts.push_back(cur);
    return parts;
}

// ---- JSON form ----

std::string hex(const std::vector<BYTE>& data)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (BYTE b : data) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

bool unhex(const std::string& s, std::vector<BYTE>& out)
{
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    if (s.size() % 2)
        return false;
    out.clear();
    for (size_t i = 0; i < s.size(); i += 2) {
        int hi = nibble(s[i]), lo = nibble(s[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(static_cast<BYTE>(hi * 16 + lo));
    }
    return true;
}

std::vector<BYTE> wideBytes(const std::wstring& s)
{
    std::vector<BYTE> out((s.size() + 1) * sizeof(wchar_t));
    std::memcpy(out.data(), s.c_str(), out.size());
    return out;
}

// The strings of string data, when it is well formed (whole characters, terminated).
bool wideStrings(const std::vector<BYTE>& data, std::vector<std::wstring>& out, bool multi)
{
    if (data.empty() || data.size() % sizeof(wchar_t))
        return false;
    std::wstring all(data.size() / sizeof(wchar_t), L'\0');
    std::memcpy(all.data(), data.data(), data.size());
    if (all.back() != L'\0')
        return false;
    out.clear();
    if (!multi) {
        if (all.find(L'\0') != all.size() - 1)
            return false;
        out.push_back(all.substr(0, all.size() - 1));
        return true;
    }
    // "a\0b\0\0"; an empty list is "\0".
    if (all.size() == 1)
        return true;
    if (all.size() < 2 || all[all.size() - 2] != L'\0')
        return false;
    size_t start = 0;
    while (start < all.size() - 1) {
        size_t end = all.find(L'\0', start);
        if (end == start)
            return false; // an empty string inside the list
        out.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

Json valueToJson(const RegValue& v)
{
    Json j;
    j["name"] = toUtf8(v.name);
    j["type"] = v.type;
    std::vector<std::wstring> strings;
    if ((v.type == REG_SZ || v.type == REG_EXPAND_SZ) && wideStrings(v.data, strings, false))
        j["data"] = toUtf8(strings[0]);
    else if (v.type == REG_MULTI_SZ && wideStrings(v.data, strings, true)) {
        j["data"] = Json::array();
        for (const auto& s : strings)
            j["data"].push_back(toUtf8(s));
    } else if (v.type == REG_DWORD && v.data.size() == 4) {
        std::uint32_t x;
        std::memcpy(&x, v.data.data(), 4);
        j["data"] = x;
    } else if (v.type == REG_QWORD && v.data.size() == 8) {
        std::uint64_t x;
        std::memcpy(&x, v.data.data(), 8);
        j["data"] = x;
    } else {
        j["hex"] = hex(v.data);
    }
    return j;
}

Json keyToJson(const RegKey& k)
{
    Json j;
    j["values"] = Json::array();
    for (const RegValue& v : k.values)
        j["values"].push_back(valueToJson(v));
    j["keys"] = Json::object();
    for (const auto& [folded, sub] : k.subkeys)
        j["keys"][toUtf8(sub->name)] = keyToJson(*sub);
    return j;
}

// Throws std::runtime_error with the reason when the JSON is not a store.
void valueFromJson(const Json& j, RegValue& v)
{
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || !j.contains("type") ||
        !j["type"].is_number_unsigned())
        throw std::runtime_error("a value without a name or type");
    v.name = fromUtf8(j["name"].get<std::string>());
    v.type = j["type"].get<DWORD>();
    if (j.contains("hex")) {
        if (!j["hex"].is_string() || !unhex(j["hex"].get<std::string>(), v.data))
            throw std::runtime_error("bad hex data");
        return;
    }
    if (!j.contains("data"))
        throw std::runtime_error("a value without data");
    const Json& d = j["data"];
    if ((v.type == REG_SZ || v.type == REG_EXPAND_SZ) && d.is_string()) {
        v.data = wideBytes(fromUtf8(d.get<std::string>()));
    } else if (v.type == REG_MULTI_SZ && d.is_array()) {
        std::wstring all;
        for (const Json& s : d) {
            if (!s.is_string() || s.get<std::string>().empty())
                throw std::runtime_error("bad string list");
            all += fromUtf8(s.get<std::string>());
            all += L'\0';
        }
        v.data = wideBytes(all); // adds the final terminator
    } else if (v.type == REG_DWORD && d.is_number_unsigned() && d.get<std::uint64_t>() <= 0xFFFFFFFFu) {
        std::uint32_t x = d.get<std::uint32_t>();
        v.data.resize(4);
        std::memcpy(v.data.data(), &x, 4);
    } else if (v.type == REG_QWORD && d.is_number_unsigned()) {
        std::uint64_t x = d.get<std::uint64_t>();
        v.data.resize(8);
        std::memcpy(v.data.data(), &x, 8);
    } else {
        throw std::runtime_error("data that does not match its type");
    }
}

void keyFromJson(const Json& j, RegKey& k, int depth)
{
    if (depth > 512)
        throw std::runtime_error("keys nested too deep");
    if (!j.is_object())
        throw std::runtime_error("a key that is not an object");
    if (j.contains("values")) {
        if (!j["values"].is_array())
            throw std::runtime_error("values that are not a list");
        for (const Json& jv : j["values"]) {
            RegValue v;
            valueFromJson(jv, v);
            if (RegValue* old = k.value(v.name))
                *old = std::move(v);
            else
                k.values.push_back(std::move(v));
        }
    }
    if (j.contains("keys")) {
        if (!j["keys"].is_object())
            throw std::runtime_error("subkeys that are not an object");
        for (const auto& [name, jsub] : j["keys"].items()) {
            std::wstring n = fromUtf8(name);
            if (n.empty() || n.find(L'\\') != std::wstring::npos)
                throw std::runtime_error("a bad key name");
            keyFromJson(jsub, *k.addSubkey(n), depth + 1);
        }
    }
}

// One change this process made, kept until it is in the file: writing re-reads the file and
// applies only these, so that what other processes wrote meanwhile is kept.
struct RegChange {
    enum Kind { kCreateKey, kSetValue, kDeleteValue, kDeleteKey, kDeleteTree } kind;
    int root;
    std::vector<std::wstring> path;
    RegValue value; // the value set, or the name of the one deleted
};

using RegRoots = RegKey[kRootCount];

void applyChange(RegRoots& roots, const RegChange& c)
{
    RegKey* k = &roots[c.root];
    const bool deleting = c.kind == RegChange::kDeleteKey || c.kind == RegChange::kDeleteTree;
    const size_t walk = deleting && !c.path.empty() ? c.path.size() - 1 : c.path.size();
    for (size_t i = 0; i < walk && k; ++i)
        k = c.kind == RegChange::kCreateKey || c.kind == RegChange::kSetValue ? k->addSubkey(c.path[i])
                                                                             : k->subkey(c.path[i]);
    if (!k)
        return;
    switch (c.kind) {
    case RegChange::kCreateKey: break;
    case RegChange::kSetValue:
        if (RegValue* v = k->value(c.value.name)) {
            v->type = c.value.type;
            v->data = c.value.data;
        } else {
            k->values.push_back(c.value);
        }
        break;
    case RegChange::kDeleteValue:
        k->values.erase(std::remove_if(k->values.begin(), k->values.end(),
                                       [&](const RegValue& v) { return equalsNoCase(v.name, c.value.name); }),
                        k->values.end());
        break;
    case RegChange::kDeleteKey:
    case RegChange::kDeleteTree: {
        if (c.path.empty())
            return;
        auto it = k->subkeys.find(toUpper(c.path.back()));
        // A key another process gave subkeys meanwhile is not ours to delete without its tree.
        if (it != k->subkeys.end() && (c.kind == RegChange::kDeleteTree || it->second->subkeys.empty()))
            k->subkeys.erase(it);
        break;
    }
    }
}

// Holds an exclusive lock on the file beside the store while the store is read and written;
// without a lock (a folder that cannot be written) the write goes on unguarded.
class RegFileLock {
public:
    explicit RegFileLock(const std::wstring& store)
    {
        m_fd = ::open((toUtf8(store) + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd >= 0)
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~RegFileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // closing releases the lock
    }
    RegFileLock(const RegFileLock&) = delete;
    RegFileLock& operator=(const RegFileLock&) = delete;

private:
    int m_fd = -1;
};

enum class RegRead { kMissing, kRead, kDamaged };

// The store in the file into `into`; `why` says what is wrong with a damaged one.
RegRead readStore(const std::wstring& file, RegRoots& into, std::string& why)
{
    for (RegKey& r : into)
        r = RegKey();
    fs::path p(toUtf8(file));
    std::error_code ec;
    if (!fs::exists(p, ec))
        return RegRead::kMissing;
    std::string text;
    {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    }
    try {
        Json j = Json::parse(text);
        if (!j.is_object() || j.value("format", "") != "morvik-registry")
            throw std::runtime_error("not a registry store");
        for (int i = 0; i < kRootCount; ++i)
            if (j.contains(kRootNames[i]))
                keyFromJson(j[kRootNames[i]], into[i], 0);
    } catch (const std::exception& e) {
        for (RegKey& r : into)
            r = RegKey();
        why = e.what();
        return RegRead::kDamaged;
    }
    return RegRead::kRead;
}

struct KoRegistryArea : KoHostArea {
    RegRoots roots;
    std::map<std::uintptr_t, Handle> handles;
    std::uintptr_t nextHandle = 0x1000;
    std::wstring file;
    bool reportedWriteFailure = false;
    std::vector<RegChange> pending; // made here, not yet in the file

    KoRegistryArea() { load(); }

    void clear()
    {
        for (RegKey& r : roots)
            r = RegKey();
        pending.clear();
    }

    void load()
    {
        clear();
        file = registryFilePath();
        std::string why;
        RegFileLock lock(file);
        if (readStore(file, roots, why) != RegRead::kDamaged)
            return;
        fs::path p(toUtf8(file)), aside = p;
        aside += ".corrupt";
        std::error_code ec;
        fs::rename(p, aside, ec);
        hostWrite(L"\nThe registry file \"" + file + L"\" is damaged (" + fromUtf8(why) +
                  L"); it was kept as \"" + fromUtf8(aside.string()) + L"\" and replaced by an empty registry.\n");
        write(roots);
    }

    // Records a change made to the store in memory and writes it through.
    void changed(RegChange c)
    {
        pending.push_back(std::move(c));
        save();
    }

    // Under the lock: the file as it is now, this process's changes applied to it, written
    // back; the merged store becomes this process's view. A file that is missing or damaged
    // is replaced by this process's store.
    void save()
    {
        RegFileLock lock(file);
        RegRoots fresh;
        std::string why;
        const bool merge = readStore(file, fresh, why) == RegRead::kRead;
        if (merge)
            for (const RegChange& c : pending)
                applyChange(fresh, c);
        if (!write(merge ? fresh : roots))
            return;
        pending.clear();
        if (merge)
            for (int i = 0; i < kRootCount; ++i)
                roots[i] = std::move(fresh[i]);
    }

    bool write(const RegRoots& store)
    {
        Json j;
        j["format"] = "morvik-registry";
        j["version"] = 1;
        for (int i = 0; i < kRootCount; ++i)
            j[kRootNames[i]] = keyToJson(store[i]);
        std::string text = j.dump(1);
        text += '\n';
        std::string why;
        if (writeFileAtomically(file, text, &why))
            return true;
        if (!reportedWriteFailure) {
            reportedWriteFailure = true;
            hostWrite(L"\nCannot write the registry file \"" + file + L"\": " + fromUtf8(why) +
                      L". Changes are kept until the program ends.\n");
        }
        return false;
    }

    // The handle's data, or null for an unknown handle.
    const Handle* handle(HKEY key, Handle& predefined) const
    {
        auto raw = reinterpret_cast<std::uintptr_t>(key);
        if (raw >= 0x80000000u && raw < 0x80000000u + kRootCount) {
            predefined = Handle{static_cast<int>(raw - 0x80000000u), {}, KEY_ALL_ACCESS};
            return &predefined;
        }
        auto it = handles.find(raw);
        return it == handles.end() ? nullptr : &it->second;
    }

    RegKey* resolve(const Handle& h)
    {
        RegKey* k = &roots[h.root];
        for (const auto& part : h.path) {
            k = k->subkey(part);
            if (!k)
                return nullptr;
        }
        return k;
    }

    HKEY newHandle(Handle h)
    {
        std::uintptr_t id = nextHandle;
        nextHandle += 16;
        handles.emplace(id, std::move(h));
        return reinterpret_cast<HKEY>(id);
    }
};

KoRegistryArea& reg() { return KoHost::instance().area<KoRegistryArea>(); }

// Resolves an open handle; sets err when that fails.
RegKey* openKey(HKEY key, REGSAM need, LONG& err, Handle* out = nullptr)
{
    Handle tmp;
    const Handle* h = reg().handle(key, tmp);
    if (!h) {
        err = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    if ((h->access & need & 0xFFFF) != (need & 0xFFFF)) {
        err = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    RegKey* k = reg().resolve(*h);
    if (!k) {
        err = ERROR_KEY_DELETED;
        return nullptr;
    }
    if (out)
        *out = *h;
    err = ERROR_SUCCESS;
    return k;
}

LONG copyOut(const std::vector<BYTE>& data, LPBYTE out, LPDWORD size)
{
    if (!size)
        return out ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    DWORD room = *size;
    *size = static_cast<DWORD>(data.size());
    if (!out)
        return ERROR_SUCCESS;
    if (room < data.size())
        return ERROR_MORE_DATA;
    if (!data.empty())
        std::memcpy(out, data.data(), data.size());
    return ERROR_SUCCESS;
}

LONG copyName(const std::wstring& name, LPWSTR out, LPDWORD size)
{
    if (!out || !size)
        return ERROR_INVALID_PARAMETER;
    if (*size < name.size() + 1) {
        *size = static_cast<DWORD>(name.size());
        return ERROR_MORE_DATA;
    }
    std::wmemcpy(out, name.c_str(), name.size() + 1);
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

} // namespace

std::wstring registryFilePath() { return morvikHome() + L"/registry.json"; }

void reloadRegistry() { reg().load(); }

} // namespace kohost

using namespace kohost;

// Opens subKey below key, making the missing keys when create is set.
static LONG openBelow(HKEY key, LPCWSTR subKey, REGSAM access, PHKEY result, bool create, LPDWORD disposition)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    LONG err;
    Handle h;
    RegKey* k = openKey(key, 0, err, &h);
    if (!k)
        return err;
    bool created = false;
    const int root = h.root;
    for (const auto& part : splitPath(subKey)) {
        RegKey* next = k->subkey(part);
        if (!next && !create)
            return ERROR_FILE_NOT_FOUND;
        if (!next) {
            next = k->addSubkey(part);
            created = true;
        }
        k = next;
        h.path.push_back(part);
    }
    if (created)
        reg().changed(RegChange{RegChange::kCreateKey, root, h.path, {}});
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    h.access = access;
    *result = reg().newHandle(std::move(h));
    return ERROR_SUCCESS;
}

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, PHKEY result)
{
    return openBelow(key, subKey, access, result, false, nullptr);
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM access, void*, PHKEY result,
                     LPDWORD disposition)
{
    return openBelow(key, subKey, access, result, true, disposition);
}

LONG RegCloseKey(HKEY key)
{
    auto raw = reinterpret_cast<std::uintptr_t>(key);
    if (raw >= 0x80000000u && raw < 0x80000000u + kRootCount)
        return ERROR_SUCCESS;
    return reg().handles.erase(raw) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    LONG err;
    RegKey* k = openKey(key, KEY_QUERY_VALUE, err);
    if (!k)
        return err;
    RegValue* v = k->value(valueName ? valueName : L"");
    if (!v)
        return ERROR_FILE_NOT_FOUND;
    if (type)
        *type = v->type;
    return copyOut(v->data, data, dataSize);
}

LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize)
{
    LONG err;
    Handle h;
    RegKey* k = openKey(key, KEY_SET_VALUE, err, &h);
    if (!k)
        return err;
    if (!data && dataSize)
        return ERROR_INVALID_PARAMETER;
    std::wstring name = valueName ? valueName : L"";
    RegValue* v = k->value(name);
    if (!v) {
        k->values.push_back(RegValue{name, type, {}});
        v = &k->values.back();
    }
    v->type = type;
    v->data.assign(data, data + dataSize);
    reg().changed(RegChange{RegChange::kSetValue, h.root, h.path, *v});
    return ERROR_SUCCESS;
}

LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD, LPDWORD type, LPBYTE data,
                   LPDWORD dataSize)
{
    LONG err;
    RegKey* k = openKey(key, KEY_QUERY_VALUE, err);
    if (!k)
        return err;
    if (index >= k->values.size())
        return ERROR_NO_MORE_ITEMS;
    const RegValue& v = k->values[index];
    if (LONG r = copyName(v.name, name, nameSize); r != ERROR_SUCCESS)
        return r;
    if (type)
        *type = v.type;
    return copyOut(v.data, data, dataSize);
}

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD, LPWSTR keyClass,
                   LPDWORD classSize, void*)
{
    LONG err;
    RegKey* k = openKey(key, KEY_ENUMERATE_SUB_KEYS, err);
    if (!k)
        return err;
    if (index >= k->subkeys.size())
        return ERROR_NO_MORE_ITEMS;
    auto it = std::next(k->subkeys.begin(), index);
    if (keyClass && classSize && *classSize)
        *keyClass = L'\0';
    if (classSize)
        *classSize = 0;
    return copyName(it->second->name, name, nameSize);
}

LONG RegDeleteValueW(HKEY key, LPCWSTR valueName)
{
    LONG err;
    Handle h;
    RegKey* k = openKey(key, KEY_SET_VALUE, err, &h);
    if (!k)
        return err;
    std::wstring n = valueName ? valueName : L"";
    auto it = std::find_if(k->values.begin(), k->values.end(), [&](const RegValue& v) { return equalsNoCase(v.name, n); });
    if (it == k->values.end())
        return ERROR_FILE_NOT_FOUND;
    k->values.erase(it);
    reg().changed(RegChange{RegChange::kDeleteValue, h.root, h.path, RegValue{n, REG_NONE, {}}});
    return ERROR_SUCCESS;
}

static LONG deleteKey(HKEY key, LPCWSTR subKey, bool tree)
{
    LONG err;
    Handle h;
    RegKey* k = openKey(key, 0, err, &h);
    if (!k)
        return err;
    std::vector<std::wstring> parts = splitPath(subKey);
    if (parts.empty())
        return ERROR_INVALID_PARAMETER;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        k = k->subkey(parts[i]);
        if (!k)
            return ERROR_FILE_NOT_FOUND;
    }
    auto it = k->subkeys.find(toUpper(parts.back()));
    if (it == k->subkeys.end())
        return ERROR_FILE_NOT_FOUND;
    if (!tree && !it->second->subkeys.empty())
        return ERROR_ACCESS_DENIED;
    k->subkeys.erase(it);
    std::vector<std::wstring> path = h.path;
    path.insert(path.end(), parts.begin(), parts.end());
    reg().changed(RegChange{tree ? RegChange::kDeleteTree : RegChange::kDeleteKey, h.root, std::move(path), {}});
    return ERROR_SUCCESS;
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey) { return deleteKey(key, subKey, false); }
LONG RegDeleteTreeW(HKEY key, LPCWSTR subKey) { return deleteKey(key, subKey, true); }

LONG RegQueryInfoKeyW(HKEY key, LPDWORD subKeys, LPDWORD values)
{
    LONG err;
    RegKey* k = openKey(key, KEY_QUERY_VALUE, err);
    if (!k)
        return err;
    if (subKeys)
        *subKeys = static_cast<DWORD>(k->subkeys.size());
    if (values)
        *values = static_cast<DWORD>(k->values.size());
    return ERROR_SUCCESS;
}

namespace kohost {

namespace {
const std::wstring kProfilesKey = std::wstring(kProductRootKey) + L"\\Profiles";

std::wstring readString(HKEY root, const std::wstring& key, const wchar_t* name)
{
    HKEY h;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return {};
    std::vector<BYTE> buf(4096);
    DWORD size = static_cast<DWORD>(buf.size()), type = 0;
    LONG r = RegQueryValueExW(h, name, nullptr, &type, buf.data(), &size);
    RegCloseKey(h);
    std::vector<std::wstring> s;
    buf.resize(size);
    return r == ERROR_SUCCESS && type == REG_SZ && wideStrings(buf, s, false) ? s[0] : std::wstring();
}
} // namespace

std::wstring currentProfile()
{
    std::wstring p = readString(HKEY_CURRENT_USER, kProfilesKey, L"");
    return p.empty() ? kDefaultProfile : p;
}

bool setCurrentProfile(const std::wstring& name)
{
    if (name.empty() || name.find(L'\\') != std::wstring::npos)
        return false;
    HKEY h;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, (kProfilesKey + L"\\" + name).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &h, nullptr) != ERROR_SUCCESS)
        return false;
    RegCloseKey(h);
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kProfilesKey.c_str(), 0, KEY_ALL_ACCESS, &h) != ERROR_SUCCESS)
        return false;
    std::vector<BYTE> data = wideBytes(name);
    LONG r = RegSetValueExW(h, L"", 0, REG_SZ, data.data(), static_cast<DWORD>(data.size()));
    RegCloseKey(h);
    return r == ERROR_SUCCESS;
}

std::vector<std::wstring> profiles()
{
    std::vector<std::wstring> out;
    HKEY h;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kProfilesKey.c_str(), 0, KEY_READ, &h) == ERROR_SUCCESS) {
        wchar_t name[1024];
        for (DWORD i = 0;; ++i) {
            DWORD size = 1024;
            if (RegEnumKeyExW(h, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            out.emplace_back(name);
        }
        RegCloseKey(h);
    }
    if (std::none_of(out.begin(), out.end(), [](const std::wstring& p) { return equalsNoCase(p, kDefaultProfile); }))
        out.insert(out.begin(), kDefaultProfile);
    return out;
}

std::wstring currentProfileKey() { return kProfilesKey + L"\\" + currentProfile(); }

} // namespace kohost
