// A list of (name, object id) pairs in the order they were added, with an iterator.
#pragma once

#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"

#include <string>
#include <utility>
#include <vector>

class OXABASE_EXPORT OxaStrObjIdList {
public:
    void addTail(const wchar_t* name, KoDbObjectId id) { m_items.emplace_back(name ? name : L"", id); }
    // Adds the pair before the first name that sorts after it, ignoring case (equal names keep
    // the order they were added in).
    void AddAlpha(const wchar_t* name, KoDbObjectId id);
    int count() const { return static_cast<int>(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    void removeAll() { m_items.clear(); }
    const std::wstring& nameAt(int i) const { return m_items[static_cast<std::size_t>(i)].first; }
    KoDbObjectId idAt(int i) const { return m_items[static_cast<std::size_t>(i)].second; }
    // The id paired with the name, compared ignoring case; null when absent.
    KoDbObjectId findId(const wchar_t* name) const;
    // The name paired with the id; false when absent.
    bool findName(KoDbObjectId id, std::wstring& name) const;

private:
    std::vector<std::pair<std::wstring, KoDbObjectId>> m_items;
};

class OXABASE_EXPORT OxaStrObjIdListIterator {
public:
    explicit OxaStrObjIdListIterator(const OxaStrObjIdList& list) : m_list(list) {}
    void toFirst() { m_pos = 0; }
    bool done() const { return m_pos >= m_list.count(); }
    void next() { ++m_pos; }
    const std::wstring& name() const { return m_list.nameAt(m_pos); }
    KoDbObjectId id() const { return m_list.idAt(m_pos); }

private:
    const OxaStrObjIdList& m_list;
    int m_pos = 0;
};
