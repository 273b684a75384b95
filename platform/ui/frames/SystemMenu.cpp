// The system menu of top-level windows and what its Close item's state does
// to the toolkit window.
#include "platform/ui/frames/SystemMenu.h"
#include "platform/ui/qt/SystemMenuClose.h"

#include "platform/ui/frames/FrameMessages.h"
#include "platform/ui/frames/Menu.h"
#include "platform/ui/qt/MenuModel.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/qt/WndImpl.h"
#include "platform/ui/qt/X11Window.h"

#include <QWidget>
#include <QWindow>

namespace {

constexpr UINT kCloseOff = MF_GRAYED | MF_DISABLED;

std::unique_ptr<CMenu> MakeSystemMenu(HWND owner) {
    auto menu = std::make_unique<CMenu>();
    if (!menu->CreatePopupMenu()) {
        return nullptr;
    }
    // The window manager draws its own texts: the items carry states only.
    menu->AppendMenu(MF_STRING, SC_MOVE);
    menu->AppendMenu(MF_STRING, SC_CLOSE);
    ui::LookupMenu(menu->m_hMenu)->systemMenuOf = owner;
    return menu;
}

// The window's flags with the title-bar hints spelled out, so that one of
// them can be withdrawn without losing the others the window type implies.
Qt::WindowFlags CustomizedFlags(Qt::WindowFlags flags) {
    if (flags.testFlag(Qt::CustomizeWindowHint)) {
        return flags;
    }
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowCloseButtonHint;
    if ((flags & Qt::WindowType_Mask) == Qt::Window) {
        flags |= Qt::WindowMinMaxButtonsHint;
    }
    return flags;
}

} // namespace

CMenu* GetSystemMenu(CWnd* wnd, BOOL bRevert) {
    QWidget* widget = ui::WidgetOf(wnd);
    if (widget == nullptr || !widget->isWindow() || (wnd->GetStyle() & WS_SYSMENU) == 0) {
        return nullptr;
    }
    CWnd::Impl& impl = ui::WindowInternals::Of(*wnd);
    if (bRevert) {
        impl.systemMenu.reset();
        ui::ApplySystemMenuClose(wnd->m_hWnd);
        return nullptr;
    }
    if (impl.systemMenu == nullptr) {
        impl.systemMenu = MakeSystemMenu(wnd->m_hWnd);
    }
    return impl.systemMenu.get();
}

namespace ui {

bool IsSystemCloseAllowed(const CWnd& wnd) {
    const CMenu* menu = WindowInternals::Of(wnd).systemMenu.get();
    if (menu == nullptr) {
        return true;
    }
    const UINT state = menu->GetMenuState(SC_CLOSE, MF_BYCOMMAND);
    return state == MENU_ITEM_NONE || (state & kCloseOff) == 0;
}

void ApplySystemMenuClose(HWND hWnd) {
    CWnd* wnd = CWnd::FromHandle(hWnd);
    QWidget* widget = WidgetOf(wnd);
    if (widget == nullptr || !widget->isWindow()) {
        return;
    }
    const bool allowed = IsSystemCloseAllowed(*wnd);
    const Qt::WindowFlags before = widget->windowFlags();
    if (before.testFlag(Qt::WindowCloseButtonHint) == allowed &&
        before.testFlag(Qt::CustomizeWindowHint)) {
        return;
    }
    Qt::WindowFlags flags = CustomizedFlags(before);
    flags.setFlag(Qt::WindowCloseButtonHint, allowed);
    // Set on the existing native window: a widget's setWindowFlags would
    // make a new one and hide the window (a modal dialog among them).
    widget->overrideWindowFlags(flags);
    if (QWindow* window = widget->windowHandle()) {
        window->setFlags(flags);
        XOfferClose(window, allowed);
    }
}

} // namespace ui
