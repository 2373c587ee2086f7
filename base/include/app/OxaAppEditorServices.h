// The editor services the base library's code calls, so that it does not depend on the host
// editor. A module implements them and publishes its object in the host's service dictionary
// under serviceName(); the modules that use them count themselves as its dependents.
// The answers given here are those of a drawing without an editor: nothing runs, nothing is
// shown, nothing is found.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "OxaRmCString.h"
#include "db/KoCmColor.h"
#include "db/KoDb.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGeMatrix3d.h"
#include "ge/KoGePoint2d.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"
#include "gi/KoGi.h"
#include "rx/KoRxService.h"

#include <map>

class KoDbBlockTableRecord;
class KoDbBlockTableRecordIterator;
class KoDbDatabase;
class KoDbFullSubentPath;
class KoDbXrefGraph;
class KoGiViewportDraw;
class KoGiWorldDraw;
class KoGsModel;
class KoGsView;
class KoRxClass;
class OxaDocLockWrite;
class OxaStreamKova;

class OXABASE_EXPORT OxaAppEditorServices : public KoRxService {
    KORX_DECLARE(OxaAppEditorServices);

    ~OxaAppEditorServices() override;

    static const wchar_t* serviceName() { return L"OxaAppEditorServices"; }

    // ---- selection, views and commands ----
    virtual Kova::ErrorStatus getCurrentSelectionSet(KoDbObjectIdArray& /*ids*/, KoDbDatabase* /*db*/) const
    {
        return Kova::eNotApplicable;
    }
    virtual KoDbObjectId getCurrentVportId() const { return KoDbObjectId(); }
    virtual int getCurrentVportNumber() const { return -1; }
    virtual KoGeVector3d viewDirForCurrentViewport() const { return KoGeVector3d::kZAxis; }
    // The camera and matrices of the graphics view of the current viewport (or of vport): 2 when
    // it has none. width and height are left as they are.
    virtual Kova::ErrorStatus getCurrentModelSpaceVportInfo(bool& /*flag1*/, KoGePoint3d& /*position*/,
                                                            KoGePoint3d& /*target*/, KoGeVector3d& /*upVector*/,
                                                            double& /*width*/, double& /*height*/, bool& flag2,
                                                            KoGeMatrix3d& /*m1*/, KoGeMatrix3d& /*m2*/,
                                                            KoGeMatrix3d& /*m3*/, KoGeMatrix3d& /*m4*/,
                                                            KoGeMatrix3d& /*m5*/) const
    {
        flag2 = false;
        return Kova::eNotApplicable;
    }
    virtual Kova::ErrorStatus getCurrentModelSpaceVportInfo(int /*vport*/, bool& /*flag1*/, KoGePoint3d& /*position*/,
                                                            KoGePoint3d& /*target*/, KoGeVector3d& /*upVector*/,
                                                            double& /*width*/, double& /*height*/, bool& flag2,
                                                            KoGeMatrix3d& /*m1*/, KoGeMatrix3d& /*m2*/,
                                                            KoGeMatrix3d& /*m3*/, KoGeMatrix3d& /*m4*/,
                                                            KoGeMatrix3d& /*m5*/) const
    {
        flag2 = false;
        return Kova::eNotApplicable;
    }
    virtual Kova::ErrorStatus getCurrentModelSpaceVportInfo(int /*vport*/, bool& /*flag1*/, bool& flag2,
                                                            KoGeMatrix3d& /*matrix*/) const
    {
        flag2 = false;
        return Kova::eNotApplicable;
    }
    virtual Kova::ErrorStatus getNumPixelsInUnitSquareFromGsView(int /*vport*/, const KoGePoint3d& /*point*/,
                                                                 KoGePoint2d& /*pixels*/, bool /*perspective*/)
    {
        return Kova::eNotApplicable;
    }
    virtual Kova::ErrorStatus getCurrentViewTransformationAndExtentsInWCS(KoGePoint3d& /*centre*/, KoGeVector3d& /*x*/,
                                                                          KoGeVector3d& /*y*/, KoGeVector3d& /*z*/,
                                                                          KoGePoint3d& /*corner1*/,
                                                                          KoGePoint3d& /*corner2*/)
    {
        return Kova::eInvalidInput;
    }
    // The level of the current document's commands: non-zero while one runs.
    virtual int commandActive() const { return commandLevel(); }
    // The names of the running commands (CMDNAMES); names stays as it is when unknown.
    virtual Kova::ErrorStatus getCommandNames(OxaRmCString& /*names*/) const { return Kova::eOk; }
    // Whether one of the running commands has that name (case ignored).
    virtual bool isActiveCommand(const wchar_t* name) const;
    virtual Kova::ErrorStatus activeCommandName(OxaRmCString& /*name*/) const { return Kova::eInvalidInput; }
    virtual int commandLevel() const { return 0; }

    // ---- the per-drawing command state ----
    // dir receives the view direction recorded when the plot (render) started, only when true.
    virtual bool plotCommandActive(KoGeVector3d& /*dir*/, KoDbDatabase* /*db*/) const { return false; }
    virtual bool gripCommandActive(KoDbDatabase* /*db*/) const { return false; }
    virtual bool baseCurveCommandActive(KoDbDatabase* /*db*/) const { return false; }
    virtual bool refEditCommandActive(KoDbDatabase* /*db*/) const { return false; }
    virtual bool renderCommandActive(KoGeVector3d& /*dir*/, KoDbDatabase* /*db*/) const { return false; }
    // Whether the editor undoes in the drawing now (or redoes, for the next).
    virtual bool editorIsUndoing(KoDbDatabase* /*db*/) const { return false; }
    virtual bool editorIsRedoing(KoDbDatabase* /*db*/) const { return false; }
    virtual bool auditCommandActive(KoDbDatabase* /*db*/) const { return false; }
    virtual bool dimLinearCommandActive(KoDbDatabase* /*db*/) const { return false; }
    virtual bool ucsObjectCommandActive(KoDbDatabase* /*db*/) const { return false; }
    // The setters return the previous value (false when the drawing has no document state).
    virtual bool breakCommandActive(KoDbDatabase* /*db*/) const { return false; }
    virtual bool setBreakCommandActive(KoDbDatabase* /*db*/, bool /*on*/) { return false; }
    virtual bool trimExtendCommandActive(KoDbDatabase* /*db*/) const { return false; }
    virtual bool setTrimExtendCommandActive(KoDbDatabase* /*db*/, bool /*on*/) { return false; }
    virtual bool getCurrentBackGroundColor(KoDbDatabase* /*db*/, KoCmColor& /*colour*/) const { return false; }
    virtual void colorIndexToRgb(int /*index*/, unsigned char& r, unsigned char& g, unsigned char& b)
    {
        r = g = b = 0;
    }
    // Whether the system-variable monitor of the base library reports changes.
    virtual bool isVarMonitorEnabled() { return m_varMonitorEnabled; }
    virtual void setVarMonitorEnabled(bool on) { m_varMonitorEnabled = on; }
    virtual bool gripStretchCommandActive(KoDbDatabase* /*db*/) const { return false; }
    virtual bool setGripStretchCommandActive(KoDbDatabase* /*db*/, bool /*on*/) { return false; }
    virtual bool stretchCommandActive(KoDbDatabase* /*db*/) const { return false; }
    virtual bool setStretchCommandActive(KoDbDatabase* /*db*/, bool /*on*/) { return false; }
    // The anchors that followed their curves, the curves processed and the anchors detached
    // during the drawing's running stretch; null when the drawing keeps none.
    virtual KoDbObjectIdArray* transformedAnchorSet(KoDbDatabase* /*db*/) const { return nullptr; }
    virtual KoDbObjectIdArray* processedCurveSet(KoDbDatabase* /*db*/) const { return nullptr; }
    virtual KoDbObjectIdArray* detachedAnchorSet(KoDbDatabase* /*db*/) const { return nullptr; }
    virtual void setLastStretchedObject(const KoDbObjectId& /*id*/) {}
    virtual void recordClearSelectionSetOnCommandEnd(KoDbDatabase* /*db*/) {}
    virtual bool isLongTransactionCloningActive() const { return false; }
    virtual bool disableEraseForExplode(KoDbDatabase* /*db*/) const { return false; }
    virtual void addExplodedEntity(const KoDbObjectId& /*id*/) {}

    // ---- units and script variables ----
    virtual void doubleToStr(double /*value*/, OxaRmCString& /*text*/, int /*units*/, int /*precision*/) const {}
    virtual void doubleToStrDimzin(double /*value*/, OxaRmCString& /*text*/, int /*units*/, int /*precision*/,
                                   int /*dimzin*/) const
    {
    }
    virtual void angleToStr(double /*value*/, OxaRmCString& /*text*/, int /*units*/, int /*precision*/) const {}
    virtual void rawAngleToStr(double /*value*/, OxaRmCString& /*text*/, int /*units*/, int /*precision*/) const {}
    virtual bool strToDouble(const OxaRmCString& /*text*/, double& value, int /*units*/) const
    {
        value = 0;
        return false;
    }
    virtual bool strToAngle(const OxaRmCString& /*text*/, double& value, int /*units*/) const
    {
        value = 0;
        return false;
    }
    virtual bool strToRawAngle(const OxaRmCString& /*text*/, double& value, int /*units*/) const
    {
        value = 0;
        return false;
    }
    virtual Kova::ErrorStatus setLispVar(const wchar_t* /*name*/, int /*value*/, KoDbDatabase* /*db*/) const
    {
        return Kova::eInvalidInput;
    }
    virtual Kova::ErrorStatus setLispVar(const wchar_t* /*name*/, double /*value*/, KoDbDatabase* /*db*/) const
    {
        return Kova::eInvalidInput;
    }
    virtual Kova::ErrorStatus setLispVar(const wchar_t* /*name*/, const wchar_t* /*value*/, KoDbDatabase* /*db*/) const
    {
        return Kova::eInvalidInput;
    }

    // ---- view variables ----
    virtual KoGePoint3d wcsToDcs(const KoGePoint3d& p) const { return p; }
    virtual KoGeVector3d viewDirWcs() const { return KoGeVector3d::kZAxis; }
    virtual KoGePoint3d viewCenterWcs() const { return KoGePoint3d::kOrigin; }
    virtual double viewTwist() const { return 0.0; }
    virtual KoGePoint3d viewCameraPosition() const { return KoGePoint3d::kOrigin; }

    // ---- drawings, blocks and settings ----
    virtual void getHatchDefaults(KoDbDatabase* /*db*/, OxaRmCString& /*pattern*/, double& /*angle*/,
                                  double& /*scale*/, double& /*spacing*/, bool& doubled) const
    {
        doubled = false;
    }
    virtual bool isWorldUCS() const { return true; }
    virtual bool isPaperSpace(KoDbDatabase* /*db*/) const { return false; }
    virtual double pointMarkerSize(OxaStreamKova* /*stream*/, double size) const { return size; }
    virtual Kova::ErrorStatus getXrefName(KoDbDatabase* /*host*/, KoDbDatabase* /*xref*/, OxaRmCString& /*name*/) const
    {
        return Kova::eExplodeBeforeTransform;
    }
    // Whether the drawing is being read in (opened, or loaded as a reference); no editor, no.
    virtual bool readingInDrawing(KoDbDatabase* /*db*/) const { return false; }
    virtual Kova::ErrorStatus getNewBlockRecordIterator(KoDbBlockTableRecord* /*block*/,
                                                        KoDbBlockTableRecordIterator*& iterator, bool /*atBeginning*/,
                                                        bool /*skipDeleted*/) const
    {
        iterator = nullptr;
        return Kova::eNotApplicable;
    }
    virtual Kova::ErrorStatus getXrefGraph(KoDbDatabase* /*db*/, KoDbXrefGraph& /*graph*/, bool /*flag*/)
    {
        return Kova::eNotApplicable;
    }
    // The entities of a block record in drawing order (erased ones left out with skipErased);
    // the array is emptied first. The status of walking the record.
    virtual Kova::ErrorStatus collectBlkEnts(const KoDbBlockTableRecord* btr, KoDbObjectIdArray& ids,
                                             bool skipErased) = 0;
    // The same for a layout's block record, with its viewports apart; the layout's overall
    // viewport (the first one) is left out.
    virtual Kova::ErrorStatus collectPaperSpaceBlkEnts(const KoDbBlockTableRecord* btr, KoDbObjectIdArray& ents,
                                                       KoDbObjectIdArray& viewports, bool skipErased) = 0;
    virtual Kova::ErrorStatus getSpatialIndexCtl(int& /*value*/, KoDbDatabase* /*db*/) const
    {
        return Kova::eNotApplicable;
    }
    virtual Kova::ErrorStatus setSpatialIndexCtl(int /*value*/, KoDbDatabase* /*db*/) const
    {
        return Kova::eNotApplicable;
    }

    // ---- messages ----
    virtual int alertBox(const wchar_t* /*text*/) { return 0; }
    virtual int stopAlertBox(const wchar_t* /*text*/) { return 0; }
    virtual int infoAlertBox(const wchar_t* /*text*/) { return 0; }
    virtual void stubAlert(const wchar_t* /*feature*/) {}

    // ---- more views and graphics ----
    virtual double getDwgUnitsPerPixel() { return 1.0; }
    virtual int getKovaGripSize() { return 3; }
    virtual double getCurrentViewSize() { return 100.0; }
    virtual int currentCVPort() const { return 0; }
    virtual OxaStreamKova* grDrawStream(KoDbDatabase* /*db*/) { return nullptr; }
    // Regeneration kinds: 1 wireframe, 2 hidden, 3 to 7 the shaded modes of a view of the same
    // render mode, 8 a plot of a hidden-line view, 9 a render or shaded plot.
    virtual bool isGsShadedViewport(unsigned int /*vport*/) const { return false; }
    virtual int currentViewportRegenType(unsigned int /*vport*/, KoGiRegenType /*regenType*/) const { return 1; }
    virtual bool isGsShadedViewport(KoGiViewportDraw* /*vd*/) const { return false; }
    virtual int viewportRegenType(KoGiViewportDraw* /*vd*/) const { return 1; }
    virtual int worldRegenType(KoGiWorldDraw* /*wd*/) const { return 1; }
    virtual bool isGSViewportDraw(const KoGiViewportDraw* /*vd*/) { return false; }
    virtual bool isGSWorldDraw(const KoGiWorldDraw* /*wd*/) { return false; }
    virtual void getDrawablePath(KoGiViewportDraw* /*vd*/, KoDbObjectIdArray& /*ids*/) {}
    virtual void getDrawablePath(KoGiWorldDraw* /*wd*/, KoDbObjectIdArray& /*ids*/) {}
    virtual bool selectAnnoDisplay() { return false; }
    virtual bool isHighlightedForRollover(const KoDbFullSubentPath& /*path*/) { return false; }

    // ---- more drawings ----
    // The entities of model space, appended.
    virtual Kova::ErrorStatus scanEntities(KoDbDatabase* /*db*/, KoDbObjectIdArray& /*ids*/)
    {
        return Kova::eNotApplicable;
    }
    virtual Kova::ErrorStatus getDwgFileName(const KoDbDatabase* /*db*/, OxaRmCString& /*name*/) const
    {
        return Kova::eExplodeBeforeTransform;
    }
    virtual Kova::ErrorStatus resolveXrefs(KoDbDatabase* /*db*/) const { return Kova::eNotApplicable; }
    // A new write lock object (not locked yet) for the drawing's document; the caller owns it.
    virtual OxaDocLockWrite* getLock(KoDbDatabase* /*db*/) const { return nullptr; }
    virtual Kova::ErrorStatus getDictInfo(KoRxClass* /*styleClass*/, OxaRmCString& /*dictName*/,
                                          KoRxClass*& /*objectClass*/, KoRxClass*& /*dictClass*/,
                                          bool& /*hasStandard*/)
    {
        return Kova::eKeyNotFound;
    }
    virtual bool saveDwg(KoDbDatabase* /*db*/, const wchar_t* /*name*/) { return false; }
    // A database for a drawing file; one read here belongs to the caller.
    virtual bool getDb(const OxaRmCString& /*path*/, KoDbDatabase*& db, bool& flag, int /*shareMode*/)
    {
        db = nullptr;
        flag = false;
        return false;
    }
    virtual bool pushDbMod(KoDbDatabase* /*db*/) { return false; }
    virtual bool popDbMod(KoDbDatabase* /*db*/) { return false; }
    virtual bool isInHatchContourCalculation(KoDbDatabase* /*db*/) { return false; }

    // ---- reference editing (long transactions) ----
    virtual KoDbObjectId currentLongTransactionId() { return KoDbObjectId(); }
    // Whether a reference edit (a long transaction) runs; then its id and drawing.
    virtual bool isLongTransactionInProgress(KoDbObjectId& /*transId*/, KoDbDatabase*& db)
    {
        db = nullptr;
        return false;
    }
    virtual Kova::ErrorStatus isEntInLongTransactionWorkSet(const KoDbObjectId& /*lt*/, const KoDbObjectId& /*id*/,
                                                            bool /*includeErased*/)
    {
        return Kova::eKeyNotFound;
    }
    virtual KoDbDatabase* getLTransactionRefDb(const KoDbObjectId& /*lt*/, KoDbDatabase* fallback) { return fallback; }
    virtual Kova::ErrorStatus areObjectsInLTransactionWorkSet(const KoDbObjectId& /*lt*/,
                                                              const KoDbObjectIdArray& /*ids*/, bool /*includeErased*/)
    {
        return Kova::eKeyNotFound;
    }
    virtual bool getLTransactionWorkSet(const KoDbObjectId& /*lt*/, KoDbObjectIdArray& /*ids*/) { return false; }
    virtual bool removeObjsNotInLTransactionWorkSet(const KoDbObjectId& /*lt*/, KoDbObjectIdArray& /*ids*/)
    {
        return false;
    }
    virtual bool retainObjsNotInLTransactionWorkSet(const KoDbObjectId& /*lt*/, KoDbObjectIdArray& /*ids*/)
    {
        return false;
    }

    // ---- more views, messages and settings ----
    virtual bool isLayerViewportOverrideModeOn() const { return false; }
    virtual void printMessageToCmdLine(const OxaRmCString& /*text*/) {}
    // Warning task dialogs; whether the user confirmed.
    virtual int showNolWarningDialog(const OxaRmCString& /*id*/, const OxaRmCString& /*title*/,
                                     const OxaRmCString& /*instruction*/, int /*buttons*/)
    {
        return 0;
    }
    virtual int showNolWarningDialog(const OxaRmCString& /*id*/, const OxaRmCString& /*title*/,
                                     const OxaRmCString& /*instruction*/, const OxaRmCString& /*content*/,
                                     int /*buttons*/)
    {
        return 0;
    }
    virtual int showNolWarningDialog(const OxaRmCString& /*id*/, const OxaRmCString& /*title*/,
                                     const OxaRmCString& /*instruction*/, const OxaRmCString& /*content*/,
                                     const OxaRmCString& /*footer*/,
                                     const std::map<unsigned int, OxaRmCString>& /*customButtons*/, int /*buttons*/)
    {
        return 0;
    }
    virtual Kova::ErrorStatus getHPGapTolerance(double& tol)
    {
        tol = 0;
        return Kova::eInvalidInput;
    }
    virtual Kova::ErrorStatus getMeasureinit(KoDb::MeasurementValue& m)
    {
        m = KoDb::kEnglish;
        return Kova::eInvalidInput;
    }
    virtual bool transparentPartialOpenInProgress() { return false; }
    virtual void enableMorvikAssocDimForEntity(KoRxClass* /*cls*/) {}
    virtual void disableMorvikAssocDimForEntity(KoRxClass* /*cls*/) {}
    virtual bool isObjectSelectedByDim() { return false; }
    virtual bool isDimensioningConceptualCurves() { return false; }
    virtual bool isDimAddCommandActive() { return false; }
    virtual bool hasValidDocumentForDatabase(const KoDbDatabase* /*db*/) { return false; }
    virtual bool highlightPath(KoGsModel* /*model*/, void* /*path*/, long long /*marker*/, int /*style*/,
                               KoGsView* /*view*/, bool /*b1*/, bool /*b2*/)
    {
        return false;
    }
    virtual bool unhighlightPath(KoGsModel* /*model*/, void* /*path*/, long long /*marker*/, KoGsView* /*view*/)
    {
        return false;
    }
    virtual int getPreviewEffect() { return 0; }
    virtual int getPreviewFaceEffect() { return 0; }

    // ---- progressive update ----
    virtual bool isProgressiveUpdateFunctionEnabled() const { return false; }
    virtual bool showProgressiveUpdateStartEndMessage() const { return false; }
    virtual bool useProgressiveUpdateStreamBuffer() const { return false; }
    virtual Kova::ErrorStatus startProgressiveUpdateCalculation(const KoDbDatabase* /*db*/) const
    {
        return Kova::eNotApplicable;
    }
    virtual void updateEntityInFlit(const KoDbFullSubentPath& /*path*/) const {}

    // A command or a modeless operation ended: what the services kept for it goes.
    virtual void commandEndCallback() {}

    // Set while a quick selection runs: scripted object access skips its per-object work.
    static void setActiveXOptimisation(bool on);
    static bool activeXOptimisation();

    // The view the editor last showed, handed over when the services end (for drawing without
    // an editor afterwards).
    static void setLastViewDir(const KoGeVector3d& dir);
    static KoGeVector3d lastViewDir();
    static void setLastViewSize(double size);
    static double lastViewSize();

private:
    bool m_varMonitorEnabled = true;
};
