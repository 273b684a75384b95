/*
 * Keeps a mutex-guarded map from handle to window for the windows this module registered, plus a
 * set of handles it has since unregistered. Each handle and window pointer is also stored as a
 * property on the widget. Because handle numbers come from a counter on the application object,
 * LookupWindow can fall back to scanning all widgets to find a handle another module registered.
 * MayBeWindow only reads the two tables under the lock.
 */
#include "platform/ui/WndRegistry.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace ui {
namespace {

constexpr const char* kHandleProperty = "skavo.hwnd";
constexpr const char* kWindowProperty = "skavo.cwnd";
constexpr const char* kCounterProperty = "skavo.nextHwnd";

struct Registry {
    std::mutex mutex;
    std::unordered_map<HWND, CWnd*> windows;
    std::unordered_set<HWND> destroyed; // handles this module issued that are gone
};

Registry& Table() {
    static Registry registry;
    return registry;
}

// The first call finds no property (value 0) and returns 0x10000; later calls return 0x10004,
// 0x10008 and so on.
HWND NextHandle() {
    QObject* app = QCoreApplication::instance();
    quintptr next = app->property(kCounterProperty).value<quintptr>();
    next = next == 0 ? 0x10000 : next;
    app->setProperty(kCounterProperty, QVariant::fromValue<quintptr>(next + 4));
    return reinterpret_cast<HWND>(next);
}

} // namespace

// Both properties are needed because other modules resolve this handle by scanning widgets, not
// through this module's table.
HWND RegisterWindow(CWnd* wnd, QWidget* widget) {
    HWND hWnd = NextHandle();
    widget->setProperty(kHandleProperty, QVariant::fromValue(reinterpret_cast<quintptr>(hWnd)));
    widget->setProperty(kWindowProperty, QVariant::fromValue(reinterpret_cast<quintptr>(wnd)));
    Registry& r = Table();
    std::lock_guard lock(r.mutex);
    r.windows[hWnd] = wnd;
    return hWnd;
}

void UnregisterWindow(HWND hWnd) {
    Registry& r = Table();
    std::lock_guard lock(r.mutex);
    // Only handles present in the table move to the destroyed set; an unknown or repeated handle
    // changes nothing.
    if (r.windows.erase(hWnd) != 0) {
        r.destroyed.insert(hWnd);
    }
}

CWnd* LookupWindow(HWND hWnd) {
    if (hWnd == nullptr) {
        return nullptr;
    }
    {
        Registry& r = Table();
        std::lock_guard lock(r.mutex);
        auto it = r.windows.find(hWnd);
        if (it != r.windows.end()) {
            return it->second;
        }
    }
    // Without a QApplication there are no widgets to scan.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return nullptr;
    }
    const quintptr wanted = reinterpret_cast<quintptr>(hWnd);
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->property(kHandleProperty).value<quintptr>() == wanted) {
            return WindowOfWidget(widget);
        }
    }
    return nullptr;
}

// A live local handle gives true, a handle unregistered here gives false, and an unknown handle
// gives true.
bool MayBeWindow(HWND hWnd) {
    if (hWnd == nullptr) {
        return false;
    }
    Registry& r = Table();
    std::lock_guard lock(r.mutex);
    // Handles of other modules are in neither set; they are checked on delivery.
    return r.windows.count(hWnd) != 0 || r.destroyed.count(hWnd) == 0;
}

CWnd* WindowOfWidget(const QWidget* widget) {
    if (widget == nullptr) {
        return nullptr;
    }
    // A widget without the property yields nullptr.
    return reinterpret_cast<CWnd*>(widget->property(kWindowProperty).value<quintptr>());
}

} // namespace ui
