// A block of the given entities, added to a drawing for the benchmarks to insert.
#pragma once

#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbEntity.h"

#include <initializer_list>

inline KoDbObjectId addBenchBlock(KoDbDatabase* db, const wchar_t* name,
                                  std::initializer_list<KoDbEntity*> entities)
{
    KoDbBlockTable* bt = nullptr;
    db->getBlockTable(bt, KoDb::kForWrite);
    auto* btr = new KoDbBlockTableRecord();
    btr->setName(name);
    KoDbObjectId id;
    bt->add(id, btr);
    bt->close();
    for (KoDbEntity* e : entities) {
        e->setDatabaseDefaults(db);
        btr->appendKoDbEntity(e);
        e->close();
    }
    btr->close();
    return id;
}
