// Access to a drawing's layer-manager dictionary: "KoOxa" in the named-object dictionary, with
// its sections, each holding binary records and Xrecords by key.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"

#include <cstdint>

class KoDbDatabase;
class KoOxaBinRecord;
struct resbuf;

class OXACORE_EXPORT OxaLayerDictionary {
public:
    static constexpr const wchar_t* kRoot = L"KoOxa";
    static constexpr const wchar_t* kLayerManager = L"KoOxaLayerManager";
    static constexpr const wchar_t* kSnapShots = L"SnapShots";

    OxaLayerDictionary(KoDbDatabase* db, int flags) : m_db(db), m_flags(flags) {}
    virtual ~OxaLayerDictionary() = default;

    KoDbDatabase* database() const { return m_db; }
    int flags() const { return m_flags; }

    // Writes create the root and the section as needed; an entry of the other kind under the
    // key is replaced.
    Kova::ErrorStatus set(const wchar_t* section, const wchar_t* key, const void* data, std::uint32_t length);
    Kova::ErrorStatus set(const wchar_t* section, const wchar_t* key, const resbuf* chain);
    // The binary record opened for read (the caller closes it); null when there is none.
    KoOxaBinRecord* getBinary(const wchar_t* section, const wchar_t* key) const;
    // A copy of the Xrecord's chain (the caller frees it with koutRelRb); null when there is none.
    resbuf* getResbuf(const wchar_t* section, const wchar_t* key) const;

private:
    KoDbDatabase* m_db;
    int m_flags;
};
