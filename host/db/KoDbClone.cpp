#include "KoDbInternal.h"
#include "db/KoDbIdMapping.h"

// Cloning between and within databases: not built yet; callers get a status, never a half clone.
Kova::ErrorStatus KoDbObject::deepClone(KoDbObject*, KoDbObject*& cloned, KoDbIdMapping&, bool) const
{
    cloned = nullptr;
    return Kova::eNotImplementedYet;
}

Kova::ErrorStatus KoDbObject::wblockClone(KoRxObject*, KoDbObject*& cloned, KoDbIdMapping&, bool) const
{
    cloned = nullptr;
    return Kova::eNotImplementedYet;
}

Kova::ErrorStatus KoDbDatabase::deepCloneObjects(const KoDbObjectIdArray&, const KoDbObjectId&, KoDbIdMapping&, bool)
{
    return Kova::eNotImplementedYet;
}

Kova::ErrorStatus KoDbDatabase::wblockCloneObjects(const KoDbObjectIdArray&, const KoDbObjectId&, KoDbIdMapping&,
                                                   KoDb::DuplicateRecordCloning, bool)
{
    return Kova::eNotImplementedYet;
}

Kova::ErrorStatus KoDbDatabase::wblock(KoDbDatabase*& out)
{
    out = nullptr;
    return Kova::eNotImplementedYet;
}

Kova::ErrorStatus KoDbDatabase::wblock(KoDbDatabase*& out, const KoDbObjectIdArray&, const KoGePoint3d&,
                                       KoDb::DuplicateRecordCloning)
{
    out = nullptr;
    return Kova::eNotImplementedYet;
}

Kova::ErrorStatus KoDbDatabase::wblock(KoDbDatabase*& out, KoDbObjectId)
{
    out = nullptr;
    return Kova::eNotImplementedYet;
}

Kova::ErrorStatus KoDbDatabase::insert(KoDbObjectId& blockId, const wchar_t*, KoDbDatabase*, bool)
{
    blockId.setNull();
    return Kova::eNotImplementedYet;
}

Kova::ErrorStatus KoDbDatabase::insert(const KoGeMatrix3d&, KoDbDatabase*, bool) { return Kova::eNotImplementedYet; }

Kova::ErrorStatus KoDbDatabase::purge(KoDbObjectIdArray&) const { return Kova::eNotImplementedYet; }
