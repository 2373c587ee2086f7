/*
 * Carries the module through its life in the host: each stage (start, drawing opened, drawing
 * promoted, exit) has a hook here. The base library's services are reached first and everything
 * else builds on them, so the hooks look services up at each use and quietly do less when one is
 * absent. Objects made at start (the menu context, grip factories, waiting commands) are owned by
 * the application object until they are handed over or exitApp deletes them. The style tables
 * drive both registration and removal, and the layer data functions pass ownership of what they
 * make to their caller.
 */
#include "App/OxaCoreApp.h"

#include "Anchor/OxaGripFactoryObjAnchor.h"
#include "App/OxaBaseEditorReactor.h"
#include "App/OxaCorePreferences.h"
#include "App/OxaCoreServices.h"
#include "App/OxaUiCmdObjRelGraph.h"
#include "App/OxaUiCmdCourtesyMessages.h"
#include "App/OxaUiCmdVersionInfo.h"
#include "Isolation/OxaUiCmdIsolateObjects.h"
#include "App/OxaDatabaseDataOxaCore.h"
#include "App/OxaHostDialogs.h"
#include "App/OxaStyleRegister.h"
#include "Cmd/OxaEdUiContext.h"
#include "Cmd/OxaUiCmd.h"
#include "Cmd/OxaUiCmdMgr.h"
#include "Constraint/OxaUiConstraintUtils.h"
#include "Keying/KoOxaUkLayerStandardsList.h"
#include "Keying/OxaLayerDictionary.h"
#include "Keying/OxaLayerKeyAPI.h"
#include "Keying/OxaLayerShadowLayerTable.h"
#include "ObjectExploderImp/OxaUiCmdExportToMorvik.h"
#include "OxaAnnoScaleUtil.h"
#include "OxaAppDictionary.h"
#include "OxaBasePreferences.h"
#include "OxaBaseServices.h"
#include "OxaDatabaseData.h"
#include "OxaGripManager.h"
#include "OxaObjCategoryRegister.h"
#include "OxaRegistryInfo.h"
#include "OxaRxClassDecorator.h"
#include "ScheduleData/OxaGripFactoryScheduleDataLocation.h"
#include "Utils/OxaPointMonitorBoundaryDetect.h"
#include "Utils/OxauFiles.h"
#include "db/KoDbAnnotationScale.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "ed/KoEdCommandStack.h"
#include "ed/KoEdSysVars.h"
#include "rx/KoRxDynamicLinker.h"
#include "rx/KoRxSystem.h"

#include <memory>

OXACORE_RX_DEFINE(OxaCoreApp, OxaAppHul, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaCoreApp(L"OxaCoreApp", L"OxaAppHul", &OxaCoreApp::rxInit,
                                            &OxaCoreApp::desc, &_hdllInstance, -1, -1);

namespace {

// A 16-bit host variable; false when it cannot be read as one.
bool readShortVar(const wchar_t* name, int& value)
{
    // value is written only when the variable really holds a 16-bit number, so the caller must
    // test the result before using it.
    resbuf rb{};
    if (koedGetVar(name, &rb) != KoRes::kNorm)
        return false;
    // A string result is memory that belongs to the caller, so it is released here even though its
    // value is refused; a number needs no release.
    const bool isShort = rb.restype == KoRt::kShort;
    if (isShort)
        value = rb.resval.rint;
    else if (koutValueKind(rb.restype) == KoRbKind::kString)
        koutDelBuffer(rb.resval.rstring);
    return isShort;
}

} // namespace

OxaCoreApp::OxaCoreApp() : OxaAppHul(L"OxaCore70", _hdllInstance, OxaCoreDll, L"OxaCore") {}

OxaCoreApp::~OxaCoreApp() = default;

// Always reports success: a missing linker or grip manager only leaves out the steps that need it.
Kova::ErrorStatus OxaCoreApp::initApp()
{
    // The host must not unload the module while it runs; it ends with the host.
    if (KoRxDynamicLinker* linker = korxDynamicLinker())
        linker->lockApplication(kovaAppPtr());

    OxaCorePreferences::setUseCommonPositionForSimilarDialogs(
        OxaCorePreferences::useCommonPositionForSimilarDialogs(true), true, false);
    OxaCorePreferences::setUseCommonViewerPositionForSimilarDialogs(
        OxaCorePreferences::useCommonViewerPositionForSimilarDialogs(true), true, false);

    registerContextMenus();
    // False marks the start; exitApp makes the same call with true for the end.
    OxaLayerKeyAPI::initApplyOverrides(false);

    if (OxaGripManager* grips = gripManager()) {
        // One variable serves both reads. Each color is set only after its own read succeeded, so
        // a failed GRIPHOT read cannot pass the hover color on as the hot one.
        int color = 0;
        if (readShortVar(L"GRIPHOVER", color))
            grips->setHoverGripColor(color);
        if (readShortVar(L"GRIPHOT", color))
            grips->setHotGripColor(color);
        // The casts give both list elements the same type; two different pointer types in one
        // braced list would not compile.
        for (OxaGripFactory* factory :
             {static_cast<OxaGripFactory*>(new OxaGripFactoryScheduleDataLocation()),
              static_cast<OxaGripFactory*>(new OxaGripFactoryObjAnchor())}) {
            // Only accepted factories are remembered, because those are the ones exitApp has to
            // take back. A refused one has no other owner and is deleted at once.
            if (grips->registerGripClassFactory(factory) == Kova::eOk)
                m_gripFactories.append(factory);
            else
                delete factory;
        }
    }

    OxaUiConstraintUtils::registerTemporaryConstraintRemover();
    OxaUiConstraintUtils::registerOxaDbEntityConstrBarVisibilityPE();
    oxaInitHostDialogParamClasses();
    return Kova::eOk;
}

// Undoes initApp and deletes what this object still owns. The cleared lists and the null menu
// pointer keep a repeated call from touching deleted objects.
Kova::ErrorStatus OxaCoreApp::exitApp()
{
    OxaLayerKeyAPI::initApplyOverrides(true);
    unRegisterContextMenus();
    OxaUiConstraintUtils::unRegisterTemporaryConstraintRemover();
    OxaUiConstraintUtils::unRegisterOxaDbEntityConstrBarVisibilityPE();
    // The factories run this module's code: they must not outlive it in the base library.
    OxaGripManager* grips = gripManager();
    // A factory is deleted only once the manager confirms that it has let go of it; deleting one
    // still registered would leave the manager with a dangling pointer.
    for (OxaGripFactory* factory : m_gripFactories)
        if (grips && grips->unRegisterGripClassFactory(factory) == Kova::eOk)
            delete factory;
    m_gripFactories.removeAll();
    // Their classes make objects with this module's code.
    oxaRemoveHostDialogParamClasses();
    // Only commands that registerNonOECommands never took are still listed. That method empties
    // the list after handing them over, so nothing is deleted here that was passed on.
    for (OxaUiCmd* cmd : m_nonOECmds)
        delete cmd;
    m_nonOECmds.removeAll();
    return Kova::eOk;
}

void OxaCoreApp::registerContextMenus()
{
    // The pointer is overwritten, so a context registered earlier must have gone through
    // unRegisterContextMenus first.
    m_contextMenu = new OxaEdUiContext();
    m_contextMenu->registerContext();
}

void OxaCoreApp::unRegisterContextMenus()
{
    // Makes the call harmless when nothing was registered or when it is repeated.
    if (!m_contextMenu)
        return;
    m_contextMenu->unRegisterContext();
    delete m_contextMenu;
    m_contextMenu = nullptr;
}

// Besides loading the Lisp functions, catches up on a drawing whose reading began before its
// completion could be handled. The base data tells that reading was triggered, the core data
// whether the completion was dealt with.
Kova::ErrorStatus OxaCoreApp::initDwg()
{
    m_lisp.loadFunc();
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    OxaBaseServices* base = OxaBaseServices::service();
    OxaCoreServices* hub = OxaCoreServices::service();
    OxaDatabaseDataOxaBase* baseData = base && db ? base->getDatabaseData(db) : nullptr;
    OxaDatabaseDataOxaCore* coreData = hub && db ? hub->getDatabaseData(db) : nullptr;
    // Without a drawing or either service there is nothing to catch up on, and that is no failure.
    if (!baseData || !coreData)
        return Kova::eOk;
    // Both flags count: a drawing that was read and already handled is skipped, so its completion
    // work does not run twice.
    if (baseData->dwgInFieldsTriggered() && !coreData->m_openHandled)
        OxaBaseEditorReactor::staticInitialDwgFileOpenComplete(db);
    // Tested on its own and not as an alternative to the drawing-file case, since each has its own
    // handled flag.
    if (baseData->dxfInFieldsTriggered() && !coreData->m_dxfInHandled)
        OxaBaseEditorReactor::staticDxfInComplete(db);
    return Kova::eOk;
}

Kova::ErrorStatus OxaCoreApp::exitDwg()
{
    m_lisp.unloadFunc();
    return Kova::eOk;
}

Kova::ErrorStatus OxaCoreApp::invokeSubr()
{
    OxaAppNol::invokeSubr();
    m_lisp.doFunc();
    return Kova::eOk;
}

void OxaCoreApp::getRequiredModules(OxaRmCStringArray& names)
{
    names.Add(L"OxaBase70");
    names.Add(L"OxaBaseEx70");
}

void OxaCoreApp::getRequiredNonOxaModules(OxaRmCStringArray& names)
{
    names.Add(L"QIM");
}

void OxaCoreApp::getRequiredNonOxaDelayLoadModules(OxaRmCStringArray& names)
{
    names.Add(L"OxaSolidModeler70");
}

OxaRmCString OxaCoreApp::getComponentName()
{
    return OxaRmCString(appName(), 12280);
}

// Gives a new drawing its default annotation scale, once: only drawings on the hub's list are
// touched, and each leaves the list at the end whether or not a scale was set.
Kova::ErrorStatus OxaCoreApp::promoteDb(KoDbDatabase* db, int /*dwgType*/, KoDbObjectIdArray& /*ids*/)
{
    OxaCoreServices* hub = OxaCoreServices::service();
    if (!hub || !db || !hub->isDbInScaleList(db))
        return Kova::eOk;
    // Only a scratch drawing gets the default; any other one on the list keeps the scale it has.
    if (Oxau::isScratch(db)) {
        const OxaRmCString name = getDefaultScaleFromRegistry(db);
        // An empty name, or one for which the drawing has no scale, leaves the current scale
        // alone. The found scale object belongs to this code and is deleted once it has been set.
        if (!name.IsEmpty())
            if (std::unique_ptr<KoDbAnnotationScale> scale{OxaAnnoScaleUtil::findScale(db, name)})
                db->setCannoscale(scale.get());
    }
    hub->removeDbFromDbScaleListDefaults(db);
    return Kova::eOk;
}

// Returns an empty string when the base application or either registry object is missing;
// promoteDb reads that as no default.
OxaRmCString OxaCoreApp::getDefaultScaleFromRegistry(KoDbDatabase* db)
{
    OxaAppNol* base = OxaAppDictionary::getApp(L"OxaBase70");
    OxaRegistryInfo* machine = base ? base->appRegistryInfo() : nullptr;
    OxaRegistryInfo* user = base ? base->userRegistryInfo() : nullptr;
    if (!machine || !user)
        return OxaRmCString();
    user->setToCurrentProfileKey();

    bool imperial;
    // Mode 0 follows the drawing, 1 forces imperial, anything else metric. In mode 0 a null
    // drawing counts as imperial, while a drawing whose measurement is not kEnglish gives the
    // \Metric key and 1:100.
    switch (OxaBasePreferences::legacyDrawingUnitMode(true)) {
    case 0:
        imperial = !db || db->measurement() == KoDb::kEnglish;
        break;
    case 1:
        imperial = true;
        break;
    default:
        imperial = false;
        break;
    }
    const wchar_t* units = imperial ? L"\\Imperial" : L"\\Metric";
    OxaRmCString scale(imperial ? L"1/8\" = 1'-0\"" : L"1:100");

    OxaRmCString machineKey(L"Defaults\\DwgSetup");
    machineKey += units;
    // Each lookup's result is the next one's fallback. With 1:100 built in, a machine value of
    // 1:50 and no user value, the answer is 1:50; a user value of 1:20 would win over both.
    scale = machine->getRegistryString(machineKey, L"DefaultScaleName", scale);
    // The user's key has the base application's name between Defaults and DwgSetup and the
    // machine's has not, so the two are built separately.
    OxaRmCString userKey;
    userKey.Format(L"Defaults\\%s\\DwgSetup", base->appName());
    userKey += units;
    return user->getRegistryString(userKey, L"DefaultScaleName", scale);
}

// All or nothing: on any status but eOk, and on a throw, neither service stays registered by this
// call.
Kova::ErrorStatus OxaCoreApp::registerServices()
{
    Kova::ErrorStatus es = OxaBaseServices::registerService(this);
    if (es != Kova::eOk)
        return es;
    // A refused or thrown start is not undone by the caller: take back what was done here.
    try {
        es = OxaCoreServices::registerService(this);
    } catch (...) {
        OxaBaseServices::unRegisterService(this);
        throw;
    }
    if (es != Kova::eOk)
        OxaBaseServices::unRegisterService(this);
    return es;
}

Kova::ErrorStatus OxaCoreApp::unRegisterServices()
{
    // Reverse of the registration order, so the hub goes while the base services are still there.
    // The returned status is the base's.
    OxaCoreServices::unRegisterService(this);
    return OxaBaseServices::unRegisterService(this);
}

// The first four commands go to the framework directly. The last one waits in m_nonOECmds until
// registerNonOECommands is called.
void OxaCoreApp::registerCommandObjects()
{
    addCommandClass(new OxaUiCmdObjRelGraph());
    addCommandClass(new OxaUiCmdVersionInfo());
    addCommandClass(new OxaUiCmdCourtesyMessages());
    addCommandClass(new OxaUiCmdExportToMorvik());
    addNonOECommandClass(new OxaUiCmdIsolateObjects());
}

void OxaCoreApp::addNonOECommandClass(OxaUiCmd* cmd)
{
    // The list owns the command from here on; null is ignored, so the loops over the list need no
    // test.
    if (cmd)
        m_nonOECmds.append(cmd);
}

// Stack and manager are both checked before the loop, so a failed call leaves the list whole and
// can be repeated later.
Kova::ErrorStatus OxaCoreApp::registerNonOECommands()
{
    KoRxDictionary* reg = korxSysRegistry();
    KoEdCommandStack* stack = reg ? KoEdCommandStack::cast(reg->at(KOVA_REGISTERED_COMMANDS)) : nullptr;
    if (!stack)
        return Kova::eInvalidInput;
    OxaCoreServices* hub = OxaCoreServices::service();
    OxaUiCmdMgr* mgr = hub ? hub->cmdMgr() : nullptr;
    if (!mgr)
        return Kova::eInvalidInput;
    for (OxaUiCmd* cmd : m_nonOECmds) {
        addCommandClass(cmd);
        cmd->registerCommandLineFunctions(stack, appName());
        mgr->addCommandToSystem(cmd);
    }
    // The commands now belong to where they were handed; left in the list, exitApp would delete
    // them as well.
    m_nonOECmds.removeAll();
    return Kova::eOk;
}

namespace {

// Null when there is no class dictionary or no class of that name. The name itself must not be
// null.
KoRxClass* classNamed(const wchar_t* name)
{
    KoRxDictionary* classes = korxClassDictionary();
    return classes ? KoRxClass::cast(classes->at(name)) : nullptr;
}

// One row per style kind. Classes are given by name and looked up at run time, so a class the host
// lacks is no link error; dictName is also the key by which unregisterStyles removes the row.
struct StyleKind {
    const wchar_t* dictName;
    const wchar_t* objectClass; // null: none
    const wchar_t* styleClass;
    const wchar_t* dictClass;
};

const StyleKind kStyleKinds[] = {
    {L"OXA_MASKBLOCK_DEFS", L"OxaDbMaskBlockRef", L"OxaDbMaskBlockDef", L"OxaDictMaskBlockDef"},
    {L"OXA_MVBLOCK_DEFS", L"OxaDbMvBlockRef", L"OxaDbMvBlockDef", L"OxaDictMvBlockDef"},
    {L"OXA_PROFILE_DEFS", nullptr, L"OxaDbProfileDef", L"OxaDictProfileDef"},
};

// The host's entity classes that the product groups as plain drawing objects.
const wchar_t* const kHostEntityClasses[] = {
    L"KoDb2dPolyline",
    L"KoDb2LineAngularDimension",
    L"KoDb3dPolyline",
    L"KoDb3dSolid",
    L"KoDb3PointAngularDimension",
    L"KoDbAlignedDimension",
    L"KoDbArc",
    L"KoDbArcDimension",
    L"KoDbAttributeDefinition",
    L"KoDbBlockReference",
    L"KoDbCircle",
    L"KoDbDgnReference",
    L"KoDbDiametricDimension",
    L"KoDbDimension",
    L"KoDbDwfReference",
    L"KoDbEllipse",
    L"KoDbFace",
    L"KoDbFcf",
    L"KoDbFrame",
    L"KoDbHatch",
    L"KoDbHelix",
    L"KoDbLeader",
    L"KoDbLine",
    L"KoDbMInsertBlock",
    L"KoDbMLeader",
    L"KoDbMline",
    L"KoDbMText",
    L"KoDbOrdinateDimension",
    L"KoDbPdfReference",
    L"KoDbPoint",
    L"KoDbPolyFaceMesh",
    L"KoDbPolygonMesh",
    L"KoDbPolyline",
    L"KoDbProxyEntity",
    L"KoDbRadialDimension",
    L"KoDbRasterImage",
    L"KoDbRay",
    L"KoDbRegion",
    L"KoDbRotatedDimension",
    L"KoDbShape",
    L"KoDbSolid",
    L"KoDbSpline",
    L"KoDbSubDMesh",
    L"KoDbSurface",
    L"KoDbTable",
    L"KoDbText",
    L"KoDbTrace",
    L"KoDbViewport",
    L"KoDbXline",
};

const wchar_t* const kBaseObjectClasses[] = {L"OxaDbEntRef",       L"OxaDbLayoutCurve", L"OxaDbLayoutGrid2d",
                                             L"OxaDbLayoutGrid3d", L"OxaDbMassGroup",   L"OxaDbSlice"};

} // namespace

void OxaCoreApp::registerStyles()
{
    // Classes that this host does not have are left out: the register ignores them.
    const OxaRmCString buildingCategory(appName(), 11854);
    // objectClass is tested before the lookup because the profile row has none, and classNamed
    // needs a real name.
    if (OxaStyleRegister* styles = OxaStyleRegister::instance())
        for (const StyleKind& k : kStyleKinds)
            styles->addStyle(buildingCategory, k.dictName,
                             k.objectClass ? classNamed(k.objectClass) : nullptr, classNamed(k.styleClass),
                             classNamed(k.dictClass), false);
    if (OxaObjCategoryRegister* categories = OxaObjCategoryRegister::instance()) {
        // Host entities get a category of their own; the product's base objects share the one used
        // for the styles.
        const OxaRmCString drawingCategory(appName(), 12036);
        for (const wchar_t* name : kHostEntityClasses)
            categories->addObjCategory(drawingCategory, classNamed(name));
        for (const wchar_t* name : kBaseObjectClasses)
            categories->addObjCategory(buildingCategory, classNamed(name));
    }
}

void OxaCoreApp::unregisterStyles()
{
    if (OxaStyleRegister* styles = OxaStyleRegister::instance())
        for (const StyleKind& k : kStyleKinds)
            styles->removeStyle(k.dictName);
}

OxaGripManager* OxaCoreApp::gripManager()
{
    OxaBaseServices* base = OxaBaseServices::service();
    return base ? base->gripManager() : nullptr;
}

namespace {
// One flag for the whole module, not one per drawing: a nested call for another drawing is also
// turned away.
bool gLayerDataInitRunning = false;
}

// The three references are overwritten without deleting what they held, so earlier data must go
// through layerDataClear first. On success the caller owns all three objects.
bool OxaCoreApp::layerDataInit(KoDbDatabase* db, OxaLayerDictionary*& dictionary,
                               KoOxaUkLayerStandardsList*& standards, OxaLayerShadowLayerTable*& shadow)
{
    if (gLayerDataInitRunning)
        return true;
    // Cut short by a throw (a reactor's, as the shadow table makes the drawing's document current),
    // the call hands nothing out and leaves the next one free to make all three.
    gLayerDataInitRunning = true;
    // Resets the flag on every way out. Declared before the three objects, it is destroyed after
    // them, so when a throw tears down half-made data the flag still turns nested calls away.
    struct Ended {
        ~Ended() { gLayerDataInitRunning = false; }
    } const ended;
    auto madeDictionary = std::make_unique<OxaLayerDictionary>(db, 1);
    auto madeStandards = std::make_unique<KoOxaUkLayerStandardsList>(db);
    // The standards are filled before the shadow table receives a pointer to them, and the table
    // is loaded only then.
    madeStandards->resetFromCurrentDwg();
    auto madeShadow = std::make_unique<OxaLayerShadowLayerTable>(db, madeStandards.get());
    madeShadow->loadFromKova();
    // Ownership leaves the smart pointers only after the last step that builds data, so a throw
    // before this point frees everything and leaves the caller's pointers as they were.
    dictionary = madeDictionary.release();
    standards = madeStandards.release();
    shadow = madeShadow.release();
    return dictionary && standards && shadow;
}

// Each pointer is nulled after its delete, so clearing twice, or clearing data that was never
// made, does nothing.
bool OxaCoreApp::layerDataClear(OxaLayerDictionary*& dictionary, KoOxaUkLayerStandardsList*& standards,
                                OxaLayerShadowLayerTable*& shadow)
{
    delete dictionary;
    dictionary = nullptr;
    delete standards;
    standards = nullptr;
    delete shadow;
    shadow = nullptr;
    return true;
}

OxaCoreApp* GetOxaCoreApp()
{
    return ThisApp;
}

const wchar_t* GetOxaCoreAppName()
{
    return ThisApp->appName();
}

int activeExplodeType()
{
    // 0, the same as the initial type, while no application object exists.
    return ThisApp ? ThisApp->explodeType() : 0;
}

int promptForClosedBoundaryExt(OxaGeProfile*& area, const OxaRmCString& selectMessage,
                               const OxaRmCString& pointMessage, bool fallBack, bool& fellBack)
{
    return Oxau::promptForClosedBoundary(area, selectMessage, pointMessage, fallBack, fellBack);
}
