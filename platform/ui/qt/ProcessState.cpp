// Finding and creating the process's windowing state, and attaching this
// module to it: when the module is loaded its message boxes, message-pumping
// waits and key-state queries are connected to the GUI; on the GUI thread it
// registers a dispatcher (the receiver that wakes to process queued messages)
// and a key tracker; when it is unloaded it takes both back and deletes the
// objects it still had waiting for deletion.
#include "platform/ui/qt/ProcessState.h"

#include "platform/core/system/Module.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/dialogs/GuiMessageBox.h"
#include "platform/ui/qt/MessageRoute.h"
#include "platform/ui/windows/GuiKeyState.h"
#include "platform/ui/windows/GuiMessagePump.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace ui {
namespace {

constexpr const char* kStateProperty = "skavo.ui.processState";

// This module's link to the state. Plain values with constant initialisation
// only, so that they stay usable while static objects are destroyed.
std::atomic<ProcessState*> g_state{nullptr};
std::atomic<bool> g_guiAttached{false};
std::atomic<bool> g_detached{false};
QObject* g_dispatcher = nullptr;
std::vector<QPointer<QObject>>* g_pendingDeletions = nullptr; // GUI thread only

// Processes the queued sent and posted messages when woken. Every module has
// one, so that whichever modules stay loaded, one of them serves the queues.
class MessageDispatcher : public QObject {
public:
    explicit MessageDispatcher(ProcessState& state) : m_state(state) {}

protected:
    bool event(QEvent* event) override {
        if (event->type() != m_state.wakeEventType) {
            return QObject::event(event);
        }
        {
            std::lock_guard lock(m_state.mutex);
            m_state.wakePosted = false;
        }
        ProcessSentMessages();
        ProcessPostedMessages();
        return true;
    }

private:
    ProcessState& m_state;
};

bool OnGuiThread(const QCoreApplication* app) {
    return QThread::currentThread() == app->thread();
}

void CheckLayout(const ProcessState& state) {
    if (state.layoutVersion != ProcessState::kLayoutVersion ||
        state.layoutSize != sizeof(ProcessState)) {
        std::fprintf(stderr, "Windowing layer copies of this process were built from different "
                             "sources; they cannot share windows\n");
        std::abort();
    }
}

ProcessState* FindOrCreate(QCoreApplication* app) {
    const auto stored = app->property(kStateProperty).value<quintptr>();
    if (stored != 0) {
        return reinterpret_cast<ProcessState*>(stored);
    }
    if (!OnGuiThread(app)) {
        return nullptr;
    }
    // Lives as long as the process: modules come and go, the state stays.
    auto* state = new ProcessState;
    state->wakeEventType = QEvent::registerEventType();
    app->setProperty(kStateProperty, QVariant::fromValue(reinterpret_cast<quintptr>(state)));
    return state;
}

void WakeWaiters() {
    NotifyMessageQueued();
}

bool IsProgram() {
    return GetCurrentModuleFilePath() == GetProgramFilePath();
}

void MarkExiting() {
    if (ProcessState* state = g_state.load()) {
        state->exiting = true;
    }
}

// Exit handlers run last registered first; the mark is registered again
// whenever a module attaches, so that it runs before the teardown of every
// module loaded so far. Only the program registers it: its code stays.
void RegisterExitMark() {
    std::atexit(&MarkExiting);
}

void AttachOnGuiThread(ProcessState& state) {
    g_guiAttached = true;
    g_dispatcher = new MessageDispatcher(state);
    void (*registerExitMark)() = nullptr;
    {
        std::lock_guard lock(state.mutex);
        state.dispatchers.push_back(g_dispatcher);
        if (IsProgram()) {
            state.registerExitMark = &RegisterExitMark;
        }
        registerExitMark = state.registerExitMark;
    }
    if (registerExitMark != nullptr) {
        registerExitMark();
    }
    InstallKeyStateTracker();
    // Messages may have been queued before this module could serve them.
    WakeGuiThread(state);
}

void Detach() {
    // Static objects destroyed after this one find the module disconnected.
    RemoveGuiMessagePump();
    RemoveGuiMessageBox();
    RemoveGuiKeyState();
    ProcessState* state = g_state.load();
    g_detached = true;
    if (state == nullptr) {
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    const bool onGuiThread = app != nullptr && OnGuiThread(app);
    bool rewake = false;
    {
        std::lock_guard lock(state->mutex);
        auto& wakers = state->waiterWakers;
        wakers.erase(std::remove(wakers.begin(), wakers.end(), &WakeWaiters), wakers.end());
        auto& dispatchers = state->dispatchers;
        if (std::find(dispatchers.begin(), dispatchers.end(), g_dispatcher) != dispatchers.end()) {
            dispatchers.erase(std::remove(dispatchers.begin(), dispatchers.end(), g_dispatcher),
                              dispatchers.end());
            // A wake-up posted to this module's dispatcher dies with it.
            rewake = state->wakePosted;
            state->wakePosted = false;
        }
    }
    // Qt objects can only be deleted on their thread, and not while the
    // process ends (Qt's own objects go first): then they are left.
    if (!onGuiThread || state->exiting.load() || IsProgram()) {
        return;
    }
    if (g_pendingDeletions != nullptr) {
        for (const QPointer<QObject>& object : *g_pendingDeletions) {
            delete object.data();
        }
        delete g_pendingDeletions;
        g_pendingDeletions = nullptr;
    }
    RemoveKeyStateTracker();
    delete g_dispatcher;
    g_dispatcher = nullptr;
    if (rewake) {
        WakeGuiThread(*state);
    }
}

// Connects this module to the GUI as soon as it is loaded, and disconnects it
// when it is unloaded. The windowing layer's link options name this symbol,
// so every module that links the layer carries this file.
struct ModuleAttachment {
    ModuleAttachment() {
        InstallGuiMessagePump();
        InstallGuiMessageBox();
        InstallGuiKeyState();
        SharedState();
    }
    ~ModuleAttachment() { Detach(); }
};

const ModuleAttachment g_attachment;

} // namespace

ProcessState* SharedState() {
    ProcessState* state = g_state.load(std::memory_order_acquire);
    if (state != nullptr && (g_guiAttached.load() || g_detached.load())) {
        return state;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        return state;
    }
    if (state == nullptr) {
        ProcessState* found = FindOrCreate(app);
        if (found == nullptr) {
            return nullptr;
        }
        CheckLayout(*found);
        // Two threads of this module may get here at once: one registers.
        if (g_state.compare_exchange_strong(state, found, std::memory_order_acq_rel)) {
            std::lock_guard lock(found->mutex);
            found->waiterWakers.push_back(&WakeWaiters);
        }
        state = found;
    }
    if (!g_guiAttached.load() && !g_detached.load() && OnGuiThread(app)) {
        AttachOnGuiThread(*state);
    }
    return state;
}

ProcessState& GuiState() {
    ProcessState* state = SharedState();
    if (state == nullptr) {
        std::fprintf(stderr, "Windowing layer used before the Qt application exists\n");
        std::abort();
    }
    return *state;
}

void DeleteLater(QObject* object) {
    object->deleteLater();
    if (g_detached.load()) {
        return;
    }
    if (g_pendingDeletions == nullptr) {
        g_pendingDeletions = new std::vector<QPointer<QObject>>;
    }
    auto& pending = *g_pendingDeletions;
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [](const QPointer<QObject>& p) { return p.isNull(); }),
                  pending.end());
    pending.emplace_back(object);
}

void FlushDeferredDeletions() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace ui

// Named by the layer's link options so that the linker keeps this file (and
// with it the module's attachment) in every module that links the layer.
extern "C" __attribute__((visibility("hidden"), used)) void skavo_windowing_layer_attach() {}
