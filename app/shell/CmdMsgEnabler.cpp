#include "app/shell/CmdMsgEnabler.h"

#include <atomic>

namespace {

// Guards alive now, on every thread.
std::atomic<int> g_nGuards{0};

} // namespace

CCmdMsgEnabler::CCmdMsgEnabler() {
    g_nGuards.fetch_add(1);
}

CCmdMsgEnabler::~CCmdMsgEnabler() {
    g_nGuards.fetch_sub(1);
}

BOOL CCmdMsgEnabler::AreCommandsEnabled() {
    return g_nGuards.load() == 0 ? TRUE : FALSE;
}
