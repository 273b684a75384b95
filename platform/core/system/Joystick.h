// Joysticks: the Linux joystick devices /dev/input/js0, js1, ... read as the
// system's code polls a joystick: the position of three axes and the state of
// the buttons now, and the capabilities of a joystick. The environment
// variable SKAVO_JOYSTICK_DIR names another folder to look in (tests put
// fake devices there).
//
// A joystick is opened at its first poll and kept open; every poll takes in
// what the device reported since the last one. A joystick that is absent, or
// that went away (unplugged), answers JOYERR_UNPLUGGED and is looked for
// again at the next poll. All functions may be called from any thread.
#pragma once

#include "platform/core/Types.h"

#include <cstdint>
#include <string>
#include <vector>

using MMRESULT = UINT;

constexpr UINT JOYSTICKID1 = 0;
constexpr UINT JOYSTICKID2 = 1;
// Joysticks the layer looks for: js0 to js15.
constexpr UINT JOYSTICK_SLOTS = 16;

constexpr MMRESULT JOYERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT JOYERR_PARMS = 165;
constexpr MMRESULT JOYERR_UNPLUGGED = 167;

// Button bits of JOYINFO::wButtons, and the change bits of the button messages.
constexpr UINT JOY_BUTTON1 = 0x0001;
constexpr UINT JOY_BUTTON2 = 0x0002;
constexpr UINT JOY_BUTTON3 = 0x0004;
constexpr UINT JOY_BUTTON4 = 0x0008;
constexpr UINT JOY_BUTTON1CHG = 0x0100;
constexpr UINT JOY_BUTTON2CHG = 0x0200;
constexpr UINT JOY_BUTTON3CHG = 0x0400;
constexpr UINT JOY_BUTTON4CHG = 0x0800;

// Window messages a joystick poll posts: wParam the button bits, lParam the
// x and y position (MAKELPARAM).
constexpr UINT MM_JOY1MOVE = 0x3A0;
constexpr UINT MM_JOY1BUTTONDOWN = 0x3B5;
constexpr UINT MM_JOY1BUTTONUP = 0x3B7;

// Positions run from 0 to 65535 with 32768 in the middle; the buttons are one
// bit each, button 1 in bit 0.
struct JOYINFO {
    UINT wXpos;
    UINT wYpos;
    UINT wZpos;
    UINT wButtons;
};

struct JOYCAPS {
    char szPname[32]; // the device's name
    UINT wXmin, wXmax;
    UINT wYmin, wYmax;
    UINT wZmin, wZmax;
    UINT wNumButtons; // as the device reports them (0 when it cannot say)
    UINT wNumAxes;
    UINT wMaxButtons;
    UINT wMaxAxes;
    UINT wPeriodMin; // shortest and longest useful polling period, ms
    UINT wPeriodMax;
};

// 1 + the highest number of a joystick device present (0 without any).
UINT joyGetNumDevs();
// The joystick's position and buttons now.
MMRESULT joyGetPos(UINT id, JOYINFO* info);
// The joystick's capabilities; size is sizeof(JOYCAPS).
MMRESULT joyGetDevCaps(UINT id, JOYCAPS* caps, UINT size);
// Closes every joystick device the layer holds open.
void joyReleaseAll();

// One joystick device: the stream of its events (8-byte records: time,
// value, kind, number) kept as the current state of every axis and button.
class CJoystickDevice {
public:
    CJoystickDevice() = default;
    ~CJoystickDevice();
    CJoystickDevice(const CJoystickDevice&) = delete;
    CJoystickDevice& operator=(const CJoystickDevice&) = delete;

    // Opens the device without blocking; false when it cannot be opened.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    const std::string& GetPath() const { return m_path; }
    // Takes in every event waiting; false (and closed) when the device is gone.
    bool Poll();

    // Axis value from -32767 to 32767 (0 for an axis not heard of).
    int GetAxis(int axis) const;
    // Bit n set while button n + 1 is held (buttons 1 to 32).
    uint32_t GetButtons() const { return m_buttons; }
    // The name, axis and button counts the device reports; empty and 0 when
    // it reports none (a device that is no joystick driver's).
    const std::string& GetName() const { return m_name; }
    int GetAxisCount() const { return m_nAxes; }
    int GetButtonCount() const { return m_nButtons; }

private:
    void TakeEvent(const unsigned char* record);

    int m_fd = -1;
    std::string m_path;
    std::string m_name;
    int m_nAxes = 0;
    int m_nButtons = 0;
    std::vector<int> m_axes;
    uint32_t m_buttons = 0;
    unsigned char m_partial[8] = {};
    int m_nPartial = 0; // bytes of an event read so far
};
