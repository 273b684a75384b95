/*
 * Reads the joystick through the system joystick calls and turns each reading into window
 * messages. Find must run first: until it finds a joystick, m_nJoystick is -1 and Poll returns 0.
 * Each Poll compares the buttons with the state of the previous successful reading, then stores
 * the new state.
 */
#include "drivers/vek/JoystickPoll.h"

#include "drivers/vek/ButtonMap.h"
#include "platform/ui/windows/Wnd.h"

int CJoystickPoll::Find() {
    m_nJoystick = -1;
    const UINT count = joyGetNumDevs();
    if (count == 0) {
        return m_nJoystick;
    }
    // With one joystick, or with more than two, only id 0 is tried.
    const UINT tried = count == 2 ? 2 : 1;
    for (UINT id = 0; id < tried; ++id) {
        JOYINFO info{};
        if (joyGetPos(id, &info) == JOYERR_NOERROR) {
            m_nJoystick = static_cast<int>(id);
            m_JoyState = info;
            break;
        }
    }
    return m_nJoystick;
}

int CJoystickPoll::Poll(tagJOY_MESSAGE out[MAX_MESSAGES]) {
    JOYINFO info{};
    if (m_nJoystick < 0 || joyGetPos(static_cast<UINT>(m_nJoystick), &info) != JOYERR_NOERROR) {
        return 0;
    }
    const LPARAM position =
        MAKELPARAM(static_cast<WORD>(info.wXpos), static_cast<WORD>(info.wYpos));
    int count = 0;
    // The move message always comes first and carries all buttons held.
    out[count++] = {MM_JOY1MOVE, info.wButtons, position};
    WPARAM pressed = 0;
    WPARAM released = 0;
    for (const tagJOY_BUTTON& button : g_aJoyButtons) {
        const UINT bit = static_cast<UINT>(button.nState);
        const bool before = (m_JoyState.wButtons & bit) != 0;
        const bool now = (info.wButtons & bit) != 0;
        if (!before && now) {
            // A press sends both the state bit and the change bit; a release sends only the change
            // bit. Example: button 2 newly held and button 1 let go gives DOWN with
            // JOY_BUTTON2|JOY_BUTTON2CHG and UP with JOY_BUTTON1CHG.
            pressed |= bit | static_cast<UINT>(button.nChange);
        } else if (before && !now) {
            released |= static_cast<UINT>(button.nChange);
        }
    }
    if (pressed != 0) {
        out[count++] = {MM_JOY1BUTTONDOWN, pressed, position};
    }
    if (released != 0) {
        out[count++] = {MM_JOY1BUTTONUP, released, position};
    }
    // The state is stored only after a successful read, so a failed poll does not lose a press or
    // a release.
    m_JoyState = info;
    return count;
}

int CJoystickPoll::PostPoll(HWND target) {
    tagJOY_MESSAGE messages[MAX_MESSAGES];
    const int count = Poll(messages);
    for (int i = 0; i < count; ++i) {
        ::PostMessage(target, messages[i].message, messages[i].wParam, messages[i].lParam);
    }
    return count;
}
