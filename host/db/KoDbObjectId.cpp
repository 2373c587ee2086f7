#include "db/KoDbObjectId.h"

#include "KoDbInternal.h"
#include "db/KoDbObject.h"

#include <algorithm>
#include <cwchar>

const KoDbObjectId KoDbObjectId::kNull;

KoRxClass* KoDbObjectId::objectClass() const
{
    return isValid() ? m_stub->object->isA() : nullptr;
}

bool KoDbObjectId::isEffectivelyErased() const
{
    using kohost::KoDbStub;
    auto up = [](const KoDbStub* s) { return s && s->object ? s->object->ownerId().stub() : nullptr; };
    // Damaged drawings can hold owner loops. A second walker at half the pace meets the first
    // inside a loop only once the first has been all round it: no memory needed for a question
    // asked this often.
    const KoDbStub* slow = m_stub;
    for (const KoDbStub* fast = m_stub; fast;) {
        if (fast->erased)
            return true;
        fast = up(fast);
        if (!fast)
            return false;
        if (fast->erased)
            return true;
        fast = up(fast);
        slow = up(slow);
        if (fast && fast == slow)
            return false;
    }
    return false;
}

KoDbHandle::KoDbHandle(const wchar_t* hex)
{
    if (!hex || !*hex)
        return;
    std::uint64_t v = 0;
    int digits = 0;
    for (const wchar_t* p = hex; *p; ++p) {
        int d;
        if (*p >= L'0' && *p <= L'9')
            d = *p - L'0';
        else if (*p >= L'a' && *p <= L'f')
            d = *p - L'a' + 10;
        else if (*p >= L'A' && *p <= L'F')
            d = *p - L'A' + 10;
        else
            return;
        if (++digits > 16)
            return;
        v = (v << 4) | static_cast<std::uint64_t>(d);
    }
    m_value = v;
}

std::wstring KoDbHandle::ascii() const
{
    wchar_t buf[20];
    std::swprintf(buf, 20, L"%llX", static_cast<unsigned long long>(m_value));
    return buf;
}

bool KoDbHandle::getIntoAsciiBuffer(wchar_t* buf, std::size_t size) const
{
    std::wstring s = ascii();
    if (!buf || size < s.size() + 1)
        return false;
    std::wcsncpy(buf, s.c_str(), size);
    return true;
}

// An entity name holds the handle and the serial number of the database, so that a stale or
// made-up name is recognised without following any pointer.
Kova::ErrorStatus kodbGetKodsName(kods_name name, const KoDbObjectId& id)
{
    if (!name)
        return Kova::eNullObjectPointer;
    name[0] = name[1] = 0;
    if (id.isNull() || !id.database())
        return Kova::eNullObjectId;
    name[0] = static_cast<std::int64_t>(id.handle().value());
    name[1] = id.database()->kohostState().serial;
    return Kova::eOk;
}

Kova::ErrorStatus kodbGetObjectId(KoDbObjectId& id, const kods_name name)
{
    id.setNull();
    if (!name)
        return Kova::eNullObjectPointer;
    if (name[0] == 0 && name[1] == 0)
        return Kova::eNullObjectId;
    kohost::KoDbArea* area = kohost::findDbArea();
    if (!area)
        return Kova::eInvalidAdsName;
    auto it = std::find_if(area->databases.begin(), area->databases.end(),
                           [&](KoDbDatabase* db) { return db->kohostState().serial == name[1]; });
    if (it == area->databases.end())
        return Kova::eInvalidAdsName;
    KoDbObjectId found;
    if ((*it)->getObjectId(found, false, KoDbHandle(static_cast<std::uint64_t>(name[0]))) != Kova::eOk ||
        !found.isValid())
        return Kova::eInvalidAdsName;
    id = found;
    return Kova::eOk;
}
