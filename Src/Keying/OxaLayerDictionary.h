// The accessor of a drawing's layer-manager data: the dictionary "KoOxa" of the named-object
// dictionary with one sub-dictionary per section, each holding binary records and Xrecords by
// key. In buffered mode every change is held in memory until it is applied or reverted as a
// whole.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "db/KoDb.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class KoDbDatabase;
class KoDbDictionary;
class KoOxaBinRecord;
struct resbuf;

// The product dictionary of the named-object dictionary.
OXACORE_EXPORT extern const wchar_t* const OXADICT;

struct OxaLayerDictKey {
    static constexpr const wchar_t* DICT = L"KoOxaLayerManager";
    static constexpr const wchar_t* LAYER_DEFINITIONS = L"Standards";
    static constexpr const wchar_t* LAYER_STANDARD = L"DefaultStandard";
    static constexpr const wchar_t* LAYER_SHEET = L"SnapShots";
    static constexpr const wchar_t* PERSISTANCE_STATE = L"TreeState";
};

class OXACORE_EXPORT OxaLayerDictionary {
public:
    static constexpr unsigned int kBuffered = 1;
    static constexpr const wchar_t* kRoot = L"KoOxa";
    static constexpr const wchar_t* kLayerManager = OxaLayerDictKey::DICT;
    static constexpr const wchar_t* kSnapShots = OxaLayerDictKey::LAYER_SHEET;

    // Null works on the current document's drawing at each call. Buffered mode is taken only
    // for that drawing.
    OxaLayerDictionary(KoDbDatabase* db, unsigned int flags);
    // Pending changes are dropped.
    ~OxaLayerDictionary();
    OxaLayerDictionary(const OxaLayerDictionary&) = delete;
    OxaLayerDictionary& operator=(const OxaLayerDictionary&) = delete;

    KoDbDatabase* database() const { return m_db; }
    unsigned int flags() const { return m_flags; }
    bool isBuffered() const { return (m_flags & kBuffered) != 0; }
    KoDbDatabase* dwg() const;

    // The section open in the mode, or null; in direct mode a read makes "KoOxa" and a write
    // makes the section too, in buffered mode nothing is made. The caller closes it.
    KoDbDictionary* open(const wchar_t* section, KoDb::OpenMode mode);
    static void close(KoDbDictionary* dict);

    // The binary record, or null. A buffered value comes as a record of no drawing: give every
    // record back with closeRecord.
    KoOxaBinRecord* getBinary(const wchar_t* section, const wchar_t* key);
    static void closeRecord(KoOxaBinRecord* record);
    // A new chain (the caller frees it with koutRelRb), or null.
    resbuf* getResbuf(const wchar_t* section, const wchar_t* key);
    void set(const wchar_t* section, const wchar_t* key, const void* data, std::uint32_t length);
    void set(const wchar_t* section, const wchar_t* key, const resbuf* chain);
    void remove(const wchar_t* section, const wchar_t* key);
    void initMapFromDwg(const wchar_t* section, const wchar_t* key);
    void initMapFromDwg(const wchar_t* section);
    // A change the drawing could not take (its document refused the lock) stays pending, for the
    // next apply.
    void applyChanges();
    void revertChanges();

    // Whether an entry of the key is pending, whatever its state.
    bool isPending(const wchar_t* section, const wchar_t* key) const { return m_pending.count(textKey(section, key)) != 0; }
    // The keys of the pending entries of a section that are not removed, in key order.
    std::vector<std::wstring> pendingKeys(const wchar_t* section) const;

    // A copy of the chain holding only the elements of the types a layer-manager value keeps.
    static resbuf* copyChain(const resbuf* chain);

private:
    static constexpr std::uint32_t kChanged = 1;
    static constexpr std::uint32_t kRemoved = 2;
    struct Pending {
        resbuf* chain = nullptr;
        std::uint32_t length = 0;
        std::uint32_t state = 0;
        std::vector<std::uint8_t> bytes;
    };
    static std::wstring textKey(const wchar_t* section, const wchar_t* key);
    static void release(Pending& p);
    void put(const std::wstring& textKey, Pending&& entry);
    KoOxaBinRecord* getBinaryDirect(const wchar_t* section, const wchar_t* key);
    resbuf* getResbufDirect(const wchar_t* section, const wchar_t* key);
    // False when the section could not be opened for write (a document that refuses the lock).
    bool setDirect(const wchar_t* section, const wchar_t* key, const void* data, std::uint32_t length);
    bool setDirect(const wchar_t* section, const wchar_t* key, const resbuf* chain);
    bool removeDirect(const wchar_t* section, const wchar_t* key);

    KoDbDatabase* m_db;
    std::map<std::wstring, Pending> m_pending;
    unsigned int m_flags;
};
