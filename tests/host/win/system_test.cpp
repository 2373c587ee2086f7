/*
 * Checks the host's Win32-style calls for libraries, timers, windows, GUIDs, memory and images,
 * mostly through return values and last-error codes. Timer callbacks carry no user pointer, so
 * they report through the shared g_fired list, which both timer tests clear before setting timers.
 * One of those tests moves the clock by hand, the other really sleeps. The memory and image tests
 * use no fixture and reset the host themselves.
 */
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "KoText.h"
#include "WinTestHome.h"
#include "kowin.h"

class WinSystemTest : public WinTestHome {};

TEST_F(WinSystemTest, LibrariesLoadByPathOrDllNameAndRelease)
{
    const std::wstring path = kohost::fromUtf8(WIN_TEST_LIBRARY);
    HMODULE byPath = LoadLibraryW(path.c_str());
    ASSERT_NE(byPath, nullptr);
    HMODULE byName = LoadLibrary(L"rx_no_entry_module.dll");
    EXPECT_EQ(byName, byPath) << "a .dll name finds the library in the module folder";

    auto fn = reinterpret_cast<int (*)()>(reinterpret_cast<void*>(GetProcAddress(byPath, "rxNotAModule")));
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(fn(), 1);
    EXPECT_EQ(Mac_GetCurrentModule(reinterpret_cast<const void*>(fn)), byPath);
    EXPECT_EQ(GetProcAddress(byPath, "noSuchFunction"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));

    wchar_t name[1024];
    DWORD n = GetModuleFileNameW(byPath, name, 1024);
    EXPECT_EQ(std::filesystem::canonical(kohost::toUtf8(std::wstring(name, n))),
              std::filesystem::canonical(WIN_TEST_LIBRARY));
    wchar_t small[4];
    // On truncation the result is the buffer size, not the length needed: three characters and the
    // terminator fill the four places, and the last error tells of the cut.
    EXPECT_EQ(GetModuleFileNameW(byPath, small, 4), 4u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(small[3], L'\0');

    // The host's own code belongs to the host library.
    EXPECT_EQ(Mac_GetCurrentModule(reinterpret_cast<const void*>(&SetTimer)), GetModuleHandleW(L"libmorvik.so"));
    EXPECT_NE(GetModuleHandleW(nullptr), nullptr);
    EXPECT_GT(GetModuleFileNameW(nullptr, name, 1024), 0u);
    // The program's code names the program's file by its full path, however it was started.
    HMODULE program = Mac_GetCurrentModule("a text of this program");
    EXPECT_EQ(program, GetModuleHandleW(nullptr));
    n = GetModuleFileNameW(program, name, 1024);
    // Only the expected side is made canonical, so the returned path must already be absolute and
    // free of symbolic links. The library check above resolves both sides.
    EXPECT_EQ(std::filesystem::path(kohost::toUtf8(std::wstring(name, n))),
              std::filesystem::canonical("/proc/self/exe"));

    kohost::setModuleString(byPath, 240, L"Select a point or [Auto]");
    wchar_t text[8];
    // Eight places hold seven characters and the terminator, which is why the text ends after the
    // space. The failed load below must also clear the buffer, which still holds this text.
    EXPECT_EQ(LoadString(byPath, 240, text, 8), 7) << "cut to the buffer";
    EXPECT_STREQ(text, L"Select ");
    EXPECT_EQ(LoadString(nullptr, 240, text, 8), 0) << "the host has no such string";
    EXPECT_STREQ(text, L"");

    // Loading by path and by name gave one handle but counted as two loads, so two releases
    // succeed and the third fails.
    EXPECT_TRUE(FreeLibrary(byName));
    EXPECT_TRUE(FreeLibrary(byPath));
    EXPECT_FALSE(FreeLibrary(byPath)) << "each load is released once";

    for (const wchar_t* missing : {L"/no/such/lib.so", L"KoNoSuchLibrary19.dll", L""}) {
        // Clears the code left by the previous round, which would otherwise satisfy the check even
        // if this call set none.
        SetLastError(0);
        EXPECT_EQ(LoadLibraryW(missing), nullptr) << kohost::toUtf8(missing);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    }
}

namespace {
std::vector<std::string> g_fired;
// A message other than WM_TIMER adds a question mark to the id, so the comparison with plain ids
// fails.
void note(HWND, UINT msg, UINT_PTR id, DWORD) { g_fired.push_back(std::to_string(id) + (msg == WM_TIMER ? "" : "?")); }
UINT_PTR g_self = 0;
// Removes its own timer while that timer is being fired, so the timer loop must cope with its set
// changing during a callback.
void killsItself(HWND, UINT, UINT_PTR id, DWORD)
{
    g_fired.push_back("self");
    KillTimer(nullptr, id);
}

class TimerWindow : public CWnd {
public:
    std::vector<UINT_PTR> ticks;
    // For WM_TIMER, wParam carries the timer's id.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_TIMER)
            ticks.push_back(wParam);
        return 0;
    }
};
} // namespace

TEST_F(WinSystemTest, TimersFireInTimeOrder)
{
    g_fired.clear();
    kohost::advanceTimers(0); // from here on the test moves the clock
    UINT_PTR a = SetTimer(nullptr, 99, 300, &note);
    UINT_PTR b = SetTimer(nullptr, 99, 200, &note);
    ASSERT_NE(a, b) << "without a window every timer gets its own id";
    g_self = SetTimer(nullptr, 0, 250, &killsItself);
    // From 0 to 650, b is due at 200, 400 and 600, a at 300 and 600, and the self-killing timer
    // once at 250. At 600 both a and b are due, and a must come first.
    kohost::advanceTimers(650);
    const std::string A = std::to_string(a), B = std::to_string(b);
    EXPECT_EQ(g_fired, (std::vector<std::string>{B, "self", A, B, A, B}));
    EXPECT_EQ(kohost::msUntilNextTimer(), 150) << "b is due again at 800";

    EXPECT_TRUE(KillTimer(nullptr, a));
    EXPECT_FALSE(KillTimer(nullptr, a));
    g_fired.clear();
    // The clock goes from 650 to 850, so b fires once, at 800.
    kohost::advanceTimers(200);
    EXPECT_EQ(g_fired, (std::vector<std::string>{B}));

    // A window's timer replaces its namesake; without a callback the window gets WM_TIMER.
    TimerWindow w;
    ASSERT_TRUE(w.CreateEx(0));
    EXPECT_EQ(SetTimer(w.GetSafeHwnd(), 8209, 1000, nullptr), 8209u);
    // Setting the same id again restarts the timer with the new period: from 850 it ticks at 950
    // and 1050, within the 250 ms moved below. One kill then leaves nothing pending, shown by -1,
    // so the 1000 ms timer did not survive beside it.
    EXPECT_EQ(SetTimer(w.GetSafeHwnd(), 8209, 100, nullptr), 8209u);
    EXPECT_TRUE(KillTimer(nullptr, b));
    kohost::advanceTimers(250);
    EXPECT_EQ(w.ticks, (std::vector<UINT_PTR>{8209, 8209}));
    EXPECT_TRUE(KillTimer(w.GetSafeHwnd(), 8209));
    EXPECT_EQ(kohost::msUntilNextTimer(), -1);
}

TEST_F(WinSystemTest, LateTimersFireOnceInTheHostLoop)
{
    g_fired.clear();
    UINT_PTR later = SetTimer(nullptr, 0, 60000, &note);
    UINT_PTR fast = SetTimer(nullptr, 0, 10, &note);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    // Unlike advanceTimers, which replays each missed period, this fires an overdue timer once.
    // The 60-second timer is not yet due and must stay silent.
    kohost::runDueTimers();
    EXPECT_EQ(g_fired, (std::vector<std::string>{std::to_string(fast)})) << "five periods late, it fires once";
    KillTimer(nullptr, fast);
    KillTimer(nullptr, later);
}

namespace {
// Must be created with new, since it deletes itself once its window is destroyed. The counter is
// static so that it can be read after the object is gone.
class SelfOwned : public CWnd {
public:
    static int destroyed;
    std::vector<UINT> messages;
    LRESULT WindowProc(UINT message, WPARAM, LPARAM lParam) override
    {
        messages.push_back(message);
        // Echoing lParam lets a SendMessage result prove that the message reached this window.
        return lParam;
    }

protected:
    void PostNcDestroy() override
    {
        ++destroyed;
        delete this;
    }
};
int SelfOwned::destroyed = 0;
} // namespace

TEST_F(WinSystemTest, WindowsHandlesVisibilityAndDestruction)
{
    auto* w = new SelfOwned();
    ASSERT_TRUE(w->CreateEx(WS_POPUP | WS_CAPTION));
    HWND h = w->GetSafeHwnd();
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(w->CreateEx(0));
    EXPECT_EQ(CWnd::FromHandle(h), w);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
    EXPECT_FALSE(w->IsWindowVisible());
    // ShowWindow returns whether the window was visible before, not whether the call worked, so
    // the first show gives false and the hide gives true.
    EXPECT_FALSE(w->ShowWindow(SW_SHOWNA));
    EXPECT_TRUE(w->IsWindowVisible());
    EXPECT_TRUE(w->ShowWindow(SW_HIDE));
    EXPECT_FALSE(w->IsWindowVisible());
    // WS_CAPTION includes the WS_BORDER bit, so the removal must come before the addition. The
    // other order would leave only WS_POPUP.
    EXPECT_TRUE(w->ModifyStyle(WS_CAPTION, WS_BORDER));
    EXPECT_EQ(w->GetStyle(), static_cast<DWORD>(WS_POPUP | WS_BORDER));
    EXPECT_EQ(SendMessage(h, WM_MOUSEMOVE, 0, MAKELONG(3, 4)), MAKELONG(3, 4));
    w->SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), w);

    SelfOwned::destroyed = 0;
    // After this call w dangles, so the checks below use only the saved handle and the static
    // counter. A live window would have echoed the 1 sent to it; the 0 shows that none answered.
    EXPECT_TRUE(w->DestroyWindow()); // deletes itself
    EXPECT_EQ(SelfOwned::destroyed, 1);
    EXPECT_EQ(CWnd::FromHandle(h), nullptr);
    EXPECT_EQ(CWnd::GetFocus(), nullptr);
    EXPECT_EQ(SendMessage(h, WM_MOUSEMOVE, 0, 1), 0);

    POINT p;
    SetCursorPos(120, 45);
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p.x, 120);
    EXPECT_EQ(p.y, 45);
    // With no window, client and screen coordinates are the same, so the point stays put.
    EXPECT_TRUE(ScreenToClient(nullptr, &p));
    EXPECT_EQ(p.x, 120);
}

TEST(WinGuidTest, CreateFormatAndParse)
{
    GUID a, b;
    ASSERT_EQ(CoCreateGuid(&a), S_OK);
    ASSERT_EQ(CoCreateGuid(&b), S_OK);
    EXPECT_NE(a, b);
    // The top four bits of Data3 hold the GUID version; 4 marks a random one.
    EXPECT_EQ(a.Data3 >> 12, 4);
    wchar_t text[39];
    // 32 hex digits, four hyphens and two braces make 38 characters, and the result also counts
    // the terminator. A buffer of 38 is therefore one short and gives 0 at the end of this test.
    EXPECT_EQ(StringFromGUID2(a, text, 39), 39);
    EXPECT_EQ(std::wcslen(text), 38u);
    GUID back{};
    ASSERT_EQ(CLSIDFromString(text, &back), S_OK);
    EXPECT_TRUE(IsEqualGUID(a, back));

    const GUID known = {0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    LPOLESTR s = nullptr;
    ASSERT_EQ(StringFromCLSID(known, &s), S_OK);
    EXPECT_STREQ(s, L"{12345678-9ABC-DEF0-0123-456789ABCDEF}");
    // StringFromCLSID allocates the string, and the caller must release it with this call.
    CoTaskMemFree(s);
    ASSERT_EQ(CLSIDFromString(L"{12345678-9abc-def0-0123-456789abcdef}", &back), S_OK);
    EXPECT_EQ(back, known);
    // In turn: empty, no braces, a G as a digit, a hyphen one place late at the right total
    // length, and text after the closing brace.
    for (const wchar_t* bad : {L"", L"12345678-9ABC-DEF0-0123-456789ABCDEF", L"{12345678-9ABC-DEF0-0123-456789ABCDEG}",
                               L"{123456789-ABC-DEF0-0123-456789ABCDEF}", L"{12345678-9ABC-DEF0-0123-456789ABCDEF}x"})
        EXPECT_EQ(CLSIDFromString(bad, &back), CO_E_CLASSSTRING) << kohost::toUtf8(bad);
    EXPECT_EQ(StringFromGUID2(known, text, 38), 0);
}

TEST(WinMemoryTest, MovableBlocksLocaleAndBitmaps)
{
    kohost::KoHost::reset();
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 64);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(GlobalSize(g), 64u);
    auto* p = static_cast<BYTE*>(GlobalLock(g));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[63], 0);
    // GlobalUnlock returns true only while locks remain, so both the final unlock and one on an
    // unlocked block give false.
    EXPECT_FALSE(GlobalUnlock(g)) << "the last unlock";
    EXPECT_FALSE(GlobalUnlock(g));
    EXPECT_EQ(GlobalFree(g), nullptr);
    EXPECT_EQ(GlobalLock(g), nullptr);

    wchar_t sep[4];
    // The count includes the terminator, so a one-character separator gives 2.
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, sep, 4), 2);
    EXPECT_STREQ(sep, L".");
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, sep, 4), 2);
    EXPECT_STREQ(sep, L",");
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, 0x9999, sep, 4), 0);

    CBitmap bmp;
    EXPECT_FALSE(bmp.LoadBitmap(22721));
    EXPECT_EQ(bmp.GetSafeHandle(), nullptr);
    ASSERT_TRUE(bmp.CreateBitmap(16, 8, 1, 32, nullptr));
    BITMAP info{};
    EXPECT_EQ(bmp.GetBitmap(&info), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(info.bmWidth, 16);
    // 16 pixels of 32 bits take 64 bytes a row.
    EXPECT_EQ(info.bmWidthBytes, 64);
    EXPECT_TRUE(bmp.DeleteObject());
    EXPECT_FALSE(bmp.DeleteObject());
}

TEST(WinImageTest, ImageListsHoldCopiesOfIcons)
{
    kohost::KoHost::reset();
    std::vector<std::uint32_t> pixels(16 * 16, 0xFF00FF00u);
    HICON icon = CreateIcon(nullptr, 16, 16, 1, 32, nullptr, reinterpret_cast<const BYTE*>(pixels.data()));
    ASSERT_NE(icon, nullptr);
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ImageList_AddIcon(list, icon), 0);
    EXPECT_TRUE(DestroyIcon(icon)) << "the list keeps its own copy";
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_EQ(ImageList_GetImageCount(list), 1);
    // Each icon taken out is a new one that the caller must destroy, apart from the list's copy.
    HICON out = ImageList_GetIcon(list, 0, ILD_NORMAL);
    ASSERT_NE(out, nullptr);
    int w = 0, h = 0;
    EXPECT_TRUE(kohost::iconSize(out, w, h));
    EXPECT_EQ(w, 16);
    EXPECT_TRUE(DestroyIcon(out));
    EXPECT_EQ(ImageList_GetIcon(list, 1, ILD_NORMAL), nullptr);
    EXPECT_EQ(ImageList_AddIcon(list, icon), -1) << "a destroyed icon";
    EXPECT_TRUE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
}

