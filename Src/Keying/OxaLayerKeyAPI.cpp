#include "Keying/OxaLayerKeyAPI.h"

#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "OxaBaseUtils.h"
#include "OxaDbLayerKeyStyle.h"
#include "OxaDbVarsDwgSetup.h"
#include "OxaLayerKeyStyleImp.h"
#include "OxaRmCString.h"
#include "Utils/OxaDocLockWrite.h"
#include "Utils/OxauDocuments.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbObjectPointer.h"

namespace {

// Opens the named style of the drawing's layer key style dictionary.
Kova::ErrorStatus openStyle(KoDbDatabase* db, const wchar_t* name, KoDb::OpenMode mode, OxaDbLayerKeyStyle*& style)
{
    style = nullptr;
    const KoDbObjectId dictId = Oxa::getRegularDictionaryId(db, OxaDbLayerKeyStyle::dictionaryKey());
    KoDbObject* obj = nullptr;
    if (dictId.isNull() || dictId.isErased() || kodbOpenObject(obj, dictId, KoDb::kForRead) != Kova::eOk)
        return Kova::eInvalidInput;
    KoDbDictionary* dict = KoDbDictionary::cast(obj);
    if (!dict) {
        obj->close();
        return Kova::eInvalidInput;
    }
    KoDbObjectId id;
    const Kova::ErrorStatus found = dict->getAt(name ? name : L"", id);
    dict->close();
    if (found != Kova::eOk)
        return found;
    if (kodbOpenObject(obj, id, mode) != Kova::eOk)
        return Kova::eNullObjectId;
    style = OxaDbLayerKeyStyle::cast(obj);
    if (!style) {
        obj->close();
        return Kova::eNullObjectId;
    }
    return Kova::eOk;
}

} // namespace

void OxaLayerKeyAPI::initApplyOverrides(bool remove)
{
    if (remove)
        OxaLayerKeyStyleImp::setKeyingHooks(nullptr, nullptr);
    else
        OxaLayerKeyStyleImp::setKeyingHooks(&OxaLayerKeyAPI::initKeying,
                                            &OxaLayerKeyAPI::applyModifiersWithOverrides);
}

Kova::ErrorStatus OxaLayerKeyAPI::initKeying(KoDbDatabase* db)
{
    return db ? Kova::eOk : Kova::eExplodeBeforeTransform;
}

Kova::ErrorStatus OxaLayerKeyAPI::applyModifiersWithOverrides(KoDbDatabase* db, const wchar_t* layerKey,
                                                              OxaRmCString& layerName)
{
    if (!db)
        return Kova::eExplodeBeforeTransform;
    if (!layerKey)
        return Kova::eNullObjectPointer;
    layerName = layerKey;
    return Kova::eOk;
}

OxaLayerKeyAPI::OxaLayerKeyAPI(KoDbDatabase* db, bool noImport) : m_db(db), m_noImport(noImport) {}

Kova::ErrorStatus OxaLayerKeyAPI::currentLayerKeyStyle(OxaRmCString& name) const
{
    if (!m_db)
        return Kova::eExplodeBeforeTransform;
    name.Empty();
    OxaDbVarsDwgSetup* setup = nullptr;
    if (OxaDbVarsDwgSetup::get(setup, KoDb::kForRead, m_db) != Kova::eOk || !setup)
        return Kova::eOutOfMemory;
    name = setup->layerStandard();
    setup->close();
    return Kova::eOk;
}

Kova::ErrorStatus OxaLayerKeyAPI::testOverrides(int& state, bool toggle) const
{
    state = 0;
    OxaRmCString name;
    if (Kova::ErrorStatus es = currentLayerKeyStyle(name))
        return es;
    OxaDbLayerKeyStyle* style = nullptr;
    Kova::ErrorStatus es = openStyle(m_db, name, KoDb::kForRead, style);
    if (es != Kova::eOk)
        return es;
    if (toggle) {
        es = style->upgradeOpen();
        if (es == Kova::eOk) {
            style->setOverridesEnabled(!style->overridesEnabled());
            es = style->downgradeOpen();
        }
    }
    state = style->overridesEnabled() ? 1 : 0;
    style->close();
    if (toggle) {
        OxaCoreServices* hub = OxaCoreServices::service();
        if (OxaDocumentDataOxaCore* data = hub ? hub->getDocumentData(Oxau::getDocument(m_db)) : nullptr)
            data->initMnuLKeyOverride();
    }
    return es;
}

Kova::ErrorStatus OxaLayerKeyAPI::layerKeyStyleDefinition(const wchar_t* styleName, OxaRmCString& layerStandard,
                                                          OxaDbLayerKeyStyle** style) const
{
    if (style)
        *style = nullptr;
    if (!m_db)
        return Kova::eExplodeBeforeTransform;
    // A drawing without a document has nobody to lock against; the lock then fails harmlessly.
    OxaDocLockWrite lock(m_db);
    lock.lock(false);
    OxaDbLayerKeyStyle* found = nullptr;
    if (Kova::ErrorStatus es = openStyle(m_db, styleName, KoDb::kForRead, found))
        return es;
    layerStandard = found->layerStandard().c_str();
    if (style)
        *style = found;
    else
        found->close();
    return Kova::eOk;
}
