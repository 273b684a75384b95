/*
 * Maps each joystick function (+Z, −Z, select, enter) to one of the buttons in g_aJoyButtons,
 * keeping both the state and the change flag. Assign swaps entries so that two functions do not
 * share a button. The profile text stores the button indices as a comma-separated list and reads
 * them back.
 */
#include "drivers/vek/ButtonMap.h"

#include "platform/core/system/Joystick.h"

#include <cassert>
#include <cerrno>
#include <cstdlib>

const tagJOY_BUTTON g_aJoyButtons[JOY_BUTTON_COUNT] = {
    {JOY_BUTTON1, JOY_BUTTON1CHG},
    {JOY_BUTTON2, JOY_BUTTON2CHG},
    {JOY_BUTTON3, JOY_BUTTON3CHG},
    {JOY_BUTTON4, JOY_BUTTON4CHG},
};

void tagBUTTON_MAP::SetDefaults() {
    // +Z on button index 1, −Z on 2, select on 0, enter on 3.
    SetFromIndices(1, 2, 0, 3);
}

void tagBUTTON_MAP::SetFromIndices(int plusZ, int minusZ, int select, int enter) {
    const int indices[JOYFN_COUNT] = {plusZ, minusZ, select, enter};
    for (int fn = 0; fn < JOYFN_COUNT; ++fn) {
        assert(indices[fn] >= 0 && indices[fn] < JOY_BUTTON_COUNT);
        aEntry[fn] = g_aJoyButtons[indices[fn]];
    }
}

void tagBUTTON_MAP::Assign(int fn, int buttonIndex) {
    assert(fn >= 0 && fn < JOYFN_COUNT);
    assert(buttonIndex >= 0 && buttonIndex < JOY_BUTTON_COUNT);
    // Swap: if another function already held the new button, it takes the old one. Example: {1, 2,
    // 0, 3} with Assign(0, 2) becomes {2, 1, 0, 3}.
    const tagJOY_BUTTON old = aEntry[fn];
    aEntry[fn] = g_aJoyButtons[buttonIndex];
    for (int other = 0; other < JOYFN_COUNT; ++other) {
        if (other != fn && aEntry[other] == aEntry[fn]) {
            aEntry[other] = old;
            return;
        }
    }
}

int tagBUTTON_MAP::IndexOf(int fn) const {
    for (int i = 0; i < JOY_BUTTON_COUNT; ++i) {
        // Only the state flag is compared; the result is -1 when no button matches.
        if (aEntry[fn].nState == g_aJoyButtons[i].nState) {
            return i;
        }
    }
    return -1;
}

bool tagBUTTON_MAP::IsPermutation() const {
    unsigned seen = 0;
    for (int fn = 0; fn < JOYFN_COUNT; ++fn) {
        const int index = IndexOf(fn);
        // Fails when an entry is unknown, differs from its table entry in the change flag, or
        // repeats an index already marked in the bit set.
        if (index < 0 || !(aEntry[fn] == g_aJoyButtons[index]) || (seen & (1u << index))) {
            return false;
        }
        seen |= 1u << index;
    }
    return true;
}

void tagBUTTON_MAP::FromProfileText(LPCTSTR text) {
    // Up to four comma-separated numbers, read as far as they parse.
    const char* p = text != nullptr ? text : "";
    for (int fn = 0; fn < JOYFN_COUNT; ++fn) {
        char* end = nullptr;
        errno = 0;
        const long index = std::strtol(p, &end, 10);
        if (end == p) {
            return;
        }
        // Out-of-range or overflowing numbers are skipped while parsing continues. In "3,x"
        // function 0 gets 3, then "x" stops the loop.
        if (errno == 0 && index >= 0 && index < JOY_BUTTON_COUNT) {
            Assign(fn, static_cast<int>(index));
        }
        if (*end != ',') {
            return;
        }
        p = end + 1;
    }
}

CString tagBUTTON_MAP::ToProfileText() const {
    CString text;
    // An unmatched function writes -1, which FromProfileText later skips.
    text.Format("%d,%d,%d,%d", IndexOf(0), IndexOf(1), IndexOf(2), IndexOf(3));
    return text;
}
