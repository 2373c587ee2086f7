#include "ed/KoEdUIContext.h"

#include "KoHost.h"

#include <algorithm>

static kohost::KoRxClassSpec korxSpec_KoEdUIContext(L"KoEdUiContext", &KoRxObject::desc, nullptr, nullptr, nullptr,
                                                    0);
KORX_DEFINE_MEMBERS_(KoEdUIContext)

namespace {

struct ContextMenuArea : kohost::KoHostArea {
    struct ObjectEntry {
        const KoRxClass* cls;
        KoEdUIContext* context;
        const void* app;
    };
    struct DefaultEntry {
        KoEdUIContext* context;
        const void* app;
        std::wstring name;
    };
    std::vector<ObjectEntry> objects;
    std::vector<DefaultEntry> defaults;
};

ContextMenuArea& cma() { return kohost::KoHost::instance().area<ContextMenuArea>(); }

} // namespace

bool koedAddObjectContextMenu(KoRxClass* pClass, KoEdUIContext* pContext, const void* appId)
{
    if (!pClass || !pContext)
        return false;
    auto& v = cma().objects;
    if (std::any_of(v.begin(), v.end(), [&](const auto& e) { return e.cls == pClass && e.context == pContext; }))
        return false;
    v.push_back({pClass, pContext, appId});
    return true;
}

bool koedRemoveObjectContextMenu(KoRxClass* pClass, KoEdUIContext* pContext)
{
    auto& v = cma().objects;
    auto it = std::find_if(v.begin(), v.end(), [&](const auto& e) { return e.cls == pClass && e.context == pContext; });
    if (it == v.end())
        return false;
    v.erase(it);
    return true;
}

bool koedAddDefaultContextMenu(KoEdUIContext* pContext, const void* appId, const wchar_t* appName)
{
    if (!pContext)
        return false;
    auto& v = cma().defaults;
    if (std::any_of(v.begin(), v.end(), [&](const auto& e) { return e.context == pContext; }))
        return false;
    v.push_back({pContext, appId, appName ? appName : L""});
    return true;
}

bool koedRemoveDefaultContextMenu(KoEdUIContext* pContext)
{
    auto& v = cma().defaults;
    auto it = std::find_if(v.begin(), v.end(), [&](const auto& e) { return e.context == pContext; });
    if (it == v.end())
        return false;
    v.erase(it);
    return true;
}

namespace kohost {

std::vector<KoEdUIContext*> objectContextMenusFor(const KoRxClass* cls)
{
    std::vector<KoEdUIContext*> out;
    for (const KoRxClass* c = cls; c; c = c->myParent())
        for (const auto& e : cma().objects)
            if (e.cls == c)
                out.push_back(e.context);
    return out;
}

std::vector<KoEdUIContext*> defaultContextMenus()
{
    std::vector<KoEdUIContext*> out;
    for (const auto& e : cma().defaults)
        out.push_back(e.context);
    return out;
}

} // namespace kohost
