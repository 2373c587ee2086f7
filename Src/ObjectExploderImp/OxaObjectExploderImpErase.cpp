// Removal of what the add-on leaves in the converted drawing: its objects, fields it evaluates,
// its dictionaries (named and in extension dictionaries) and its extended data.
#include "ObjectExploderImp/OxaObjectExploderImp.h"

#include "ObjectExploderImp/OxaExportWalks.h"
#include "App/OxaCoreApp.h"
#include "KoString.h"
#include "OxaAppXdata.h"
#include "OxaBaseUtils.h"
#include "OxaRegistryAccess.h"
#include "OxaRegistryInfo.h"
#include "Utils/OxaWalkEntry.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbEntity.h"
#include "db/KoDbField.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbRegAppTable.h"

#include <algorithm>
#include <memory>

namespace {

// A text shorter than the prefix never matches. Otherwise only as many leading characters as the
// prefix has are compared, so "oxa_X" matches "OXA_" while "OX" does not.
bool startsWithNoCase(const std::wstring& text, const wchar_t* prefix)
{
    const std::wstring p = prefix;
    return text.size() >= p.size() && OxaRmCString(text.substr(0, p.size())).CompareNoCase(prefix) == 0;
}

bool isOxaDictionaryKey(const std::wstring& key)
{
    // The underscore is part of each prefix, so none covers another: "OXAS_X" begins with "OXAS",
    // which is not "OXA_", and needs its own test.
    return startsWithNoCase(key, L"OXA_") || startsWithNoCase(key, L"OXAS_") || startsWithNoCase(key, L"OXAB_") ||
           startsWithNoCase(key, L"OXAC_");
}

OxaRmCString describe(const KoDbObject* obj)
{
    OxaRmCString s;
    s.Format(L"%s %s", obj->isA()->name(), obj->objectId().handle().ascii().c_str());
    return s;
}

// The add-on's own applications on entities: its "OXA_" data and the display configuration and
// theme names the add-on keeps on viewports and block references, which would otherwise name
// objects the export removes.
bool isAddOnEntityApp(const std::wstring& app)
{
    // Unlike the dictionary keys, application names are compared with their case: "OXA_X" is
    // taken, "oxa_X" is not. rfind with position 0 tests the start of the name alone.
    return app.rfind(L"OXA_", 0) == 0 || app == kOxaGuiBaseXdataApp;
}

// Removes one application's data from the object, which must be open for write.
void dropXdata(KoDbObject* obj, const std::wstring& app)
{
    // The list holds the application's name and no values after it, which is what empties that
    // application's data and leaves the data of others alone. The list stays ours and is released
    // after the call.
    resbuf* rb = koutBuildList(1001, app.c_str(), 0);
    obj->setXData(rb);
    koutRelRb(rb);
}

} // namespace

// Works through the whole list whatever happens to single objects: a failure is printed and the
// next id is tried. An id already erased is passed over silently, so lists may hold objects that
// went away with an earlier one.
void OxaObjectExploderImp::eraseObjects(const KoDbObjectIdArray& ids)
{
    for (int i = 0; i < ids.length(); ++i) {
        KoDbObjectPointer<KoDbObject> obj(ids[i], KoDb::kForWrite);
        if (obj.openStatus() == Kova::eOk) {
            if (verbose)
                Oxa::koutPrintf(GetOxaCoreAppName(), 11987, describe(obj.object()).GetString());
            if (Kova::ErrorStatus es = obj->erase(); es != Kova::eOk)
                Oxa::koutPrintf(GetOxaCoreAppName(), 11988, Oxa::rxErrorStr(es).GetString());
        } else if (obj.openStatus() != Kova::eWasErased) {
            Oxa::koutPrintf(GetOxaCoreAppName(), 11970, Oxa::rxErrorStr(obj.openStatus()).GetString());
            Oxa::rxErrorMsg(obj.openStatus());
        }
    }
}

// Erases those of the ids that nothing refers to any more and leaves the others. If A refers to B
// and both are given, the first pass finds only A purgeable, and the second finds B, freed by the
// erasing of A. A null database or an empty list does nothing.
void OxaObjectExploderImp::purgeObjects(KoDbDatabase* db, const KoDbObjectIdArray& ids)
{
    // Passes, since erasing what nothing refers to frees what only it referred to.
    KoDbObjectIdArray remaining = ids;
    while (db && !remaining.isEmpty()) {
        // The purge cuts its argument down to what may be erased, so it gets a copy and the full
        // list stays for the next pass.
        KoDbObjectIdArray purgeable = remaining;
        if (db->purge(purgeable) != Kova::eOk || purgeable.isEmpty())
            return;
        eraseObjects(purgeable);
        // What was purgeable leaves the list even if its erasing failed. The list therefore
        // shrinks with each pass, and an object that refuses to be erased cannot keep the loop
        // going.
        KoDbObjectIdArray next;
        for (int i = 0; i < remaining.length(); ++i)
            if (!purgeable.contains(remaining[i]))
                next.append(remaining[i]);
        remaining = next;
    }
}

// The evaluators to convert come from the registry, not from the drawing. Without the application
// or its key the call fails; with the key there but no evaluators listed it succeeds and changes
// nothing.
Kova::ErrorStatus OxaObjectExploderImp::convertOxaFieldsToText(KoDbDatabase* db)
{
    OxaCoreApp* app = OxaCoreApp::getApp();
    OxaRegistryInfo* info = app ? app->appRegistryInfo() : nullptr;
    if (!info)
        return Kova::eInvalidInput;
    HKEY appKey = info->getAppRegistryKey(0x20019);
    if (!appKey)
        return Kova::eInvalidInput;
    KoArray<KoString> evaluators;
    {
        OxaRegistryAccess sub(appKey, L"FieldEvaluators");
        OxaRmCStringArray names;
        if (sub.Open(0x20019) && sub.EnumValueNames(names)) {
            for (int i = 0; i < names.GetSize(); ++i) {
                std::wstring value = sub.GetString(names[i].GetString()).GetString();
                // A value may name several evaluators, parted by commas, blanks or both. "AB, CD"
                // becomes "AB  CD": the first turn takes 0 to 2, the second starts at 4 and finds
                // no further blank, so it takes the rest, and the search from npos then ends the
                // loop.
                std::replace(value.begin(), value.end(), L',', L' ');
                size_t at = 0;
                while ((at = value.find_first_not_of(L' ', at)) != std::wstring::npos) {
                    const size_t end = value.find(L' ', at);
                    evaluators.append(KoString(value.substr(at, end - at).c_str()));
                    at = end;
                }
            }
        }
    }
    // Closed only after the block above has ended, since the subkey access was made from this key.
    RegCloseKey(appKey);
    // No evaluator named means no field is the add-on's; nothing is to be turned into text.
    if (evaluators.isEmpty())
        return Kova::eOk;
    return kodbConvertFieldsToText(db, evaluators, 0);
}

// The older exporter knows only the first two prefixes.
bool OxaObjectExploderImp::isRemovableOxaDictionaryKey(const std::wstring& key) const
{
    // With the older exporter, dictionaries under "OXAB_" and "OXAC_" stay in the drawing even
    // when empty.
    return m_old ? startsWithNoCase(key, L"OXA_") || startsWithNoCase(key, L"OXAS_") : isOxaDictionaryKey(key);
}

// Removes empty add-on dictionaries at any depth below this one, but never this one itself.
// Entries that are not dictionaries are not touched, and one of them is enough to keep the
// dictionary that holds it.
void OxaObjectExploderImp::eraseOxaDictionaries(KoDbDictionary* dict)
{
    if (!dict)
        return;
    // Static, so that every level of the recursion on this thread reports to the same walk; a
    // dictionary the walk does not let in is left as it is.
    static thread_local OxaWalkEntry::Walk walk;
    const OxaWalkEntry inside(walk, dict->objectId());
    if (!inside.entered())
        return;
    // Only noted during the iteration and removed after it, so that the dictionary does not change
    // under its iterator.
    std::vector<std::pair<KoDbObjectId, std::wstring>> empty;
    std::unique_ptr<KoDbDictionaryIterator> it(dict->newIterator());
    for (; it && !it->done(); it->next()) {
        KoDbObjectPointer<KoDbObject> entry(it->objectId(), KoDb::kForRead);
        if (entry.openStatus() != Kova::eOk)
            continue;
        auto* sub = KoDbDictionary::cast(entry.object());
        if (!sub)
            continue;
        // Children go first, so that a chain falls in one call: if OXA_A holds only an empty
        // OXA_B, the inner call removes OXA_B and the count below then finds OXA_A empty too.
        eraseOxaDictionaries(sub);
        if (isRemovableOxaDictionaryKey(it->name()) && sub->numEntries() == 0)
            empty.emplace_back(it->objectId(), it->name());
    }
    it.reset();
    if (empty.empty())
        return;
    // Already being open for write is no failure: the named objects dictionary arrives that way
    // from eraseAllEmptyOxaDicts, the nested ones open for read.
    if (Kova::ErrorStatus es = dict->upgradeOpen(); es != Kova::eOk && es != Kova::eWasOpenForWrite) {
        Oxa::koutPrintf(GetOxaCoreAppName(), 11973, Oxa::rxErrorStr(es).GetString());
        return;
    }
    for (const auto& [id, key] : empty) {
        if (Kova::ErrorStatus es = dict->remove(id); es != Kova::eOk) {
            Oxa::koutPrintf(GetOxaCoreAppName(), 11972, key.c_str(), Oxa::rxErrorStr(es).GetString());
            continue;
        }
        // Removed from its owner, the dictionary would stay behind as an object of nobody.
        KoDbObjectPointer<KoDbObject> gone(id, KoDb::kForWrite);
        if (gone.openStatus() == Kova::eOk)
            gone->erase();
        if (verbose)
            Oxa::koutPrintf(GetOxaCoreAppName(), 11989, key.c_str());
    }
}

void OxaObjectExploderImp::eraseEmptyExtensionDictionaries(const KoDbObjectIdArray& entities)
{
    for (int i = 0; i < entities.length(); ++i) {
        KoDbObjectPointer<KoDbEntity> ent(entities[i], KoDb::kForRead);
        if (ent.openStatus() != Kova::eOk)
            continue;
        std::uint32_t left = 1;
        {
            // The inner scope closes the extension dictionary before its entity is asked to
            // release it; only the count is carried out.
            KoDbObjectPointer<KoDbDictionary> ext(ent->extensionDictionary(), KoDb::kForRead);
            if (ext.openStatus() != Kova::eOk)
                continue;
            eraseOxaDictionaries(ext.object());
            left = ext->numEntries();
        }
        // Entries of others keep the dictionary. One that was empty from the start is released as
        // well, whether or not the add-on ever used it.
        if (left != 0 || ent->upgradeOpen() != Kova::eOk)
            continue;
        if (verbose)
            Oxa::koutPrintf(GetOxaCoreAppName(), 11990, describe(ent.object()).GetString());
        if (Kova::ErrorStatus es = ent->releaseExtensionDictionary(); es != Kova::eOk)
            Oxa::koutPrintf(GetOxaCoreAppName(), 11982, Oxa::rxErrorStr(es).GetString());
    }
}

// Failures on single blocks or entities are skipped or printed, so the result is eOk in every
// case.
Kova::ErrorStatus OxaObjectExploderImp::eraseExtensionDictionaries(KoDbDatabase* db)
{
    if (verbose)
        Oxa::koutPrintf(GetOxaCoreAppName(), 11995);
    const KoDbObjectIdArray blocks = OxaExportWalks::blocksWithExtras(db);
    for (int i = 0; i < blocks.length(); ++i) {
        KoDbObjectIdArray entities;
        {
            // The block is closed again before its entities are opened and changed; only their ids
            // are kept.
            KoDbObjectPointer<KoDbBlockTableRecord> block(blocks[i], KoDb::kForRead);
            if (block.openStatus() != Kova::eOk)
                continue;
            collectBlkEnts(block.object(), entities);
        }
        eraseEmptyExtensionDictionaries(entities);
    }
    return Kova::eOk;
}

Kova::ErrorStatus OxaObjectExploderImp::eraseAllEmptyOxaDicts(KoDbDatabase* db)
{
    // Opened by hand, not through a pointer object, so every way out after this point has to reach
    // the close at the end.
    KoDbDictionary* nod = nullptr;
    if (Kova::ErrorStatus es = db->getNamedObjectsDictionary(nod, KoDb::kForWrite); es != Kova::eOk)
        return es;
    eraseOxaDictionaries(nod);
    KoDbObjectId kooxa;
    // This key has none of the prefixes, so the walk above leaves it. It is erased here whatever
    // it still holds.
    if (nod->getAt(L"KOOXA", kooxa) == Kova::eOk) {
        KoDbObjectPointer<KoDbDictionary> entry(kooxa, KoDb::kForWrite);
        if (entry.openStatus() == Kova::eOk)
            entry->erase();
    }
    return nod->close();
}

// The order matters: the data is taken off layers and entities first, because an application name
// still in use by some object would not be purgeable at the end.
Kova::ErrorStatus OxaObjectExploderImp::removeZEBXdata(KoDbDatabase* db)
{
    KoDbObjectIdArray layers;
    OxaExportWalks::records<KoDbLayerTable, KoDbLayerTableIterator>(db->layerTableId(), layers);
    for (int i = 0; i < layers.length(); ++i) {
        KoDbObjectPointer<KoDbLayerTableRecord> layer(layers[i], KoDb::kForRead);
        if (layer.openStatus() != Kova::eOk)
            continue;
        for (const std::wstring& app : layer->xDataApplications())
            if (app == L"KoOxaLayerStandard" && layer->upgradeOpen() == Kova::eOk)
                dropXdata(layer.object(), app);
    }

    // Every entity of every block, layouts included.
    const KoDbObjectIdArray blocks = OxaExportWalks::blocksWithExtras(db);
    for (int b = 0; b < blocks.length(); ++b) {
        const std::vector<KoDbObjectId> entities = OxaExportWalks::entities(blocks[b]);
        for (KoDbObjectId id : entities) {
            if (!id.kohostMayHaveExtras())
                continue; // no extended data at all
            KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
            if (ent.openStatus() != Kova::eOk)
                continue;
            bool writable = false;
            for (const std::wstring& app : ent->xDataApplications()) {
                if (!isAddOnEntityApp(app))
                    continue;
                // Opened for write at the first matching application only, so entities without
                // such data stay open for read. If the upgrade fails, the entity keeps all its
                // data.
                if (!writable && ent->upgradeOpen() != Kova::eOk)
                    break;
                writable = true;
                dropXdata(ent.object(), app);
            }
        }
    }

    // Only the add-on's applications are asked after: the purge walks the whole drawing, and
    // does not at all when the drawing registers none of them.
    KoDbObjectIdArray records, apps;
    OxaExportWalks::records<KoDbRegAppTable, KoDbRegAppTableIterator>(db->regAppTableId(), records);
    for (int i = 0; i < records.length(); ++i) {
        KoDbObjectPointer<KoDbRegAppTableRecord> app(records[i], KoDb::kForRead);
        if (app.openStatus() != Kova::eOk)
            continue;
        std::wstring name;
        app->getName(name);
        if (name == L"KoOxaLayerStandard" || isAddOnEntityApp(name))
            apps.append(records[i]);
    }
    if (apps.isEmpty())
        return Kova::eOk;
    // Reduces the list to the applications no longer in use; the loop below does the erasing. A
    // name that some object still carries stays registered.
    if (Kova::ErrorStatus es = db->purge(apps); es != Kova::eOk)
        return es;
    for (int i = 0; i < apps.length(); ++i) {
        KoDbObjectPointer<KoDbRegAppTableRecord> app(apps[i], KoDb::kForWrite);
        if (app.openStatus() == Kova::eOk)
            app->erase();
    }
    return Kova::eOk;
}

// Appends to the list without clearing it, so the results of several calls can be gathered in one.
// Nothing is erased or opened for write here.
void OxaObjectExploderImp::searchOneDictionary(KoDbDictionary* dict, KoDbObjectIdArray& found)
{
    if (!dict)
        return;
    // A walk of its own, apart from the one in eraseOxaDictionaries, shared by the levels of this
    // recursion.
    static thread_local OxaWalkEntry::Walk walk;
    const OxaWalkEntry inside(walk, dict->objectId());
    if (!inside.entered())
        return;
    std::unique_ptr<KoDbDictionaryIterator> it(dict->newIterator());
    for (; it && !it->done(); it->next()) {
        KoDbObjectPointer<KoDbObject> entry(it->objectId(), KoDb::kForRead);
        if (entry.openStatus() != Kova::eOk)
            continue;
        if (auto* sub = KoDbDictionary::cast(entry.object())) {
            searchOneDictionary(sub, found);
        } else if (isOxaObject(entry.object())) {
            // An add-on object is taken as a whole: its own extension dictionary is not searched.
            // That is done only for entries that are neither dictionaries nor add-on objects,
            // which may carry add-on objects there.
            found.append(it->objectId());
        } else if (!entry->extensionDictionary().isNull()) {
            KoDbObjectPointer<KoDbDictionary> ext(entry->extensionDictionary(), KoDb::kForRead);
            if (ext.openStatus() == Kova::eOk)
                searchOneDictionary(ext.object(), found);
        }
    }
}
