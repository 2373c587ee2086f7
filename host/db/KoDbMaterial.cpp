/*
 * Stores a material's name, description and map tile size, and files them with the object's common
 * data. The setters test write access first and return an error, and the tile size has the same
 * limits when set as when read. The drawing's lookup of its material dictionary is here too.
 */
#include "db/KoDbMaterial.h"

#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbFiler.h"
#include "db/KoDbMemoryFiler.h"
#include "db/KoDbObjectPointer.h"

#include <cmath>

KORX_DEFINE_CREATABLE(KoDbMaterial, KoDbObject, L"MATERIAL", nullptr)

KoDbMaterial::KoDbMaterial() = default;
KoDbMaterial::~KoDbMaterial() = default;

Kova::ErrorStatus KoDbMaterial::setName(const wchar_t* name)
{
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    assertWriteEnabled();
    // A null name is stored as an empty string; setDescription does the same.
    m_name = name ? name : L"";
    return Kova::eOk;
}

Kova::ErrorStatus KoDbMaterial::setDescription(const wchar_t* text)
{
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    assertWriteEnabled();
    m_description = text ? text : L"";
    return Kova::eOk;
}

Kova::ErrorStatus KoDbMaterial::setMapTileSize(double size)
{
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    // NaN compares false with 0.0, so the finite test is needed beside the range test. Zero is
    // accepted.
    if (!std::isfinite(size) || size < 0.0)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_mapTileSize = size;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbMaterial::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbObject::dwgOutFields(f))
        return es;
    f->writeString(m_name);
    f->writeString(m_description);
    f->writeDouble(m_mapTileSize);
    return f->filerStatus();
}

Kova::ErrorStatus KoDbMaterial::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = KoDbObject::dwgInFields(f))
        return es;
    std::wstring name, description;
    // Stays 0.0 when the filing ends before the tile size.
    double tileSize = 0.0;
    f->readString(name);
    f->readString(description);
    // Materials filed before they kept a map tile size end after their description.
    const auto* mem = dynamic_cast<const kohost::KoDbMemoryFiler*>(f);
    // Just the memory filer can tell how much is left; with other filers the size is read
    // regardless.
    if (!mem || mem->remaining() > 0)
        f->readDouble(&tileSize);
    if (Kova::ErrorStatus es = f->filerStatus())
        return es;
    // Members are assigned after this check, so a bad or incomplete filing leaves the material's
    // own values as they were.
    if (!std::isfinite(tileSize) || tileSize < 0.0)
        return Kova::eDwgObjectImproperlyRead;
    m_name = name;
    m_description = description;
    m_mapTileSize = tileSize;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbMaterial::dxfOutFields(KoDbDxfFiler* f) const
{
    KoDbObject::dxfOutFields(f);
    f->writeString(1, m_name);
    f->writeString(2, m_description);
    return f->filerStatus();
}

KoDbObjectId KoDbDatabase::materialDictionaryId() const
{
    KoDbObjectPointer<KoDbDictionary> nod(namedObjectsDictionaryId(), KoDb::kForRead);
    KoDbObjectId id;
    // A dictionary that is missing, erased or not reachable gives a null id alike; none is created
    // here.
    if (nod.openStatus() != Kova::eOk || nod->getAt(KoDbMaterial::dictionaryKey(), id) != Kova::eOk || id.isErased())
        return KoDbObjectId();
    return id;
}

Kova::ErrorStatus KoDbDatabase::restoreOriginalXrefSymbols()
{
    return Kova::eOk;
}

Kova::ErrorStatus KoDbDatabase::restoreForwardingXrefSymbols()
{
    return Kova::eOk;
}
