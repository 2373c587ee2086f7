#include "rx/KoRxSystem.h"

#include <cstdio>
#include <cstdlib>

#include "KoRxArea.h"
#include "KoText.h"
#include "rx/KoRxDynamicLinker.h"
#include "rx/KoRxEvent.h"

namespace kohost {

namespace {
// The area while it is being torn down: the registry's entries may still look things up as they
// go, and must find this area rather than make a new one.
KoRxArea* g_dying = nullptr;
} // namespace

KoRxArea::KoRxArea()
{
    sysRegistry = new KoRxDictionary();
    classDictionary = new KoRxDictionary();
    sysRegistry->atPut(KORX_CLASS_DICTIONARY, classDictionary);
    auto* services = new KoRxDictionary();
    sysRegistry->atPut(KORX_SERVICE_DICTIONARY, services);
    sysRegistry->atPut(KORX_DYNAMIC_LINKER, new KoRxDynamicLinker());
    services->atPut(L"KernelServices", new KoRxKernel());
    sysRegistry->atPut(KORX_EVENT_OBJECT, new KoRxEvent());
    bumpClassGeneration(true);
}

KoRxArea::~KoRxArea()
{
    // Everything but the class dictionary goes first, newest first, while classes still resolve.
    KoRxArea* outer = g_dying;
    g_dying = this;
    KoRxDictionary* classes = classDictionary;
    sysRegistry->remove(static_cast<const KoRxObject*>(classes));
    delete sysRegistry;
    sysRegistry = nullptr;
    g_dying = outer;
    bumpClassGeneration(false);
    classDictionary = nullptr;
    delete classes;
}

KoRxArea& rxArea()
{
    if (g_dying)
        return *g_dying;
    KoRxArea& area = KoHost::instance().area<KoRxArea>();
    if (!area.classesRegistered) {
        area.classesRegistered = true;
        KoRxClassSpec::registerAll();
    }
    return area;
}

KoRxArea* findRxArea()
{
    if (g_dying)
        return g_dying;
    return KoHost::exists() ? KoHost::instance().findArea<KoRxArea>() : nullptr;
}

KoAbortHandler setAbortHandler(KoAbortHandler handler)
{
    KoRxArea& area = rxArea();
    KoAbortHandler previous = area.abortHandler;
    area.abortHandler = handler;
    return previous;
}

KoHostAbort::KoHostAbort(const wchar_t* message)
    : std::runtime_error(toUtf8(message ? message : L"")), m_message(message ? message : L"")
{
}

static void throwAbort(const wchar_t* message) { throw KoHostAbort(message); }

KoAbortInterceptor::KoAbortInterceptor() : m_previous(setAbortHandler(&throwAbort)) {}

KoAbortInterceptor::~KoAbortInterceptor()
{
    if (KoRxArea* area = findRxArea())
        area->abortHandler = m_previous;
}

} // namespace kohost

KoRxDictionary* korxSysRegistry() { return kohost::rxArea().sysRegistry; }

KoRxDictionary* korxClassDictionary()
{
    return dynamic_cast<KoRxDictionary*>(korxSysRegistry()->at(KORX_CLASS_DICTIONARY));
}

KoRxDictionary* korxServiceDictionary()
{
    return dynamic_cast<KoRxDictionary*>(korxSysRegistry()->at(KORX_SERVICE_DICTIONARY));
}

void korxAbort(const wchar_t* message)
{
    if (kohost::KoRxArea* area = kohost::findRxArea())
        if (area->abortHandler)
            area->abortHandler(message);
    std::fprintf(stderr, "morvik: fatal error: %s\n", kohost::toUtf8(message ? message : L"").c_str());
    std::fflush(stderr);
    std::abort();
}
