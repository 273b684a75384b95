// Layer-internal: what the layer asks of the X server directly, where Qt has
// no call for it. Without X (the off-screen platform) each does nothing.
#pragma once

#include <QMargins>

#include <functional>
#include <memory>
#include <optional>

class QObject;
class QWidget;
class QWindow;

namespace ui {

// Whether a mouse button is held down, as the X server knows it (also while
// the window manager has grabbed the pointer to drag a window's border).
bool XPointerButtonHeld();
// Tells the window manager again that window is owned by owner (its
// WM_TRANSIENT_FOR). A window manager that framed the owned window before
// its owner takes the relation in only now, and from then on keeps the
// owned window above its owner.
void XAnnounceOwner(QWindow* window, QWindow* owner);
// Offers or withdraws closing the window in its Motif hints, keeping the
// other functions and the decorations the toolkit set. (The toolkit writes
// "every function" for a window without a close button and without
// minimise and maximise buttons, a dialog's case.) Call after the toolkit
// has set the window's flags.
void XOfferClose(QWindow* window, bool offered);

// Whether a window manager runs that publishes the frame it draws around
// each window (_NET_FRAME_EXTENTS).
bool XWindowManagerPublishesFrames();
// The frame the window manager has published for the top-level widget's
// window: nullopt until it has framed the window (the window manager leaves
// the value in place when the window is hidden again).
std::optional<QMargins> XPublishedFrame(const QWidget* widget);
// Calls published each time the window manager publishes the frame of the
// top-level widget's window, for as long as the returned object lives. The
// call comes from the event loop once the toolkit has handled the change.
std::unique_ptr<QObject> XWatchPublishedFrame(QWidget* widget, std::function<void()> published);

} // namespace ui
