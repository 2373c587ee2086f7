// The extended data one application keeps on an object, as keyed items: each item is a
// 1070 key followed by its value (1000 text, 1040 real, 1071 integer, 1005 handle).
// OxaAppXdataList reads the data of every application of an object.
#pragma once

#include "KoResbuf.h"
#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"

#include <string>
#include <vector>

class KoDbDatabase;
class KoDbObject;

// The application under which the product keeps display settings on block references and
// viewports (display configuration and theme names).
inline constexpr const wchar_t* kOxaGuiBaseXdataApp = L"OXAGUIBASE";

class OXABASE_EXPORT OxaAppXdata {
public:
    // With registerApp the application is registered in the drawing when it is written.
    OxaAppXdata(const wchar_t* appName, KoDbDatabase* db, bool registerApp);
    ~OxaAppXdata();
    OxaAppXdata(const OxaAppXdata&) = delete;
    OxaAppXdata& operator=(const OxaAppXdata&) = delete;

    // The text item under the key in the application's data of an object: the object's open
    // status, or 22 when it has none.
    static Kova::ErrorStatus getStringOf(KoDbObjectId id, const wchar_t* appName, int key,
                                         std::wstring& text);
    // Sets the text item under the key (empty text removes it), registering the application.
    static Kova::ErrorStatus setStringOf(KoDbObjectId id, const wchar_t* appName, int key,
                                         const std::wstring& text);

    const std::wstring& appName() const { return m_app; }
    // Reads the object's data of the application (none: empty). The object must be open.
    Kova::ErrorStatus getXdata(const KoDbObject* obj);
    // Writes the data to the object (open for write); empty data removes the application's.
    // Status 3 when the application is not registered and may not be.
    Kova::ErrorStatus setXdata(KoDbObject* obj) const;
    // Takes over a chain of items (without the 1001 item); null empties the data.
    void adoptResbufChain(resbuf* chain);

    bool isEmpty() const { return m_items.empty(); }
    // Status 22 when the key is absent, 34 when its value is of another kind.
    Kova::ErrorStatus getString(int key, std::wstring& value) const;
    Kova::ErrorStatus getInt(int key, std::int32_t& value) const;
    Kova::ErrorStatus getReal(int key, double& value) const;
    void setString(int key, const wchar_t* value);
    void setInt(int key, std::int32_t value);
    void setReal(int key, double value);
    void remove(int key);

private:
    struct Item {
        int key;
        short code;
        std::wstring text;
        std::int32_t integer = 0;
        double real = 0;
    };
    Item* find(int key);
    const Item* find(int key) const;
    Item& slot(int key);

    std::wstring m_app;
    KoDbDatabase* m_db;
    bool m_register;
    std::vector<Item> m_items;
};

class OXABASE_EXPORT OxaAppXdataList {
public:
    // The data of every application on the object (open for read).
    explicit OxaAppXdataList(const KoDbObject* obj);
    ~OxaAppXdataList();
    OxaAppXdataList(const OxaAppXdataList&) = delete;
    OxaAppXdataList& operator=(const OxaAppXdataList&) = delete;

    int count() const { return static_cast<int>(m_entries.size()); }
    const std::wstring& appNameAt(int i) const { return m_entries[static_cast<std::size_t>(i)].first; }
    // The items of that application, after its 1001 item; owned by the list.
    const resbuf* dataAt(int i) const { return m_entries[static_cast<std::size_t>(i)].second; }
    bool hasApp(const wchar_t* appName) const;

private:
    std::vector<std::pair<std::wstring, resbuf*>> m_entries;
};
