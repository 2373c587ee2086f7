// The exporter: one object per export turns the drawing into a plain host drawing without the
// add-on's objects and writes it in the chosen file version. Its base is the option record that
// every decision of the export not fixed in code is kept in.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "OxaRmCString.h"
#include "OxaExportToMorvikMappings.h"
#include "OxaRmCStringArray.h"
#include "db/KoDb.h"
#include "db/KoDbObjectId.h"

#include <map>
#include <vector>
#include <string>

class KoDbDatabase;
class KoDbSymbolTable;
class KoDbBlockTableRecord;
class KoDbObject;
class KoDbEntity;
class KoDbBlockReference;
class KoDbDictionary;
class KoGeMatrix3d;
class KoGeVector3d;
class OxaDispRepMgr;
class KoDbXrefGraphNode;
class OxaObjRelGraph;
class KoDbAnnotationScale;
class OxaObjectExploderImpOld;
template <class T> class OxaRefPtr;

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
    // The whole-drawing copy carries the display configurations along only when the base
    // library's reactor is told about them.
    static void beginFakeOutWblockToIncludeDisplaySystem(KoDbDatabase* db);
    static void endFakeOutWblockToIncludeDisplaySystem();
    static Kova::ErrorStatus exportTheDatabase(KoDbDatabase* db, KoDb::KoDbDwgVersion version, bool dwg,
                                               const OxaRmCString& fileName);

    // ---- options set-up and conversion ----
    void setUpExportToMorvikOptions(KoDbDatabase* db, KoDb::KoDbDwgVersion version);
    Kova::ErrorStatus explodeAllImp(KoDbDatabase* db = nullptr);
    // The transmittal path: the caller's drawing is converted in place, its file read beside it
    // as the source of the add-on's objects. The caller's drawing is never deleted here.
    Kova::ErrorStatus preDatabaseProcessing(KoDbDatabase* db, KoDb::KoDbDwgVersion version);
    Kova::ErrorStatus convertDatabase(KoDbDatabase* db);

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
    // Every layout block, model space included.
    Kova::ErrorStatus allLayoutBlocks(KoDbObjectIdArray& blocks, KoDbDatabase* db);
    Kova::ErrorStatus findAllViewportsFromCurrentLayout(KoDbObjectId viewport, KoDbObjectIdArray& paper,
                                                        KoDbObjectIdArray& model);
    Kova::ErrorStatus getViewsToExplode(KoDbDatabase* db);
    void setNameFormats(OxaRmCString& paper, OxaRmCString& model);
    Kova::ErrorStatus createLayersForVportVisibility(bool isModelView, const KoDbObjectIdArray& views,
                                                     KoDbObjectIdArray& layers, KoDbObjectIdArray& blocks,
                                                     const OxaRmCString& format, KoDbDatabase* db);
    // One view's layer (layer "0" when it cannot be made) and block (null when it cannot be made).
    void createLayerForMspaceVisibility(bool isModelView, KoDbObjectId view, KoDbObjectId& layer, KoDbObjectId& block,
                                        const OxaRmCString& format, const OxaRmCStringArray& layoutNames,
                                        const KoDbObjectIdArray& layoutIds, KoDbDatabase* db);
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

    // ---- explosion ----
    // A split copy to make: the reference it replaces, the copy, the block the new reference goes to.
    struct NewReference {
        KoDbObjectId oldReference, newBlock, parent;
    };
    using NewReferences = std::vector<NewReference>;
    using SplitAnswers = std::vector<std::pair<KoDbObjectId, bool>>;
    using CloneMap = std::map<KoDbObjectId, KoDbObjectId>;

    Kova::ErrorStatus explodeAllOxaObjects(KoDbDatabase* db);
    // Tables that update themselves would follow every object the explosion adds and erases:
    // their two switches are held off for the explosion and given back after.
    struct HeldTable {
        KoDbObjectId table;
        bool automaticUpdate, addNewEntries;
    };
    using HeldTables = std::vector<HeldTable>;
    static void holdScheduleTables(OxaObjRelGraph* graph, HeldTables& held);
    static void releaseScheduleTables(const HeldTables& held);
    // The tables of a graph held for one frame. Those that outlive it get their switches back on
    // every way out of it, an object that throws while it is exploded included: the user's
    // drawing keeps them.
    class ScheduleTablesHeld {
    public:
        ScheduleTablesHeld(OxaObjRelGraph* graph, bool giveBack);
        ~ScheduleTablesHeld();
        ScheduleTablesHeld(const ScheduleTablesHeld&) = delete;
        ScheduleTablesHeld& operator=(const ScheduleTablesHeld&) = delete;
        void giveBack();

    private:
        HeldTables m_held;
        bool m_giveBack;
    };
    static void weedOutErasedAndProcessed(const KoDbObjectIdArray& list, const KoDbObjectIdArray& processed,
                                          KoDbObjectIdArray& out);
    Kova::ErrorStatus explodeObjectsExportToMorvik(KoDbDatabase* db);
    Kova::ErrorStatus explodeLayouts(const KoDbObjectIdArray& layoutBlocks, NewReferences& newReferences,
                                     KoDbDatabase* db);
    void explodeTopLevelBTR(KoDbObjectId layoutBlock, KoDbDatabase* db, KoDbObjectId view, KoDbObjectId layer,
                            KoDbObjectId viewBlock, NewReferences& newReferences, SplitAnswers& splitAnswers,
                            KoDbObjectIdArray& collectedReferences);
    Kova::ErrorStatus explodeOxaEntities(const KoDbObjectIdArray& entities, KoDbObjectId targetBlock,
                                         KoDbObjectId viewport, const KoDbObjectIdArray& sourceRefPath,
                                         const KoDbObjectIdArray& refPath, KoDbObjectId& firstOwner,
                                         KoDbObjectIdArray& collectedRefs, KoDbDatabase* db, bool standalone);
    Kova::ErrorStatus getVportParamsEx(OxaDispRepMgr* manager, KoDbObjectId viewport, const KoDbObjectIdArray& refPath,
                                       KoDbObjectId& configId, KoGeVector3d& viewDirection, KoDbDatabase* db);
    static KoGeVector3d getViewDirection(KoDbDatabase* db);
    // Objects are drawn for the view's annotation scale: the viewport's own (in the drawing the
    // objects come from), else the drawing's current scale.
    static Kova::ErrorStatus lockScaleContext(KoDbDatabase* db, OxaExportToMorvikMappings* mapping,
                                              KoDbObjectId viewport, OxaRefPtr<KoDbAnnotationScale>& scale,
                                              KoDbObjectId& lockedViewport);
    static Kova::ErrorStatus unlockScaleContext(KoDbDatabase* db);
    Kova::ErrorStatus getConfigOverrideFromBlockRefPath(const KoDbObjectIdArray& refPath, KoDbObjectId& configId);
    // made receives the reference appended. atOrigin: the reference is one the explode stream just
    // made at the origin, so xform is its whole transform.
    static Kova::ErrorStatus addNewBlockReference(KoArray<KoDbEntity*>& entities, KoDbObjectId block,
                                                  const KoGeMatrix3d& xform, KoDbObjectId* made = nullptr,
                                                  bool atOrigin = false);
    Kova::ErrorStatus explodeGraphicsForViewport(KoDbObjectId viewport, KoDbObjectId layer, KoDbObjectId viewBlock,
                                                 const KoDbObjectIdArray& entities, KoDbDatabase* db);
    Kova::ErrorStatus explodeIntoBlock(KoDbObjectId block, KoDbObjectId targetBlock, const KoDbObjectIdArray& references,
                                       const KoDbObjectIdArray& oxaEntities, const KoDbObjectIdArray& otherEntities,
                                       const KoDbObjectIdArray& sourceRefPath, const KoDbObjectIdArray& refPath,
                                       KoDbObjectId viewport, KoDbDatabase* db, KoDbObjectIdArray& clonedReferences,
                                       CloneMap& cloneToSource, KoDbObjectIdArray& collectedRefs);

    // ---- nested block references ----
    Kova::ErrorStatus recurseBlockRefs(KoDbObjectId parent, const KoDbObjectIdArray& references,
                                       NewReferences& newReferences, KoDbObjectIdArray& sourcePath,
                                       KoDbObjectIdArray& path, KoDbObjectId view, KoDbDatabase* db,
                                       SplitAnswers& splitAnswers, KoDbObjectIdArray& collectedReferences,
                                       const CloneMap& cloneMap);
    Kova::ErrorStatus splitBlockIntoEntBuckets(KoDbObjectId block, KoDbObjectIdArray& references,
                                               KoDbObjectIdArray& oxaEntities, KoDbObjectIdArray& others);
    void routeNonOxaEntIntoBucket(KoDbObjectId entity, KoDbObjectIdArray& references, KoDbObjectIdArray& others);
    bool blockNeedsToBeSplit(KoDbObjectId block, SplitAnswers& splitAnswers);
    static Kova::ErrorStatus queryBTRAndTransform(KoDbObjectId reference, KoDbObjectId& block, KoGeMatrix3d& xform);
    Kova::ErrorStatus createNewBlock(KoDbObjectId block, KoDbObjectId& newBlock, KoDbDatabase* db);
    void convertToUniqueBlockName(KoDbDatabase* db, OxaRmCString& name);
    // The replacing references made, then the replaced ones erased. A reference that did not get
    // its replacement for every view it was split for stays: it alone still shows its block.
    void replaceBlockRefs(const NewReferences& newReferences);
    // notReplaced receives each old reference whose replacement could not be made.
    Kova::ErrorStatus createNewBlockRefs(const NewReferences& newReferences, KoDbObjectIdArray& notReplaced);
    static Kova::ErrorStatus applyXClipFromOldBlockToNewBlock(const KoDbBlockReference* oldRef,
                                                              KoDbBlockReference* newRef);
    Kova::ErrorStatus eraseOldBlockRefs(const NewReferences& newReferences);

    // ---- additional block graphics ----
    Kova::ErrorStatus handleExplodingCustomObjectAdditionalBlockGraphics(const KoDbObjectIdArray& collectedReferences,
                                                                       KoDbDatabase* db);
    Kova::ErrorStatus explodeBucketedOxaEnts(const KoDbObjectIdArray& blocks,
                                             std::vector<KoDbObjectIdArray>& entityLists, KoDbDatabase* db);
    static void getBlockDefName(KoDbObjectId block, OxaRmCString& name);

    // ---- removal ----
    Kova::ErrorStatus eraseAllOxaObjects(KoDbDatabase* db);
    void removeConfigInformationFromViewports(KoDbDatabase* db);
    // Every class of the add-on's families counts no instances in the drawing any more.
    static void clearAddOnInstanceCounts(KoDbDatabase* db);

    OxaExportToMorvikMappings mappings;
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
    // Copies of add-on entities that object references left in the converted drawing.
    KoDbObjectIdArray shownByReferences;

private:
    friend class OxaObjectExploderImpOld;
    void addShownByReferences(KoDbObjectId block, const std::vector<KoDbObjectId>& order,
                              KoDbObjectIdArray& oxaEntities);
    Kova::ErrorStatus bindListedXrefs(const OxaRmCStringArray& names, KoDbDatabase* db);
    void printSettingsLine(int formatEntry);
    KoGeVector3d currentViewDirection(KoDbDatabase* db);
    bool isRemovableOxaDictionaryKey(const std::wstring& key) const;
    // The reloaded copy of the drawing takes the drawing's folder as its own.
    static void followDrawingFolder(KoDbDatabase* copy, const OxaRmCString& temp);
    // One object may export again (sibling modules keep theirs): what an earlier export made
    // and gathered is dropped at the start of the next.
    void beginExport();

    // Set while the older exporter runs its steps through this one.
    OxaObjectExploderImpOld* m_old = nullptr;
    // Which of the two databases the exporter made and deletes.
    bool m_ownsTarget = true;
    bool m_ownsSource = false;
};
