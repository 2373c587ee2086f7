// Lists of names: OxaStrList keeps them sorted, OxaStrListUnsorted in the order added. Lookups
// compare exactly unless they say otherwise.
#pragma once

#include "OxaBaseExport.h"
#include "OxaRmCString.h"

#include <vector>

class OXABASE_EXPORT OxaStrList {
public:
    OxaStrList() = default;
    virtual ~OxaStrList();

    int count() const { return static_cast<int>(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    const OxaRmCString& at(int i) const { return m_items.at(static_cast<size_t>(i)); }

    // The position of the name; -1 when the list does not hold it.
    int find(const wchar_t* name) const;
    int findNoCase(const wchar_t* name) const;
    bool contains(const wchar_t* name) const { return find(name) >= 0; }

    // Adds the name where the list keeps it and gives its position.
    virtual int add(const wchar_t* name);
    // Removes the first entry of exactly that name; false when there is none.
    bool remove(const wchar_t* name);
    bool removeAt(int i);
    void removeAll() { m_items.clear(); }

protected:
    std::vector<OxaRmCString> m_items;
};

class OXABASE_EXPORT OxaStrListUnsorted : public OxaStrList {
public:
    // At the end.
    int add(const wchar_t* name) override;
};
