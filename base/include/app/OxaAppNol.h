// The base of a module's application object. The module's korxEntryPoint hands every host
// message to entryPoint, which calls the hooks:
//   start (kInitAppMsg):   the module's runtime classes, registerServices, initApp, impInitAppHook
//   post start:            impInitAppPostHook, once, when every application given at start-up
//                          has started (kPostInitAppMsg; at once for one that starts later)
//   document start/end:    initDwg and impInitDwgHook / exitDwg
//   script call:           invokeSubr
//   end (kUnloadAppMsg):   impExitAppHook, exitApp, unRegisterServices, the runtime classes
// A start that fails undoes what it did and refuses the load.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "OxaRegistryInfo.h"
#include "OxaRmCString.h"
#include "OxaRmCStringArray.h"
#include "db/KoDbObjectId.h"
#include "ge/KoArray.h"
#include "rx/KoRxDynamicLinker.h"
#include "win/KoWinModule.h"

#include <memory>

class KoDbDatabase;
class KoDbEntity;

class OXABASE_EXPORT OxaAppNol : public KoRxObject {
    KORX_DECLARE(OxaAppNol);

    // appName is the application's name and its resource module ("OxaCore70"); the second
    // name is the one shown to people.
    OxaAppNol(const wchar_t* appName, HINSTANCE module, AFX_EXTENSION_MODULE& extension,
              const wchar_t* secondName);
    OxaAppNol(const wchar_t* appName, HINSTANCE module, AFX_EXTENSION_MODULE& extension,
              const OxaRmCString& secondName);
    ~OxaAppNol() override;
    OxaAppNol(const OxaAppNol&) = delete;
    OxaAppNol& operator=(const OxaAppNol&) = delete;

    KoRx::AppRetCode entryPoint(KoRx::AppMsgCode msg, void* pkt);

    const wchar_t* appName() const { return m_appName.GetString(); }
    const wchar_t* displayName() const { return m_displayName.GetString(); }
    // The folder of the module's file, ending with a separator; empty when it is not known.
    OxaRmCString appPath() const;
    HINSTANCE moduleHandle() const { return m_module; }
    AFX_EXTENSION_MODULE& extensionModule() const { return m_extension; }
    // The host's id of the application (the packet of its start message); null before.
    void* kovaAppPtr() const { return m_kovaAppPtr; }
    bool isStarted() const { return m_started; }

    // The machine-wide settings of the application (below the machine product key, the
    // registry name and the application name) and the user's (below the current profile's
    // key and the registry name). Made on first use.
    OxaRegistryInfo* appRegistryInfo();
    OxaRegistryInfo* userRegistryInfo();

    // Has every application promote the drawing to its objects (promoteDb) and marks the
    // drawing's base data as promoted and initialised (state 7) when all of them succeed. The
    // first failure is returned. init false promotes without marking.
    static Kova::ErrorStatus drawingPromoterAndIniter(KoDbDatabase* db, bool init);
    // Promotes and initialises the reference drawings (KoDbDatabase*) newly attached to or
    // reloaded into db, as drawingPromoterAndIniter does for one; the first failure.
    static Kova::ErrorStatus attachedXrefDrawingPromoterAndIniter(KoDbDatabase* db, const KoArray<void*>& xrefDbs,
                                                                   bool overlay);
    static Kova::ErrorStatus reloadedXrefDrawingPromoterAndIniter(KoDbDatabase* db, const KoArray<void*>& xrefDbs);

    // ---- hooks ----
    virtual Kova::ErrorStatus initApp() { return Kova::eOk; }
    virtual Kova::ErrorStatus exitApp() { return Kova::eOk; }
    virtual Kova::ErrorStatus initDwg() { return Kova::eOk; }
    virtual Kova::ErrorStatus exitDwg() { return Kova::eOk; }
    // A reference event reached the drawing (1 undo of reference work, 2 a reference edit
    // closed without a long transaction); applications that keep reference state update it.
    virtual void updateOnXrefEvents(KoDbDatabase* /*db*/, int /*event*/) {}
    // A reference edit: objects checked out of the origin drawing into the destination drawing,
    // and checked back in, or abandoned.
    virtual void beginCheckOutNotify(KoDbDatabase* /*origin*/, KoDbDatabase* /*dest*/, KoDbObjectIdArray& /*ids*/) {}
    virtual void endCheckOutNotify(KoDbDatabase* /*origin*/, KoDbDatabase* /*dest*/) {}
    virtual void beginCheckInNotify(KoDbDatabase* /*origin*/, KoDbDatabase* /*dest*/) {}
    virtual void endCheckInNotify(KoDbDatabase* /*origin*/, KoDbDatabase* /*dest*/, const KoDbObjectIdArray& /*ids*/) {}
    virtual void abortLongTransactionNotify(KoDbDatabase* /*origin*/, KoDbDatabase* /*dest*/) {}
    // An entity of the block a reference edit has just checked in, open for read: the
    // application brings up to date what it keeps of it.
    virtual void backdoorFunc2(KoDbEntity* /*entity*/) {}
    // Reference subcommands as the host reports them (activities 0 start, 2 item, 3 item done,
    // 4 end, 6 abort); attach, overlay, reload and re-path also get the reference drawings
    // gathered so far.
    virtual void xrefSubcommandAttachItem(KoDbDatabase*, int, const wchar_t*, KoArray<void*>&) {}
    virtual void xrefSubcommandOverlayItem(KoDbDatabase*, int, const wchar_t*, KoArray<void*>&) {}
    virtual void xrefSubcommandReloadItem(KoDbDatabase*, int, const KoDbObjectId&, KoArray<void*>&) {}
    virtual void xrefSubcommandPathItem(int, const KoDbObjectId&, const wchar_t*, KoArray<void*>&) {}
    virtual void xrefSubcommandUnloadItem(KoDbDatabase*, int, const KoDbObjectId&) {}
    virtual void xrefSubcommandBindItem(KoDbDatabase*, int, const KoDbObjectId&) {}
    virtual void xrefSubcommandDetachItem(KoDbDatabase*, int, const KoDbObjectId&) {}
    virtual Kova::ErrorStatus invokeSubr() { return Kova::eOk; }
    virtual void getRequiredModules(OxaRmCStringArray& /*names*/) {}
    virtual void getRequiredNonOxaModules(OxaRmCStringArray& /*names*/) {}
    virtual void getRequiredNonOxaDelayLoadModules(OxaRmCStringArray& /*names*/) {}
    virtual OxaRmCString getComponentName() { return m_displayName; }
    // Prints the application's name, its display name, the product release and file version
    // and where its module was loaded from.
    virtual void extendedVersionInfo();
    virtual Kova::ErrorStatus promoteDb(KoDbDatabase* /*db*/, int /*dwgType*/, KoDbObjectIdArray& /*ids*/)
    {
        return Kova::eOk;
    }
    virtual Kova::ErrorStatus registerServices() { return Kova::eOk; }
    virtual Kova::ErrorStatus unRegisterServices() { return Kova::eOk; }
    // The registry name the application's areas are kept under and the host load reasons.
    virtual void getRegistryInfo(OxaRmCString& regName, int& loadReasons);
    // The host's product root key: the machine's when machine is true, else the user's.
    virtual const wchar_t* regProdRootKey(bool machine);
    virtual Kova::ErrorStatus impInitAppHook() { return Kova::eOk; }
    virtual Kova::ErrorStatus impExitAppHook() { return Kova::eOk; }
    virtual Kova::ErrorStatus impInitAppPostHook() { return Kova::eOk; }
    virtual Kova::ErrorStatus impInitDwgHook() { return Kova::eOk; }

private:
    KoRx::AppRetCode start(void* appId);
    void postStart();
    void end();

    OxaRmCString m_appName;
    OxaRmCString m_displayName;
    HINSTANCE m_module;
    AFX_EXTENSION_MODULE& m_extension;
    void* m_kovaAppPtr = nullptr;
    bool m_started = false;
    bool m_postStarted = false;
    std::unique_ptr<OxaRegistryInfo> m_appRegistry;
    std::unique_ptr<OxaRegistryInfo> m_userRegistry;
};
