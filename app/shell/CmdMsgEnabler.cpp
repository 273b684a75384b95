// The command guard's count of live guards and the gate it works.
#include "app/shell/CmdMsgEnabler.h"

#include <mutex>

namespace {

// Guards alive now, on every thread, and the gate; changed together, so that
// the gate's calls follow the count's changes in order.
std::mutex g_mutex;
int g_nGuards = 0;
std::function<void(BOOL)> g_gate;

} // namespace

CCmdMsgEnabler::CCmdMsgEnabler() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_nGuards++ == 0 && g_gate)
        g_gate(FALSE);
}

CCmdMsgEnabler::~CCmdMsgEnabler() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (--g_nGuards == 0 && g_gate)
        g_gate(TRUE);
}

BOOL CCmdMsgEnabler::AreCommandsEnabled() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_nGuards == 0 ? TRUE : FALSE;
}

void CCmdMsgEnabler::SetCommandGate(std::function<void(BOOL bEnabled)> gate) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_gate = std::move(gate);
    if (g_gate)
        g_gate(g_nGuards == 0 ? TRUE : FALSE);
}
