#include "ObjectExploderImp/OxaObjectExploderImp.h"

#include "db/KoDbDatabase.h"

const wchar_t* OxaObjectExploderData::s_pszPrefix = L"KOVA-";

OxaObjectExploderData::OxaObjectExploderData() : filePrefix(s_pszPrefix) {}

OxaObjectExploderData::~OxaObjectExploderData() = default;

OxaObjectExploderImp::OxaObjectExploderImp()
    : paperViews(0, 8), paperViewLayers(0, 8), paperViewBlocks(0, 8), modelViews(0, 8), modelViewLayers(0, 8),
      modelViewBlocks(0, 8), createdReferences(0, 8)
{
}

OxaObjectExploderImp::~OxaObjectExploderImp()
{
    // Only what the exporter made is deleted: never the drawing being exported, nor a caller's
    // drawing on the transmittal path, even when it was prepared and not converted.
    if (m_ownsTarget)
        delete targetDatabase;
    targetDatabase = nullptr;
    if (m_ownsSource)
        delete sourceDatabase;
    sourceDatabase = nullptr;
}

void OxaObjectExploderImp::beginExport()
{
    if (m_ownsTarget)
        delete targetDatabase;
    targetDatabase = nullptr;
    m_ownsTarget = true;
    if (m_ownsSource)
        delete sourceDatabase;
    sourceDatabase = nullptr;
    m_ownsSource = false;
    mappings.dstDatabase(nullptr);
    mappings.srcDatabase(nullptr);
    for (KoDbObjectIdArray* list : {&paperViews, &paperViewLayers, &paperViewBlocks, &modelViews, &modelViewLayers,
                                    &modelViewBlocks, &createdReferences})
        list->removeAll();
    nameCounters.clear();
}
