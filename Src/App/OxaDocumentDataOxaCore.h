// The module's data of one open document: which host command runs there (set by the module's
// reactors), the command level, the selections they need later and the document's own objects.
#pragma once

#include "App/OxaDocumentDataMgr.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGeVector3d.h"

class CWnd;
class KoEdInputPointMonitor;
class OxaAssocDimAddingContext;
class OxaDocumentDataTagCreate;
class OxaEdDynamicUCSSubSelectFilter;
class OxaEdInplaceEditSelectionReactor;
class OxaEdInputContextReactor;

class OXACORE_EXPORT OxaDocumentDataOxaCore : public OxaDocumentData {
    OXACORE_RX_DECLARE(OxaDocumentDataOxaCore);

    OxaDocumentDataOxaCore();
    ~OxaDocumentDataOxaCore() override;

    void init() override;

    bool gripCommandActive() const { return m_gripActive; }
    bool plotCommandActive() const { return m_plotActive; }
    bool baseCurveCommandActive() const { return m_baseCurveActive; }
    bool refEditCommandActive() const { return m_refEditActive; }
    bool trimExtendCommandActive() const { return m_trimExtendActive; }
    bool stretchCommandActive() const { return m_stretchActive; }
    bool gripStretchCommandActive() const { return m_gripStretchActive; }
    bool breakCommandActive() const { return m_breakActive; }
    bool redoCommandActive() const { return m_redoActive; }
    bool beditCommandActive() const { return m_beditActive; }
    bool bcloseCommandActive() const { return m_bcloseActive; }
    bool placeViewCommandActive() const { return m_placeViewActive; }
    bool auditCommandActive() const { return m_auditActive; }
    OxaEdInputContextReactor* inputContextReactor() const { return m_inputContextReactor; }
    double viewSize() const { return m_viewSize; }
    bool dimLinearActive() const { return m_dimLinearActive; }
    bool ucsCommandActive() const { return m_ucsActive; }
    bool ucsObjectCommandActive() const { return m_ucsObjectActive; }
    bool eraseCommandActive() const { return m_eraseActive; }
    bool orbitCommandActive() const { return m_orbitActive; }
    int commandLevel() const { return m_commandLevel; }
    bool drawingCompareActive() const { return m_drawingCompareActive; }
    OxaAssocDimAddingContext* assocDimAddingContext() const { return m_assocDimContext; }
    OxaDocumentDataTagCreate* dataTagCreate() const { return m_tagCreate; }
    KoEdInputPointMonitor* spatialTreePointMonitor() const { return m_spatialTreeMonitor; }
    OxaEdInplaceEditSelectionReactor* inplaceEditSelectionReactor() const { return m_inplaceEditSelection; }
    OxaEdDynamicUCSSubSelectFilter* subSelectFilter() const { return m_subSelectFilter; }

    // The pick-first set as the editor reactor last recorded it; the selection prompts take
    // their pick-first objects from here.
    const KoDbObjectIdArray& pickfirstIds() const { return m_pickFirstIds; }
    KoDbObjectIdArray& pickfirstIds() { return m_pickFirstIds; }
    KoDbObjectIdArray& explodedEntities() { return m_explodedEntities; }

    // With the render flag set: the view direction recorded at its start, and true.
    bool renderCommandActive(KoGeVector3d& viewDir) const;
    // The undo flag, or the last point request answered with its undo keyword.
    bool undoCommandActive() const;

    // Each returns the flag's previous value.
    bool setStretchCommandActive(bool on);
    bool setTrimExtendCommandActive(bool on);
    bool setGripStretchCommandActive(bool on);
    bool setBreakCommandActive(bool on);
    void setSpatialTreePointMonitor() {}

    // Empties the array, then lists the last completed selection.
    void getLastSelSet(KoDbObjectIdArray& ids) const;

    void hideInPlaceEditModelessDialog();
    void showInPlaceEditModelessDialog();
    void hideEditInViewModelessDialog();
    void showEditInViewModelessDialog();
    // The windows of the two editing sessions; the packet owns them once set.
    void setInPlaceEditWindow(CWnd* wnd);
    void setEditInViewWindow(CWnd* wnd);
    CWnd* inPlaceEditWindow() const { return m_inPlaceEditWindow; }
    CWnd* editInViewWindow() const { return m_editInViewWindow; }

    void registerInplaceEditSelectionReactor(KoApDocument* doc);
    void unRegisterInplaceEditSelectionReactor();

    // Sets the layer-key overrides menu item from the drawing (not for drawings of a later
    // file version).
    void updateKovaMenu();
    void initMnuLKeyOverride();

    // The command state the module's reactors keep; they write these directly.
    KoDbObjectIdArray m_pickFirstIds;
    bool m_explodeActive = false;
    bool m_renderActive = false;
    bool m_plotActive = false;
    bool m_gripActive = false;
    bool m_gripStretchActive = false;
    bool m_stretchActive = false;
    bool m_trimExtendActive = false;
    bool m_breakActive = false;
    bool m_refEditActive = false;
    bool m_undoActive = false;
    bool m_redoActive = false;
    bool m_beditActive = false;
    bool m_bcloseActive = false;
    bool m_placeViewActive = false;
    bool m_invalidInInplaceEdit = false;
    bool m_ucsActive = false;
    bool m_ucsObjectActive = false;
    KoDbObjectIdArray m_explodedEntities;
    double m_viewDir[3] = {0, 0, 0};
    bool m_baseCurveActive = false;
    bool m_layerKeyMenuInitialised = false;
    bool m_auditActive = false;
    bool m_clearSelectionAtEnd = false;
    int m_commandLevel = 0;
    double m_viewSize = 0;
    bool m_dimLinearActive = false;
    bool m_eraseActive = false;
    bool m_orbitActive = false;
    bool m_drawingCompareActive = false;
    // Saved while the document is not active (the progressive update's drawing and data).
    void* m_puBackup[3] = {nullptr, nullptr, nullptr};

private:
    void setOverridesCheck(bool checked);
    void clearCommandState();

    OxaEdInputContextReactor* m_inputContextReactor = nullptr;
    OxaEdInplaceEditSelectionReactor* m_inplaceEditSelection = nullptr;
    CWnd* m_inPlaceEditWindow = nullptr;
    CWnd* m_editInViewWindow = nullptr;
    OxaEdDynamicUCSSubSelectFilter* m_subSelectFilter = nullptr;
    OxaAssocDimAddingContext* m_assocDimContext = nullptr;
    OxaDocumentDataTagCreate* m_tagCreate = nullptr;
    KoEdInputPointMonitor* m_spatialTreeMonitor = nullptr;
};
