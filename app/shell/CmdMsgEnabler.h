// CCmdMsgEnabler: while one exists, the main frame swallows every command and
// system command (the program is talking to the scanner). Guards nest: the
// frame takes commands again only when the last guard has ended. A guard may
// live on any thread (the About box's driver query makes one on its worker).
#pragma once

#include "platform/core/Types.h"

class CCmdMsgEnabler {
public:
    CCmdMsgEnabler();
    virtual ~CCmdMsgEnabler();
    CCmdMsgEnabler(const CCmdMsgEnabler&) = delete;
    CCmdMsgEnabler& operator=(const CCmdMsgEnabler&) = delete;

    // The main frame's command gate: TRUE while no guard exists.
    static BOOL AreCommandsEnabled();
};
