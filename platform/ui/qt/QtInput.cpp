/*
 * Maps Qt keys, mouse buttons and modifiers to virtual key codes, MK_ flags and the lParam bits of
 * key messages, reading nothing but the arguments.
 */
#include "platform/ui/qt/QtInput.h"

#include "platform/ui/windows/Keys.h"
#include "platform/ui/windows/Messages.h"

#include <QKeyEvent>

namespace ui {

UINT VirtualKeyFromQt(int qtKey) {
    // Letters and digits pass through unchanged: Qt::Key_A is 0x41, the same as the virtual code
    // for A.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        return static_cast<UINT>(qtKey); // Qt and virtual codes share ASCII here
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
        // Function keys map by offset, so Qt::Key_F5, four past Key_F1, gives VK_F1 + 4. F13 and
        // beyond fall through to 0.
        return VK_F1 + static_cast<UINT>(qtKey - Qt::Key_F1);
    }
    switch (qtKey) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    default:
        return 0;
    }
}

UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    UINT flags = 0;
    if (buttons & Qt::LeftButton) {
        flags |= MK_LBUTTON;
    }
    if (buttons & Qt::RightButton) {
        flags |= MK_RBUTTON;
    }
    if (buttons & Qt::MiddleButton) {
        flags |= MK_MBUTTON;
    }
    if (modifiers & Qt::ShiftModifier) {
        flags |= MK_SHIFT;
    }
    if (modifiers & Qt::ControlModifier) {
        flags |= MK_CONTROL;
    }
    return flags;
}

LPARAM KeyMessageFlags(const QKeyEvent& event, bool keyUp) {
    constexpr LPARAM kPreviousDown = LPARAM{1} << 30;
    constexpr LPARAM kTransition = LPARAM{1} << 31;
    // Bits 0–15 hold a repeat count of 1, and bits 16–23 hold the low byte of the native scan
    // code. For example, scan code 0x1E gives 0x1E0001.
    LPARAM flags = 1 | (static_cast<LPARAM>(event.nativeScanCode() & 0xFF) << 16);
    // A release sets bit 30 (key was down) and bit 31 (transition). An auto-repeat press sets only
    // bit 30, and a first press sets neither.
    if (keyUp) {
        flags |= kPreviousDown | kTransition;
    } else if (event.isAutoRepeat()) {
        flags |= kPreviousDown;
    }
    return flags;
}

} // namespace ui
