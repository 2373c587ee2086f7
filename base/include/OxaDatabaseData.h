// The data an application keeps for one drawing database: a packet per drawing, made by the
// application's manager (OxaDatabaseDataMgr) when the drawing or the packet type appears.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "OxaRmCString.h"
#include "rx/KoRxClass.h"

#include <memory>

class KoDbDatabase;
class OxaDispRepMgr;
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

    // The drawing's display manager and relationship graph, made with the packet.
    Kova::ErrorStatus init() override;
    OxaDispRepMgr* dispRepMgr() const { return m_dispRepMgr.get(); }
    OxaObjRelGraph* objRelGraph() const { return m_objRelGraph.get(); }

private:
    std::unique_ptr<OxaDispRepMgr> m_dispRepMgr;
    std::unique_ptr<OxaObjRelGraph> m_objRelGraph;
    bool m_dwgIn = false;
    bool m_dxfIn = false;
    short m_promotionState = 0;
    OxaRmCString m_originalFileName;
};
