/*
 * Keeps at most one splash window, held in a file-scope pointer. ShowSplashScreen creates it when
 * enabled and none exists; Create loads the bitmap and makes a top-most pop-up of that size;
 * OnCreate centres it; OnPaint draws the picture, a frame and the notice, starting the hide timer
 * on the first paint. The timer, a click or key on the splash, or PreTranslateAppMessage for a
 * press anywhere calls HideSplashScreen, which destroys the window. PostNcDestroy then deletes the
 * object and the destructor clears the pointer, so a later ShowSplashScreen may create a new one.
 */
#include "app/dialogs/SplashWnd.h"

#include "app/shell/VersionText.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/gdi/WindowDc.h"
#include "platform/ui/windows/Desktop.h"
#include "platform/ui/windows/WindowExStyle.h"

namespace {

// The id that SetTimer gets and OnTimer checks.
constexpr UINT_PTR SPLASH_TIMER = 1;
constexpr COLORREF FRAME_COLOR = 0x004000;
constexpr int NOTICE_FONT_HEIGHT = 16;
constexpr int NOTICE_RIGHT_MARGIN = 16;

// Set by EnableSplashScreen; while it is FALSE, ShowSplashScreen creates nothing.
BOOL g_bShowSplash = FALSE;
CSplashWnd* g_pSplashWnd = nullptr;

// The input messages that end the splash.
bool EndsSplash(UINT message) {
    // Button presses in the client and non-client areas and key presses, system keys included, end
    // the splash; moves, releases and every other message do not.
    switch (message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

} // namespace

void CSplashWnd::EnableSplashScreen(BOOL bEnable) {
    g_bShowSplash = bEnable;
}

void CSplashWnd::ShowSplashScreen(CWnd* pParent) {
    // Returning when a splash already exists keeps at most one.
    if (!g_bShowSplash || g_pSplashWnd != nullptr)
        return;
    auto* splash = new CSplashWnd;
    // Set before Create; if Create fails, the delete below runs the destructor, which sets the
    // pointer back to null.
    g_pSplashWnd = splash;
    if (!splash->Create(pParent)) {
        delete splash;
        return;
    }
    splash->UpdateWindow();
}

CSplashWnd* CSplashWnd::GetSplash() {
    return g_pSplashWnd;
}

BOOL CSplashWnd::PreTranslateAppMessage(UINT message) {
    // With no splash, or a message that does not end it, FALSE lets the message go on as usual.
    if (g_pSplashWnd == nullptr || !EndsSplash(message))
        return FALSE;
    g_pSplashWnd->HideSplashScreen();
    return TRUE;
}

CSplashWnd::~CSplashWnd() {
    // Only the current splash clears the pointer, so a stray object cannot reset it.
    if (g_pSplashWnd == this)
        g_pSplashWnd = nullptr;
}

BOOL CSplashWnd::Create(CWnd* pParent) {
    // Without the bitmap no window is made, and ShowSplashScreen then deletes the object.
    if (!m_dib.Load(IDB_SPLASH))
        return FALSE;
    const CSize size = m_dib.GetSize();
    const CRect rect(0, 0, size.cx, size.cy);
    // A pop-up without a caption, above every window that is not top-most
    // (the main window shows after it and stays below it).
    if (!CWnd::Create(nullptr, WS_POPUP, rect, pParent))
        return FALSE;
    ModifyWindowStyleEx(this, 0, WS_EX_TOPMOST);
    ShowWindow(SW_SHOW);
    return TRUE;
}

int CSplashWnd::OnCreate() {
    const CSize size = m_dib.GetSize();
    // Centres the window on the screen. A bitmap larger than the screen gives a negative offset,
    // and that offset is clamped to 0 so the top-left corner stays visible: a 1200-wide bitmap on
    // a 1024-wide screen gives x = -88, moved to 0.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2;
    MoveWindow(x > 0 ? x : 0, y > 0 ? y : 0, size.cx, size.cy, FALSE);
    return CWnd::OnCreate();
}

void CSplashWnd::OnPaint() {
    // The window manager shows the window, and the program paints it, only
    // once start-up lets the messages run: the picture's time counts from
    // its first paint, so that it is seen for the whole of it.
    if (!m_bTimerStarted) {
        m_bTimerStarted = TRUE;
        SetTimer(SPLASH_TIMER, SPLASH_TIME_MS);
    }
    CPaintDC dc(this);
    m_dib.Draw(&dc);
    CRect client;
    GetClientRect(&client);
    CBrush frame(FRAME_COLOR);
    dc.FrameRect(&client, &frame);

    // Only the notice string is drawn; the version numbers are not used. A failed lookup or an
    // empty notice leaves just the picture and the frame.
    DWORD ms = 0, ls = 0;
    CString notice;
    if (!GetResourceModuleVersion(&ms, &ls, &notice) || notice.IsEmpty())
        return;
    const std::string text(SplashNotice(notice));
    CFont font;
    font.CreateFont(NOTICE_FONT_HEIGHT, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 16, nullptr);
    // The old font is put back at the end, while the local font still exists.
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    const CSize extent = dc.GetTextExtent(text);
    // The text is right-aligned NOTICE_RIGHT_MARGIN pixels from the right edge, with its top two
    // text heights above the bottom. For a 400×300 client and a 120×16 text it is drawn at (264,
    // 268).
    dc.TextOut(client.Width() - extent.cx - NOTICE_RIGHT_MARGIN, client.Height() - 2 * extent.cy,
               text);
    dc.SelectObject(oldFont);
}

void CSplashWnd::OnTimer(UINT_PTR idEvent) {
    // Timers with any other id are ignored.
    if (idEvent == SPLASH_TIMER)
        HideSplashScreen();
}

void CSplashWnd::OnLButtonDown(UINT, CPoint) {
    HideSplashScreen();
}

void CSplashWnd::OnKeyDown(UINT, UINT, UINT) {
    HideSplashScreen();
}

void CSplashWnd::HideSplashScreen() {
    CWnd* owner = GetOwner();
    // The owner is fetched first, because destroying the window ends in PostNcDestroy deleting
    // this object.
    DestroyWindow();
    // The owner repaints the area the splash covered.
    if (owner != nullptr)
        owner->UpdateWindow();
}

void CSplashWnd::PostNcDestroy() {
    // Destroying the window deletes the object, and the destructor then clears g_pSplashWnd.
    delete this;
}
