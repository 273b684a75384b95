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
// each window (lists _NET_FRAME_EXTENTS among what it supports). Read once,
// and again when the window manager's list changes.
bool XWindowManagerPublishesFrames();
// The frame the window manager has published for the top-level widget's
// window: nullopt until it has framed the window (the window manager leaves
// the value in place when the window is hidden again).
std::optional<QMargins> XPublishedFrame(const QWidget* widget);
// Whether the window manager has taken the top-level widget's window in: it
// has framed it and shows it, or shows its icon (WM_STATE normal or
// iconic).
bool XWindowManaged(const QWidget* widget);
// The frame around the top-level widget's window measured now, as the
// toolkit measures it where no frame is published: the window's place in
// its outermost parent below the root and that parent's size. nullopt for
// a window that is no parent's but the root's. (The toolkit keeps its own
// measure until the window itself is configured again; a window manager
// sizing its frame configures only the frame.)
std::optional<QMargins> XMeasuredFrame(const QWidget* widget);
// Calls changed each time the window manager publishes the frame of the
// top-level widget's window or changes its WM_STATE, for as long as the
// returned object lives. The call comes from the event loop once the
// toolkit has handled the change.
std::unique_ptr<QObject> XWatchFrame(QWidget* widget, std::function<void()> changed);

} // namespace ui
