// Attaching windows to widgets, subclassing, surfaces and destruction.
//
// Destruction runs as on the original platform, synchronously inside
// DestroyWindow: the windows this one owns go first; WM_DESTROY reaches the
// window and then its children; each child and then the window itself is
// detached (handle unregistered, bridge silenced, timers stopped, capture
// released) and gets PostNcDestroy, which may delete the object. The widget
// is hidden at once but deleted later (Qt's deferred deletion), because the
// destruction may have started inside one of its own event handlers (a close
// box, a button's click): nothing the handler still touches is freed under it.
#include "platform/ui/qt/WindowAccess.h"

#include "platform/ui/qt/MessageRoute.h"
#include "platform/ui/qt/ProcessState.h"
#include "platform/ui/qt/WindowSurface.h"
#include "platform/ui/qt/WndBridge.h"
#include "platform/ui/qt/WndImpl.h"
#include "platform/ui/qt/WndRegistry.h"
#include "platform/ui/qt/X11Window.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace ui {
namespace {

// The nearest windows below the widget (the children of its window).
void CollectChildWindows(const QWidget* widget, std::vector<HWND>& children) {
    for (QObject* object : widget->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child == nullptr) {
            continue;
        }
        if (const HWND hWnd = HandleOfWidget(child)) {
            children.push_back(hWnd);
        } else {
            CollectChildWindows(child, children);
        }
    }
}

void ReleaseCaptureOf(HWND hWnd, QWidget* widget) {
    ProcessState& state = GuiState();
    if (state.capture == hWnd) {
        state.capture = nullptr;
        if (widget != nullptr && QWidget::mouseGrabber() == widget) {
            widget->releaseMouse();
        }
    }
}

// Takes the window off its widget and out of the table.
void Detach(CWnd& wnd) {
    CWnd::Impl& impl = WindowInternals::Of(wnd);
    const HWND hWnd = wnd.m_hWnd;
    QObject::disconnect(impl.destroyedConnection);
    for (auto& [id, timer] : impl.timers) {
        if (timer != nullptr) {
            timer->stop();
            DeleteLater(timer); // may be the timer whose tick is being handled
        }
    }
    impl.timers.clear();
    ReleaseCaptureOf(hWnd, impl.widget);
    if (impl.bridge != nullptr) {
        impl.bridge->SetWindow(nullptr);
        if (impl.widget != nullptr) {
            impl.widget->removeEventFilter(impl.bridge);
        }
    }
    impl.dcs.clear();
    if (impl.surface) {
        impl.surface->Detach();
        impl.surface.reset();
    }
    UnregisterWindow(hWnd);
    wnd.m_hWnd = nullptr;
    impl.widget = nullptr;
    impl.bridge = nullptr;
}

void DestroyTree(CWnd& wnd) {
    CWnd::Impl& impl = WindowInternals::Of(wnd);
    impl.destroying = true;
    const HWND hWnd = wnd.m_hWnd;
    for (HWND owned : OwnedWindows(hWnd)) {
        if (CWnd* ownedWnd = LookupWindow(owned)) {
            ownedWnd->DestroyWindow();
        }
    }
    if (Deliver(&wnd, WM_DESTROY, 0, 0).windowGone) {
        return;
    }
    std::vector<HWND> children;
    if (impl.widget != nullptr) {
        CollectChildWindows(impl.widget, children);
    }
    for (HWND child : children) {
        CWnd* childWnd = LookupWindow(child);
        if (childWnd != nullptr && !WindowInternals::Of(*childWnd).destroying) {
            DestroyTree(*childWnd);
        }
    }
    Detach(wnd);
    impl.destroying = false;
    WindowInternals::PostNcDestroy(wnd); // may delete wnd
}

// The widget went away under an attached window (deleted with a parent
// widget that belongs to no window): the window goes with it.
void WidgetGone(HWND hWnd, CWnd* wnd) {
    if (LookupWindow(hWnd) != wnd) {
        return;
    }
    CWnd::Impl& impl = WindowInternals::Of(*wnd);
    impl.widget = nullptr;
    if (impl.surface) {
        impl.surface->Detach();
    }
    DestroyTree(*wnd);
}

} // namespace

QWidget* WidgetOf(const CWnd* wnd) {
    return wnd != nullptr ? WindowInternals::Of(*wnd).widget.data() : nullptr;
}

QWidget* TopLevelWidgetOf(const CWnd* wnd) {
    QWidget* widget = WidgetOf(wnd);
    return widget != nullptr ? widget->window() : nullptr;
}

void AttachWindow(CWnd& wnd, QWidget* widget, const AttachOptions& options) {
    CWnd::Impl& impl = WindowInternals::Of(wnd);
    impl.widget = widget;
    impl.surfaceMode = options.surface;
    impl.destroying = false;
    wnd.m_hWnd = RegisterWindow(&wnd, widget, options.owner);
    auto* bridge = new WndBridge(&wnd, widget);
    impl.bridge = bridge;
    widget->installEventFilter(bridge);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
        area->viewport()->installEventFilter(bridge);
        area->viewport()->setMouseTracking(true);
    }
    // Mouse input goes to the window under the mouse, never on to its
    // parents, and every window hears the mouse move over it.
    widget->setAttribute(Qt::WA_NoMousePropagation);
    widget->setMouseTracking(true);
    if (options.surface == SurfaceMode::Opaque || options.surface == SurfaceMode::Transparent) {
        impl.surface =
            std::make_shared<WindowSurface>(widget, options.surface == SurfaceMode::Transparent);
    }
    const HWND hWnd = wnd.m_hWnd;
    CWnd* self = &wnd;
    impl.destroyedConnection =
        QObject::connect(widget, &QObject::destroyed, [hWnd, self] { WidgetGone(hWnd, self); });
}

void TransferWindow(CWnd& from, CWnd& to) {
    CWnd::Impl& source = WindowInternals::Of(from);
    CWnd::Impl& target = WindowInternals::Of(to);
    const HWND hWnd = from.m_hWnd;
    QObject::disconnect(source.destroyedConnection);
    target.widget = source.widget;
    target.bridge = source.bridge;
    target.surfaceMode = source.surfaceMode;
    target.surface = std::move(source.surface);
    target.controlId = source.controlId;
    target.timers = std::move(source.timers);
    to.SetStyle(from.GetStyle());
    to.m_hWnd = hWnd;
    if (target.bridge != nullptr) {
        target.bridge->SetWindow(&to);
    }
    CWnd* self = &to;
    target.destroyedConnection = QObject::connect(target.widget.data(), &QObject::destroyed,
                                                  [hWnd, self] { WidgetGone(hWnd, self); });
    ReassignWindow(hWnd, &to);
    source.widget = nullptr;
    source.bridge = nullptr;
    source.timers.clear();
    from.m_hWnd = nullptr;
}

BOOL DestroyWindowOf(CWnd& wnd) {
    if (wnd.m_hWnd == nullptr || WindowInternals::Of(wnd).destroying) {
        return FALSE;
    }
    const QPointer<QWidget> widget = WindowInternals::Of(wnd).widget;
    DestroyTree(wnd); // may delete wnd: only locals below
    if (widget != nullptr) {
        widget->hide();
        DeleteLater(widget);
    }
    return TRUE;
}

void AbandonWindow(CWnd& wnd) {
    if (wnd.m_hWnd != nullptr) {
        Detach(wnd);
    }
}

std::shared_ptr<WindowSurface> SurfaceOf(CWnd* wnd) {
    if (wnd == nullptr || wnd->m_hWnd == nullptr) {
        return nullptr;
    }
    CWnd::Impl& impl = WindowInternals::Of(*wnd);
    if (impl.surfaceMode == SurfaceMode::OpenGL || impl.widget == nullptr) {
        return nullptr;
    }
    if (!impl.surface) {
        // A control that paints itself: its pixels start as its background.
        impl.surface = std::make_shared<WindowSurface>(impl.widget, false);
        impl.surface->Clear(QRegion(impl.surface->Image().rect()),
                            impl.widget->palette().color(impl.widget->backgroundRole()));
    }
    return impl.surface;
}

void RaiseOwnedWindows(QWidget* owner) {
    QWindow* ownerWindow = owner->windowHandle();
    if (ownerWindow == nullptr || !owner->isVisible()) {
        return;
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top != owner && top->isVisible() && top->windowHandle() != nullptr &&
            top->windowHandle()->transientParent() == ownerWindow) {
            XAnnounceOwner(top->windowHandle(), ownerWindow);
            top->raise();
        }
    }
}

void SetWindowOwner(QWidget* widget, QWidget* owner) {
    if (owner == nullptr) {
        return;
    }
    widget->winId(); // makes the native windows, which carry the relation
    owner->window()->winId();
    widget->windowHandle()->setTransientParent(owner->window()->windowHandle());
}

} // namespace ui
