// A module built on the base library's application: it prints each hook it runs, keeps a
// drawing packet class of its own and registers the base services.
#include "OxaAppNol.h"
#include "OxaBaseServices.h"
#include "OxaDatabaseData.h"
#include "OxaDatabaseDataMgr.h"
#include "OxaRxClassDecorator.h"
#include "ed/KoEdIo.h"
#include "rx/KoRxSystem.h"

namespace {

HINSTANCE _hdllInstance = nullptr;
AFX_EXTENSION_MODULE gDll;

KoRxClass* descBaseTestPacket()
{
    return KoRxClass::cast(korxClassDictionary()->at(L"BaseTestPacket"));
}

// A runtime class made by its module's start, as module classes are.
class BaseTestPacket : public OxaDatabaseData {
public:
    KoRxClass* isA() const override { return descBaseTestPacket(); }
};

KoRxObject* makeBaseTestPacket()
{
    return new BaseTestPacket;
}

void rxInitBaseTestPacket()
{
    newKoRxClass(L"BaseTestPacket", L"OxaDatabaseData", 0, makeBaseTestPacket);
}

OxaRxClassDecorator gOxaDecoratorBaseTestPacket(L"BaseTestPacket", L"OxaDatabaseData", rxInitBaseTestPacket,
                                                descBaseTestPacket, &_hdllInstance, -1, -1);

class BaseTestApp : public OxaAppNol {
public:
    BaseTestApp() : OxaAppNol(L"BaseTest70", _hdllInstance, gDll, L"BaseTest") {}

    Kova::ErrorStatus say(const wchar_t* hook)
    {
        kohost::hostWrite(std::wstring(L"[") + hook + L"]");
        return Kova::eOk;
    }
    Kova::ErrorStatus registerServices() override
    {
        say(L"registerServices");
        if (Kova::ErrorStatus es = OxaBaseServices::registerService(this))
            return es;
        return OxaDatabaseDataMgrDictionary::registerPacketType(appName(), descBaseTestPacket());
    }
    Kova::ErrorStatus unRegisterServices() override
    {
        say(L"unRegisterServices");
        OxaDatabaseDataMgrDictionary::unRegisterPacketType(appName());
        return OxaBaseServices::unRegisterService(this);
    }
    Kova::ErrorStatus initApp() override { return say(L"initApp"); }
    Kova::ErrorStatus exitApp() override { return say(L"exitApp"); }
    Kova::ErrorStatus initDwg() override { return say(L"initDwg"); }
    Kova::ErrorStatus exitDwg() override { return say(L"exitDwg"); }
    Kova::ErrorStatus impInitAppHook() override { return say(L"impInitAppHook"); }
    Kova::ErrorStatus impExitAppHook() override { return say(L"impExitAppHook"); }
    Kova::ErrorStatus impInitAppPostHook() override { return say(L"impInitAppPostHook"); }
};

BaseTestApp* ThisApp = nullptr;

__attribute__((constructor)) void attach()
{
    _hdllInstance = Mac_GetCurrentModule(reinterpret_cast<const void*>(&attach));
    ThisApp = new BaseTestApp;
}

__attribute__((destructor)) void detach()
{
    delete ThisApp;
    ThisApp = nullptr;
}

} // namespace

extern "C" __attribute__((visibility("default"))) KoRx::AppRetCode korxEntryPoint(KoRx::AppMsgCode msg,
                                                                                  void* pkt)
{
    return ThisApp ? ThisApp->entryPoint(msg, pkt) : KoRx::kRetError;
}
