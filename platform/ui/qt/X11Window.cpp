/*
 * Asks the X server behind the toolkit's xcb connection what the toolkit does not tell: whether a
 * mouse button is held, the window manager's frame around a top-level window, and whether the
 * window is managed; it also sets the owner and close-box hints. XServerFacts interns the needed
 * atoms once per connection and keeps track, through a native event filter, of whether the window
 * manager lists _NET_FRAME_EXTENTS. PropertyWatch queues a callback when chosen properties of one
 * widget's X window change. Every entry point first asks for the connection and answers false,
 * null or nothing when the application does not run on X.
 */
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

// Null before a QGuiApplication exists or when the platform is not the X11 one, since the native
// interface is then absent.
xcb_connection_t* XConnection() {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The Motif window-manager hints: flags, functions, decorations, input
// mode, status.
constexpr uint32_t kMwmHintsFunctions = 1;
// Within the functions word, the all bit stands apart from the single-function bits; XOfferClose
// turns the all bit into the full list before it changes the close bit.
constexpr uint32_t kMwmFuncAll = 1;
constexpr uint32_t kMwmFuncEach = 2 | 4 | 8 | 16 | 32; // resize, move, minimise, maximise, close
constexpr uint32_t kMwmFuncClose = 32;

// The root of the setup's first screen; a connection that lists no screen gives none.
xcb_window_t RootWindow(xcb_connection_t* connection) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen != nullptr ? screen->root : xcb_window_t{XCB_WINDOW_NONE};
}

// The 32-bit values of a window's property of the type (empty when it is
// not there).
std::vector<uint32_t> Property32(xcb_connection_t* connection, xcb_window_t window,
                                 xcb_atom_t property, xcb_atom_t type) {
    std::vector<uint32_t> values;
    // Asks for up to 4096 32-bit words from offset zero; a missing property, a reply of another
    // format or a failed request leaves the result empty, and freeing a null reply does nothing.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 4096), nullptr);
    if (reply != nullptr && reply->format == 32) {
        const auto* words = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        // The value length is in bytes, so four bytes make one word.
        values.assign(words, words + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

// What the layer keeps of the X server of the toolkit's connection: the
// atoms it uses, interned once, and whether the window manager lists
// _NET_FRAME_EXTENTS among what it supports, read once and again each time
// the root window's _NET_SUPPORTED changes (a window manager started or
// replaced). One lives with the application, for its connection.
class XServerFacts : public QObject, public QAbstractNativeEventFilter {
public:
    // The facts of the connection, read at the first call.
    static XServerFacts& Of(xcb_connection_t* connection) {
        // A new instance is made when none exists yet, when the application (its parent) has
        // deleted it, or when the connection differs; a replaced instance stays a child of the
        // application.
        static QPointer<XServerFacts> facts;
        if (facts.isNull() || facts->m_connection != connection) {
            facts = new XServerFacts(connection);
        }
        return *facts;
    }
    ~XServerFacts() override {
        // The filter is removed only while an application still exists to hold it.
        if (QCoreApplication* application = QCoreApplication::instance()) {
            application->removeNativeEventFilter(this);
        }
    }
    XServerFacts(const XServerFacts&) = delete;
    XServerFacts& operator=(const XServerFacts&) = delete;

    bool ListsFrameExtents() const { return m_listsFrameExtents; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit of response_type marks events sent by another client; masking it lets those
        // count as well.
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            // Only a change of _NET_SUPPORTED on the root rereads the list; the event still goes
            // on to the toolkit, since the filter returns false.
            if (notify->window == m_root && notify->atom == supported) {
                ReadSupported();
            }
        }
        return false;
    }

    xcb_atom_t frameExtents = XCB_ATOM_NONE; // _NET_FRAME_EXTENTS
    xcb_atom_t supported = XCB_ATOM_NONE;    // _NET_SUPPORTED
    xcb_atom_t wmState = XCB_ATOM_NONE;      // WM_STATE
    xcb_atom_t motifHints = XCB_ATOM_NONE;   // _MOTIF_WM_HINTS

private:
    explicit XServerFacts(xcb_connection_t* connection)
        : QObject(QCoreApplication::instance()), m_connection(connection),
          m_root(RootWindow(connection)) {
        // Every request first, then the answers: one round trip.
        struct Wanted {
            const char* name;
            xcb_atom_t* atom;
        };
        const Wanted wanted[] = {{"_NET_FRAME_EXTENTS", &frameExtents},
                                 {"_NET_SUPPORTED", &supported},
                                 {"WM_STATE", &wmState},
                                 {"_MOTIF_WM_HINTS", &motifHints}};
        std::vector<xcb_intern_atom_cookie_t> cookies;
        for (const Wanted& w : wanted) {
            // Passing zero for only_if_exists makes the server create any atom it does not know
            // yet.
            cookies.push_back(
                xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(w.name)), w.name));
        }
        // Replies are read in request order; a failed intern leaves the atom none, which the
        // readers treat as missing.
        for (size_t i = 0; i < cookies.size(); ++i) {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
            *wanted[i].atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
            std::free(reply);
        }
        // Read before the filter is installed, so the flag holds a real value from the first call
        // on.
        ReadSupported();
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    void ReadSupported() {
        const std::vector<uint32_t> atoms =
            Property32(m_connection, m_root, supported, XCB_ATOM_ATOM);
        // A failed intern of _NET_FRAME_EXTENTS gives false without searching; an absent
        // _NET_SUPPORTED gives an empty list and also false.
        m_listsFrameExtents = frameExtents != XCB_ATOM_NONE &&
                              std::find(atoms.begin(), atoms.end(), frameExtents) != atoms.end();
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    bool m_listsFrameExtents = false;
};

// The X window of a top-level widget; none without one.
xcb_window_t WindowOf(const QWidget* widget) {
    // internalWinId is zero for a widget without a native window, and zero is XCB_WINDOW_NONE.
    return widget != nullptr ? static_cast<xcb_window_t>(widget->internalWinId())
                             : xcb_window_t{XCB_WINDOW_NONE};
}

// Queues the call each time one of the properties of the widget's window
// changes.
class PropertyWatch : public QObject, public QAbstractNativeEventFilter {
public:
    PropertyWatch(QWidget* widget, std::vector<xcb_atom_t> properties,
                  std::function<void()> changed)
        : m_widget(widget), m_properties(std::move(properties)), m_changed(std::move(changed)) {
        // Stays installed for the watch's whole life; the destructor takes it out again.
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
        // Once the widget is deleted the watch reports nothing, though it stays installed until
        // its owner drops it.
        if (eventType != "xcb_generic_event_t" || m_widget.isNull()) {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
            return false;
        }
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        // Deleted properties are not reported; the window id is read anew on each event, so a
        // native window made after the watch still matches; the queued call goes to the watch
        // object and is dropped if the watch is deleted first.
        if (notify->state == XCB_PROPERTY_NEW_VALUE && notify->window == WindowOf(m_widget) &&
            std::find(m_properties.begin(), m_properties.end(), notify->atom) !=
                m_properties.end()) {
            // The toolkit handles the event after the filter: the call waits.
            QMetaObject::invokeMethod(this, m_changed, Qt::QueuedConnection);
        }
        // Returning false lets the toolkit process every event as usual.
        return false;
    }

private:
    QPointer<QWidget> m_widget;
    std::vector<xcb_atom_t> m_properties;
    std::function<void()> m_changed;
};

} // namespace

// Asks the server rather than the toolkit, so a button held over another client's window counts;
// buttons 1 to 3 are checked, and any failure reports none held.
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

// Sets WM_TRANSIENT_FOR on the window to the owner's X window; winId creates either native window
// if it does not exist yet, and the flush sends the request at once instead of leaving it
// buffered.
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
    // Unlike XAnnounceOwner, this needs the platform window to exist already and does nothing
    // otherwise.
    if (connection == nullptr || window == nullptr || window->handle() == nullptr) {
        return;
    }
    const xcb_atom_t atom = XServerFacts::Of(connection).motifHints;
    if (atom == XCB_ATOM_NONE) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    // The default used when five words cannot be read: flags zero, which below counts as every
    // function.
    uint32_t hints[5] = {0, kMwmFuncAll, 0, 0, 0};
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, atom, atom, 0, 5), nullptr);
    // The property length is in bytes: five 32-bit words are twenty bytes, the size of hints.
    if (reply != nullptr && xcb_get_property_value_length(reply) == sizeof hints) {
        std::memcpy(hints, xcb_get_property_value(reply), sizeof hints);
    }
    std::free(reply);
    // "Every function" (no function flag, or the all bit) spelled out.
    uint32_t functions = hints[1];
    // Example: with no property, flags are 0, so functions become 2|4|8|16|32 = 62; offered false
    // clears 32 and leaves 30, flags gain 1, and the words written are {1, 30, 0, 0, 0}.
    if ((hints[0] & kMwmHintsFunctions) == 0 || (functions & kMwmFuncAll) != 0) {
        functions = kMwmFuncEach;
    }
    functions = offered ? (functions | kMwmFuncClose) : (functions & ~kMwmFuncClose);
    hints[0] |= kMwmHintsFunctions;
    hints[1] = functions;
    // Replaces all five words; decorations, input mode and status go back as they were read.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom, atom, 32, 5, hints);
    xcb_flush(connection);
}

bool XWindowManagerPublishesFrames() {
    xcb_connection_t* connection = XConnection();
    // Answers from the cached flag, which the filter in XServerFacts rereads when _NET_SUPPORTED
    // changes.
    return connection != nullptr && XServerFacts::Of(connection).ListsFrameExtents();
}

std::optional<QMargins> XPublishedFrame(const QWidget* widget) {
    xcb_connection_t* connection = XConnection();
    const xcb_window_t id = WindowOf(widget);
    if (connection == nullptr || id == XCB_WINDOW_NONE) {
        return std::nullopt;
    }
    // Left, right, top, bottom.
    const std::vector<uint32_t> extents =
        Property32(connection, id, XServerFacts::Of(connection).frameExtents, XCB_ATOM_CARDINAL);
    // Any count but four, an absent property included, means no published frame.
    if (extents.size() != 4) {
        return std::nullopt;
    }
    // The property orders left, right, top, bottom while QMargins takes left, top, right, bottom:
    // extents {4, 4, 30, 4} give QMargins(4, 30, 4, 4).
    return QMargins(static_cast<int>(extents[0]), static_cast<int>(extents[2]),
                    static_cast<int>(extents[1]), static_cast<int>(extents[3]));
}

bool XWindowManaged(const QWidget* widget) {
    xcb_connection_t* connection = XConnection();
    const xcb_window_t id = WindowOf(widget);
    if (connection == nullptr || id == XCB_WINDOW_NONE) {
        return false;
    }
    // The state, then the icon window.
    constexpr uint32_t kNormalState = 1;
    constexpr uint32_t kIconicState = 3;
    const xcb_atom_t wmState = XServerFacts::Of(connection).wmState;
    const std::vector<uint32_t> state = Property32(connection, id, wmState, wmState);
    // A WM_STATE of normal or iconic means the window manager has taken the window; withdrawn, any
    // other value or no property answers false.
    return !state.empty() && (state[0] == kNormalState || state[0] == kIconicState);
}

std::optional<QMargins> XMeasuredFrame(const QWidget* widget) {
    xcb_connection_t* connection = XConnection();
    const xcb_window_t id = WindowOf(widget);
    if (connection == nullptr || id == XCB_WINDOW_NONE) {
        return std::nullopt;
    }
    // The outermost parent below the root: the window manager's frame.
    xcb_window_t frame = XCB_WINDOW_NONE;
    // Climbs with query_tree until the parent is the root: the window just below the root is the
    // frame, and a window whose own parent is the root leaves frame none, so no frame is reported.
    for (xcb_window_t window = id;;) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
        // A failed query, such as one for a window destroyed meanwhile, gives no answer rather
        // than a partial one.
        if (tree == nullptr) {
            return std::nullopt;
        }
        const xcb_window_t parent = tree->parent;
        const bool top = parent == tree->root || parent == XCB_WINDOW_NONE;
        std::free(tree);
        if (top) {
            break;
        }
        frame = window = parent;
    }
    if (frame == XCB_WINDOW_NONE) {
        return std::nullopt;
    }
    // All three requests go out before any reply is read, so together they cost one round trip.
    const xcb_translate_coordinates_cookie_t offsetCookie =
        xcb_translate_coordinates(connection, id, frame, 0, 0);
    const xcb_get_geometry_cookie_t windowCookie = xcb_get_geometry(connection, id);
    const xcb_get_geometry_cookie_t frameCookie = xcb_get_geometry(connection, frame);
    xcb_translate_coordinates_reply_t* offset =
        xcb_translate_coordinates_reply(connection, offsetCookie, nullptr);
    xcb_get_geometry_reply_t* window = xcb_get_geometry_reply(connection, windowCookie, nullptr);
    xcb_get_geometry_reply_t* outer = xcb_get_geometry_reply(connection, frameCookie, nullptr);
    std::optional<QMargins> margins;
    if (offset != nullptr && window != nullptr && outer != nullptr) {
        // The frame window's own border counts to the frame.
        const int border = outer->border_width;
        const int left = offset->dst_x + border;
        const int top = offset->dst_y + border;
        // Example: a frame of 810x640 with border 0 holding the client of 800x600 at (5, 35) gives
        // left 5, top 35, right 810-800-5 = 5 and bottom 640-600-35 = 5; a frame border of b adds
        // b to each side.
        margins = QMargins(left, top, outer->width + 2 * border - window->width - left,
                           outer->height + 2 * border - window->height - top);
    }
    // Each reply is freed whether or not the margins were made; freeing a null reply does nothing.
    std::free(offset);
    std::free(window);
    std::free(outer);
    return margins;
}

std::unique_ptr<QObject> XWatchFrame(QWidget* widget, std::function<void()> changed) {
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr) {
        return nullptr;
    }
    // Watches the two properties that XPublishedFrame and XWindowManaged read; the caller owns the
    // watch, and dropping it ends the calls.
    const XServerFacts& facts = XServerFacts::Of(connection);
    return std::make_unique<PropertyWatch>(
        widget, std::vector<xcb_atom_t>{facts.frameExtents, facts.wmState}, std::move(changed));
}

} // namespace ui
