// Setting one bit of a flag word.
#pragma once

#include "platform/core/Types.h"

inline void SetFlagBit(DWORD& flags, DWORD bit, BOOL on) {
    if (on) {
        flags |= bit;
    } else {
        flags &= ~bit;
    }
}
