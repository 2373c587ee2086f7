#include "db/KoDbObjectPointer.h"

#include "KoDbInternal.h"
#include "db/KoDbEntity.h"

Kova::ErrorStatus kodbOpenObject(KoDbObject*& obj, KoDbObjectId id, KoDb::OpenMode mode, bool openErased)
{
    return kohost::KoDbOpenAccess::open(obj, id, mode, openErased, false);
}

Kova::ErrorStatus kodbOpenKoDbEntity(KoDbEntity*& ent, KoDbObjectId id, KoDb::OpenMode mode, bool openErased)
{
    return kodbOpenObject(ent, id, mode, openErased);
}

Kova::ErrorStatus kodbOpenObjectOnLockedLayerForWrite(KoDbObject*& obj, KoDbObjectId id, bool openErased)
{
    return kohost::KoDbOpenAccess::open(obj, id, KoDb::kForWrite, openErased, true);
}
