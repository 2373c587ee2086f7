#include "Keying/OxaLayerKeyAPI.h"

#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "OxaBaseUtils.h"
#include "OxaDbLayerKeyStyle.h"
#include "OxaDbUtils.h"
#include "OxaDbVarsDwgSetup.h"
#include "OxaLayerKeyStyleImp.h"
#include "OxaRmCString.h"
#include "OxaRmCStringArray.h"
#include "Utils/OxaDocLockWrite.h"
#include "Utils/OxauDocuments.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "ed/KoEdFindFile.h"
#include "KoResbuf.h"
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

OxaLayerKeyAPI::OxaLayerKeyAPI(KoDbDatabase* db, bool noImport) : m_db(db), m_noImport(noImport)
{
    // Importing reads the layer file, whose drawing gets a front object of its own.
    static bool importing = false;
    if (noImport || importing || !db)
        return;
    importing = true;
    importLayerKeyStyle();
    importing = false;
}

Kova::ErrorStatus OxaLayerKeyAPI::importLayerKeyStyle()
{
    OxaDbVarsDwgSetup* setup = nullptr;
    if (OxaDbVarsDwgSetup::find(m_db, false).isNull() || OxaDbVarsDwgSetup::get(setup, KoDb::kForRead, m_db) ||
        !setup)
        return Kova::eOutOfMemory;
    const std::wstring file = setup->layerFile();
    const std::wstring name = setup->layerStandard();
    const bool refresh = setup->alwaysUpdateLayerKeyStyle();
    setup->close();
    if (name.empty() || name == L"<Default>")
        return Kova::eOk;
    OxaDocLockWrite lock(m_db);
    if (Kova::ErrorStatus es = lock.lock())
        return es;
    OxaDbLayerKeyStyle* mine = nullptr;
    if (openStyle(m_db, name.c_str(), KoDb::kForWrite, mine) == Kova::eOk) {
        if (!refresh) {
            mine->close();
            return Kova::eOk;
        }
    }
    wchar_t found[1024] = {};
    KoDbDatabase side(false, true);
    OxaDbLayerKeyStyle* source = nullptr;
    Kova::ErrorStatus es = Kova::eFileNotFound;
    if (koedFindFile(file.c_str(), found, 1024) == KoRes::kNorm && (es = side.readDwgFile(found, 32)) == Kova::eOk)
        es = openStyle(&side, name.c_str(), KoDb::kForRead, source);
    if (es != Kova::eOk) {
        if (mine)
            mine->close();
        return es;
    }
    if (!mine) {
        KoDbObjectPointer<KoDbDictionary> dict(Oxa::namedDictionaryId(m_db, OxaDbLayerKeyStyle::dictionaryKey(), true),
                                               KoDb::kForWrite);
        es = dict.openStatus();
        if (es == Kova::eOk) {
            mine = new OxaDbLayerKeyStyle();
            KoDbObjectId id;
            es = dict->setAt(name.c_str(), mine, id);
            if (es != Kova::eOk) {
                delete mine;
                mine = nullptr;
            }
        }
    }
    if (mine) {
        mine->setLayerStandard(source->layerStandard().c_str());
        mine->setOverridesEnabled(source->overridesEnabled());
        mine->close();
    }
    source->close();
    return es;
}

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

Kova::ErrorStatus OxaLayerKeyAPI::layerKeyStyleList(OxaRmCStringArray& names) const
{
    names.RemoveAll();
    if (!m_db)
        return Kova::eExplodeBeforeTransform;
    const KoDbObjectId dictId = Oxa::getRegularDictionaryId(m_db, OxaDbLayerKeyStyle::dictionaryKey());
    if (dictId.isNull())
        return Kova::eOk; // a drawing without styles
    KoDbObject* obj = nullptr;
    if (dictId.isErased() || kodbOpenObject(obj, dictId, KoDb::kForRead) != Kova::eOk)
        return Kova::eInvalidInput;
    KoDbDictionary* dict = KoDbDictionary::cast(obj);
    if (!dict) {
        obj->close();
        return Kova::eInvalidInput;
    }
    KoDbDictionaryIterator* it = dict->newIterator();
    for (; it && !it->done(); it->next())
        names.Add(it->name());
    delete it;
    dict->close();
    return Kova::eOk;
}

Kova::ErrorStatus OxaLayerKeyAPI::layerKeyStyleDefinition(const wchar_t* styleName, OxaRmCString& layerStandard,
                                                          OxaDbLayerKeyStyle** style) const
{
    if (style)
        *style = nullptr;
    if (!m_db)
        return Kova::eExplodeBeforeTransform;
    // The lookup only reads, so a refused lock (or a drawing without a document) does not stop it.
    OxaDocLockWrite lock(m_db);
    lock.lock();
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
