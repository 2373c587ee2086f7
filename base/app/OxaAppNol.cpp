/*
 * Takes an application through its life under the host. entryPoint turns the host's messages into
 * calls: start registers classes and services and runs the init steps, end takes them back in
 * reverse, and the drawing messages have an effect only between the two. Each object enters itself
 * in OxaAppDictionary, and drawingPromoterAndIniter walks that dictionary so that each application
 * can promote a drawing. The post-start hook runs once for each start, whether the application
 * starts before or after the host's post-init message.
 */
#include "OxaAppNol.h"
#include "ed/KoutPrintf.h"

#include "KoHost.h"
#include "OxaAppDictionary.h"
#include "OxaBaseServices.h"
#include "OxaDatabaseData.h"
#include "OxaRxClassDecorator.h"
#include "db/KoDbHostApplicationServices.h"

#include <vector>

KORX_DEFINE(OxaAppNol, KoRxObject)

namespace {

// Whether the host has told the applications that every start-up application has started:
// one that starts after that has its post-start hook run at once.
struct StartupArea : kohost::KoHostArea {
    // Shared by the applications of one host; once true, it stays so for the life of the area.
    bool postStartSeen = false;
};

StartupArea& startup()
{
    return kohost::KoHost::instance().area<StartupArea>();
}

} // namespace

OxaAppNol::OxaAppNol(const wchar_t* appName, HINSTANCE module, AFX_EXTENSION_MODULE& extension,
                     const wchar_t* secondName)
    : m_appName(appName), m_displayName(secondName), m_module(module), m_extension(extension)
{
    // Only the pointer is stored, so the object must stay at its address until the destructor
    // takes it out.
    OxaAppDictionary::add(this);
}

OxaAppNol::OxaAppNol(const wchar_t* appName, HINSTANCE module, AFX_EXTENSION_MODULE& extension,
                     const OxaRmCString& secondName)
    : OxaAppNol(appName, module, extension, secondName.GetString())
{
}

OxaAppNol::~OxaAppNol()
{
    OxaAppDictionary::remove(this);
}

// The folder keeps its trailing separator: /opt/lib/a.so gives /opt/lib/.
OxaRmCString OxaAppNol::appPath() const
{
    if (!m_module)
        return OxaRmCString();
    std::vector<wchar_t> buf(4096);
    DWORD n = GetModuleFileNameW(m_module, buf.data(), static_cast<DWORD>(buf.size()));
    // A length that reaches the buffer size means a cut-off path; taking 0 characters then gives
    // an empty answer instead of a wrong folder.
    std::wstring path(buf.data(), n < buf.size() ? n : 0);
    size_t slash = path.find_last_of(L"/\\");
    return OxaRmCString(slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1));
}

void OxaAppNol::extendedVersionInfo()
{
    koutPrintf(L"\n%s (%s) %d.%d.%d, file version %d", appName(), displayName(),
               OxaDatabaseDataOxaBase::productMajor, OxaDatabaseDataOxaBase::productMinor,
               OxaDatabaseDataOxaBase::productUpdate, OxaDatabaseDataOxaBase::currentFileVersion);
    const OxaRmCString path = appPath();
    if (!path.IsEmpty())
        koutPrintf(L"\n  loaded from %s", path.GetString());
}

// With the empty name given here, appRegistryInfo puts the application's key directly under the
// product's root key.
void OxaAppNol::getRegistryInfo(OxaRmCString& regName, int& loadReasons)
{
    regName.Empty();
    loadReasons = 0;
}

const wchar_t* OxaAppNol::regProdRootKey(bool machine)
{
    KoDbHostApplicationServices* s = kodbHostApplicationServices();
    return machine ? s->getMachineRegistryProductRootKey() : s->getUserRegistryProductRootKey();
}

// Made on the first call and kept; this object stays the owner of the result. The key is root,
// registry name, application name, and an empty registry name drops the middle level so that no
// double backslash arises.
OxaRegistryInfo* OxaAppNol::appRegistryInfo()
{
    if (!m_appRegistry) {
        OxaRmCString regName;
        int reasons = 0;
        getRegistryInfo(regName, reasons);
        std::wstring key = regProdRootKey(true);
        if (!regName.IsEmpty())
            key += L"\\" + regName.str();
        key += L"\\" + m_appName.str();
        m_appRegistry = std::make_unique<OxaRegistryInfo>(HKEY_LOCAL_MACHINE, key.c_str());
    }
    return m_appRegistry.get();
}

// Kept after the first call like the machine's key, but only the registry name is passed on,
// without the application's name.
OxaRegistryInfo* OxaAppNol::userRegistryInfo()
{
    if (!m_userRegistry) {
        OxaRmCString regName;
        int reasons = 0;
        getRegistryInfo(regName, reasons);
        m_userRegistry = OxaRegistryInfo::forCurrentProfile(regName.GetString());
    }
    return m_userRegistry.get();
}

// Only start can report a failure to the host; every other message is answered with kRetOK.
KoRx::AppRetCode OxaAppNol::entryPoint(KoRx::AppMsgCode msg, void* pkt)
{
    switch (msg) {
    case KoRx::kInitAppMsg:
        return start(pkt);
    case KoRx::kPostInitAppMsg:
        // Recorded before the hook runs and even if this application is not started, so that one
        // started later, or from within the hook, runs its own hook at once.
        startup().postStartSeen = true;
        postStart();
        return KoRx::kRetOK;
    case KoRx::kUnloadAppMsg:
        end();
        return KoRx::kRetOK;
    case KoRx::kLoadDwgMsg:
        // A drawing message outside the time between start and end is ignored, because the
        // services and the application's own set-up do not exist then.
        if (m_started) {
            initDwg();
            impInitDwgHook();
        }
        return KoRx::kRetOK;
    case KoRx::kUnloadDwgMsg:
        if (m_started)
            exitDwg();
        return KoRx::kRetOK;
    case KoRx::kInvkSubrMsg:
        if (m_started)
            invokeSubr();
        return KoRx::kRetOK;
    case KoRx::kQuitMsg:
        return KoRx::kRetOK;
    }
    return KoRx::kRetOK;
}

KoRx::AppRetCode OxaAppNol::start(void* appId)
{
    if (m_started)
        return KoRx::kRetOK;
    // Set before the steps so that they can already use it; both ways of failing set it back to
    // null.
    m_kovaAppPtr = appId;
    // A failing step undoes the steps before it, newest first. A step that throws may have done
    // part of its work: its own undo runs too (registerServices takes back its own part), so that
    // nothing of the module's code stays registered once the host closes the library.
    enum Stage { kNone, kServices, kInit, kHook };
    Stage reached = kNone;
    // Runs from the given stage down to the earliest: kHook undoes all three, kInit leaves out the
    // hook, kNone does nothing.
    const auto undo = [this](Stage from) {
        if (from >= kHook)
            impExitAppHook();
        if (from >= kInit)
            exitApp();
        if (from >= kServices)
            unRegisterServices();
    };
    bool ok = false;
    try {
        // The packet classes that registerServices registers must exist by then.
        OxaRxClassDecorator::initClasses(m_module);
        ok = registerServices() == Kova::eOk;
        if (ok) {
            // Marks the step as begun, not finished, so that a throw from inside initApp still
            // leads to exitApp.
            reached = kInit;
            if (!(ok = initApp() == Kova::eOk)) {
                // When initApp fails by status, only the services are taken back; exitApp runs if
                // initApp threw or had succeeded.
                unRegisterServices();
            } else {
                reached = kHook;
                if (!(ok = impInitAppHook() == Kova::eOk))
                    undo(kHook);
            }
        }
    } catch (...) {
        // The classes go after the services, as the services were registered on top of them. The
        // exception then goes on to the caller.
        undo(reached);
        OxaRxClassDecorator::removeClasses(m_module);
        m_kovaAppPtr = nullptr;
        throw;
    }
    if (ok) {
        // Must come before postStart, which returns at once for an application that is not
        // started.
        m_started = true;
        if (startup().postStartSeen)
            postStart();
        return KoRx::kRetOK;
    }
    OxaRxClassDecorator::removeClasses(m_module);
    m_kovaAppPtr = nullptr;
    return KoRx::kRetError;
}

void OxaAppNol::postStart()
{
    if (!m_started || m_postStarted)
        return;
    // Set before the call, so that a hook which leads back here does not run twice.
    m_postStarted = true;
    impInitAppPostHook();
}

// Takes back the steps of start, newest first. Clearing both flags lets a later start go through
// the whole sequence again, with the post-start hook.
void OxaAppNol::end()
{
    if (!m_started)
        return;
    impExitAppHook();
    exitApp();
    unRegisterServices();
    OxaRxClassDecorator::removeClasses(m_module);
    m_started = false;
    m_postStarted = false;
}

namespace {

// One failing drawing does not hold back the others: all are tried and the first failure is
// returned. The host drawing itself is skipped if it is in the list, and a null entry counts as a
// failure.
Kova::ErrorStatus promoteXrefDrawings(KoDbDatabase* db, const KoArray<void*>& xrefDbs)
{
    if (!db)
        return Kova::eNullObjectPointer;
    Kova::ErrorStatus first = Kova::eOk;
    for (int i = 0; i < xrefDbs.length(); ++i) {
        auto* xdb = static_cast<KoDbDatabase*>(xrefDbs[i]);
        if (xdb == db)
            continue;
        const Kova::ErrorStatus es = OxaAppNol::drawingPromoterAndIniter(xdb, true);
        if (first == Kova::eOk)
            first = es;
    }
    return first;
}

} // namespace

Kova::ErrorStatus OxaAppNol::attachedXrefDrawingPromoterAndIniter(KoDbDatabase* db, const KoArray<void*>& xrefDbs,
                                                                  bool)
{
    return promoteXrefDrawings(db, xrefDbs);
}

Kova::ErrorStatus OxaAppNol::reloadedXrefDrawingPromoterAndIniter(KoDbDatabase* db, const KoArray<void*>& xrefDbs)
{
    return promoteXrefDrawings(db, xrefDbs);
}

Kova::ErrorStatus OxaAppNol::drawingPromoterAndIniter(KoDbDatabase* db, bool init)
{
    if (!db)
        return Kova::eNullObjectPointer;
    for (OxaAppNol* app : OxaAppDictionary::getApps()) {
        KoDbObjectIdArray ids;
        // The first application that fails ends the walk; what earlier ones did to the drawing
        // stays, and the promotion state is not set.
        if (Kova::ErrorStatus es = app->promoteDb(db, 0, ids))
            return es;
    }
    if (init) {
        // Without the base services or a data packet for the drawing, the state goes unrecorded
        // and the result is still eOk.
        OxaBaseServices* services = OxaBaseServices::service();
        if (OxaDatabaseDataOxaBase* data = services ? services->getDatabaseData(db) : nullptr)
            data->setPromotionState(7);
    }
    return Kova::eOk;
}
