// What a proxy keeps of an object whose class is not loaded: the class's entry as the file had it,
// the class's own filed data (everything past the part the host base files), and the graphics the
// file carried for it.
#pragma once

#include "KoStatus.h"
#include "db/KoDbFiler.h"

#include <cstdint>
#include <string>
#include <vector>

class KoDbDwgFiler;
class KoDbDatabase;
class KoDbExtents;
class KoDbEntity;
class KoRxClass;
#include "db/KoRxObjectArray.h"

namespace KoDb {
// Proxy flags of a class (KoRxClass::proxyFlags): what a host without the class's module may do
// with its objects. Bit 1 allows erasing.
enum ProxyFlags : int { kProxyNoOperation = 0, kProxyEraseAllowed = 1 << 1 };
} // namespace KoDb

namespace kohost {

struct KoDbFiledClass {
    std::wstring name, dxfName, appName;
    std::int32_t proxyFlags = 0;
    bool entity = false;
    std::vector<std::wstring> parents; // nearest first
    bool operator==(const KoDbFiledClass&) const = default;
};
// The entry of a class as files and proxies keep it.
KoDbFiledClass filedClassOf(const KoRxClass* cls);
void fileOutClass(KoDbDwgFiler* f, const KoDbFiledClass& c);
Kova::ErrorStatus fileInClass(KoDbDwgFiler* f, KoDbFiledClass& c);

struct KoDbProxyData {
    KoDbFiledClass cls;
    std::vector<std::uint8_t> fields;   // the class's data past its host base, as filed
    std::vector<std::uint8_t> graphics; // as the file carried it (see host/db/README.md); may be empty
    // Set by the file reader: where in the record the class's fields end.
    std::size_t fileFieldsEnd = 0;

    // The class's own bytes: from a file, exactly up to fileFieldsEnd; for other filers,
    // everything the proxy keeps, length-prefixed.
    Kova::ErrorStatus dwgIn(KoDbDwgFiler* f);
    Kova::ErrorStatus dwgOut(KoDbDwgFiler* f) const;

    // Read from the graphics: the extents (eInvalidExtents when none were saved) and the
    // entities the object exploded into (eNotApplicable when none).
    Kova::ErrorStatus extents(KoDbExtents& ext) const;
    Kova::ErrorStatus explode(KoDbDatabase* db, KoRxObjectArray& entitySet) const;
};

// Graphics of an entity, for the file: extents and the entities it explodes into, filed. A piece's
// filing status when it fails (graphics empty).
Kova::ErrorStatus saveProxyGraphics(const KoDbEntity* ent, std::vector<std::uint8_t>& graphics);

// What the proxy entity and the proxy object share: the kept class and data, filed after the host
// base's own fields, and erasing only when the class allows it.
template <class Base>
class KoDbProxyOf : public Base {
public:
    bool isAProxy() const override { return true; }
    int proxyFlags() const
    {
        this->assertReadEnabled();
        return m_data.cls.proxyFlags;
    }
    std::wstring originalClassName() const { return m_data.cls.name; }
    std::wstring originalDxfName() const { return m_data.cls.dxfName; }
    std::wstring applicationDescription() const { return m_data.cls.appName; }

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* f) override
    {
        if (Kova::ErrorStatus es = Base::dwgInFields(f))
            return es;
        return m_data.dwgIn(f);
    }
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* f) const override
    {
        if (Kova::ErrorStatus es = Base::dwgOutFields(f))
            return es;
        return m_data.dwgOut(f);
    }

    KoDbProxyData& kohostData() { return m_data; }
    const KoDbProxyData& kohostData() const { return m_data; }

protected:
    // Refused (105) unless the class allows erasing.
    Kova::ErrorStatus subErase(bool erasing) override
    {
        if (erasing && !(m_data.cls.proxyFlags & KoDb::kProxyEraseAllowed))
            return Kova::eCannotBeErasedByCaller;
        return Base::subErase(erasing);
    }

    KoDbProxyData m_data;
};

} // namespace kohost
