#include "db/KoDbDatabaseSummaryInfo.h"

#include "KoDbInternal.h"
#include "KoResbuf.h"
#include "KoText.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbXrecord.h"

namespace {

constexpr const wchar_t* kKey = L"KOVA_SUMMARYINFO";

} // namespace

Kova::ErrorStatus KoDbDatabaseSummaryInfo::addCustomSummaryInfo(const wchar_t* key, const wchar_t* value)
{
    if (!key || !*key)
        return Kova::eInvalidInput;
    for (const auto& [k, v] : m_custom)
        if (kohost::equalsNoCase(k, key))
            return Kova::eDuplicateKey;
    m_custom.emplace_back(key, value ? value : L"");
    return Kova::eOk;
}

Kova::ErrorStatus KoDbDatabaseSummaryInfo::getCustomSummaryInfo(int index, std::wstring& key, std::wstring& value) const
{
    if (index < 0 || index >= numCustomInfo())
        return Kova::eInvalidIndex;
    key = m_custom[static_cast<std::size_t>(index)].first;
    value = m_custom[static_cast<std::size_t>(index)].second;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbDatabaseSummaryInfo::getCustomSummaryInfo(const wchar_t* key, std::wstring& value) const
{
    for (const auto& [k, v] : m_custom)
        if (key && kohost::equalsNoCase(k, key)) {
            value = v;
            return Kova::eOk;
        }
    return Kova::eKeyNotFound;
}

Kova::ErrorStatus KoDbDatabaseSummaryInfo::setCustomSummaryInfo(const wchar_t* key, const wchar_t* value)
{
    for (auto& [k, v] : m_custom)
        if (key && kohost::equalsNoCase(k, key)) {
            v = value ? value : L"";
            return Kova::eOk;
        }
    return Kova::eKeyNotFound;
}

Kova::ErrorStatus KoDbDatabaseSummaryInfo::deleteCustomSummaryInfo(const wchar_t* key)
{
    for (auto it = m_custom.begin(); it != m_custom.end(); ++it)
        if (key && kohost::equalsNoCase(it->first, key)) {
            m_custom.erase(it);
            return Kova::eOk;
        }
    return Kova::eKeyNotFound;
}

// Stored as an xrecord: the standard fields as group 1 in order, then each custom pair as 2 and 3.
Kova::ErrorStatus kodbGetSummaryInfo(KoDbDatabase* db, KoDbDatabaseSummaryInfo*& info)
{
    info = nullptr;
    if (!db)
        return Kova::eNoDatabase;
    auto* out = new KoDbDatabaseSummaryInfo();
    out->setDatabase(db);
    const auto* nod = kohost::peek<KoDbDictionary>(db->namedObjectsDictionaryId());
    KoDbObjectId id;
    if (nod && nod->getAt(kKey, id) == Kova::eOk)
        if (const auto* x = kohost::peek<KoDbXrecord>(id)) {
            resbuf* chain = nullptr;
            x->rbChain(&chain);
            int field = 0;
            std::wstring key;
            for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
                const wchar_t* s = rb->resval.rstring ? rb->resval.rstring : L"";
                if (rb->restype == 1 && field < KoDbDatabaseSummaryInfo::kFields)
                    out->setField(static_cast<KoDbDatabaseSummaryInfo::Field>(field++), s);
                else if (rb->restype == 2)
                    key = s;
                else if (rb->restype == 3 && !key.empty())
                    out->addCustomSummaryInfo(key.c_str(), s);
            }
            koutRelRb(chain);
        }
    info = out;
    return Kova::eOk;
}

Kova::ErrorStatus kodbPutSummaryInfo(const KoDbDatabaseSummaryInfo* info, KoDbDatabase* db)
{
    if (!info)
        return Kova::eNullObjectPointer;
    if (!db)
        db = info->database();
    if (!db)
        return Kova::eNoDatabase;
    resbuf *head = nullptr, *tail = nullptr;
    auto add = [&](int code, const std::wstring& s) {
        resbuf* rb = koutNewRb(code);
        rb->resval.rstring = koutNewString(s.c_str());
        (tail ? tail->rbnext : head) = rb;
        tail = rb;
    };
    for (int f = 0; f < KoDbDatabaseSummaryInfo::kFields; ++f)
        add(1, info->field(static_cast<KoDbDatabaseSummaryInfo::Field>(f)));
    for (const auto& [k, v] : info->customInfo()) {
        add(2, k);
        add(3, v);
    }
    KoDbDictionary* nod = nullptr;
    Kova::ErrorStatus es = db->getNamedObjectsDictionary(nod, KoDb::kForWrite);
    if (es == Kova::eOk) {
        KoDbObjectId id;
        KoDbXrecord* x = nullptr;
        if (nod->getAt(kKey, id) == Kova::eOk) {
            es = kodbOpenObject(x, id, KoDb::kForWrite);
        } else {
            x = new KoDbXrecord();
            es = nod->setAt(kKey, x, id);
            if (es != Kova::eOk) {
                delete x;
                x = nullptr;
            }
        }
        if (x) {
            es = x->setFromRbChain(head);
            x->close();
        }
        nod->close();
    }
    koutRelRb(head);
    return es;
}
