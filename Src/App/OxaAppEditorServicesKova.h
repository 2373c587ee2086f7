// The module's side of the base library's editor services: the one instance is made by the
// services hub and published under OxaAppEditorServices::serviceName(). Every answer is read
// from the host, the document data or the hub at the time of the call.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaAppEditorServices.h"

#include <memory>

class KoDbDatabase;
class OxaDocumentDataOxaCore;
class OxaStreamGrDraw;

class OXACORE_EXPORT OxaAppEditorServicesKova : public OxaAppEditorServices {
    OXACORE_RX_DECLARE(OxaAppEditorServicesKova);

    OxaAppEditorServicesKova();
    // Hands the base library the view last shown.
    ~OxaAppEditorServicesKova() override;
    OxaAppEditorServicesKova(const OxaAppEditorServicesKova&) = delete;
    OxaAppEditorServicesKova& operator=(const OxaAppEditorServicesKova&) = delete;

    // ---- commands ----
    Kova::ErrorStatus getCurrentSelectionSet(KoDbObjectIdArray& ids, KoDbDatabase* db) const override;
    Kova::ErrorStatus getCommandNames(OxaRmCString& names) const override;
    // 3 when no command runs (name unchanged).
    Kova::ErrorStatus activeCommandName(OxaRmCString& name) const override;
    int commandLevel() const override;

    // ---- the command state of the drawing's document (false without document or data) ----
    bool plotCommandActive(KoGeVector3d& dir, KoDbDatabase* db) const override;
    bool gripCommandActive(KoDbDatabase* db) const override;
    bool baseCurveCommandActive(KoDbDatabase* db) const override;
    bool refEditCommandActive(KoDbDatabase* db) const override;
    bool renderCommandActive(KoGeVector3d& dir, KoDbDatabase* db) const override;
    // An undo or redo command runs, or a point prompt took its undo keyword.
    bool editorIsUndoing(KoDbDatabase* db) const override;
    bool editorIsRedoing(KoDbDatabase* db) const override;
    bool auditCommandActive(KoDbDatabase* db) const override;
    bool dimLinearCommandActive(KoDbDatabase* db) const override;
    bool ucsObjectCommandActive(KoDbDatabase* db) const override;
    bool breakCommandActive(KoDbDatabase* db) const override;
    bool setBreakCommandActive(KoDbDatabase* db, bool on) override;
    bool trimExtendCommandActive(KoDbDatabase* db) const override;
    bool setTrimExtendCommandActive(KoDbDatabase* db, bool on) override;
    bool gripStretchCommandActive(KoDbDatabase* db) const override;
    bool setGripStretchCommandActive(KoDbDatabase* db, bool on) override;
    bool stretchCommandActive(KoDbDatabase* db) const override;
    bool setStretchCommandActive(KoDbDatabase* db, bool on) override;
    // The pick-first set of the drawing's document is emptied when its command ends.
    void recordClearSelectionSetOnCommandEnd(KoDbDatabase* db) override;
    bool disableEraseForExplode(KoDbDatabase* db) const override;
    // The entity joins the exploded entities of its drawing's document.
    void addExplodedEntity(const KoDbObjectId& id) override;

    // ---- the anchor reactor of the drawing (null without the drawing's data) ----
    KoDbObjectIdArray* transformedAnchorSet(KoDbDatabase* db) const override;
    KoDbObjectIdArray* processedCurveSet(KoDbDatabase* db) const override;
    KoDbObjectIdArray* detachedAnchorSet(KoDbDatabase* db) const override;
    void setLastStretchedObject(const KoDbObjectId& id) override;

    // ---- the current document ----
    bool isObjectSelectedByDim() override;
    bool isDimensioningConceptualCurves() override;
    bool isDimAddCommandActive() override;
    bool transparentPartialOpenInProgress() override;
    bool hasValidDocumentForDatabase(const KoDbDatabase* db) override;

    // ---- progressive update: always on, silent, buffered ----
    bool isProgressiveUpdateFunctionEnabled() const override { return true; }
    bool showProgressiveUpdateStartEndMessage() const override { return false; }
    bool useProgressiveUpdateStreamBuffer() const override { return true; }
    // 3 when the engine could not start.
    Kova::ErrorStatus startProgressiveUpdateCalculation(const KoDbDatabase* db) const override;
    void updateEntityInFlit(const KoDbFullSubentPath& path) const override;

    // ---- drawings and blocks ----
    // Opening a document, attaching a reference, or loading by the base library.
    bool readingInDrawing(KoDbDatabase* db) const override;
    // Ids that cannot be read are reported and skipped.
    Kova::ErrorStatus collectBlkEnts(const KoDbBlockTableRecord* btr, KoDbObjectIdArray& ids,
                                     bool skipErased) override;
    // Entities that cannot be opened are skipped as well.
    Kova::ErrorStatus collectPaperSpaceBlkEnts(const KoDbBlockTableRecord* btr, KoDbObjectIdArray& ents,
                                               KoDbObjectIdArray& viewports, bool skipErased) override;

    // ---- units, script variables, settings and messages ----
    // The host's conversions in the given units and precision.
    void doubleToStr(double value, OxaRmCString& text, int units, int precision) const override;
    // The same under a DIMZIN of its own; the working drawing's settings are left as they were.
    void doubleToStrDimzin(double value, OxaRmCString& text, int units, int precision, int dimzin) const override;
    void angleToStr(double value, OxaRmCString& text, int units, int precision) const override;
    void rawAngleToStr(double value, OxaRmCString& text, int units, int precision) const override;
    // A distance unit of 0 or below (an angle unit below 0) parses in the drawing's own units.
    bool strToDouble(const OxaRmCString& text, double& value, int units) const override;
    bool strToAngle(const OxaRmCString& text, double& value, int units) const override;
    bool strToRawAngle(const OxaRmCString& text, double& value, int units) const override;
    // 3 when the drawing has no document.
    Kova::ErrorStatus setLispVar(const wchar_t* name, int value, KoDbDatabase* db) const override;
    Kova::ErrorStatus setLispVar(const wchar_t* name, double value, KoDbDatabase* db) const override;
    Kova::ErrorStatus setLispVar(const wchar_t* name, const wchar_t* value, KoDbDatabase* db) const override;
    Kova::ErrorStatus getHPGapTolerance(double& tol) override;
    Kova::ErrorStatus getMeasureinit(KoDb::MeasurementValue& m) override;
    int alertBox(const wchar_t* text) override;
    int stopAlertBox(const wchar_t* text) override;
    int infoAlertBox(const wchar_t* text) override;
    // As the base library's "stubmsg" setting says: a task dialog, its own notice, or nothing.
    void stubAlert(const wchar_t* feature) override;
    // Verbatim: a per-cent sign in the text is printed.
    void printMessageToCmdLine(const OxaRmCString& text) override;
    // A warning task dialog; 1 when the user confirmed, else 0.
    int showNolWarningDialog(const OxaRmCString& id, const OxaRmCString& title, const OxaRmCString& instruction,
                             int buttons) override;
    int showNolWarningDialog(const OxaRmCString& id, const OxaRmCString& title, const OxaRmCString& instruction,
                             const OxaRmCString& content, int buttons) override;
    // A command's warning with a footer and buttons of its own.
    int showNolWarningDialog(const OxaRmCString& id, const OxaRmCString& title, const OxaRmCString& instruction,
                             const OxaRmCString& content, const OxaRmCString& footer,
                             const std::map<unsigned int, OxaRmCString>& customButtons, int buttons) override;

    // ---- more drawings, references and settings ----
    bool getDb(const OxaRmCString& path, KoDbDatabase*& db, bool& flag, int shareMode) override;
    bool saveDwg(KoDbDatabase* db, const wchar_t* name) override;
    Kova::ErrorStatus getDwgFileName(const KoDbDatabase* db, OxaRmCString& name) const override;
    OxaDocLockWrite* getLock(KoDbDatabase* db) const override;
    bool pushDbMod(KoDbDatabase* db) override;
    bool popDbMod(KoDbDatabase* db) override;
    Kova::ErrorStatus scanEntities(KoDbDatabase* db, KoDbObjectIdArray& ids) override;
    Kova::ErrorStatus getXrefName(KoDbDatabase* host, KoDbDatabase* xref, OxaRmCString& name) const override;
    Kova::ErrorStatus getXrefGraph(KoDbDatabase* db, KoDbXrefGraph& graph, bool flag) override;
    Kova::ErrorStatus resolveXrefs(KoDbDatabase* db) const override;
    Kova::ErrorStatus getNewBlockRecordIterator(KoDbBlockTableRecord* block, KoDbBlockTableRecordIterator*& iterator,
                                                bool atBeginning, bool skipDeleted) const override;
    void getHatchDefaults(KoDbDatabase* db, OxaRmCString& pattern, double& angle, double& scale, double& spacing,
                          bool& doubled) const override;
    Kova::ErrorStatus getSpatialIndexCtl(int& value, KoDbDatabase* db) const override;
    Kova::ErrorStatus setSpatialIndexCtl(int value, KoDbDatabase* db) const override;
    bool isInHatchContourCalculation(KoDbDatabase* db) override;
    // The style register's kinds first, then the display-representation kinds; 22 otherwise.
    Kova::ErrorStatus getDictInfo(KoRxClass* styleClass, OxaRmCString& dictName, KoRxClass*& objectClass,
                                  KoRxClass*& dictClass, bool& hasStandard) override;
    // Through the host's dimension library, loaded for the call; nothing when it is missing.
    void enableMorvikAssocDimForEntity(KoRxClass* cls) override;
    void disableMorvikAssocDimForEntity(KoRxClass* cls) override;

    // ---- views, viewports and graphics ----
    KoDbObjectId getCurrentVportId() const override;
    int getCurrentVportNumber() const override;
    int currentCVPort() const override;
    int getKovaGripSize() override;
    double getCurrentViewSize() override;
    double viewTwist() const override;
    bool isWorldUCS() const override;
    KoGePoint3d viewCenterWcs() const override;
    KoGeVector3d viewDirWcs() const override;
    KoGeVector3d viewDirForCurrentViewport() const override;
    KoGePoint3d wcsToDcs(const KoGePoint3d& p) const override;
    bool isPaperSpace(KoDbDatabase* db) const override;
    double getDwgUnitsPerPixel() override;
    double pointMarkerSize(OxaStreamKova* stream, double size) const override;
    bool isLayerViewportOverrideModeOn() const override;
    bool selectAnnoDisplay() override;
    int getPreviewEffect() override;
    int getPreviewFaceEffect() override;
    // flag1 tells a perspective view, flag2 a view that is up to date; the matrices are the
    // viewing, projection, screen, world-to-device and object-to-device transforms.
    Kova::ErrorStatus getCurrentModelSpaceVportInfo(bool& flag1, KoGePoint3d& position, KoGePoint3d& target,
                                                    KoGeVector3d& upVector, double& width, double& height,
                                                    bool& flag2, KoGeMatrix3d& m1, KoGeMatrix3d& m2, KoGeMatrix3d& m3,
                                                    KoGeMatrix3d& m4, KoGeMatrix3d& m5) const override;
    Kova::ErrorStatus getCurrentModelSpaceVportInfo(int vport, bool& flag1, KoGePoint3d& position,
                                                    KoGePoint3d& target, KoGeVector3d& upVector, double& width,
                                                    double& height, bool& flag2, KoGeMatrix3d& m1, KoGeMatrix3d& m2,
                                                    KoGeMatrix3d& m3, KoGeMatrix3d& m4,
                                                    KoGeMatrix3d& m5) const override;
    Kova::ErrorStatus getCurrentModelSpaceVportInfo(int vport, bool& flag1, bool& flag2,
                                                    KoGeMatrix3d& matrix) const override;
    Kova::ErrorStatus getNumPixelsInUnitSquareFromGsView(int vport, const KoGePoint3d& point, KoGePoint2d& pixels,
                                                         bool perspective) override;
    KoGePoint3d viewCameraPosition() const override;
    // A right-handed frame (x, y, z = the view direction) and the corners of the view; 3 for a
    // view without extent.
    Kova::ErrorStatus getCurrentViewTransformationAndExtentsInWCS(KoGePoint3d& centre, KoGeVector3d& x,
                                                                  KoGeVector3d& y, KoGeVector3d& z,
                                                                  KoGePoint3d& corner1,
                                                                  KoGePoint3d& corner2) override;
    int currentViewportRegenType(unsigned int vport, KoGiRegenType regenType) const override;
    bool isGsShadedViewport(unsigned int vport) const override;
    bool isGsShadedViewport(KoGiViewportDraw* vd) const override;
    // A render, a plot, a full-render device or the viewport's visual style decides (no style: 2).
    int viewportRegenType(KoGiViewportDraw* vd) const override;
    int worldRegenType(KoGiWorldDraw* wd) const override;
    bool isGSViewportDraw(const KoGiViewportDraw* vd) override;
    bool isGSWorldDraw(const KoGiWorldDraw* wd) override;
    // Appended: the block references the draw goes through.
    void getDrawablePath(KoGiViewportDraw* vd, KoDbObjectIdArray& ids) override;
    void getDrawablePath(KoGiWorldDraw* wd, KoDbObjectIdArray& ids) override;
    void colorIndexToRgb(int index, unsigned char& r, unsigned char& g, unsigned char& b) override;
    // The drawing window's background of model space (TILEMODE on) or of the layouts.
    bool getCurrentBackGroundColor(KoDbDatabase* db, KoCmColor& colour) const override;
    // path is the host's drawable path (KoArray<kohost::KoGsDrawableLink>); its first drawable
    // is shown topmost in the current viewport's view, or taken away again.
    bool highlightPath(KoGsModel* model, void* path, long long marker, int style, KoGsView* view, bool b1,
                       bool b2) override;
    bool unhighlightPath(KoGsModel* model, void* path, long long marker, KoGsView* view) override;
    bool isHighlightedForRollover(const KoDbFullSubentPath& path) override;
    // The service's own temporary-vector stream, set to the drawing; the service keeps it.
    OxaStreamKova* grDrawStream(KoDbDatabase* db) override;

    // ---- reference editing ----
    bool isLongTransactionCloningActive() const override;
    KoDbObjectId currentLongTransactionId() override;
    // The current document's long transaction, when one runs.
    bool isLongTransactionInProgress(KoDbObjectId& transId, KoDbDatabase*& db) override;
    // The status of opening the transaction; else 22 for an object not in the work set.
    Kova::ErrorStatus isEntInLongTransactionWorkSet(const KoDbObjectId& lt, const KoDbObjectId& id,
                                                    bool includeErased) override;
    // 3 for no ids; 22 at the first one not in the work set.
    Kova::ErrorStatus areObjectsInLTransactionWorkSet(const KoDbObjectId& lt, const KoDbObjectIdArray& ids,
                                                      bool includeErased) override;
    // Appended in the work set's order.
    bool getLTransactionWorkSet(const KoDbObjectId& lt, KoDbObjectIdArray& ids) override;
    // Keep the members (the non-members), in their order.
    bool removeObjsNotInLTransactionWorkSet(const KoDbObjectId& lt, KoDbObjectIdArray& ids) override;
    bool retainObjsNotInLTransactionWorkSet(const KoDbObjectId& lt, KoDbObjectIdArray& ids) override;
    // The drawing the objects of an external-reference edit come from; fallback otherwise.
    KoDbDatabase* getLTransactionRefDb(const KoDbObjectId& lt, KoDbDatabase* fallback) override;

private:
    std::unique_ptr<OxaStreamGrDraw> m_grDraw;

    // A render (9) or a plot of a hidden-line or shaded draw (8, 9) decides the kind.
    bool renderOrPlot(int regenType, int& kind) const;
    // The data of the drawing's document; null without either.
    static OxaDocumentDataOxaCore* dataOf(const KoDbDatabase* db);
    static OxaDocumentDataOxaCore* currentData();
};
