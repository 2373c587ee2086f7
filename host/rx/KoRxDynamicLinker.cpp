#include "rx/KoRxDynamicLinker.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <algorithm>
#include <exception>
#include <map>
#include <memory>

#include "KoHost.h"
#include "KoRxArea.h"
#include "KoText.h"
#include "ed/KoEdIo.h"

KORX_DEFINE(KoRxDLinkerReactor, KoRxObject)
KORX_DEFINE(KoRxDynamicLinker, KoRxObject)
KORX_DEFINE(KoRxKernel, KoRxService)

KoRxDLinkerReactor::~KoRxDLinkerReactor() = default;
void KoRxDLinkerReactor::rxAppLoaded(const wchar_t*) {}
void KoRxDLinkerReactor::rxAppWillBeUnloaded(const wchar_t*) {}
void KoRxDLinkerReactor::rxAppUnloaded(const wchar_t*) {}

KoRxDictionary* KoRxKernel::newKoRxDictionary(bool ignoreCase, bool deleteObjects, const KoRxClass* filter)
{
    return new KoRxDictionary(ignoreCase, deleteObjects, filter);
}

struct KoRxDynamicLinker::Module {
    std::wstring path;
    void* handle = nullptr;
    KoRxEntryPointFn entry = nullptr;
    bool locked = false;
};

struct KoRxDynamicLinker::Impl {
    std::vector<std::unique_ptr<Module>> modules; // load order
    std::vector<Module*> running;                 // modules inside their entry point, innermost last
    std::map<std::wstring, Module*> serviceOwners; // service name -> module; absent for host services
    std::vector<KoRxDLinkerReactor*> reactors;

    Module* find(const wchar_t* name) const;
    Module* byId(void* appId) const
    {
        for (const auto& m : modules)
            if (m.get() == appId)
                return m.get();
        return nullptr;
    }
    // A module counts as running only while inside its entry point, also when that throws: left
    // on the list, it would own the services registered after.
    template <class F>
    auto runningIn(Module* m, F f)
    {
        running.push_back(m);
        struct Leave {
            std::vector<Module*>& list;
            ~Leave() { list.pop_back(); }
        } leave{running};
        return f();
    }
    KoRx::AppRetCode send(Module* m, KoRx::AppMsgCode msg, void* pkt)
    {
        return runningIn(m, [&] { return m->entry(msg, pkt); });
    }
    template <class F>
    void notify(F f)
    {
        kohost::forEachStillListed(reactors, f);
    }
    void forget(Module* m);
};

namespace {

std::wstring slashed(const wchar_t* path)
{
    std::wstring p = path ? path : L"";
    std::replace(p.begin(), p.end(), L'\\', L'/');
    return p;
}

// "/x/libFoo.so" -> "FOO": what makes two names name the same module.
std::wstring moduleKey(const std::wstring& name)
{
    std::wstring s = slashed(name.c_str());
    if (auto slash = s.rfind(L'/'); slash != std::wstring::npos)
        s = s.substr(slash + 1);
    s = kohost::toUpper(s);
    for (const wchar_t* ext : {L".SO", L".DLL", L".DYLIB"})
        if (s.size() > wcslen(ext) && s.ends_with(ext))
            s.resize(s.size() - wcslen(ext));
    if (s.size() > 3 && s.starts_with(L"LIB"))
        s = s.substr(3);
    return s;
}

std::wstring canonical(const std::wstring& path)
{
    char buf[PATH_MAX];
    std::string p = kohost::toUtf8(path);
    if (realpath(p.c_str(), buf))
        return kohost::fromUtf8(buf);
    return path;
}

void* hostSymbol(const std::string& symbol)
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&korxDynamicLinker), &info) || !info.dli_fname)
        return nullptr;
    void* self = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (!self)
        return nullptr;
    void* sym = dlsym(self, symbol.c_str());
    dlclose(self);
    return sym;
}

} // namespace

// What a module leaves behind would outlive its code: its services are deleted while it is there,
// and classes whose creation function lives in it can no longer create objects.
void KoRxDynamicLinker::Impl::forget(Module* m)
{
    KoRxDictionary* services = korxServiceDictionary();
    for (auto it = serviceOwners.begin(); it != serviceOwners.end();) {
        if (it->second != m) {
            ++it;
            continue;
        }
        if (services)
            delete services->remove(it->first.c_str());
        it = serviceOwners.erase(it);
    }
    Dl_info info{};
    void* base = dladdr(reinterpret_cast<void*>(m->entry), &info) ? info.dli_fbase : nullptr;
    if (KoRxDictionary* classes = korxClassDictionary(); classes && base) {
        std::unique_ptr<KoRxDictionaryIterator> it(classes->newIterator());
        for (; !it->done(); it->next()) {
            auto* cls = dynamic_cast<KoRxClass*>(it->object());
            Dl_info ci{};
            if (cls && cls->constructor() && dladdr(reinterpret_cast<void*>(cls->constructor()), &ci) &&
                ci.dli_fbase == base) {
                cls->m_create = nullptr;
                // Made by name, it is the module's to make again when it loads again.
                if (!cls->m_owner)
                    kohost::rxArea().orphanedClasses.push_back(cls);
            }
        }
    }
}

KoRxDynamicLinker::Module* KoRxDynamicLinker::Impl::find(const wchar_t* name) const
{
    if (!name || !*name)
        return nullptr;
    std::wstring key = moduleKey(name);
    std::wstring full = canonical(slashed(name));
    for (const auto& m : modules)
        if (m->path == full || moduleKey(m->path) == key)
            return m.get();
    return nullptr;
}

KoRxDynamicLinker::KoRxDynamicLinker() : m_impl(new Impl) {}

KoRxDynamicLinker::~KoRxDynamicLinker()
{
    // The host is going: modules stay mapped (their objects may outlive this), nothing is sent.
    delete m_impl;
}

bool KoRxDynamicLinker::loadModule(const wchar_t* fileName, bool printit)
{
    std::wstring path = slashed(fileName);
    auto fail = [&](const std::wstring& why) {
        if (printit)
            kohost::hostWrite(L"\nCannot load module \"" + path + L"\": " + why + L"\n");
        return false;
    };
    if (path.empty())
        return fail(L"no file name");
    if (isApplicationLoaded(path.c_str()))
        return true;

    auto mod = std::make_unique<Module>();
    mod->path = canonical(path);
    Module* m = mod.get();
    // Static initialisers run inside dlopen and may register services: count them as the module's.
    void* handle = m_impl->runningIn(m, [&] { return dlopen(kohost::toUtf8(mod->path).c_str(), RTLD_NOW | RTLD_LOCAL); });
    if (!handle) {
        const char* err = dlerror();
        return fail(err ? kohost::fromUtf8(err) : L"cannot open the file");
    }
    // The runtime classes the module and the libraries it brought define become known now, so
    // that drawings read from here on make their objects rather than proxies.
    kohost::KoRxClassSpec::registerAll();
    auto entry = reinterpret_cast<KoRxEntryPointFn>(dlsym(handle, "korxEntryPoint"));
    if (!entry) {
        dlclose(handle);
        return fail(L"no korxEntryPoint");
    }
    m->handle = handle;
    m->entry = entry;
    m_impl->modules.push_back(std::move(mod));
    // A module that throws as it starts has failed to start like one that refuses: the exception,
    // perhaps of a type of its own, must be gone before the library is closed.
    KoRx::AppRetCode started = KoRx::kRetError;
    std::wstring thrown;
    try {
        started = m_impl->send(m, KoRx::kInitAppMsg, m);
    } catch (const std::exception& e) {
        thrown = L"the module failed as it started: " + kohost::fromUtf8(e.what());
    } catch (...) {
        thrown = L"the module failed as it started";
    }
    if (started != KoRx::kRetOK) {
        // What it registered on the way goes with it: its services and classes would outlive its code.
        m_impl->forget(m);
        m_impl->modules.pop_back();
        dlclose(handle);
        return fail(thrown.empty() ? L"the module refused to start" : thrown);
    }
    std::wstring loaded = m->path;
    m_impl->notify([&](KoRxDLinkerReactor* r) { r->rxAppLoaded(loaded.c_str()); });
    return true;
}

bool KoRxDynamicLinker::unloadModule(const wchar_t* moduleName, bool printit)
{
    Module* m = m_impl->find(moduleName);
    auto refuse = [&](const wchar_t* why) {
        if (printit)
            kohost::hostWrite(L"\nCannot unload module \"" + slashed(moduleName) + L"\": " + why + L"\n");
        return false;
    };
    if (!m)
        return refuse(L"not loaded");
    if (m->locked)
        return refuse(L"the module is locked");
    if (m_impl->send(m, KoRx::kUnloadAppMsg, m) != KoRx::kRetOK)
        return refuse(L"the module refused to unload");
    std::wstring path = m->path;
    m_impl->notify([&](KoRxDLinkerReactor* r) { r->rxAppWillBeUnloaded(path.c_str()); });

    m_impl->forget(m);
    void* handle = m->handle;
    m_impl->modules.erase(std::find_if(m_impl->modules.begin(), m_impl->modules.end(),
                                       [m](const auto& p) { return p.get() == m; }));
    dlclose(handle);
    m_impl->notify([&](KoRxDLinkerReactor* r) { r->rxAppUnloaded(path.c_str()); });
    return true;
}

bool KoRxDynamicLinker::isApplicationLoaded(const wchar_t* moduleName) const
{
    return m_impl->find(moduleName) != nullptr;
}

std::vector<std::wstring> KoRxDynamicLinker::loadedModules() const
{
    std::vector<std::wstring> out;
    for (const auto& m : m_impl->modules)
        out.push_back(m->path);
    return out;
}

bool KoRxDynamicLinker::lockApplication(void* appId)
{
    Module* m = m_impl->byId(appId);
    if (m)
        m->locked = true;
    return m != nullptr;
}

bool KoRxDynamicLinker::unlockApplication(void* appId)
{
    Module* m = m_impl->byId(appId);
    if (m)
        m->locked = false;
    return m != nullptr;
}

bool KoRxDynamicLinker::isAppLocked(void* appId) const
{
    Module* m = m_impl->byId(appId);
    return m && m->locked;
}

void* KoRxDynamicLinker::appIdOf(const wchar_t* moduleName) const { return m_impl->find(moduleName); }

KoRx::AppRetCode KoRxDynamicLinker::sendMessage(void* appId, KoRx::AppMsgCode msg, void* pkt)
{
    Module* m = m_impl->byId(appId);
    return m ? m_impl->send(m, msg, pkt) : KoRx::kRetError;
}

KoRx::AppRetCode KoRxDynamicLinker::broadcast(KoRx::AppMsgCode msg, void* pkt)
{
    std::vector<Module*> order;
    for (const auto& m : m_impl->modules)
        order.push_back(m.get());
    if (msg == KoRx::kUnloadDwgMsg || msg == KoRx::kQuitMsg)
        std::reverse(order.begin(), order.end());
    KoRx::AppRetCode result = KoRx::kRetOK;
    for (Module* m : order)
        if (m_impl->byId(m) && m_impl->send(m, msg, pkt) != KoRx::kRetOK)
            result = KoRx::kRetError;
    return result;
}

KoRxObject* KoRxDynamicLinker::registerService(const wchar_t* serviceName, KoRxService* service)
{
    KoRxDictionary* services = korxServiceDictionary();
    if (!services || !serviceName || !*serviceName || !service || services->has(serviceName))
        return nullptr;
    services->atPut(serviceName, service);
    if (m_impl->running.empty())
        m_impl->serviceOwners.erase(serviceName);
    else
        m_impl->serviceOwners[serviceName] = m_impl->running.back();
    return service;
}

bool KoRxDynamicLinker::isServiceRegistered(const wchar_t* serviceName) const
{
    return findService(serviceName) != nullptr;
}

KoRxService* KoRxDynamicLinker::findService(const wchar_t* serviceName) const
{
    KoRxDictionary* services = korxServiceDictionary();
    return services && serviceName ? KoRxService::cast(services->at(serviceName)) : nullptr;
}

void* KoRxDynamicLinker::getSymbolAddress(const wchar_t* serviceOrModuleName, const wchar_t* symbol) const
{
    if (!serviceOrModuleName || !symbol || !*symbol)
        return nullptr;
    std::string sym = kohost::toUtf8(symbol);
    if (isServiceRegistered(serviceOrModuleName)) {
        auto owner = m_impl->serviceOwners.find(serviceOrModuleName);
        if (owner == m_impl->serviceOwners.end())
            return hostSymbol(sym);
        if (m_impl->byId(owner->second))
            return dlsym(owner->second->handle, sym.c_str());
    }
    Module* m = m_impl->find(serviceOrModuleName);
    return m ? dlsym(m->handle, sym.c_str()) : nullptr;
}

void KoRxDynamicLinker::addReactor(KoRxDLinkerReactor* reactor)
{
    if (reactor && std::find(m_impl->reactors.begin(), m_impl->reactors.end(), reactor) == m_impl->reactors.end())
        m_impl->reactors.push_back(reactor);
}

void KoRxDynamicLinker::removeReactor(KoRxDLinkerReactor* reactor)
{
    std::erase(m_impl->reactors, reactor);
}

KoRxDynamicLinker* korxDynamicLinker()
{
    return KoRxDynamicLinker::cast(korxSysRegistry()->at(KORX_DYNAMIC_LINKER));
}
