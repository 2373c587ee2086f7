// The older exporter, kept for the sibling modules that package drawings for transmittal: it
// converts a database its caller hands over, in place, and leaves writing it to the caller. Its
// steps are those of the current exporter, run by an exporter of that kind it keeps inside and
// hands its options and view lists to; what this exporter does differently lives with the step.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "OxaRmCString.h"
#include "OxaRmCStringArray.h"
#include "db/KoDb.h"
#include "db/KoDbObjectId.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class KoDbDatabase;
class KoDbSymbolTable;
class KoDbBlockTableRecord;
class KoDbObject;
class KoDbDictionary;
class KoDbXrefGraphNode;
class KoGeVector3d;
class KoGeMatrix3d;
class OxaDispRepMgr;
class OxaExportToMorvikMappings;
class OxaObjectExploderImp;
class KoDbAnnotationScale;
template <class T> class OxaRefPtr;

class OXACORE_EXPORT OxaObjectExploderDataOld {
public:
    OxaObjectExploderDataOld();
    OxaObjectExploderDataOld(const OxaObjectExploderDataOld&) = default;
    OxaObjectExploderDataOld& operator=(const OxaObjectExploderDataOld&) = default;
    ~OxaObjectExploderDataOld();

    static const wchar_t* s_pszPrefix;

    bool explodeEnabled = true;
    int exportLayouts = 0;
    bool includeModelSpace = false;
    bool reuseViewNames = true;
    bool bindXrefs = true;
    int bindType = 0; // 0 bind, 1 insert
    bool explodeEachObjectToOwnBlock = true;
    bool maintainProps = false;
    bool shortNames = false;
    int maxNameLength = 31;
    bool verbose = true;
    bool eraseEnabled = true;
    bool exportRanBefore = false;
    bool xrefsPresent = false;
    bool layoutsHaveContent = false;
    int viewState = 0; // 0 tiled model space, 1 paper space current, 2 a model viewport of a layout current
    OxaRmCString viewStateText;
    bool fromCommandLine = false;
    bool tilemodeView = false;
    bool allLayouts = false;
    bool currentLayout = false;
    bool currentMsViewport = false;
    bool transmittal = false;
    OxaRmCString filePrefix;
    OxaRmCString fileSuffix;
};

class OXACORE_EXPORT OxaObjectExploderImpOld : public OxaObjectExploderDataOld {
    // Declared first: the members below refer into it.
    std::unique_ptr<OxaObjectExploderImp> m_twin;

public:
    OxaObjectExploderImpOld();
    ~OxaObjectExploderImpOld();
    OxaObjectExploderImpOld(const OxaObjectExploderImpOld&) = delete;
    OxaObjectExploderImpOld& operator=(const OxaObjectExploderImpOld&) = delete;

    // ---- the transmittal entry, its set-ups and the conversion ----
    Kova::ErrorStatus exportToMorvikePackage(KoDb::KoDbDwgVersion version, KoDbDatabase* db, bool unused);
    void setUpExportToKovaOptionsEPackage(KoDbDatabase* db, KoDb::KoDbDwgVersion version, bool unused);
    void setUpExportToKovaOptions(KoDbDatabase* db, bool olderFormat);
    Kova::ErrorStatus explodeAllImp(KoDbDatabase* db);
    bool ranBefore(KoDbDatabase* db);
    bool hasLayouts(KoDbDatabase* db);
    int getCurrentViewState(KoDbDatabase* db);
    Kova::ErrorStatus processXrefs(KoDbDatabase* db);
    Kova::ErrorStatus explodeAllOxaObjects(KoDbDatabase* db);
    Kova::ErrorStatus eraseAllOxaObjects(KoDbDatabase* db);
    void eraseOxaDictionaries(KoDbDictionary* dict);

    // ---- shared with the current exporter ----
    bool scanForXrefs(KoDbDatabase* db);
    bool hasXrefs(KoDbDatabase* db);
    Kova::ErrorStatus collectXrefs(KoDbDatabase* db, OxaRmCStringArray& names);
    static void markNodesAsVisited(KoDbXrefGraphNode* node, KoDbObjectId rootBlock);
    static bool isLongTransactionHappening();
    void removeConfigInformationFromViewports(KoDbDatabase* db);
    Kova::ErrorStatus findAndUnlockLockedLayers(KoDbObjectIdArray& layers, KoDbDatabase* db);
    void relockLockedLayers(const KoDbObjectIdArray& layers);
    static Kova::ErrorStatus collectBlkEnts(KoDbBlockTableRecord* block, KoDbObjectIdArray& entities);
    static bool isOxaObject(const KoDbObject* obj);
    void searchOneDictionary(KoDbDictionary* dict, KoDbObjectIdArray& found);
    Kova::ErrorStatus shortenAllSymbolNames(KoDbDatabase* db);
    Kova::ErrorStatus shortenSymbolNames(KoDbSymbolTable* table);
    Kova::ErrorStatus getSymbolNamesAndIds(KoDbSymbolTable* table, OxaRmCStringArray& names, KoDbObjectIdArray& ids);
    Kova::ErrorStatus shortenNames(const OxaRmCStringArray& names, OxaRmCStringArray& newNames);
    void eraseObjects(const KoDbObjectIdArray& ids);
    Kova::ErrorStatus convertOxaFieldsToText(KoDbDatabase* db);
    Kova::ErrorStatus eraseExtensionDictionaries(KoDbDatabase* db);
    void eraseEmptyExtensionDictionaries(const KoDbObjectIdArray& entities);
    Kova::ErrorStatus eraseAllEmptyOxaDicts(KoDbDatabase* db);

    // ---- views, per-view layers and names (lists as arguments) ----
    Kova::ErrorStatus getViewsToExplode(KoDbObjectIdArray& paperViews, KoDbObjectIdArray& paperViewLayers,
                                        KoDbObjectIdArray& paperViewBlocks, KoDbObjectIdArray& modelViews,
                                        KoDbObjectIdArray& modelViewLayers, KoDbObjectIdArray& modelViewBlocks,
                                        KoDbDatabase* db);
    Kova::ErrorStatus findAllViewportsFromAllLayouts(KoDbObjectIdArray& paper, KoDbObjectIdArray& model,
                                                     KoDbDatabase* db);
    Kova::ErrorStatus findAllViewportsFromCurrentLayout(KoDbObjectId viewport, KoDbObjectIdArray& paper,
                                                        KoDbObjectIdArray& model);
    Kova::ErrorStatus findPspaceVportsAndMviews(KoDbObjectId layoutBlock, KoDbObjectIdArray& paper,
                                                KoDbObjectIdArray& model);
    Kova::ErrorStatus findAllLayoutBlkSpaces(KoDbObjectIdArray& blocks, KoDbDatabase* db);
    static bool isLayout(KoDbObjectId block);
    static bool isPspaceBlockDef(KoDbObjectId block);
    static Kova::ErrorStatus layoutInfoFromBlockId(KoDbObjectId block, OxaRmCString& name, KoDbObjectId& layoutId);
    void getLayoutNamesAndIds(const KoDbObjectIdArray& views, OxaRmCStringArray& names, KoDbObjectIdArray& layoutIds);
    Kova::ErrorStatus shortenLayoutNames(OxaRmCStringArray& names);
    Kova::ErrorStatus shortenViewportNames(const OxaRmCStringArray& names, OxaRmCStringArray& shortNames);
    void setNameFormats(OxaRmCString& paper, OxaRmCString& model);
    static Kova::ErrorStatus defineNewBlock(const OxaRmCString& name, KoDbObjectId& blockId, KoDbDatabase* db);
    Kova::ErrorStatus freezeVportLayers(const KoDbObjectIdArray& views, const KoDbObjectIdArray& layers);
    Kova::ErrorStatus createLayersForVportVisibility(bool isModelView, const KoDbObjectIdArray& views,
                                                     KoDbObjectIdArray& layers, KoDbObjectIdArray& blocks,
                                                     const OxaRmCString& format, KoDbDatabase* db);
    bool findPspaceVportIndex(const KoDbObjectIdArray& paperViews, KoDbObjectId layoutBlock, int& index) const;
    void generateUniqueVportName(bool isModelView, KoDbObjectId view, OxaRmCString& name, const OxaRmCString& format,
                                 const OxaRmCStringArray& layoutNames, const KoDbObjectIdArray& layoutIds);
    void createLayerForMspaceVisibility(bool isModelView, KoDbObjectId view, KoDbObjectId& layer, KoDbObjectId& block,
                                        const OxaRmCString& format, const OxaRmCStringArray& layoutNames,
                                        const KoDbObjectIdArray& layoutIds, KoDbDatabase* db);

    // ---- explosion (lists as arguments) ----
    KoGeVector3d getViewDirection(KoDbDatabase* db);
    Kova::ErrorStatus getVportParams(OxaDispRepMgr* manager, KoDbObjectId viewport, KoDbObjectId& configId,
                                     KoGeVector3d& viewDirection, KoDbDatabase* db);
    Kova::ErrorStatus getVportParamsEx(OxaDispRepMgr* manager, KoDbObjectId viewport, const KoDbObjectIdArray& refPath,
                                       KoDbObjectId& configId, KoGeVector3d& viewDirection, KoDbDatabase* db);
    Kova::ErrorStatus getConfigOverrideFromBlockRefPath(const KoDbObjectIdArray& refPath, KoDbObjectId& configId);
    static Kova::ErrorStatus lockScaleContextOrg(KoDbDatabase* db, OxaExportToMorvikMappings* mapping,
                                                 KoDbObjectId viewport, OxaRefPtr<KoDbAnnotationScale>& scale,
                                                 KoDbObjectId& lockedViewport);
    static Kova::ErrorStatus unlockScaleContextOrg(KoDbDatabase* db);
    Kova::ErrorStatus explodeGraphicsForViewport(KoDbObjectId viewport, KoDbObjectId layer, KoDbObjectId viewBlock,
                                                 const KoDbObjectIdArray& entities, KoDbDatabase* db);
    Kova::ErrorStatus explodeIntoBlock(KoDbObjectId block, KoDbObjectId targetBlock, const KoDbObjectIdArray& references,
                                       const KoDbObjectIdArray& oxaEntities, const KoDbObjectIdArray& otherEntities,
                                       const KoDbObjectIdArray& sourceRefPath, const KoDbObjectIdArray& refPath,
                                       KoDbObjectId viewport, KoDbDatabase* db, KoDbObjectIdArray& clonedReferences,
                                       std::map<KoDbObjectId, KoDbObjectId>& cloneToSource,
                                       KoDbObjectIdArray& collectedRefs);
    Kova::ErrorStatus explodeObjectsExportToMorvik(KoDbObjectIdArray& paperViews, KoDbObjectIdArray& paperViewLayers,
                                                   KoDbObjectIdArray& paperViewBlocks, KoDbObjectIdArray& modelViews,
                                                   KoDbObjectIdArray& modelViewLayers,
                                                   KoDbObjectIdArray& modelViewBlocks, KoDbDatabase* db);
    static void weedOutErasedAndProcessed(const KoDbObjectIdArray& list, const KoDbObjectIdArray& processed,
                                          KoDbObjectIdArray& out);
    Kova::ErrorStatus splitBlockIntoEntBuckets(KoDbObjectId block, KoDbObjectIdArray& references,
                                               KoDbObjectIdArray& oxaEntities, KoDbObjectIdArray& others,
                                               const KoDbObjectIdArray& keptReferences);
    // Files each entity under its owner block, layouts last; returns 0.
    Kova::ErrorStatus bucketOxaEnts(const KoDbObjectIdArray& entities, KoDbObjectIdArray& ownerBlocks,
                                    std::vector<KoDbObjectIdArray>& buckets, KoDbObjectIdArray& processed);
    Kova::ErrorStatus explodeObjects(const KoDbObjectIdArray& entities, KoDbObjectIdArray& processed,
                                     KoDbObjectIdArray& paperViews, KoDbObjectIdArray& paperViewLayers,
                                     KoDbObjectIdArray& paperViewBlocks, KoDbObjectIdArray& modelViews,
                                     KoDbObjectIdArray& modelViewLayers, KoDbObjectIdArray& modelViewBlocks,
                                     KoDbDatabase* db);
    void purgeSplitBlockRecords(const KoDbObjectIdArray& blocks);
    bool blockNeedsToBeSplit(KoDbObjectId block, std::vector<std::pair<KoDbObjectId, bool>>& splitAnswers);
    static Kova::ErrorStatus queryBTRAndTransform(KoDbObjectId reference, KoDbObjectId& block, KoGeMatrix3d& xform);
    Kova::ErrorStatus createNewBlock(KoDbObjectId block, KoDbObjectId& newBlock, KoDbDatabase* db);
    void convertToUniqueBlockName(KoDbDatabase* db, OxaRmCString& name);
    static void getBlockDefName(KoDbObjectId block, OxaRmCString& name);

    // ---- retired and interactive entries: nothing is exported through them ----
    Kova::ErrorStatus exportToMorvik();
    Kova::ErrorStatus exportToMorvik_Guts(const OxaRmCString& fileName, KoDb::KoDbDwgVersion version, bool dwg);
    Kova::ErrorStatus exportToMorvik(KoDb::KoDbDwgVersion version, bool dwg, bool useFileDialog);
    Kova::ErrorStatus getFilenameFromUser(OxaRmCString& path, bool dwg, bool askOverwrite);
    void proposedFileName(OxaRmCString& path, bool dwg);
    // The temporary files stay; tempName says where they are.
    Kova::ErrorStatus saveAndReload(KoDbDatabase*& db, bool dwg, OxaRmCString& tempName);
    Kova::ErrorStatus getTempFileName(OxaRmCString& name, bool dwg);
    static void removeTempFiles(const OxaRmCString& name);
    static void beginFakeOutWblockToIncludeDisplaySystem(KoDbDatabase* db);
    static void endFakeOutWblockToIncludeDisplaySystem();
    static Kova::ErrorStatus exportTheDatabase(KoDbDatabase* db, KoDb::KoDbDwgVersion version, bool dwg,
                                               const OxaRmCString& fileName);
    // index -1: index from version; else version from index. Four formats.
    static void exportFormatOption(int& index, KoDb::KoDbDwgVersion& version);
    void showCurrentSettings(KoDb::KoDbDwgVersion version);
    void askAboutXrefs();
    void getBindType();

    OxaExportToMorvikMappings& mappings;
    KoDbDatabase*& sourceDatabase; // not owned
    KoDbDatabase* targetDatabase = nullptr; // owned
    std::map<std::wstring, int>& nameCounters;

private:
    friend class OxaObjectExploderImp;
    // The answers the set-ups take from the drawing.
    void setUpFromDrawing(KoDbDatabase* db);
    int viewsOfLayouts(KoDbDatabase* db);
    struct Turn;
    struct Views;
};
