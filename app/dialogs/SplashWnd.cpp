#include "app/dialogs/SplashWnd.h"

#include "app/shell/VersionText.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/GdiObjects.h"
#include "platform/ui/WindowDc.h"

namespace {

constexpr UINT_PTR SPLASH_TIMER = 1;
constexpr COLORREF FRAME_COLOR = 0x004000;
constexpr int NOTICE_FONT_HEIGHT = 16;
constexpr int NOTICE_RIGHT_MARGIN = 16;

BOOL g_bShowSplash = FALSE;
CSplashWnd* g_pSplashWnd = nullptr;

// The input messages that end the splash.
bool EndsSplash(UINT message) {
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
    if (!g_bShowSplash || g_pSplashWnd != nullptr)
        return;
    auto* splash = new CSplashWnd;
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
    if (g_pSplashWnd == nullptr || !EndsSplash(message))
        return FALSE;
    g_pSplashWnd->HideSplashScreen();
    return TRUE;
}

CSplashWnd::~CSplashWnd() {
    if (g_pSplashWnd == this)
        g_pSplashWnd = nullptr;
}

BOOL CSplashWnd::Create(CWnd* pParent) {
    if (!m_dib.Load(IDB_SPLASH))
        return FALSE;
    const CSize size = m_dib.GetSize();
    const CRect rect(0, 0, size.cx, size.cy);
    return CWnd::Create(nullptr, WS_POPUP | WS_VISIBLE, rect, pParent);
}

int CSplashWnd::OnCreate() {
    const CSize size = m_dib.GetSize();
    const int x = (GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2;
    MoveWindow(x > 0 ? x : 0, y > 0 ? y : 0, size.cx, size.cy, FALSE);
    SetTimer(SPLASH_TIMER, SPLASH_TIME_MS);
    return CWnd::OnCreate();
}

void CSplashWnd::OnPaint() {
    CPaintDC dc(this);
    m_dib.Draw(&dc);
    CRect client;
    GetClientRect(&client);
    CBrush frame(FRAME_COLOR);
    dc.FrameRect(&client, &frame);

    DWORD ms = 0, ls = 0;
    CString notice;
    if (!GetResourceModuleVersion(&ms, &ls, &notice) || notice.IsEmpty())
        return;
    const std::string text(SplashNotice(notice));
    CFont font;
    font.CreateFont(NOTICE_FONT_HEIGHT, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 16, nullptr);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    const CSize extent = dc.GetTextExtent(text);
    dc.TextOut(client.Width() - extent.cx - NOTICE_RIGHT_MARGIN, client.Height() - 2 * extent.cy,
               text);
    dc.SelectObject(oldFont);
}

void CSplashWnd::OnTimer(UINT_PTR idEvent) {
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
    DestroyWindow();
    if (owner != nullptr)
        owner->UpdateWindow();
}

void CSplashWnd::PostNcDestroy() {
    delete this;
}
