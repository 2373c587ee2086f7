// The exporter: one object per export turns the drawing into a plain host drawing without the
// add-on's objects and writes it in the chosen file version. Its base is the option record that
// every decision of the export not fixed in code is kept in.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "OxaRmCString.h"
#include "OxaRmCStringArray.h"
#include "db/KoDb.h"
#include "db/KoDbObjectId.h"

#include <map>
#include <string>

class KoDbDatabase;
class KoDbSymbolTable;
class KoDbBlockTableRecord;
class KoDbObject;
class KoDbDictionary;
class KoDbXrefGraphNode;

class OXACORE_EXPORT OxaObjectExploderData {
public:
    OxaObjectExploderData();
    OxaObjectExploderData(const OxaObjectExploderData& other) = default;
    OxaObjectExploderData& operator=(const OxaObjectExploderData& other) = default;
    ~OxaObjectExploderData();

    // The prefix new records start with; a caller may point it elsewhere before making one.
    static const wchar_t* s_pszPrefix;

    int exportLayouts = 0;
    bool bindXrefs = true;
    int bindType = 0; // 0 bind, 1 insert
    bool explodeEachObjectToOwnBlock = true;
    bool maintainProps = false;
    bool shortNames = false;
    int maxNameLength = 31;
    bool verbose = true;
    bool xrefsPresent = false;
    int viewState = 0; // 0 tiled model space, 1 paper space of a layout, 2 a model viewport of a layout
    bool fromCommandLine = false;
    bool tilemodeView = false;
    bool allLayouts = false;
    bool currentLayout = false;
    bool currentMsViewport = false;
    bool convertProxies = true;
    OxaRmCString filePrefix;
    OxaRmCString fileSuffix;
};

class OXACORE_EXPORT OxaObjectExploderImp : public OxaObjectExploderData {
public:
    OxaObjectExploderImp();
    ~OxaObjectExploderImp();
    OxaObjectExploderImp(const OxaObjectExploderImp&) = delete;
    OxaObjectExploderImp& operator=(const OxaObjectExploderImp&) = delete;

    // ---- the command and the entry for other modules ----
    // 0 when the user ended without exporting or the export succeeded; 3 during a reference edit
    // or when the file name was cancelled; otherwise the status of the file step or the export.
    Kova::ErrorStatus exportToMorvikOE();
    Kova::ErrorStatus exportToMorvik(KoDb::KoDbDwgVersion version, bool dwg, bool useFileDialogSetting);
    void showCurrentSettings(KoDb::KoDbDwgVersion version);
    void getBindType();
    // index -1: index from version; else version from index.
    static void exportFormatOption(int& index, KoDb::KoDbDwgVersion& version);
    static bool isLongTransactionHappening();

    // ---- the output file ----
    void proposedFileName(OxaRmCString& path, bool dwg);
    Kova::ErrorStatus getFilenameFromUser(OxaRmCString& path, bool dwg, bool askOverwrite);

    // ---- the road of the export ----
    Kova::ErrorStatus exportToMorvik_Guts(const OxaRmCString& fileName, KoDb::KoDbDwgVersion version, bool dwg);
    Kova::ErrorStatus saveAndReload(KoDbDatabase*& db, bool dwg);
    Kova::ErrorStatus getTempFileName(OxaRmCString& name, bool dwg);
    static void removeTempFiles(const OxaRmCString& name);
    static Kova::ErrorStatus exportTheDatabase(KoDbDatabase* db, KoDb::KoDbDwgVersion version, bool dwg,
                                               const OxaRmCString& fileName);

    // ---- options set-up and conversion ----
    void setUpExportToMorvikOptions(KoDbDatabase* db, KoDb::KoDbDwgVersion version);
    Kova::ErrorStatus explodeAllImp(KoDbDatabase* db = nullptr);

    // ---- symbol names for older versions ----
    Kova::ErrorStatus shortenAllSymbolNames(KoDbDatabase* db);
    Kova::ErrorStatus shortenSymbolNames(KoDbSymbolTable* table);
    Kova::ErrorStatus getSymbolNamesAndIds(KoDbSymbolTable* table, OxaRmCStringArray& names,
                                           KoDbObjectIdArray& ids);
    Kova::ErrorStatus shortenNames(const OxaRmCStringArray& names, OxaRmCStringArray& newNames);
    Kova::ErrorStatus shortenLayoutNames(OxaRmCStringArray& names);
    Kova::ErrorStatus shortenViewportNames(const OxaRmCStringArray& names, OxaRmCStringArray& shortNames);

    // ---- external references ----
    bool scanForXrefs(KoDbDatabase* db);
    bool hasXrefs(KoDbDatabase* db);
    // The top-level resolved references of the drawing, by block name.
    Kova::ErrorStatus collectXrefs(KoDbDatabase* db, OxaRmCStringArray& names);
    static void markNodesAsVisited(KoDbXrefGraphNode* node, KoDbObjectId rootBlock);
    Kova::ErrorStatus processXrefs(KoDbDatabase* db);

    // ---- proxies ----
    Kova::ErrorStatus convertProxies(KoDbDatabase* db, KoDbObjectIdArray& newReferences);
    Kova::ErrorStatus convertProxies(KoDbObjectId block, KoDbObjectIdArray& newReferences);
    Kova::ErrorStatus convertProxy(KoDbBlockTableRecord* owner, KoDbObjectId proxy, KoDbObjectId& newReference);

    // ---- removal of the add-on's data ----
    void eraseObjects(const KoDbObjectIdArray& ids);
    void purgeObjects(KoDbDatabase* db, const KoDbObjectIdArray& ids);
    Kova::ErrorStatus convertOxaFieldsToText(KoDbDatabase* db);
    Kova::ErrorStatus eraseExtensionDictionaries(KoDbDatabase* db);
    void eraseEmptyExtensionDictionaries(const KoDbObjectIdArray& entities);
    Kova::ErrorStatus eraseAllEmptyOxaDicts(KoDbDatabase* db);
    void eraseOxaDictionaries(KoDbDictionary* dict);
    Kova::ErrorStatus removeZEBXdata(KoDbDatabase* db);
    void searchOneDictionary(KoDbDictionary* dict, KoDbObjectIdArray& found);

    // ---- views ----
    int getCurrentViewState(KoDbDatabase* db);
    Kova::ErrorStatus findAllViewportsFromAllLayouts(KoDbObjectIdArray& paper, KoDbObjectIdArray& model,
                                                     KoDbDatabase* db);
    Kova::ErrorStatus findPspaceVportsAndMviews(KoDbObjectId layoutBlock, KoDbObjectIdArray& paper,
                                                KoDbObjectIdArray& model);
    Kova::ErrorStatus findAllLayoutBlkSpaces(KoDbObjectIdArray& blocks, KoDbDatabase* db);
    Kova::ErrorStatus findAllViewportsFromCurrentLayout(KoDbObjectId viewport, KoDbObjectIdArray& paper,
                                                        KoDbObjectIdArray& model);
    Kova::ErrorStatus getViewsToExplode(KoDbDatabase* db);
    void setNameFormats(OxaRmCString& paper, OxaRmCString& model);
    Kova::ErrorStatus createLayersForVportVisibility(bool isModelView, const KoDbObjectIdArray& views,
                                                     KoDbObjectIdArray& layers, KoDbObjectIdArray& blocks,
                                                     const OxaRmCString& format, KoDbDatabase* db);
    void getLayoutNamesAndIds(const KoDbObjectIdArray& views, OxaRmCStringArray& names,
                              KoDbObjectIdArray& layoutIds);
    static Kova::ErrorStatus layoutInfoFromBlockId(KoDbObjectId block, OxaRmCString& name, KoDbObjectId& layoutId);
    void generateUniqueVportName(bool isModelView, KoDbObjectId view, OxaRmCString& name, const OxaRmCString& format,
                                 const OxaRmCStringArray& layoutNames, const KoDbObjectIdArray& layoutIds);
    static Kova::ErrorStatus defineNewBlock(const OxaRmCString& name, KoDbObjectId& blockId, KoDbDatabase* db);
    Kova::ErrorStatus freezeVportLayers(const KoDbObjectIdArray& views, const KoDbObjectIdArray& layers);
    static bool isPspaceBlockDef(KoDbObjectId block);
    static bool isLayout(KoDbObjectId block);
    bool findPspaceVportIndex(KoDbObjectId layoutBlock, int& index) const;
    Kova::ErrorStatus findAndUnlockLockedLayers(KoDbObjectIdArray& layers, KoDbDatabase* db);
    void relockLockedLayers(const KoDbObjectIdArray& layers);
    static Kova::ErrorStatus collectBlkEnts(KoDbBlockTableRecord* block, KoDbObjectIdArray& entities);
    static bool isOxaObject(const KoDbObject* obj);

    KoDbDatabase* sourceDatabase = nullptr; // not owned on the export road
    KoDbDatabase* targetDatabase = nullptr; // the working copy, owned

    KoDbObjectIdArray paperViews;
    KoDbObjectIdArray paperViewLayers;
    KoDbObjectIdArray paperViewBlocks;
    KoDbObjectIdArray modelViews;
    KoDbObjectIdArray modelViewLayers;
    KoDbObjectIdArray modelViewBlocks;
    std::map<std::wstring, int> nameCounters;
    KoDbObjectIdArray createdReferences;
};
