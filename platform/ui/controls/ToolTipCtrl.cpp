/*
 * Keeps the tools in a list inside Impl and shows their tips from the toolkit's tooltip event
 * rather than from relayed mouse messages. AddTool stores or replaces a tool and has Impl::Watch
 * install a TipWatcher event filter on the tool's widget, one per widget; when the toolkit reports
 * the mouse resting, the watcher asks Impl::At for the tool under the point and shows its text
 * limited to that tool's rectangle. Watchers are children of their widgets and hold a raw pointer
 * to Impl, so the control's destructor deletes those still alive. Removing tools leaves the
 * watchers installed, and they then hide the tip.
 */
#include "platform/ui/controls/ToolTipCtrl.h"

#include "platform/core/strings/String.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/qt/WndRegistry.h"
#include "platform/ui/windows/Wnd.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPointer>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Tool {
    HWND window;
    UINT_PTR id;
    std::optional<QRect> rect; // none: the whole window
    QString text;
};

} // namespace

struct CToolTipCtrl::Impl {
    bool created = false;
    bool active = true;
    std::vector<Tool> tools;
    std::vector<QPointer<QObject>> watchers; // one per tool window

    Tool* Find(HWND window, UINT_PTR id) {
        auto it = std::find_if(tools.begin(), tools.end(),
                               [&](const Tool& t) { return t.window == window && t.id == id; });
        return it != tools.end() ? &*it : nullptr;
    }

    // The tool under pos of the window; rectangles before whole-window tools.
    const Tool* At(HWND window, const QPoint& pos, const QRect& whole) const {
        // A rectangle tool wins wherever it sits in the list; among whole-window tools the first
        // in the list is kept. whole is the widget's own rectangle, so a point outside it finds no
        // whole-window tool.
        const Tool* found = nullptr;
        for (const Tool& t : tools) {
            if (t.window != window) {
                continue;
            }
            if (t.rect && t.rect->contains(pos)) {
                return &t;
            }
            if (!t.rect && whole.contains(pos) && found == nullptr) {
                found = &t;
            }
        }
        return found;
    }

    void Watch(QWidget* widget);
};

namespace {

// Shows the tip of the tool under the resting mouse of one window.
class TipWatcher : public QObject {
public:
    TipWatcher(QWidget* widget, CToolTipCtrl::Impl* owner) : QObject(widget), m_owner(owner) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        auto* help = static_cast<QHelpEvent*>(event);
        const Tool* tool =
            m_owner->active ? m_owner->At(ui::HandleOfWidget(widget), help->pos(), widget->rect())
                            : nullptr;
        // Returning true even without a tool keeps the event from the widget, so its own tooltip
        // handling shows nothing else.
        if (tool == nullptr || tool->text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        // Passing the rectangle lets the toolkit hide the tip once the mouse leaves it.
        QToolTip::showText(help->globalPos(), tool->text, widget,
                           tool->rect.value_or(widget->rect()));
        return true;
    }

private:
    CToolTipCtrl::Impl* m_owner;
};

QRect ToQRect(const RECT& r) {
    // RECT's right and bottom are exclusive: {10, 20, 30, 40} becomes a 20 by 20 QRect whose
    // right() is 29.
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

} // namespace

void CToolTipCtrl::Impl::Watch(QWidget* widget) {
    // A widget already watched gets no second filter; a null QPointer is a watcher already deleted
    // along with its widget.
    for (const QPointer<QObject>& w : watchers) {
        if (w != nullptr && w->parent() == widget) {
            return;
        }
    }
    // Tips show over inactive windows too (a modeless tool window's tips).
    widget->setAttribute(Qt::WA_AlwaysShowToolTips);
    auto* watcher = new TipWatcher(widget, this);
    widget->installEventFilter(watcher);
    watchers.emplace_back(watcher);
}

CToolTipCtrl::CToolTipCtrl() : m_impl(std::make_unique<Impl>()) {}

CToolTipCtrl::~CToolTipCtrl() {
    // Watchers deleted with their widgets show as null here, and deleting null does nothing.
    for (const QPointer<QObject>& watcher : m_impl->watchers) {
        delete watcher.data();
    }
}

BOOL CToolTipCtrl::Create(CWnd* parent) {
    // Only records whether the parent has a window; tools can be added and shown without it.
    m_impl->created = parent != nullptr && parent->m_hWnd != nullptr;
    return m_impl->created ? TRUE : FALSE;
}

BOOL CToolTipCtrl::AddTool(CWnd* window, LPCTSTR text, LPCRECT rect, UINT_PTR toolId) {
    QWidget* widget = ui::WidgetOf(window);
    if (widget == nullptr) {
        return FALSE;
    }
    Tool tool{window->m_hWnd, toolId, std::nullopt, QString::fromUtf8(text != nullptr ? text : "")};
    if (rect != nullptr) {
        tool.rect = ToQRect(*rect);
    }
    // Replacing in place keeps the tool's position in the list, which At uses to choose among
    // whole-window tools.
    if (Tool* existing = m_impl->Find(tool.window, toolId)) {
        *existing = tool;
    } else {
        m_impl->tools.push_back(tool);
    }
    m_impl->Watch(widget);
    return TRUE;
}

BOOL CToolTipCtrl::AddTool(CWnd* window, UINT textId, LPCRECT rect, UINT_PTR toolId) {
    CString text;
    if (!text.LoadString(textId)) {
        return FALSE;
    }
    return AddTool(window, static_cast<LPCTSTR>(text), rect, toolId);
}

void CToolTipCtrl::DelTool(CWnd* window, UINT_PTR toolId) {
    const HWND hWnd = window != nullptr ? window->m_hWnd : nullptr;
    // A null window matches tools stored with a null handle. The widget keeps its watcher, which
    // then finds no tool and hides the tip.
    std::erase_if(m_impl->tools, [&](const Tool& t) { return t.window == hWnd && t.id == toolId; });
}

void CToolTipCtrl::SetToolRect(CWnd* window, UINT_PTR toolId, LPCRECT rect) {
    Tool* tool = m_impl->Find(window != nullptr ? window->m_hWnd : nullptr, toolId);
    // A null rectangle leaves the tool unchanged; it does not turn it back into a whole-window
    // tool.
    if (tool != nullptr && rect != nullptr) {
        tool->rect = ToQRect(*rect);
    }
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* window, UINT_PTR toolId) {
    Tool* tool = m_impl->Find(window != nullptr ? window->m_hWnd : nullptr, toolId);
    if (tool != nullptr) {
        tool->text = QString::fromUtf8(text != nullptr ? text : "");
    }
}

int CToolTipCtrl::GetToolCount() const {
    return static_cast<int>(m_impl->tools.size());
}

void CToolTipCtrl::Activate(BOOL bActivate) {
    // Hides a tip already showing; while inactive the watchers skip At and hide the tip on every
    // tooltip event.
    m_impl->active = bActivate != FALSE;
    if (!m_impl->active) {
        QToolTip::hideText();
    }
}
