// The state of keys and mouse buttons as the program's windows saw it last.
// The windowing layer installs the source; the environment variable
// SKAVO_HELD_KEYS (e.g. "SHIFT,CTRL,F3,R") adds keys that count as held down,
// so that a run or a test can pick the behaviours chosen by held keys.
#pragma once

#include "platform/core/Types.h"

#include <string>

constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_F1 = 0x70; // VK_F1 + n - 1 is Fn, up to F12
constexpr int VK_F2 = 0x71;
constexpr int VK_F3 = 0x72;
constexpr int VK_F12 = 0x7B;
// Letters and digits are their upper-case ASCII codes ('A', '0').

// Where the windowing layer keeps the key state.
class IKeyStateSource {
public:
    virtual ~IKeyStateSource() = default;
    virtual bool IsKeyDown(int nVirtKey) const = 0;
    // Toggle keys (Caps Lock and the like); false when not tracked.
    virtual bool IsKeyToggled(int /*nVirtKey*/) const { return false; }
};

// Installs (or with nullptr removes) the source. Not owned.
void SetKeyStateSource(IKeyStateSource* pSource);

// Negative (high bit set) while the key is down; bit 0 set while toggled.
SHORT GetKeyState(int nVirtKey);

// The virtual-key code of a key name as SKAVO_HELD_KEYS and accelerator tables
// write it, in any case: "SHIFT", "CTRL", "ALT", "F1".."F12", a letter or
// digit, "SPACE", "BACKSPACE", "TAB", "ENTER", "ESC", "INSERT" ("INS"),
// "DELETE" ("DEL"), "HOME", "END", "PAGEUP", "PAGEDOWN" and the four arrows
// "LEFT", "UP", "RIGHT", "DOWN"; 0 when unknown.
int VirtualKeyOfName(const std::string& name);
