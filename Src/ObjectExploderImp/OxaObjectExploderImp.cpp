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
    // Only the working copy is ours; the drawing being exported never is.
    delete targetDatabase;
    targetDatabase = nullptr;
}
