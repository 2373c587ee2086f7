#include "ap/KoApApp.h"

#include "KoHost.h"
#include "ap/KoApDocManager.h"
#include "win/CWnd.h"

#include <memory>

namespace {

struct AppArea : kohost::KoHostArea {
    KoApApp app;
    std::unique_ptr<CWnd> main;
};

AppArea& appArea()
{
    return kohost::KoHost::instance().area<AppArea>();
}

} // namespace

KoApApp& KoApApp::theApp()
{
    return appArea().app;
}

CWnd* KoApApp::mainWindow()
{
    AppArea& a = appArea();
    if (!a.main) {
        a.main = std::make_unique<CWnd>();
        a.main->CreateEx(WS_VISIBLE);
    }
    return a.main.get();
}

HWND KoApApp::mainWindowHandle()
{
    return mainWindow()->GetSafeHwnd();
}

CWnd* KovaGetCurrentDwgView()
{
    return curDoc() ? KoApApp::theApp().mainWindow() : nullptr;
}
