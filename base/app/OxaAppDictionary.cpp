/*
 * Keeps the list of applications in a storage area of the current host. OxaAppNol adds itself when
 * constructed and removes itself when destroyed, which keeps the unowned pointers valid. The
 * lookups and remove first ask whether a host exists; only add goes straight to it.
 */
#include "OxaAppDictionary.h"

#include "KoHost.h"
#include "KoText.h"
#include "OxaAppNol.h"

#include <algorithm>

namespace {

struct AppDictionaryArea : kohost::KoHostArea {
    std::vector<OxaAppNol*> apps; // not owned
};

} // namespace

// Case is ignored, and of several applications with one name the first added is found.
OxaAppNol* OxaAppDictionary::getApp(const wchar_t* name)
{
    auto* area = kohost::KoHost::exists() ? kohost::KoHost::instance().findArea<AppDictionaryArea>() : nullptr;
    if (!name || !area)
        return nullptr;
    for (OxaAppNol* app : area->apps)
        if (kohost::equalsNoCase(app->appName(), name))
            return app;
    return nullptr;
}

// The list is a copy, so a caller can walk it while applications are added or removed.
std::vector<OxaAppNol*> OxaAppDictionary::getApps()
{
    auto* area = kohost::KoHost::exists() ? kohost::KoHost::instance().findArea<AppDictionaryArea>() : nullptr;
    return area ? area->apps : std::vector<OxaAppNol*>{};
}

// Null and applications already listed are skipped, so each stands in the list once, in the order
// of adding.
void OxaAppDictionary::add(OxaAppNol* app)
{
    auto& apps = kohost::KoHost::instance().area<AppDictionaryArea>().apps;
    if (app && std::find(apps.begin(), apps.end(), app) == apps.end())
        apps.push_back(app);
}

void OxaAppDictionary::remove(OxaAppNol* app)
{
    // An application may outlive the host it was made in.
    if (!kohost::KoHost::exists() || kohost::KoHost::shuttingDown())
        return;
    if (auto* area = kohost::KoHost::instance().findArea<AppDictionaryArea>())
        area->apps.erase(std::remove(area->apps.begin(), area->apps.end(), app), area->apps.end());
}
