// The joystick of the family-VEK rectangle dialog: which joystick is used,
// and the messages each poll of its timer posts to the dialog: the position
// with the buttons held (MM_JOY1MOVE), and the buttons pressed
// (MM_JOY1BUTTONDOWN) and released (MM_JOY1BUTTONUP) since the last poll.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/WindowHandle.h"
#include "platform/core/system/Joystick.h"

struct tagJOY_MESSAGE {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class CJoystickPoll {
public:
    // At most the move and both button messages per poll.
    static constexpr int MAX_MESSAGES = 3;

    // Looks at joystick 0, and at joystick 1 as well when there are exactly
    // two; uses the first that answers and keeps its state. Returns the
    // joystick used, -1 for none.
    int Find();
    int GetJoystick() const { return m_nJoystick; }
    const JOYINFO& GetState() const { return m_JoyState; }

    // Reads the joystick in use; fills out with the messages to post and
    // returns their number, 0 when the joystick did not answer.
    int Poll(tagJOY_MESSAGE out[MAX_MESSAGES]);
    // Polls and posts the messages to the window.
    int PostPoll(HWND target);

private:
    int m_nJoystick = -1;
    JOYINFO m_JoyState{};
};
