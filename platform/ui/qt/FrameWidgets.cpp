/*
 * Builds the Qt side of frame windows. FrameWidget is the QMainWindow behind a frame: it hands
 * resizes to its FrameSizing child and file drags to the drop helpers. Free functions find a
 * frame's widget, put the view and the bars into it, and save or restore the bars' layout. A
 * process-wide filter, installed once by InstallFrameEventHooks, hands key and mouse-button
 * presses to the application's PreTranslateMessage before widgets act on them. At each event-loop
 * idle it runs the command-UI update of every visible frame. Calls on a frame or bar without the
 * expected widget do nothing.
 */
#include "platform/ui/qt/FrameWidgets.h"

#include "platform/ui/qt/FrameSizing.h"

#include "platform/ui/frames/ControlBar.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/qt/DroppedFiles.h"
#include "platform/ui/qt/QtInput.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/qt/WndRegistry.h"
#include "platform/ui/windows/WinApp.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>

namespace ui {

namespace {

// Key presses go to the application's PreTranslateMessage before the window
// with the focus sees them (a frame's accelerators); at idle every frame
// updates its bars.
class FrameEventHooks : public QObject {
public:
    // Parented to qApp, so it lives as long as the application. aboutToBlock fires whenever the
    // event loop is about to wait, which serves as idle; without a dispatcher the idle update is
    // never connected.
    FrameEventHooks() : QObject(qApp) {
        qApp->installEventFilter(this);
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                    &FrameEventHooks::OnIdle);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // While a modal dialog or a popup is active, every event passes through, so the frame's
        // accelerators do not fire behind it.
        if ((event->type() != QEvent::KeyPress && event->type() != QEvent::MouseButtonPress) ||
            QApplication::activeModalWidget() != nullptr ||
            QApplication::activePopupWidget() != nullptr) {
            return false;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            return PreTranslateMousePress(watched, static_cast<QMouseEvent*>(event));
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        const QWidget* focus = QApplication::focusWidget();
        // Once per key: at the widget it is for, not again as it travels to parents.
        if (widget == nullptr || (focus != nullptr ? widget != focus : !widget->isWindow())) {
            return false;
        }
        CWnd* target = EnclosingWindow(widget);
        CWinApp* app = AfxGetApp();
        auto* key = static_cast<QKeyEvent*>(event);
        const UINT vk = VirtualKeyFromQt(key->key());
        // Keys with no virtual-key code (vk 0), and widgets inside no CWnd, pass through
        // untouched.
        if (target == nullptr || app == nullptr || vk == 0) {
            return false;
        }
        MSG msg{target->m_hWnd, WM_KEYDOWN, vk, KeyMessageFlags(*key, false)};
        // A nonzero result consumes the key, so the focused widget never sees it.
        return app->PreTranslateMessage(&msg) != FALSE;
    }

private:
    // A mouse-button press goes to PreTranslateMessage once, at the widget
    // under the mouse (not again as it travels to the parents).
    bool PreTranslateMousePress(QObject* watched, QMouseEvent* mouse) {
        auto* widget = qobject_cast<QWidget*>(watched);
        CWinApp* app = AfxGetApp();
        const PressMemo seen{mouse, mouse->timestamp(), mouse->button()};
        // The same event pointer, timestamp and button as last time means a parent's copy of a
        // press already handed on.
        if (widget == nullptr || app == nullptr || seen == m_lastPress) {
            return false;
        }
        m_lastPress = seen;
        UINT message = 0;
        switch (mouse->button()) {
        case Qt::LeftButton:
            message = WM_LBUTTONDOWN;
            break;
        case Qt::RightButton:
            message = WM_RBUTTONDOWN;
            break;
        case Qt::MiddleButton:
            message = WM_MBUTTONDOWN;
            break;
        // Other buttons are not handed on, though the memo above already records them.
        default:
            return false;
        }
        CWnd* target = EnclosingWindow(widget);
        const QPoint pos = mouse->position().toPoint();
        // The target may be null, giving a message with no window. lParam packs the widget-local x
        // and y into 16-bit words.
        MSG msg{target != nullptr ? target->m_hWnd : nullptr, message,
                MouseFlags(mouse->buttons(), mouse->modifiers()),
                MAKELPARAM(static_cast<WORD>(pos.x()), static_cast<WORD>(pos.y()))};
        return app->PreTranslateMessage(&msg) != FALSE;
    }

    void OnIdle() {
        // Guards against reentry: a nested event loop inside an update would fire aboutToBlock
        // again and return here at once.
        if (m_bIdle) {
            return;
        }
        m_bIdle = true;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* frame = dynamic_cast<CFrameWnd*>(WindowOfWidget(top));
                frame != nullptr && top->isVisible()) {
                frame->OnIdleUpdateCmdUI();
            }
        }
        m_bIdle = false;
    }

    bool m_bIdle = false;
    // The press last handed on: the same event reaching a parent is skipped.
    struct PressMemo {
        const QMouseEvent* event = nullptr;
        quint64 timestamp = 0;
        Qt::MouseButton button = Qt::NoButton;
        bool operator==(const PressMemo&) const = default;
    };
    PressMemo m_lastPress;
};

} // namespace

// FrameSizing gets this widget as its QObject parent, so Qt deletes it with the frame.
FrameWidget::FrameWidget(QWidget* parent) : QMainWindow(parent), m_pSizing(new FrameSizing(this)) {
    setDockNestingEnabled(false);
}

void FrameWidget::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // spontaneous() is true for sizes set by the window system and false for those the program
    // asked for; only the former can start a sizing.
    m_pSizing->OnResize(event->spontaneous());
}

void FrameWidget::dragEnterEvent(QDragEnterEvent* event) {
    AcceptFileDrag(event);
}

void FrameWidget::dropEvent(QDropEvent* event) {
    DeliverFileDrop(this, event);
}

StatusBarWidget::StatusBarWidget(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    // Qt does not erase the background first, since the bar's window paints every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

ToolBarWidget::ToolBarWidget(QWidget* parent) : QToolBar(parent) {
    setMovable(true);
    // Toolbars can be dragged between the frame's areas but never torn off into floating windows.
    setFloatable(false);
}

FrameWidget* FrameWidgetOf(const CWnd* frame) {
    return dynamic_cast<FrameWidget*>(WidgetOf(frame));
}

void SetFrameView(CWnd* frame, CWnd* view) {
    FrameWidget* window = FrameWidgetOf(frame);
    QWidget* widget = WidgetOf(view);
    if (window != nullptr && widget != nullptr) {
        window->setCentralWidget(widget);
    }
}

namespace {

// Bottom is tested first, then left, then right; with several bits the first match wins, and with
// none (or only top) the top area is used.
Qt::ToolBarArea AreaOf(DWORD alignment) {
    if (alignment & CBRS_ALIGN_BOTTOM) {
        return Qt::BottomToolBarArea;
    }
    if (alignment & CBRS_ALIGN_LEFT) {
        return Qt::LeftToolBarArea;
    }
    if (alignment & CBRS_ALIGN_RIGHT) {
        return Qt::RightToolBarArea;
    }
    return Qt::TopToolBarArea;
}

} // namespace

void PlaceFrameBar(CWnd* frame, CControlBar* bar, DWORD alignment, CControlBar* besideBar) {
    FrameWidget* window = FrameWidgetOf(frame);
    QWidget* widget = WidgetOf(bar);
    if (window == nullptr || widget == nullptr) {
        return;
    }
    // A status bar replaces any status bar the frame had, and alignment is ignored.
    if (auto* status = qobject_cast<QStatusBar*>(widget)) {
        window->setStatusBar(status);
        return;
    }
    auto* toolBar = qobject_cast<QToolBar*>(widget);
    if (toolBar == nullptr) {
        return;
    }
    const Qt::ToolBarArea area = AreaOf(alignment);
    auto* beside = besideBar != nullptr ? qobject_cast<QToolBar*>(WidgetOf(besideBar)) : nullptr;
    // The neighbour's actual area is used, not alignment. A bar named as its own neighbour is
    // placed as if none were given.
    if (beside != nullptr && beside != toolBar) {
        // After the neighbour, on its row.
        window->addToolBar(window->toolBarArea(beside), toolBar);
        return;
    }
    bool areaHasBars = false;
    // Only direct child toolbars other than this one count. For example, a second bar for the top
    // area finds the first, so a break puts it on a row of its own.
    for (QToolBar* other : window->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
        if (other != toolBar && window->toolBarArea(other) == area) {
            areaHasBars = true;
        }
    }
    if (areaHasBars) {
        window->addToolBarBreak(area);
    }
    window->addToolBar(area, toolBar);
}

QByteArray SaveFrameBars(CWnd* frame) {
    FrameWidget* window = FrameWidgetOf(frame);
    // A frame without a FrameWidget gives empty bytes.
    return window != nullptr ? window->saveState() : QByteArray();
}

bool RestoreFrameBars(CWnd* frame, const QByteArray& state) {
    FrameWidget* window = FrameWidgetOf(frame);
    // False when the frame has no FrameWidget or Qt rejects the bytes.
    return window != nullptr && window->restoreState(state);
}

void InstallFrameEventHooks() {
    // The static pointer makes repeat calls do nothing; without qApp nothing is made, and a later
    // call tries again.
    static FrameEventHooks* hooks = nullptr;
    if (hooks == nullptr && qApp != nullptr) {
        hooks = new FrameEventHooks();
    }
}

} // namespace ui
