/*
 * Stores two things on an object as extended data, each under its own application name: whether it
 * is annotative, and the names of its contexts. Writers first make sure the application name is
 * registered in the database, then hand over a whole new chain; readers walk the chain they get
 * and release it.
 */
#include "db/KoDbAnnotative.h"

#include "KoResbuf.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbRegAppTable.h"

#include <memory>

namespace {

const wchar_t* const kApp = L"MORVIK_ANNOTATIVE";
const wchar_t* const kContextApp = L"MORVIK_CONTEXTS";
const int kFlagCode = 1070;
const int kNameCode = 1000;

// The parameter hides the constant of the same name, which serves as its default; inside, kApp is
// whichever name the caller passed.
Kova::ErrorStatus registerApp(KoDbDatabase* db, const wchar_t* kApp = ::kApp)
{
    KoDbObjectPointer<KoDbRegAppTable> table(db->regAppTableId(), KoDb::kForRead);
    if (table.openStatus() != Kova::eOk)
        return table.openStatus();
    if (table->has(kApp))
        return Kova::eOk;
    // The table is opened for read and upgraded only when the name is missing, so repeated calls
    // need no write access.
    if (Kova::ErrorStatus es = table->upgradeOpen())
        return es;
    auto* rec = new KoDbRegAppTableRecord();
    rec->setName(kApp);
    const Kova::ErrorStatus es = table->add(rec);
    if (es != Kova::eOk) {
        delete rec;
        return es;
    }
    rec->close();
    return Kova::eOk;
}

} // namespace

const wchar_t* kodbAnnotativeAppName()
{
    return kApp;
}

// An object without the data, or with the application name but no flag, is not annotative. Should
// several flags be present, the last one decides.
bool kodbIsAnnotative(const KoDbObject* obj)
{
    if (!obj)
        return false;
    resbuf* xd = obj->xData(kApp);
    bool on = false;
    for (const resbuf* rb = xd; rb; rb = rb->rbnext)
        if (rb->restype == kFlagCode)
            on = rb->resval.rint != 0;
    koutRelRb(xd);
    return on;
}

Kova::ErrorStatus kodbSetAnnotative(KoDbObject* obj, bool annotative)
{
    if (!obj)
        return Kova::eNullObjectPointer;
    KoDbDatabase* db = obj->database();
    if (!db)
        return Kova::eNoDatabase;
    if (Kova::ErrorStatus es = registerApp(db))
        return es;
    // Switching off writes the application name with no flag after it, which kodbIsAnnotative
    // reads as false.
    resbuf* xd = annotative ? koutBuildList(1001, kApp, kFlagCode, 1, 0) : koutBuildList(1001, kApp, 0);
    const Kova::ErrorStatus es = obj->setXData(xd);
    koutRelRb(xd);
    return es;
}

std::vector<std::wstring> kodbObjectContextNames(const KoDbObject* obj)
{
    std::vector<std::wstring> names;
    if (!obj)
        return names;
    resbuf* xd = obj->xData(kContextApp);
    for (const resbuf* rb = xd; rb; rb = rb->rbnext)
        if (rb->restype == kNameCode && rb->resval.rstring)
            names.emplace_back(rb->resval.rstring);
    koutRelRb(xd);
    return names;
}

Kova::ErrorStatus kodbSetObjectContextNames(KoDbObject* obj, const std::vector<std::wstring>& names, KoDbDatabase* db)
{
    if (!obj)
        return Kova::eNullObjectPointer;
    // The object's own database wins; the one passed in serves an object that is not in a database
    // yet.
    if (obj->database())
        db = obj->database();
    if (!db)
        return Kova::eNoDatabase;
    if (Kova::ErrorStatus es = registerApp(db, kContextApp))
        return es;
    // The head holds the application name and each context name is linked on at the tail, which
    // keeps the given order and any duplicates. An empty list leaves the head alone, so no names
    // are read back.
    resbuf* head = koutBuildList(1001, kContextApp, 0);
    resbuf* tail = head;
    for (const std::wstring& name : names) {
        tail->rbnext = koutBuildList(kNameCode, name.c_str(), 0);
        tail = tail->rbnext;
    }
    const Kova::ErrorStatus es = obj->setXData(head);
    koutRelRb(head);
    return es;
}
