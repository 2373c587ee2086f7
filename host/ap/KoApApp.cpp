#include "ap/KoApApp.h"

#include "KoHost.h"
#include "ap/KoApDocManager.h"
#include "ed/select/KoEdInputPointManager.h"
#include "win/CWnd.h"

#include <memory>

namespace {

// The drawing view: a mouse move sent to it makes the host process the cursor again, so the
// point monitors hear it.
class KoApDwgView : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MOUSEMOVE) {
            m_mouse.x = static_cast<std::int16_t>(lParam & 0xFFFF);
            m_mouse.y = static_cast<std::int16_t>((lParam >> 16) & 0xFFFF);
            kohost::cursorMovedAgain();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    POINT m_mouse;
};

struct KoApAppArea : kohost::KoHostArea {
    KoApApp app;
    std::unique_ptr<KoApDwgView> main;
};

KoApAppArea& appArea()
{
    return kohost::KoHost::instance().area<KoApAppArea>();
}

} // namespace

KoApApp& KoApApp::theApp()
{
    return appArea().app;
}

CWnd* KoApApp::mainWindow()
{
    KoApAppArea& a = appArea();
    if (!a.main) {
        a.main = std::make_unique<KoApDwgView>();
        a.main->CreateEx(WS_VISIBLE);
    }
    return a.main.get();
}

POINT KoApApp::lastMouseMove() const
{
    KoApAppArea& a = appArea();
    return a.main ? a.main->m_mouse : POINT();
}

HWND KoApApp::mainWindowHandle()
{
    return mainWindow()->GetSafeHwnd();
}

CWnd* KovaGetCurrentDwgView()
{
    return curDoc() ? KoApApp::theApp().mainWindow() : nullptr;
}
