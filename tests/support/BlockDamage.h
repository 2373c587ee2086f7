// Damage that no call of the database makes, for tests of the walks that must survive it: a
// reference's block or an object's owner changed by filing new fields into it, as a foreign filer
// would.
#pragma once

#include "db/KoDbDatabase.h"
#include "db/KoDbMemoryFiler.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbBlockReference.h"

#include <gtest/gtest.h>

#include <memory>

inline void forceBlockOfReference(KoDbObjectId refId, KoDbObjectId target)
{
    KoDbObjectPointer<KoDbBlockReference> r(refId, KoDb::kForWrite);
    ASSERT_EQ(r.openStatus(), Kova::eOk);
    const KoDbObjectId owner = r->ownerId();
    KoDbBlockReference shape(r->position(), target);
    shape.setDatabaseDefaults(r->database());
    kohost::KoDbMemoryFiler f(r->database(), KoDb::kCopyFiler);
    ASSERT_EQ(shape.dwgOutFields(&f), Kova::eOk);
    f.rewind();
    ASSERT_EQ(r->dwgInFields(&f), Kova::eOk);
    ASSERT_EQ(r->setOwnerId(owner), Kova::eOk);
    ASSERT_EQ(r->blockTableRecord(), target);
}

inline void forceOwnerOf(KoDbObjectId id, KoDbObjectId owner)
{
    KoDbObjectPointer<KoDbObject> obj(id, KoDb::kForWrite);
    ASSERT_EQ(obj.openStatus(), Kova::eOk);
    std::unique_ptr<KoDbObject> shape(KoDbObject::cast(obj->isA()->create()));
    ASSERT_EQ(shape->copyFrom(obj.object()), Kova::eOk);
    ASSERT_EQ(shape->setOwnerId(owner), Kova::eOk);
    kohost::KoDbMemoryFiler f(obj->database(), KoDb::kCopyFiler);
    ASSERT_EQ(shape->dwgOutFields(&f), Kova::eOk);
    f.rewind();
    ASSERT_EQ(obj->dwgInFields(&f), Kova::eOk);
    ASSERT_EQ(obj->ownerId(), owner);
}
