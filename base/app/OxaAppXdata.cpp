#include "OxaAppXdata.h"

#include "KoText.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObject.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbRegAppTable.h"

#include <algorithm>

namespace {

constexpr short kKeyCode = 1070;

// Registers the application in the drawing (kept when it already is).
Kova::ErrorStatus registerApp(KoDbDatabase* db, const std::wstring& app)
{
    KoDbObjectPointer<KoDbRegAppTable> table(db->regAppTableId(), KoDb::kForRead);
    if (Kova::ErrorStatus es = table.openStatus())
        return es;
    if (table->has(app.c_str()))
        return Kova::eOk;
    if (Kova::ErrorStatus es = table->upgradeOpen())
        return es;
    KoDbObjectPointer<KoDbRegAppTableRecord> rec(new KoDbRegAppTableRecord());
    rec->setName(app.c_str());
    return table->add(rec);
}

} // namespace

OxaAppXdata::OxaAppXdata(const wchar_t* appName, KoDbDatabase* db, bool registerApp)
    : m_app(appName ? appName : L""), m_db(db), m_register(registerApp)
{
}

OxaAppXdata::~OxaAppXdata() = default;

Kova::ErrorStatus OxaAppXdata::getStringOf(KoDbObjectId id, const wchar_t* appName, int key,
                                           std::wstring& text)
{
    text.clear();
    KoDbObjectPointer<KoDbObject> obj(id, KoDb::kForRead);
    if (Kova::ErrorStatus es = obj.openStatus())
        return es;
    OxaAppXdata xd(appName, obj->database(), false);
    if (Kova::ErrorStatus es = xd.getXdata(obj.object()))
        return es;
    return xd.getString(key, text);
}

Kova::ErrorStatus OxaAppXdata::setStringOf(KoDbObjectId id, const wchar_t* appName, int key,
                                           const std::wstring& text)
{
    KoDbObjectPointer<KoDbObject> obj(id, KoDb::kForWrite);
    if (Kova::ErrorStatus es = obj.openStatus())
        return es;
    OxaAppXdata xd(appName, obj->database(), true);
    xd.getXdata(obj.object());
    if (text.empty())
        xd.remove(key);
    else
        xd.setString(key, text.c_str());
    return xd.setXdata(obj.object());
}

Kova::ErrorStatus OxaAppXdata::getXdata(const KoDbObject* obj)
{
    m_items.clear();
    if (!obj || m_app.empty())
        return Kova::eNullObjectPointer;
    resbuf* chain = obj->xData(m_app.c_str());
    // Past the 1001 item of the application.
    adoptResbufChain(chain ? chain->rbnext : nullptr);
    if (chain) {
        chain->rbnext = nullptr;
        koutRelRb(chain);
    }
    return Kova::eOk;
}

void OxaAppXdata::adoptResbufChain(resbuf* chain)
{
    m_items.clear();
    // Items are a key followed by its value; a stray value without a key is dropped.
    for (resbuf* rb = chain; rb; rb = rb->rbnext) {
        if (rb->restype != kKeyCode || !rb->rbnext)
            continue;
        resbuf* v = rb->rbnext;
        Item item{rb->resval.rint, v->restype, {}, 0, 0.0};
        switch (v->restype) {
        case 1000:
        case 1005:
            item.text = v->resval.rstring ? v->resval.rstring : L"";
            break;
        case 1040:
            item.real = v->resval.rreal;
            break;
        case 1071:
            item.integer = v->resval.rlong;
            break;
        default:
            continue;
        }
        slot(item.key) = item;
        rb = v;
    }
    koutRelRb(chain);
}

Kova::ErrorStatus OxaAppXdata::setXdata(KoDbObject* obj) const
{
    if (!obj || m_app.empty())
        return Kova::eNullObjectPointer;
    if (m_items.empty()) {
        std::vector<std::wstring> apps = obj->xDataApplications();
        if (std::none_of(apps.begin(), apps.end(),
                         [&](const std::wstring& a) { return kohost::equalsNoCase(a, m_app); }))
            return Kova::eOk;
    }
    KoDbDatabase* db = obj->database() ? obj->database() : m_db;
    if (m_register && db)
        if (Kova::ErrorStatus es = registerApp(db, m_app))
            return es;
    resbuf* head = koutNewRb(1001);
    head->resval.rstring = koutNewString(m_app.c_str());
    resbuf* tail = head;
    for (const Item& it : m_items) {
        resbuf* k = koutNewRb(kKeyCode);
        k->resval.rint = static_cast<short>(it.key);
        resbuf* v = koutNewRb(it.code);
        if (it.code == 1000 || it.code == 1005)
            v->resval.rstring = koutNewString(it.text.c_str());
        else if (it.code == 1040)
            v->resval.rreal = it.real;
        else
            v->resval.rlong = it.integer;
        tail->rbnext = k;
        k->rbnext = v;
        tail = v;
    }
    Kova::ErrorStatus es = obj->setXData(head);
    koutRelRb(head);
    return es == Kova::eOk ? es : (es == Kova::eRegappIdNotFound ? Kova::eInvalidInput : es);
}

OxaAppXdata::Item* OxaAppXdata::find(int key)
{
    for (Item& it : m_items)
        if (it.key == key)
            return &it;
    return nullptr;
}

const OxaAppXdata::Item* OxaAppXdata::find(int key) const
{
    return const_cast<OxaAppXdata*>(this)->find(key);
}

OxaAppXdata::Item& OxaAppXdata::slot(int key)
{
    if (Item* it = find(key))
        return *it;
    m_items.push_back(Item{key, 1000, {}, 0, 0.0});
    return m_items.back();
}

Kova::ErrorStatus OxaAppXdata::getString(int key, std::wstring& value) const
{
    const Item* it = find(key);
    if (!it)
        return Kova::eKeyNotFound;
    if (it->code != 1000 && it->code != 1005)
        return Kova::eWrongObjectType;
    value = it->text;
    return Kova::eOk;
}

Kova::ErrorStatus OxaAppXdata::getInt(int key, std::int32_t& value) const
{
    const Item* it = find(key);
    if (!it)
        return Kova::eKeyNotFound;
    if (it->code != 1071)
        return Kova::eWrongObjectType;
    value = it->integer;
    return Kova::eOk;
}

Kova::ErrorStatus OxaAppXdata::getReal(int key, double& value) const
{
    const Item* it = find(key);
    if (!it)
        return Kova::eKeyNotFound;
    if (it->code != 1040)
        return Kova::eWrongObjectType;
    value = it->real;
    return Kova::eOk;
}

void OxaAppXdata::setString(int key, const wchar_t* value)
{
    Item& it = slot(key);
    it.code = 1000;
    it.text = value ? value : L"";
}

void OxaAppXdata::setInt(int key, std::int32_t value)
{
    Item& it = slot(key);
    it.code = 1071;
    it.integer = value;
}

void OxaAppXdata::setReal(int key, double value)
{
    Item& it = slot(key);
    it.code = 1040;
    it.real = value;
}

void OxaAppXdata::remove(int key)
{
    m_items.erase(
        std::remove_if(m_items.begin(), m_items.end(), [key](const Item& it) { return it.key == key; }),
        m_items.end());
}

OxaAppXdataList::OxaAppXdataList(const KoDbObject* obj)
{
    if (!obj)
        return;
    for (const std::wstring& app : obj->xDataApplications()) {
        resbuf* chain = obj->xData(app.c_str());
        resbuf* data = chain ? chain->rbnext : nullptr;
        if (chain) {
            chain->rbnext = nullptr;
            koutRelRb(chain);
        }
        m_entries.emplace_back(app, data);
    }
}

OxaAppXdataList::~OxaAppXdataList()
{
    for (auto& e : m_entries)
        koutRelRb(e.second);
}

bool OxaAppXdataList::hasApp(const wchar_t* appName) const
{
    if (!appName)
        return false;
    for (const auto& e : m_entries)
        if (kohost::equalsNoCase(e.first, appName))
            return true;
    return false;
}
