#include "platform/ui/KeyState.h"

#include "platform/core/KeyState.h"

#include "platform/ui/Keys.h"
#include "platform/ui/QtInput.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>

#include <array>
#include <atomic>

namespace {

constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;

std::array<std::atomic<BYTE>, 256> g_keys{};

void Press(UINT vk) {
    BYTE old = g_keys[vk].load();
    while (!g_keys[vk].compare_exchange_weak(
        old, static_cast<BYTE>(kDown | ((old ^ kToggled) & kToggled)))) {
    }
}

void Release(UINT vk) {
    g_keys[vk].fetch_and(static_cast<BYTE>(~kDown));
}

// Sees every key event once, before any widget: a key event reaches the
// application's filters again for each parent it propagates to, so repeats of
// the same event are skipped.
class KeyStateTracker : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        if (event == m_lastEvent && key->timestamp() == m_lastTimestamp &&
            event->type() == m_lastType && key->key() == m_lastKey) {
            return false;
        }
        m_lastEvent = event;
        m_lastTimestamp = key->timestamp();
        m_lastType = event->type();
        m_lastKey = key->key();
        const UINT vk = ui::VirtualKeyFromQt(key->key());
        if (vk == 0 || key->isAutoRepeat()) {
            return false;
        }
        if (event->type() == QEvent::KeyPress) {
            Press(vk);
        } else {
            Release(vk);
        }
        return false;
    }

private:
    const QEvent* m_lastEvent = nullptr;
    quint64 m_lastTimestamp = 0;
    QEvent::Type m_lastType = QEvent::None;
    int m_lastKey = 0;
};

// This module's tracker on the application. The application outlives a
// library loaded into the program, so the tracker of a library is taken off
// again when the library is unloaded (its static objects are destroyed then):
// left installed, it would have the application call code that is gone, and a
// reloaded library would find its mark and install none.
class KeyStateTrackerInstallation {
public:
    KeyStateTrackerInstallation() = default;
    KeyStateTrackerInstallation(const KeyStateTrackerInstallation&) = delete;
    KeyStateTrackerInstallation& operator=(const KeyStateTrackerInstallation&) = delete;
    ~KeyStateTrackerInstallation() {
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr || m_tracker.isNull()) {
            return;
        }
        app->removeEventFilter(m_tracker);
        app->setProperty(m_mark.constData(), QVariant());
        delete m_tracker.data();
    }

    // Installs the tracker unless this module's mark is on the application.
    bool Install(QCoreApplication& app) {
        m_mark = "skavo.keyTracker." + QByteArray::number(reinterpret_cast<quintptr>(&g_keys));
        if (app.property(m_mark.constData()).toBool()) {
            return false;
        }
        app.setProperty(m_mark.constData(), true);
        m_tracker = new KeyStateTracker;
        app.installEventFilter(m_tracker);
        return true;
    }

private:
    QByteArray m_mark;
    QPointer<KeyStateTracker> m_tracker;
};

bool ModifierDown(UINT vk) {
    if (QCoreApplication::instance() == nullptr) {
        return false;
    }
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    return (vk == VK_SHIFT && (modifiers & Qt::ShiftModifier)) ||
           (vk == VK_CONTROL && (modifiers & Qt::ControlModifier)) ||
           (vk == VK_MENU && (modifiers & Qt::AltModifier));
}

} // namespace

namespace ui {
namespace {

class GuiKeyStateSource : public IKeyStateSource {
public:
    bool IsKeyDown(int nVirtKey) const override { return (GuiKeyState(nVirtKey) & 0x8000) != 0; }
    bool IsKeyToggled(int nVirtKey) const override { return (GuiKeyState(nVirtKey) & 1) != 0; }
};

} // namespace

SHORT GuiKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) {
        return 0;
    }
    const UINT vk = static_cast<UINT>(virtualKey);
    const BYTE state = g_keys[vk].load();
    bool down = (state & kDown) != 0;
    if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) {
        down = down || ModifierDown(vk);
    } else if (vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON) {
        const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
        down = (vk == VK_LBUTTON && (buttons & Qt::LeftButton)) ||
               (vk == VK_RBUTTON && (buttons & Qt::RightButton)) ||
               (vk == VK_MBUTTON && (buttons & Qt::MiddleButton));
    }
    return static_cast<SHORT>((down ? 0x8000 : 0) | (state & kToggled));
}

void InstallKeyStateTracker() {
    QCoreApplication* app = QCoreApplication::instance();
    // Every module (program, library) keeps its own table, so each installs its own tracker.
    static KeyStateTrackerInstallation installation;
    if (app == nullptr || !installation.Install(*app)) {
        return;
    }
    // GetKeyState of this module answers from what the GUI has seen.
    static GuiKeyStateSource source;
    SetKeyStateSource(&source);
}

} // namespace ui
