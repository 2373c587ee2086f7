#include "rx/KoRxDictionary.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "KoText.h"

KORX_DEFINE(KoRxDictionary, KoRxObject)

KoRxDictionary::KoRxDictionary(bool ignoreCase, bool deleteObjects, const KoRxClass* onlyClass)
    : m_ignoreCase(ignoreCase), m_deleteObjects(deleteObjects), m_onlyClass(onlyClass)
{
}

KoRxDictionary::~KoRxDictionary()
{
    if (!m_deleteObjects)
        return;
    // Newest first, one at a time: an entry's destructor may still use the dictionary. An object
    // stored under two keys is deleted once.
    std::set<KoRxObject*> deleted;
    while (!m_entries.empty()) {
        std::vector<std::pair<std::uint64_t, std::wstring>> order;
        order.reserve(m_entries.size());
        for (const auto& [k, e] : m_entries)
            order.emplace_back(e.seq, k);
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [seq, k] : order) {
            auto it = m_entries.find(k);
            if (it == m_entries.end() || it->second.seq != seq)
                continue;
            KoRxObject* obj = it->second.obj;
            m_entries.erase(it);
            if (deleted.insert(obj).second)
                delete obj;
        }
    }
}

std::wstring KoRxDictionary::mapKey(const wchar_t* key) const
{
    return m_ignoreCase ? kohost::toUpper(key) : std::wstring(key);
}

KoRxObject* KoRxDictionary::at(const wchar_t* key) const
{
    if (!key)
        return nullptr;
    auto it = m_entries.find(mapKey(key));
    return it == m_entries.end() ? nullptr : it->second.obj;
}

bool KoRxDictionary::accepts(const KoRxObject* obj) const
{
    return obj && (!m_onlyClass || obj->isKindOf(m_onlyClass));
}

KoRxObject* KoRxDictionary::atPut(const wchar_t* key, KoRxObject* obj)
{
    if (!key || !*key || !accepts(obj))
        return nullptr;
    auto [it, inserted] = m_entries.try_emplace(mapKey(key), Entry{key, obj, m_nextSeq});
    ++m_nextSeq;
    if (inserted)
        return nullptr;
    KoRxObject* previous = it->second.obj;
    it->second.obj = obj;
    return previous == obj ? nullptr : previous;
}

KoRxObject* KoRxDictionary::remove(const wchar_t* key)
{
    if (!key)
        return nullptr;
    auto it = m_entries.find(mapKey(key));
    if (it == m_entries.end())
        return nullptr;
    KoRxObject* obj = it->second.obj;
    m_entries.erase(it);
    return obj;
}

bool KoRxDictionary::remove(const KoRxObject* obj)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->second.obj == obj) {
            m_entries.erase(it);
            return true;
        }
    return false;
}

std::wstring KoRxDictionary::keyOf(const KoRxObject* obj) const
{
    for (const auto& [k, e] : m_entries)
        if (e.obj == obj)
            return e.key;
    return {};
}

KoRxDictionaryIterator* KoRxDictionary::newIterator() const { return new KoRxDictionaryIterator(this); }

KoRxDictionaryIterator::KoRxDictionaryIterator(const KoRxDictionary* dict) : m_dict(dict)
{
    settle(m_dict->m_entries.begin());
}

void KoRxDictionaryIterator::settle(KoRxDictionary::Map::const_iterator it)
{
    m_done = it == m_dict->m_entries.end();
    if (m_done)
        return;
    m_mapKey = it->first;
    m_key = it->second.key;
}

bool KoRxDictionaryIterator::next()
{
    if (m_done)
        return false;
    settle(m_dict->m_entries.upper_bound(m_mapKey));
    return !m_done;
}

KoRxObject* KoRxDictionaryIterator::object() const
{
    if (m_done)
        return nullptr;
    auto it = m_dict->m_entries.find(m_mapKey);
    return it == m_dict->m_entries.end() ? nullptr : it->second.obj;
}
