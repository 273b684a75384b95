#include "platform/ui/GuiMessagePump.h"

#include "platform/core/Wait.h"
#include "platform/ui/GuiThread.h"

#include <QCoreApplication>

#include <chrono>

namespace {

class GuiMessagePump : public IMessagePump {
public:
    bool IsPumpThread() const override {
        return QCoreApplication::instance() != nullptr && ui::IsGuiThread();
    }

    bool HasPendingMessages() override {
        // Qt's own events (input, timers, paints) are not counted anywhere, so
        // a waiting GUI thread also pumps every few milliseconds.
        constexpr auto kIdlePumpInterval = std::chrono::milliseconds(10);
        return ui::HasPendingGuiWork() ||
               std::chrono::steady_clock::now() - m_lastPump >= kIdlePumpInterval;
    }

    void PumpPendingMessages() override {
        PumpMessages();
        m_lastPump = std::chrono::steady_clock::now();
    }

private:
    std::chrono::steady_clock::time_point m_lastPump = std::chrono::steady_clock::now();
};

} // namespace

namespace ui {

void InstallGuiMessagePump() {
    static GuiMessagePump pump;
    SetMessagePump(&pump);
}

} // namespace ui
