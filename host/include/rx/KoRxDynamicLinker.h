// Loads and unloads modules (shared libraries with a korxEntryPoint), sends them the application
// messages, and keeps the named services with the module that registered each.
#pragma once

#include <string>
#include <vector>

#include "rx/KoRxDictionary.h"
#include "rx/KoRxService.h"

namespace KoRx {
// Messages a module's entry point receives.
enum AppMsgCode : int {
    kInitAppMsg = 0,     // packet: the application id (pass it to lockApplication)
    kUnloadAppMsg = 1,   // packet: the application id; kRetError refuses the unload
    kLoadDwgMsg = 2,     // a document starts; packet: the document
    kUnloadDwgMsg = 3,   // a document ends; packet: the document
    kInvkSubrMsg = 4,    // a script function of the module is called; packet: none
    kPostInitAppMsg = 5, // every module given at start-up has been loaded; packet: none
    kQuitMsg = 6,        // the host is about to end; packet: none
};
enum AppRetCode : int {
    kRetOK = 0,
    kRetError = 3,
};
} // namespace KoRx

// The exported entry point every module defines as extern "C" korxEntryPoint.
using KoRxEntryPointFn = KoRx::AppRetCode (*)(KoRx::AppMsgCode msg, void* pkt);

// Told about modules coming and going.
class KoRxDLinkerReactor : public KoRxObject {
    KORX_DECLARE(KoRxDLinkerReactor);
    ~KoRxDLinkerReactor() override;
    virtual void rxAppLoaded(const wchar_t* moduleName);
    virtual void rxAppWillBeUnloaded(const wchar_t* moduleName);
    virtual void rxAppUnloaded(const wchar_t* moduleName);
};

class KoRxDynamicLinker : public KoRxObject {
    KORX_DECLARE(KoRxDynamicLinker);

    KoRxDynamicLinker();
    ~KoRxDynamicLinker() override;

    // Loads the shared library at fileName ('\' and '/' both separate folders), finds its
    // korxEntryPoint and sends kInitAppMsg. True when the module is (already) loaded. Fails,
    // leaving nothing loaded, when the file cannot be opened, has no entry point or its entry
    // point answers kRetError. With printit, a failure is printed on the command line.
    bool loadModule(const wchar_t* fileName, bool printit = false);
    // Sends kUnloadAppMsg and closes the library. Refused (false) when the module is not loaded,
    // is locked, or its entry point answers kRetError.
    bool unloadModule(const wchar_t* moduleName, bool printit = false);
    // A module is known by its path, its file name or its bare name: "/x/libFoo.so", "libFoo.so",
    // "libFoo" and "Foo" all name the same module (case ignored).
    bool isApplicationLoaded(const wchar_t* moduleName) const;
    // Full paths of the loaded modules, in load order.
    std::vector<std::wstring> loadedModules() const;

    // appId is the packet of the module's kInitAppMsg. A locked module cannot be unloaded.
    bool lockApplication(void* appId);
    bool unlockApplication(void* appId);
    bool isAppLocked(void* appId) const;
    // The application id of a loaded module, or null.
    void* appIdOf(const wchar_t* moduleName) const;

    // Sends a message to one module (kRetError when appId is unknown) or to every loaded module
    // (in load order; in reverse order for kUnloadDwgMsg and kQuitMsg). broadcast returns kRetOK
    // when every module did.
    KoRx::AppRetCode sendMessage(void* appId, KoRx::AppMsgCode msg, void* pkt);
    KoRx::AppRetCode broadcast(KoRx::AppMsgCode msg, void* pkt);

    // Puts the service into "ServiceDictionary" under serviceName, remembering the module whose
    // entry point is running (none for host services). Returns service, now owned by the
    // dictionary; null, leaving it the caller's, when the name is taken or an argument is missing.
    KoRxObject* registerService(const wchar_t* serviceName, KoRxService* service);
    bool isServiceRegistered(const wchar_t* serviceName) const;
    KoRxService* findService(const wchar_t* serviceName) const;
    // An exported symbol of the module that registered the service (of the host library for host
    // services), or of the loaded module of that name. Null when neither is found or the symbol
    // is missing.
    void* getSymbolAddress(const wchar_t* serviceOrModuleName, const wchar_t* symbol) const;

    void addReactor(KoRxDLinkerReactor* reactor);
    void removeReactor(KoRxDLinkerReactor* reactor);

private:
    struct Module;
    struct Impl;
    Impl* m_impl;
};

KoRxDynamicLinker* korxDynamicLinker();

// Made by the "KernelServices" service: dictionaries for modules' own registry entries.
class KoRxKernel : public KoRxService {
    KORX_DECLARE(KoRxKernel);
    // A new dictionary; with filter, it accepts only objects of that class or below.
    virtual KoRxDictionary* newKoRxDictionary(bool ignoreCase = false, bool deleteObjects = true,
                                              const KoRxClass* filter = nullptr);
};
