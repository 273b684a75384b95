#include "platform/ui/qt/X11Window.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace ui {

namespace {

xcb_connection_t* XConnection() {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The Motif window-manager hints: flags, functions, decorations, input
// mode, status.
constexpr uint32_t kMwmHintsFunctions = 1;
constexpr uint32_t kMwmFuncAll = 1;
constexpr uint32_t kMwmFuncEach = 2 | 4 | 8 | 16 | 32; // resize, move, minimise, maximise, close
constexpr uint32_t kMwmFuncClose = 32;

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace

bool XPointerButtonHeld() {
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr) {
        return false;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr) {
        return false;
    }
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr);
    if (reply == nullptr) {
        return false;
    }
    const bool held =
        (reply->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3)) != 0;
    std::free(reply);
    return held;
}

void XAnnounceOwner(QWindow* window, QWindow* owner) {
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr || window == nullptr || owner == nullptr) {
        return;
    }
    const auto ownerId = static_cast<xcb_window_t>(owner->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &ownerId);
    xcb_flush(connection);
}

void XOfferClose(QWindow* window, bool offered) {
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr || window == nullptr || window->handle() == nullptr) {
        return;
    }
    const xcb_atom_t atom = InternAtom(connection, "_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    uint32_t hints[5] = {0, kMwmFuncAll, 0, 0, 0};
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, atom, atom, 0, 5), nullptr);
    if (reply != nullptr && xcb_get_property_value_length(reply) == sizeof hints) {
        std::memcpy(hints, xcb_get_property_value(reply), sizeof hints);
    }
    std::free(reply);
    // "Every function" (no function flag, or the all bit) spelled out.
    uint32_t functions = hints[1];
    if ((hints[0] & kMwmHintsFunctions) == 0 || (functions & kMwmFuncAll) != 0) {
        functions = kMwmFuncEach;
    }
    functions = offered ? (functions | kMwmFuncClose) : (functions & ~kMwmFuncClose);
    hints[0] |= kMwmHintsFunctions;
    hints[1] = functions;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom, atom, 32, 5, hints);
    xcb_flush(connection);
}

} // namespace ui
