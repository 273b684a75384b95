// CCmdMsgEnabler: while one exists, the main frame swallows every command and
// system command (the program is talking to the scanner). Guards nest: the
// frame takes commands again only when the last guard has ended. A guard may
// live on any thread (the About box's driver query makes one on its worker).
// The application tells the guards which gate to close: the main frame's.
#pragma once

#include "platform/core/Types.h"

#include <functional>

class CCmdMsgEnabler {
public:
    CCmdMsgEnabler();
    virtual ~CCmdMsgEnabler();
    CCmdMsgEnabler(const CCmdMsgEnabler&) = delete;
    CCmdMsgEnabler& operator=(const CCmdMsgEnabler&) = delete;

    // The main frame's command gate: TRUE while no guard exists.
    static BOOL AreCommandsEnabled();
    // The gate the guards work: called with FALSE when the first guard
    // begins and with TRUE when the last one ends, on the guard's thread, one
    // call at a time. Installing a gate hands it the present state at once;
    // an empty function removes it.
    static void SetCommandGate(std::function<void(BOOL bEnabled)> gate);
};
