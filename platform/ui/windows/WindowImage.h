// Pictures of what windows show, saved as image files (for demos, for looking
// at dialogs run under a virtual screen, and for the dialog gallery) or taken
// as a bitmap (for tests that check what a control shows).
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/windows/Handles.h"
#include "platform/ui/windows/Wnd.h"

// Saves the window (client area with its children, as drawn now) as an image
// file whose format the extension names (".png"). A null handle saves the
// whole screen: what the screen shows, or, on a platform without a screen to
// read (off-screen tests), every visible top-level window drawn at its place.
// FALSE when the window is gone or the file cannot be written.
BOOL SaveWindowImage(HWND hWnd, LPCTSTR path);
inline BOOL SaveWindowImage(const CWnd& wnd, LPCTSTR path) {
    return wnd.m_hWnd != nullptr ? SaveWindowImage(wnd.m_hWnd, path) : FALSE;
}

// The window's client area with its children, as drawn now, as a 32-bit
// bitmap of the client size (any earlier content of image is replaced).
// FALSE when the window is gone.
BOOL GetWindowImage(HWND hWnd, CBitmap& image);
