// Top-level windows under a real window manager (an X display with a window
// manager running; elsewhere the tests skip themselves): a frame placed at
// the screen's top left shows its title bar there, a placement given before
// the window manager framed a window is where the window ends up (fitted to
// the frame the window manager publishes, not to one it is still building,
// and to the frame measured around the window when the window manager
// lists the published frame among what it supports but never sets it), the
// layer follows the window manager's list when it changes, a window shown
// after the windows it owns does not cover them, then or when
// it comes to the front later, and a window whose system menu has Close
// greyed asks the window manager (in its Motif hints, which window managers
// read for their close button and menu) to offer no close until Close is
// enabled again. (Openbox deliberately keeps its close button whatever the
// hints say; the window then refuses the request, see SystemMenuTest.)
#include "UiTestSupport.h"

#include "platform/core/threads/Wait.h"
#include "platform/ui/frames/FrameMessages.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/frames/Menu.h"
#include "platform/ui/frames/SystemMenu.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/qt/X11Window.h"
#include "platform/ui/windows/WindowExStyle.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Generous: the window manager answers in milliseconds on an idle machine.
constexpr DWORD kWindowManagerTimeoutMs = 30000;

xcb_connection_t* XConnection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_window_t RootWindow(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// The atom of the name; XCB_ATOM_NONE when the server has none (only_if_exists).
xcb_atom_t Atom(const char* name, bool onlyIfExists = true) {
    xcb_connection_t* c = XConnection();
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, onlyIfExists ? 1 : 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// A property of 32-bit values of a window (empty when it is not there).
std::vector<uint32_t> WindowProperty(xcb_window_t window, const char* name, xcb_atom_t type) {
    xcb_connection_t* c = XConnection();
    std::vector<uint32_t> values;
    const xcb_atom_t atom = Atom(name);
    if (atom == XCB_ATOM_NONE) {
        return values;
    }
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom, type, 0, 4096), nullptr);
    if (reply != nullptr) {
        const auto* words = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        values.assign(words, words + xcb_get_property_value_length(reply) / 4);
        std::free(reply);
    }
    return values;
}

// The root window's property of window ids (empty when it is not there).
std::vector<xcb_window_t> RootWindowList(const char* name) {
    return WindowProperty(RootWindow(XConnection()), name, XCB_ATOM_WINDOW);
}

// Sets a window's property of 32-bit values.
void SetWindowProperty(xcb_window_t window, const char* name, xcb_atom_t type,
                       const std::vector<uint32_t>& values) {
    xcb_change_property(XConnection(), XCB_PROP_MODE_REPLACE, window, Atom(name, false), type, 32,
                        static_cast<uint32_t>(values.size()), values.data());
    xcb_flush(XConnection());
}

// Pumps until the toolkit has handled every event the X server sent the
// window before now: a marker property of the window, changed now, is seen
// after them. Then the paints they asked for are done at once.
bool HandleEventsSentSoFar(QWidget* widget) {
    class MarkerSeen : public QAbstractNativeEventFilter {
    public:
        MarkerSeen(xcb_window_t window, xcb_atom_t marker) : m_window(window), m_marker(marker) {}
        bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
            const auto* event = static_cast<const xcb_generic_event_t*>(message);
            if (eventType == "xcb_generic_event_t" &&
                (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                seen |= notify->window == m_window && notify->atom == m_marker;
            }
            return false;
        }
        bool seen = false;

    private:
        xcb_window_t m_window;
        xcb_atom_t m_marker;
    };
    const auto window = static_cast<xcb_window_t>(widget->winId());
    MarkerSeen marker(window, Atom("SKAVO_TEST_MARKER", false));
    QCoreApplication::instance()->installNativeEventFilter(&marker);
    SetWindowProperty(window, "SKAVO_TEST_MARKER", XCB_ATOM_CARDINAL, {1});
    const bool seen = PumpMessagesUntil([&marker] { return marker.seen; }, kWindowManagerTimeoutMs);
    QCoreApplication::instance()->removeNativeEventFilter(&marker);
    widget->repaint();
    return seen;
}

// The window asks the window manager to offer closing it: its Motif hints
// (flags, functions, ...) name no functions (every one) or name close.
bool AsksForClose(const CWnd& wnd) {
    constexpr uint32_t kFunctionsGiven = 1, kAll = 1, kClose = 32;
    const auto id = static_cast<xcb_window_t>(ui::WidgetOf(&wnd)->winId());
    const std::vector<uint32_t> hints =
        WindowProperty(id, "_MOTIF_WM_HINTS", Atom("_MOTIF_WM_HINTS", false));
    return hints.size() < 2 || (hints[0] & kFunctionsGiven) == 0 || (hints[1] & kAll) != 0 ||
           (hints[1] & kClose) != 0;
}

bool WindowManagerRunning() {
    return !RootWindowList("_NET_SUPPORTING_WM_CHECK").empty();
}

// Where a window is in the window manager's stacking order, bottom first;
// -1 while the window manager does not list it.
int StackingIndex(const CWnd& wnd) {
    const auto id = static_cast<xcb_window_t>(ui::WidgetOf(&wnd)->winId());
    const std::vector<xcb_window_t> order = RootWindowList("_NET_CLIENT_LIST_STACKING");
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The window manager has framed the window: its frame is known.
bool Framed(const CWnd& wnd) {
    const QWidget* widget = ui::WidgetOf(&wnd);
    return widget->isVisible() && widget->frameGeometry() != widget->geometry();
}

class WindowManagerTest : public UiTest {
protected:
    void SetUp() override {
        if (std::getenv("SKAVO_WINDOW_MANAGER_TESTS") == nullptr) {
            GTEST_SKIP() << "needs an X display with a window manager";
        }
        UiTest::SetUp();
        ASSERT_NE(XConnection(), nullptr) << "not on X";
        ASSERT_TRUE(PumpMessagesUntil(WindowManagerRunning, kWindowManagerTimeoutMs));
    }
    void TearDown() override {
        for (CWnd* wnd : windows) {
            wnd->DestroyWindow();
        }
    }
    CFrameWnd* NewFrame() {
        auto* frame = new CFrameWnd; // deletes itself with its window
        EXPECT_TRUE(frame->LoadFrame(700, WS_OVERLAPPEDWINDOW, nullptr, nullptr));
        windows.push_back(frame);
        return frame;
    }
    // An owned tool window, as the program's Scan List is.
    std::unique_ptr<CWnd> NewToolWindow(CWnd* owner) {
        auto tool = std::make_unique<CWnd>();
        EXPECT_TRUE(tool->Create("Tool", WS_POPUP | WS_CAPTION, CRect(0, 0, 200, 150), owner));
        ModifyWindowStyleEx(tool.get(), 0, WS_EX_TOOLWINDOW);
        return tool;
    }

    std::vector<CWnd*> windows;
};

TEST_F(WindowManagerTest, ANewFrameShowsItsTitleBarAtTheWorkAreasTopLeft) {
    const RECT work = CFrameWnd::GetWorkArea();
    CFrameWnd* frame = NewFrame();
    frame->ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpMessagesUntil([frame] { return Framed(*frame); }, kWindowManagerTimeoutMs));
    const QRect outer = ui::WidgetOf(frame)->frameGeometry();
    EXPECT_EQ(outer.left(), work.left);
    EXPECT_EQ(outer.top(), work.top);
}

TEST_F(WindowManagerTest, APlacementGivenBeforeTheWindowIsFramedIsWhereItEndsUp) {
    CFrameWnd* frame = NewFrame();
    frame->ShowWindow(SW_SHOW);
    const std::unique_ptr<CWnd> tool = NewToolWindow(frame);
    WINDOWPLACEMENT wanted;
    wanted.showCmd = SW_SHOWNORMAL;
    wanted.rcNormalPosition = RECT{300, 200, 520, 380};
    ASSERT_TRUE(tool->SetWindowPlacement(&wanted));
    ASSERT_TRUE(PumpMessagesUntil(
        [&tool] {
            const QRect outer = ui::WidgetOf(tool.get())->frameGeometry();
            return Framed(*tool) && outer.topLeft() == QPoint(300, 200) &&
                   outer.size() == QSize(220, 180);
        },
        kWindowManagerTimeoutMs))
        << "the frame at (300, 200), 220 x 180 with its frame";
    WINDOWPLACEMENT placed;
    ASSERT_TRUE(tool->GetWindowPlacement(&placed));
    EXPECT_EQ(CRect(placed.rcNormalPosition), CRect(wanted.rcNormalPosition));
}

// A window manager framing a window takes steps: it reparents the window
// into a frame that is first 1 x 1 pixel, moves the window within it, sizes
// the frame, publishes the frame's extents (if it does) and takes the window
// in (its WM_STATE). Here the test takes those steps itself, with a bare
// window in the window manager's stead (an override-redirect one, which the
// window manager leaves alone), so that the window is seen between them.
// The frame window stands at the screen's origin, so positions within it
// are the screen's.
class FrameByHand {
public:
    // The client reparented to (x, y) within the frame.
    FrameByHand(const CWnd& client, int x, int y)
        : m_client(static_cast<xcb_window_t>(ui::WidgetOf(&client)->winId())) {
        xcb_connection_t* c = XConnection();
        m_frame = xcb_generate_id(c);
        const uint32_t overrideRedirect = 1;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, m_frame, RootWindow(c), 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
        xcb_map_window(c, m_frame);
        xcb_reparent_window(c, m_client, m_frame, static_cast<int16_t>(x), static_cast<int16_t>(y));
        xcb_flush(c);
    }
    ~FrameByHand() {
        xcb_connection_t* c = XConnection();
        xcb_reparent_window(c, m_client, RootWindow(c), 0, 0);
        xcb_destroy_window(c, m_frame);
        xcb_flush(c);
    }
    FrameByHand(const FrameByHand&) = delete;
    FrameByHand& operator=(const FrameByHand&) = delete;

    // Moves the window within the frame, to make room for a title bar.
    void MoveClient(int x, int y) {
        const uint32_t position[] = {static_cast<uint32_t>(x), static_cast<uint32_t>(y)};
        xcb_configure_window(XConnection(), m_client, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                             position);
        xcb_flush(XConnection());
    }
    // Gives the frame its size.
    void Size(uint32_t width, uint32_t height) {
        const uint32_t size[] = {width, height};
        xcb_configure_window(XConnection(), m_frame,
                             XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        xcb_flush(XConnection());
    }
    // Publishes the frame's extents: left, right, top, bottom.
    void Publish(uint32_t left, uint32_t right, uint32_t top, uint32_t bottom) {
        SetWindowProperty(m_client, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL,
                          {left, right, top, bottom});
    }
    // Takes the window in: its WM_STATE becomes normal (no icon window).
    void TakeIn() {
        constexpr uint32_t kNormalState = 1;
        SetWindowProperty(m_client, "WM_STATE", Atom("WM_STATE", false),
                          {kNormalState, XCB_WINDOW_NONE});
    }

private:
    xcb_window_t m_client;
    xcb_window_t m_frame = XCB_WINDOW_NONE;
};

TEST_F(WindowManagerTest, APlacementIsFittedToThePublishedFrameNotToAHalfBuiltOne) {
    const std::unique_ptr<CWnd> tool = NewToolWindow(nullptr);
    WINDOWPLACEMENT wanted;
    wanted.showCmd = SW_HIDE; // placed now, shown later, as the program's windows are
    wanted.rcNormalPosition = RECT{300, 200, 520, 380};
    ASSERT_TRUE(tool->SetWindowPlacement(&wanted));
    QWidget* widget = ui::WidgetOf(tool.get());
    FrameByHand frame(*tool, 300, 200);
    tool->ShowWindow(SW_SHOW);
    frame.MoveClient(301, 220);
    ASSERT_TRUE(
        PumpMessagesUntil([widget] { return widget->geometry().topLeft() != QPoint(300, 200); },
                          kWindowManagerTimeoutMs))
        << "the move within the frame seen";
    // Measured now, the frame would be 1 x 1 around a 220 x 180 window.
    EXPECT_EQ(widget->size(), QSize(220, 180)) << "no frame known yet, the size stays";
    WINDOWPLACEMENT placed;
    ASSERT_TRUE(tool->GetWindowPlacement(&placed));
    EXPECT_EQ(CRect(placed.rcNormalPosition), CRect(wanted.rcNormalPosition));

    frame.Publish(1, 1, 20, 5);
    ASSERT_TRUE(PumpMessagesUntil(
        [widget] {
            return widget->frameGeometry() == QRect(300, 200, 220, 180) &&
                   widget->geometry() == QRect(301, 220, 218, 155);
        },
        kWindowManagerTimeoutMs))
        << "the frame at (300, 200), 220 x 180 with its frame";
    ASSERT_TRUE(tool->GetWindowPlacement(&placed));
    EXPECT_EQ(CRect(placed.rcNormalPosition), CRect(wanted.rcNormalPosition));
}

TEST_F(WindowManagerTest, APlacementIsFittedToTheFrameMeasuredWhenNoneIsPublished) {
    // The window manager (openbox) lists the published frame among what it
    // supports; the frame built by hand is never published.
    ASSERT_TRUE(ui::XWindowManagerPublishesFrames());
    const std::unique_ptr<CWnd> tool = NewToolWindow(nullptr);
    WINDOWPLACEMENT wanted;
    wanted.showCmd = SW_HIDE;
    wanted.rcNormalPosition = RECT{0, 0, 220, 180}; // where the frame window stands
    ASSERT_TRUE(tool->SetWindowPlacement(&wanted));
    QWidget* widget = ui::WidgetOf(tool.get());
    // Half built, the frame may look whole and be wrong: sized, but not yet
    // to its final size, when the window is moved within it.
    FrameByHand frame(*tool, 0, 0);
    frame.Size(230, 210);
    tool->ShowWindow(SW_SHOW);
    frame.MoveClient(1, 20);
    ASSERT_TRUE(
        PumpMessagesUntil([widget] { return widget->geometry().topLeft() == QPoint(1, 20); },
                          kWindowManagerTimeoutMs))
        << "the move within the frame seen";
    EXPECT_EQ(widget->size(), QSize(220, 180)) << "not taken in yet, the size stays";
    // From here on only the window manager's steps reach the window.
    ASSERT_TRUE(HandleEventsSentSoFar(widget));

    // The frame around the window, 1, 1, 20 and 5 pixels wide; then taken in.
    frame.Size(222, 205);
    frame.TakeIn();
    ASSERT_TRUE(PumpMessagesUntil([widget] { return widget->geometry() == QRect(1, 20, 218, 155); },
                                  kWindowManagerTimeoutMs))
        << "the window at (1, 20), 218 x 155 within the frame";
    // The frame follows the window's size, as a window manager's does.
    frame.Size(220, 180);
    WINDOWPLACEMENT placed;
    ASSERT_TRUE(tool->GetWindowPlacement(&placed));
    EXPECT_EQ(CRect(placed.rcNormalPosition), CRect(wanted.rcNormalPosition));
}

// The list is read once; a window manager started or replaced lists anew.
TEST_F(WindowManagerTest, TheLayerFollowsTheWindowManagersListOfWhatItSupports) {
    const xcb_window_t root = RootWindow(XConnection());
    const std::vector<uint32_t> supported = WindowProperty(root, "_NET_SUPPORTED", XCB_ATOM_ATOM);
    ASSERT_TRUE(ui::XWindowManagerPublishesFrames()) << "openbox lists _NET_FRAME_EXTENTS";
    // The window manager's list given back whatever the test's end.
    struct Restore {
        xcb_window_t root;
        const std::vector<uint32_t>& supported;
        ~Restore() { SetWindowProperty(root, "_NET_SUPPORTED", XCB_ATOM_ATOM, supported); }
    } restore{root, supported};
    std::vector<uint32_t> without = supported;
    std::erase(without, Atom("_NET_FRAME_EXTENTS"));
    SetWindowProperty(root, "_NET_SUPPORTED", XCB_ATOM_ATOM, without);
    EXPECT_TRUE(PumpMessagesUntil([] { return !ui::XWindowManagerPublishesFrames(); },
                                  kWindowManagerTimeoutMs));
    SetWindowProperty(root, "_NET_SUPPORTED", XCB_ATOM_ATOM, supported);
    EXPECT_TRUE(PumpMessagesUntil([] { return ui::XWindowManagerPublishesFrames(); },
                                  kWindowManagerTimeoutMs));
}

TEST_F(WindowManagerTest, AWindowShownAfterTheWindowsItOwnsStaysBelowThem) {
    // As the program starts: the Scan List shows while the main frame is
    // still hidden; the frame shows afterwards.
    CFrameWnd* frame = NewFrame();
    const std::unique_ptr<CWnd> tool = NewToolWindow(frame);
    tool->ShowWindow(SW_SHOW);
    ASSERT_TRUE(
        PumpMessagesUntil([&tool] { return StackingIndex(*tool) >= 0; }, kWindowManagerTimeoutMs));
    frame->ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpMessagesUntil(
        [&] {
            const int owner = StackingIndex(*frame);
            return owner >= 0 && StackingIndex(*tool) > owner;
        },
        kWindowManagerTimeoutMs))
        << "the owned window above its owner";

    // Later the owner comes to the front (over another window): the window
    // it owns comes along and stays above it.
    CFrameWnd* other = NewFrame();
    other->ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpMessagesUntil([&] { return StackingIndex(*other) > StackingIndex(*tool); },
                                  kWindowManagerTimeoutMs));
    // The window manager may still raise the new window once more as it
    // settles it (on a loaded machine after the first raise was served), so
    // the owner is raised until it is in front.
    ASSERT_TRUE(PumpMessagesUntil(
        [&] {
            if (StackingIndex(*frame) > StackingIndex(*other)) {
                return true;
            }
            ui::WidgetOf(frame)->raise();
            return false;
        },
        kWindowManagerTimeoutMs));
    EXPECT_GT(StackingIndex(*tool), StackingIndex(*frame));
}

TEST_F(WindowManagerTest, GreyedCloseInTheSystemMenuAsksForNoCloseUntilEnabled) {
    // As a dialog whose work must not be interrupted greys its Close.
    CWnd dialog;
    ASSERT_TRUE(dialog.Create("Dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                              CRect(100, 100, 400, 300), nullptr));
    ASSERT_TRUE(PumpMessagesUntil([&] { return Framed(dialog); }, kWindowManagerTimeoutMs));
    ASSERT_TRUE(AsksForClose(dialog));
    CMenu* menu = GetSystemMenu(&dialog, FALSE);
    ASSERT_NE(menu, nullptr);
    menu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    EXPECT_FALSE(AsksForClose(dialog)) << "no close while greyed";
    EXPECT_TRUE(Framed(dialog)) << "the window keeps its frame and title bar";
    menu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
    EXPECT_TRUE(AsksForClose(dialog)) << "close asked for again";
    dialog.DestroyWindow();
}

} // namespace
