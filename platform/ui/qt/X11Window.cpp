#include "platform/ui/qt/X11Window.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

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

xcb_window_t RootWindow(xcb_connection_t* connection) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen != nullptr ? screen->root : xcb_window_t{XCB_WINDOW_NONE};
}

// The 32-bit values of a window's property of the type (empty when it is
// not there).
std::vector<uint32_t> Property32(xcb_connection_t* connection, xcb_window_t window,
                                 xcb_atom_t property, xcb_atom_t type) {
    std::vector<uint32_t> values;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 4096), nullptr);
    if (reply != nullptr && reply->format == 32) {
        const auto* words = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        values.assign(words, words + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

// Queues the call each time the property of the widget's window changes.
class PropertyWatch : public QObject, public QAbstractNativeEventFilter {
public:
    PropertyWatch(QWidget* widget, xcb_atom_t property, std::function<void()> changed)
        : m_widget(widget), m_property(property), m_changed(std::move(changed)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~PropertyWatch() override {
        if (QCoreApplication* application = QCoreApplication::instance()) {
            application->removeNativeEventFilter(this);
        }
    }
    PropertyWatch(const PropertyWatch&) = delete;
    PropertyWatch& operator=(const PropertyWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || m_widget.isNull()) {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
            return false;
        }
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->atom == m_property && notify->state == XCB_PROPERTY_NEW_VALUE &&
            notify->window == static_cast<xcb_window_t>(m_widget->internalWinId())) {
            // The toolkit handles the event after the filter: the call waits.
            QMetaObject::invokeMethod(this, m_changed, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QPointer<QWidget> m_widget;
    xcb_atom_t m_property;
    std::function<void()> m_changed;
};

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

bool XWindowManagerPublishesFrames() {
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr) {
        return false;
    }
    const xcb_atom_t extents = InternAtom(connection, "_NET_FRAME_EXTENTS");
    const std::vector<uint32_t> supported =
        Property32(connection, RootWindow(connection), InternAtom(connection, "_NET_SUPPORTED"),
                   XCB_ATOM_ATOM);
    return std::find(supported.begin(), supported.end(), extents) != supported.end();
}

std::optional<QMargins> XPublishedFrame(const QWidget* widget) {
    xcb_connection_t* connection = XConnection();
    const auto id = widget != nullptr ? static_cast<xcb_window_t>(widget->internalWinId()) : 0;
    if (connection == nullptr || id == 0) {
        return std::nullopt;
    }
    // Left, right, top, bottom.
    const std::vector<uint32_t> extents =
        Property32(connection, id, InternAtom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    if (extents.size() != 4) {
        return std::nullopt;
    }
    return QMargins(static_cast<int>(extents[0]), static_cast<int>(extents[2]),
                    static_cast<int>(extents[1]), static_cast<int>(extents[3]));
}

std::unique_ptr<QObject> XWatchPublishedFrame(QWidget* widget, std::function<void()> published) {
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr) {
        return nullptr;
    }
    return std::make_unique<PropertyWatch>(widget, InternAtom(connection, "_NET_FRAME_EXTENTS"),
                                           std::move(published));
}

} // namespace ui
