#include "platform/ui/windows/GuiMessagePump.h"

#include "platform/core/threads/Wait.h"
#include "platform/ui/qt/MessageRoute.h"
#include "platform/ui/qt/ProcessState.h"
#include "platform/ui/windows/GuiThread.h"

#include <QCoreApplication>

#include <chrono>

namespace {

// Only messages sent from other threads: the waiting code is not re-entered.
bool SentMessagesOnly(DWORD wakeMask) {
    return (wakeMask & ~QS_SENDMESSAGE) == 0;
}

class GuiMessagePump : public IMessagePump {
public:
    bool IsPumpThread() const override {
        return QCoreApplication::instance() != nullptr && ui::IsGuiThread();
    }

    bool HasPendingMessages(DWORD wakeMask) override {
        if (ui::HasPendingSentMessages()) {
            return true;
        }
        if (SentMessagesOnly(wakeMask)) {
            return false;
        }
        // Qt's own events (input, timers, paints) are not counted anywhere, so
        // a waiting GUI thread also pumps every few milliseconds.
        constexpr auto kIdlePumpInterval = std::chrono::milliseconds(10);
        return ui::HasPendingPostedMessages() ||
               std::chrono::steady_clock::now() - m_lastPump >= kIdlePumpInterval;
    }

    void PumpPendingMessages(DWORD wakeMask) override {
        ui::ProcessState& state = ui::GuiState();
        ui::ProcessSentMessages();
        if (SentMessagesOnly(wakeMask)) {
            return;
        }
        ui::ProcessPostedMessages();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (state.callbackDepth == 0) {
            ui::FlushDeferredDeletions();
        }
        m_lastPump = std::chrono::steady_clock::now();
    }

    void RunOnPumpThread(const std::function<void()>& task) override {
        // Without a GUI thread that ever ran the layer, or while the process
        // ends, nobody would serve the task.
        ui::ProcessState* state =
            QCoreApplication::instance() != nullptr ? ui::SharedState() : nullptr;
        if (IsPumpThread() || state == nullptr || state->exiting.load()) {
            task();
            return;
        }
        ui::RunOnGuiThread(task);
    }

private:
    std::chrono::steady_clock::time_point m_lastPump = std::chrono::steady_clock::now();
};

// The pump object outlives every use: the module's teardown uninstalls it
// before static objects destroyed later could pump.
GuiMessagePump& ThePump() {
    static GuiMessagePump pump;
    return pump;
}

} // namespace

namespace ui {

void InstallGuiMessagePump() {
    SetMessagePump(&ThePump());
}

void RemoveGuiMessagePump() {
    if (GetMessagePump() == &ThePump()) {
        SetMessagePump(nullptr);
    }
}

} // namespace ui
