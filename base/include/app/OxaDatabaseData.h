// The data an application keeps for one drawing database: a packet per drawing, made by the
// application's manager (OxaDatabaseDataMgr) when the drawing or the packet type appears.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "OxaDynamicUcsData.h"
#include "OxaRmCString.h"
#include "db/KoDbObjectId.h"
#include "rx/KoRxClass.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class KoDbDatabase;
class KoDbDatabaseReactor;
class OxaCgGraphMgr;
class OxaDispRepMgr;
class OxaGiDrawableManager;
class OxaObjRelGraph;

class OXABASE_EXPORT OxaDatabaseData : public KoRxObject {
    KORX_DECLARE(OxaDatabaseData);

    OxaDatabaseData() = default;
    ~OxaDatabaseData() override;

    KoDbDatabase* database() const { return m_database; }
    void setDatabase(KoDbDatabase* db) { m_database = db; }
    // Called once the drawing is set; a packet without a drawing stops the host.
    virtual Kova::ErrorStatus init();

private:
    KoDbDatabase* m_database = nullptr;
};

// The base library's own packet: what it learnt about the drawing as it was read.
class OXABASE_EXPORT OxaDatabaseDataOxaBase : public OxaDatabaseData {
    KORX_DECLARE(OxaDatabaseDataOxaBase);

    OxaDatabaseDataOxaBase() = default;
    ~OxaDatabaseDataOxaBase() override;

    // The drawing was read from a drawing file / from a DXF file.
    bool dwgInFieldsTriggered() const { return m_dwgIn; }
    bool dxfInFieldsTriggered() const { return m_dxfIn; }
    void setDwgInFieldsTriggered(bool on) { m_dwgIn = on; }
    void setDxfInFieldsTriggered(bool on) { m_dxfIn = on; }
    // How far the drawing has been promoted to the product's objects: 0 not yet, 7 promoted
    // and initialised by every application (OxaAppNol::drawingPromoterAndIniter).
    short promotionState() const { return m_promotionState; }
    void setPromotionState(short state) { m_promotionState = state; }
    // The file the drawing was made from when it is a working copy of another drawing; empty
    // otherwise.
    const OxaRmCString& originalFileName() const { return m_originalFileName; }
    void setOriginalFileName(const wchar_t* path) { m_originalFileName = path ? path : L""; }

    Kova::ErrorStatus init() override;

    OxaObjRelGraph* objRelGraph() const { return m_graph.get(); }
    OxaCgGraphMgr* regenMgr() const { return m_regen.get(); }
    OxaDispRepMgr* dispRepMgr() const { return m_dispRep.get(); }
    OxaGiDrawableManager* drawableMgr() const { return m_drawables.get(); }
    // The face the dynamic UCS snapped to last in this drawing.
    OxaDynamicUcsData* dynamicUcsData() { return &m_dynamicUcs; }

    // What a command collects: two lists emptied when a command starts, two when one ends,
    // and a mark cleared at both.
    KoDbObjectIdArray m_startIds;
    KoDbObjectIdArray m_startRefIds;
    KoDbObjectIdArray m_endIds;
    KoDbObjectIdArray m_endRefIds;
    bool m_commandMark = false;
    // Set while base-library code rebuilds the drawing's objects in bulk (a reload of its
    // display data, an in-place conversion): the editor side must not regenerate meanwhile.
    bool m_bulkRebuild = false;
    bool m_conversionActive = false;
    // Any of the two above or the command mark.
    bool regenGuarded() const { return m_bulkRebuild || m_conversionActive || m_commandMark; }
    void clearStartLists();
    void clearEndLists();
    // Geometry objects refreshed after an audit or a reference edit.
    KoDbObjectIdArray m_geoRefreshIds;
    // The objects of the reference edit under way on the drawing (as origin).
    KoDbObjectIdArray m_longTransactionIds;
    // A block inserted from another drawing takes the drawing's insertion units at INSERT's end.
    bool m_pendingInsUnits = false;
    std::wstring m_pendingInsBlockName;

    // The product file version the drawing was saved with (currentFileVersion is this one).
    static constexpr std::uint16_t currentFileVersion = 7;
    std::uint16_t m_fileVersion = currentFileVersion;
    // The version of the drawing's stamp (OxaAppStamp) becomes the drawing's; without a stamp
    // the version stays as it is.
    void takeFileVersionFromStamp();
    // The version stamp shown for the drawing: the release of the product (major, minor,
    // update) and the product file version the drawing's objects come from, with a note.
    // Taken from the drawing's stamp as it is read.
    struct VersionStamp {
        std::uint16_t numbers[4] = {};
        std::wstring text;
    };
    static constexpr std::uint16_t productMajor = 7, productMinor = 0, productUpdate = 0;
    VersionStamp m_versionStamp;
    bool m_openedPartially = false;
    // Set from the moment the host reports the drawing's file read until the opening is over.
    bool m_drawingOpened = false;
    // Set while the base library loads the drawing for its own use (not as a document).
    bool m_loadingForUse = false;
    bool m_mixedVersions = false;
    bool recoverActive() const { return m_recoverActive; }
    void setRecoverActive(bool on) { m_recoverActive = on; }
    // Set while styles are brought in from another drawing as a whole, so that the style
    // managers do not treat them as styles the user made here.
    bool styleManagerCloningActive() const { return m_styleManagerCloning; }
    void setStyleManagerCloningActive(bool on) { m_styleManagerCloning = on; }
    // An audit starts afresh: nothing found or fixed yet.
    void resetAuditFlags() { m_auditErrors = m_auditFixed = 0; }
    int m_auditErrors = 0;
    int m_auditFixed = 0;

    // The running in-place edits: parent entity -> session object (OxaInplaceEditorUtils).
    std::map<KoDbObjectId, KoDbObjectId> m_inplaceEditors;

    // Reference bookkeeping of the last reference subcommand on the drawing: its phase (1 bind,
    // 2 re-path, 3 detach, 5 reload, 6 unload under way, 7 finished; 0 none yet), the last
    // activity it reported (-1 none yet) and the reference blocks it named.
    int m_xrefPhase = 0;
    int m_xrefLastActivity = -1;
    KoDbObjectIdArray m_xrefBlockIds;
    // The drawing's blocks by name as they were when it was attached as a reference.
    std::map<std::wstring, KoDbObjectId>& blockNameToIdMap() { return m_blockNameToId; }

    // Set while objects of the drawing are hidden or shown again by an isolation.
    bool m_hidingObjects = false;
    bool m_showingObjects = false;

    // The progressive update still to do: slices of calculation, then steps of the complete draw.
    int m_puSlices = 0;
    int m_puDrawSteps = 0;

private:
    bool m_dwgIn = false;
    bool m_dxfIn = false;
    bool m_recoverActive = false;
    bool m_styleManagerCloning = false;
    std::unique_ptr<OxaObjRelGraph> m_graph;
    std::unique_ptr<OxaCgGraphMgr> m_regen;
    std::unique_ptr<OxaDispRepMgr> m_dispRep;
    std::unique_ptr<OxaGiDrawableManager> m_drawables;
    std::unique_ptr<KoDbDatabaseReactor> m_sessionWatch;
    OxaDynamicUcsData m_dynamicUcs;
    short m_promotionState = 0;
    OxaRmCString m_originalFileName;
    std::map<std::wstring, KoDbObjectId> m_blockNameToId;
};
