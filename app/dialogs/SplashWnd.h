// CSplashWnd: the picture shown over the main window while the program
// starts (bitmap 140 with the legal notice), a caption-less pop-up above
// every other window. It goes 2000 ms after it is first painted, or at the
// first key or mouse-button press anywhere in the program (the application
// hands each input message to PreTranslateAppMessage first), whichever comes
// first; there is at most one. A program started with a file has none.
#pragma once

#include "app/dialogs/Dib.h"
#include "platform/ui/windows/Wnd.h"

constexpr UINT IDB_SPLASH = 140;
constexpr UINT SPLASH_TIME_MS = 2000;

class CSplashWnd : public CWnd {
public:
    // Whether ShowSplashScreen shows the window (start-up decides it).
    static void EnableSplashScreen(BOOL bEnable);
    // Shows the splash over parent (the main frame, once it is created)
    // unless it is disabled or already shown.
    static void ShowSplashScreen(CWnd* pParent);
    // An input message of any window: a key or mouse-button press ends the
    // splash and is used up (TRUE); anything else is left alone.
    static BOOL PreTranslateAppMessage(UINT message);
    // The splash window now, or null.
    static CSplashWnd* GetSplash();

protected:
    int OnCreate() override;
    void OnPaint() override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void PostNcDestroy() override;

private:
    CSplashWnd() = default;
    ~CSplashWnd() override;
    BOOL Create(CWnd* pParent);
    // Destroys the splash and lets the main window paint.
    void HideSplashScreen();

    CDib m_dib;
    BOOL m_bTimerStarted = FALSE;
};
