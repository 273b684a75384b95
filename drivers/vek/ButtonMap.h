// The joystick buttons of the family-VEK rectangle dialog and their
// assignment to its four joystick functions: move the head up (+Z) and down
// (-Z), select or switch to rapid motion, and enter. The assignment always
// gives the four functions four different buttons; it is stored in the
// library's settings as "a,b,c,d", the 0-based button of each function.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/strings/String.h"

#include <cstdint>

// One joystick button: its state bit and its change bit as the joystick
// messages report them (JOY_BUTTONn, JOY_BUTTONnCHG).
struct tagJOY_BUTTON {
    int16_t nState;
    int16_t nChange;
};

inline bool operator==(const tagJOY_BUTTON& a, const tagJOY_BUTTON& b) {
    return a.nState == b.nState && a.nChange == b.nChange;
}

constexpr int JOY_BUTTON_COUNT = 4;
// Buttons 1 to 4 at indices 0 to 3.
extern const tagJOY_BUTTON g_aJoyButtons[JOY_BUTTON_COUNT];

// The functions, in the order of the assignment's entries.
enum JoyFunction { JOYFN_PLUS_Z = 0, JOYFN_MINUS_Z, JOYFN_SELECT, JOYFN_ENTER, JOYFN_COUNT };

struct tagBUTTON_MAP {
    tagJOY_BUTTON aEntry[JOYFN_COUNT];

    // +Z button 2, -Z button 3, Select/Rapid button 1, Enter button 4.
    void SetDefaults();
    // Each function takes the button of that index (0 to 3).
    void SetFromIndices(int plusZ, int minusZ, int select, int enter);
    // Gives function fn the button of that index; the function that had it
    // takes fn's old button, so the four stay different.
    void Assign(int fn, int buttonIndex);
    // The index 0 to 3 of fn's button, -1 for an entry of no known button.
    int IndexOf(int fn) const;
    bool IsPermutation() const;

    // Reads the stored text "a,b,c,d" over the current assignment: each number
    // 0 to 3 is assigned as the dialog would (Assign), so that no stored text
    // gives two functions one button; other numbers, and functions after the
    // text stops parsing, keep their buttons.
    void FromProfileText(LPCTSTR text);
    // "a,b,c,d" of the four functions' indices (-1 for an unknown entry).
    CString ToProfileText() const;
};
