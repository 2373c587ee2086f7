#include "Keying/OxaLayerShadowLayerTable.h"

#include "db/KoDbDatabase.h"
#include "db/KoDbLayerTable.h"

#include <memory>

Kova::ErrorStatus OxaLayerShadowLayerTable::loadFromKova()
{
    m_layers.RemoveAll();
    if (!m_db)
        return Kova::eExplodeBeforeTransform;
    KoDbLayerTable* table = nullptr;
    if (Kova::ErrorStatus es = m_db->getLayerTable(table, KoDb::kForRead))
        return es;
    KoDbSymbolTableIterator* raw = nullptr;
    Kova::ErrorStatus es = table->newIterator(raw);
    std::unique_ptr<KoDbSymbolTableIterator> it(raw);
    for (; es == Kova::eOk && !it->done(); it->step()) {
        KoDbSymbolTableRecord* rec = nullptr;
        if (it->getRecord(rec, KoDb::kForRead) != Kova::eOk)
            continue;
        std::wstring name;
        if (rec->getName(name) == Kova::eOk)
            m_layers.Add(OxaRmCString(name));
        rec->close();
    }
    table->close();
    return es;
}
