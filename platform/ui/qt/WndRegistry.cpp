/*
 * Keeps the process-wide map from handle to window entry (object, widget, owner) under the shared
 * state's mutex, and stamps each registered widget with its handle as a dynamic property, so a
 * widget maps back to its handle without taking the lock. Handles come from a counter that steps
 * by four. Lookups hold the lock for one read and answer null or false for an unknown handle or
 * when no shared state exists.
 */
#include "platform/ui/qt/WndRegistry.h"

#include "platform/ui/qt/ProcessState.h"

#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace ui {
namespace {

// The dynamic property that carries a widget's handle: RegisterWindow sets it, HandleOfWidget
// reads it and UnregisterWindow clears it.
constexpr const char* kHandleProperty = "skavo.hwnd";

// Runs one read on the entry of hWnd under the mutex; a missing shared state, a null handle or an
// unknown handle yields none without calling read.
template <typename Result, typename Read> Result ReadEntry(HWND hWnd, Result none, Read read) {
    ProcessState* state = SharedState();
    if (state == nullptr || hWnd == nullptr) {
        return none;
    }
    std::lock_guard lock(state->mutex);
    auto it = state->windows.find(hWnd);
    return it != state->windows.end() ? read(it->second) : none;
}

} // namespace

HWND RegisterWindow(CWnd* wnd, QWidget* widget, HWND owner) {
    ProcessState& state = GuiState();
    HWND hWnd = nullptr;
    {
        std::lock_guard lock(state.mutex);
        // Handles step by four: with the counter at 0x1000 this window gets 0x1000 and the next
        // one 0x1004, which lets OwnedWindows order windows by handle.
        hWnd = reinterpret_cast<HWND>(state.nextHandle);
        state.nextHandle += 4;
        state.windows[hWnd] = WindowEntry{wnd, widget, owner};
    }
    widget->setProperty(kHandleProperty, QVariant::fromValue(reinterpret_cast<quintptr>(hWnd)));
    return hWnd;
}

void ReassignWindow(HWND hWnd, CWnd* wnd) {
    ProcessState& state = GuiState();
    std::lock_guard lock(state.mutex);
    auto it = state.windows.find(hWnd);
    if (it != state.windows.end()) {
        it->second.wnd = wnd;
    }
}

void UnregisterWindow(HWND hWnd) {
    ProcessState& state = GuiState();
    QWidget* widget = nullptr;
    {
        std::lock_guard lock(state.mutex);
        auto it = state.windows.find(hWnd);
        if (it == state.windows.end()) {
            return;
        }
        widget = it->second.widget;
        state.windows.erase(it);
    }
    // The property is cleared only while it still names this handle, so a widget that has since
    // been given another handle keeps that one.
    if (widget != nullptr && HandleOfWidget(widget) == hWnd) {
        widget->setProperty(kHandleProperty, QVariant());
    }
}

bool IsLiveWindow(HWND hWnd) {
    return ReadEntry(hWnd, false, [](const WindowEntry&) { return true; });
}

CWnd* LookupWindow(HWND hWnd) {
    return ReadEntry(hWnd, static_cast<CWnd*>(nullptr), [](const WindowEntry& e) { return e.wnd; });
}

QWidget* LookupWidget(HWND hWnd) {
    return ReadEntry(hWnd, static_cast<QWidget*>(nullptr),
                     [](const WindowEntry& e) { return e.widget; });
}

HWND OwnerOf(HWND hWnd) {
    return ReadEntry(hWnd, static_cast<HWND>(nullptr),
                     [](const WindowEntry& e) { return e.owner; });
}

std::vector<HWND> OwnedWindows(HWND owner) {
    std::vector<HWND> owned;
    ProcessState* state = SharedState();
    if (state == nullptr || owner == nullptr) {
        return owned;
    }
    std::lock_guard lock(state->mutex);
    for (const auto& [hWnd, entry] : state->windows) {
        if (entry.owner == owner) {
            owned.push_back(hWnd);
        }
    }
    // Newest first: handles grow with every window made.
    std::sort(owned.begin(), owned.end(), std::greater<>());
    return owned;
}

HWND HandleOfWidget(const QWidget* widget) {
    if (widget == nullptr) {
        return nullptr;
    }
    // A widget without the property gives an empty QVariant, whose quintptr value is zero, hence a
    // null handle.
    return reinterpret_cast<HWND>(widget->property(kHandleProperty).value<quintptr>());
}

CWnd* WindowOfWidget(const QWidget* widget) {
    return LookupWindow(HandleOfWidget(widget));
}

// A widget whose handle is no longer in the table gives no window, and the walk goes on to its
// parent.
CWnd* EnclosingWindow(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (CWnd* wnd = WindowOfWidget(w)) {
            return wnd;
        }
    }
    return nullptr;
}

} // namespace ui
