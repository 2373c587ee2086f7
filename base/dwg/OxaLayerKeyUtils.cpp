// Putting entities on keyed layers and into the current space.
#include "OxaBaseUtils.h"

#include "OxaDbEntity.h"
#include "OxaDbLayerKeyStyle.h"
#include "OxaDbVarsDwgSetup.h"
#include "OxaImpLayerKeyStyle.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbEntity.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbAttributeDefinition.h"

#include <memory>

namespace {

// The layer name of the key under the drawing's current style.
Kova::ErrorStatus keyedLayerName(KoDbDatabase* db, const wchar_t* key, OxaRmCString& name)
{
    std::wstring styleName;
    {
        OxaDbVarsDwgSetup* setup = nullptr;
        if (OxaDbVarsDwgSetup::get(setup, KoDb::kForRead, db) != Kova::eOk)
            return Kova::eKeyNotFound;
        styleName = setup->layerStandard();
        setup->close();
    }
    KoDbObjectId styleId;
    if (styleName.empty() || OxaDictLayerKeyStyle(db).getAt(styleName.c_str(), styleId) != Kova::eOk)
        return Kova::eKeyNotFound;
    KoDbObjectPointer<OxaDbLayerKeyStyle> style(styleId, KoDb::kForRead);
    if (style.openStatus() != Kova::eOk)
        return style.openStatus();
    OxaImpLayerKeyStyle* engine = style->layerKeyStyleImp();
    return engine ? engine->make(db, key, name, true, true) : Kova::eKeyNotFound;
}

Kova::ErrorStatus makeLayer(KoDbDatabase* db, const wchar_t* name)
{
    KoDbObjectPointer<KoDbLayerTable> layers(db->layerTableId(), KoDb::kForRead);
    if (layers.openStatus() != Kova::eOk)
        return layers.openStatus();
    if (layers->has(name))
        return Kova::eOk;
    if (Kova::ErrorStatus es = layers->upgradeOpen())
        return es;
    KoDbObjectPointer<KoDbLayerTableRecord> rec(new KoDbLayerTableRecord);
    if (Kova::ErrorStatus es = rec->setName(name))
        return es;
    if (Kova::ErrorStatus es = layers->add(rec))
        return es;
    return rec.close();
}

} // namespace

namespace Oxa {

Kova::ErrorStatus setLayer(KoDbEntity* entity, const wchar_t* layerKey)
{
    if (!entity || !layerKey || !*layerKey)
        return Kova::eNullObjectPointer;
    KoDbDatabase* db = entity->database() ? entity->database() : kodbHostApplicationServices()->workingDatabase();
    if (!db)
        return Kova::eNoDatabase;
    OxaRmCString name;
    if (Kova::ErrorStatus es = keyedLayerName(db, layerKey, name))
        return es;
    if (Kova::ErrorStatus es = makeLayer(db, name.GetString()))
        return es;
    return entity->setLayer(name.GetString());
}

Kova::ErrorStatus addToCurrentSpace(KoDbEntity* entity, KoDbObjectId& id, KoDbDatabase* db)
{
    if (!entity)
        return Kova::eNullObjectPointer;
    if (!db)
        db = kodbHostApplicationServices()->workingDatabase();
    if (!db)
        return Kova::eNoDatabase;
    KoDbObjectPointer<KoDbBlockTableRecord> space(db->currentSpaceId(), KoDb::kForWrite);
    if (space.openStatus() != Kova::eOk)
        return space.openStatus();
    if (entity->database() != db)
        entity->setDatabaseDefaults(db);
    return space->appendKoDbEntity(id, entity);
}

Kova::ErrorStatus setLayer(OxaDbEntity* entity)
{
    if (!entity)
        return Kova::eNullObjectPointer;
    return setLayer(entity, entity->layerKey());
}

Kova::ErrorStatus collectAttDefs(const KoDbObjectId& blockId, KoDbObjectIdArray& ids, bool includeConstant)
{
    KoDbObjectPointer<KoDbBlockTableRecord> block(blockId, KoDb::kForRead);
    if (block.openStatus() != Kova::eOk)
        return block.openStatus();
    KoDbBlockTableRecordIterator* raw = nullptr;
    if (Kova::ErrorStatus es = block->newIterator(raw))
        return es;
    std::unique_ptr<KoDbBlockTableRecordIterator> it(raw);
    for (; !it->done(); it->step()) {
        KoDbObjectId id;
        if (it->getEntityId(id) != Kova::eOk || !id.objectClass() ||
            !id.objectClass()->isDerivedFrom(KoDbAttributeDefinition::desc()))
            continue;
        KoDbObjectPointer<KoDbAttributeDefinition> def(id, KoDb::kForRead);
        if (def.openStatus() == Kova::eOk && (includeConstant || !def->isConstant()))
            ids.append(id);
    }
    return Kova::eOk;
}

} // namespace Oxa
