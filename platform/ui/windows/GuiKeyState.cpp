/*
 * Tracks key state in the process-wide table. Each module installs a KeyStateTracker on the Qt
 * application, which sets or clears a key's down and toggle bits once per event. GuiKeyState reads
 * the table and merges in Qt's modifier and mouse-button state. InstallGuiKeyState points this
 * module's key-state source at that reading. The tracker can only be installed once the
 * application exists, and both are removed again through the Remove calls.
 */
#include "platform/ui/windows/GuiKeyState.h"

#include "platform/core/system/KeyState.h"
#include "platform/ui/qt/ProcessState.h"
#include "platform/ui/qt/QtInput.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

constexpr std::uint8_t kDown = 0x80;
constexpr std::uint8_t kToggled = 0x01;

// One atomic step sets the down bit and flips the toggle bit: 0x00 becomes 0x81, and after a
// release (0x01) the next press gives 0x80.
void Press(std::atomic<std::uint8_t>& key) {
    std::uint8_t old = key.load();
    while (!key.compare_exchange_weak(
        old, static_cast<std::uint8_t>(kDown | ((old ^ kToggled) & kToggled)))) {
    }
}

void Release(std::atomic<std::uint8_t>& key) {
    // Only the down bit is cleared; the toggle bit keeps its state.
    key.fetch_and(static_cast<std::uint8_t>(~kDown));
}

// Sees every key event before any widget. A key event reaches the
// application's filters again for each parent it propagates to, and once for
// each module's tracker, so an event already counted is skipped.
class KeyStateTracker : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
            return false;
        }
        ui::ProcessState& state = ui::GuiState();
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        const ui::KeyEventMemo seen{event,      key->timestamp(), event->type(),
                                    key->key(), widget,           widget != nullptr};
        ui::KeyEventMemo& last = state.lastKey;
        // An event already seen, at a parent or by another module's tracker, is not counted again;
        // only the memo's receiver moves to the first widget the event reaches.
        if (last.Continues(seen, widget)) {
            if (!last.reachedWidget && widget != nullptr) {
                last.receiver = widget; // past the native window, at the first widget
                last.reachedWidget = true;
            }
            return false;
        }
        state.lastKey = seen;
        const UINT vk = ui::VirtualKeyFromQt(key->key());
        // Auto-repeats are skipped so a held key flips its toggle bit once; codes above 255 are
        // ignored.
        if (vk == 0 || vk > 255 || key->isAutoRepeat()) {
            return false;
        }
        if (event->type() == QEvent::KeyPress) {
            Press(state.keys[vk]);
        } else {
            Release(state.keys[vk]);
        }
        // The filter never consumes the event, so widgets still receive it.
        return false;
    }
};

KeyStateTracker* g_tracker = nullptr;

bool ModifierDown(UINT vk) {
    if (QCoreApplication::instance() == nullptr) {
        return false;
    }
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    return (vk == VK_SHIFT && (modifiers & Qt::ShiftModifier)) ||
           (vk == VK_CONTROL && (modifiers & Qt::ControlModifier)) ||
           (vk == VK_MENU && (modifiers & Qt::AltModifier));
}

class GuiKeyStateSource : public IKeyStateSource {
public:
    bool IsKeyDown(int nVirtKey) const override {
        return (ui::GuiKeyState(nVirtKey) & 0x8000) != 0;
    }
    bool IsKeyToggled(int nVirtKey) const override { return (ui::GuiKeyState(nVirtKey) & 1) != 0; }
};

} // namespace

namespace ui {

SHORT GuiKeyState(int virtualKey) {
    ProcessState* state = SharedState();
    if (virtualKey < 0 || virtualKey > 255 || state == nullptr) {
        return 0;
    }
    const UINT vk = static_cast<UINT>(virtualKey);
    const std::uint8_t bits = state->keys[vk].load();
    bool down = (bits & kDown) != 0;
    if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) {
        // Qt's modifier state is ORed in, so a modifier Qt reports as held reads as down even when
        // the table says up.
        down = down || ModifierDown(vk);
    } else if (vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON) {
        // Mouse buttons come from Qt alone; the table supplies only their toggle bit.
        const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
        down = (vk == VK_LBUTTON && (buttons & Qt::LeftButton)) ||
               (vk == VK_RBUTTON && (buttons & Qt::RightButton)) ||
               (vk == VK_MBUTTON && (buttons & Qt::MiddleButton));
    }
    return static_cast<SHORT>((down ? 0x8000 : 0) | (bits & kToggled));
}

void InstallGuiKeyState() {
    // Made while the module attaches, so it outlives the module's teardown.
    static GuiKeyStateSource source;
    SetKeyStateSource(&source);
}

void RemoveGuiKeyState() {
    SetKeyStateSource(nullptr);
}

void InstallKeyStateTracker() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || g_tracker != nullptr) {
        return;
    }
    g_tracker = new KeyStateTracker;
    app->installEventFilter(g_tracker);
}

void RemoveKeyStateTracker() {
    if (QCoreApplication* app = QCoreApplication::instance(); app != nullptr && g_tracker) {
        app->removeEventFilter(g_tracker);
    }
    // The tracker is deleted even when the application is already gone, and the null pointer
    // allows a later install.
    delete g_tracker;
    g_tracker = nullptr;
}

} // namespace ui
