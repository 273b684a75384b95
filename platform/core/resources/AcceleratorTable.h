// Accelerator tables: keys that give commands, one text file per table in a
// module's resources at accelerators/<id>.acc. Each line is
//     <keys> <command id>
// with keys written as the menus show them: modifiers Ctrl, Shift and Alt
// joined to the key by '+' ("Ctrl+N", "Shift+Del", "Alt+Backspace", "F6",
// "E"); key names as platform/core/system/KeyState.h reads them, in any case. A key
// with the same modifiers may give only one command in a table.
#pragma once

#include "platform/core/Types.h"

#include <string>
#include <string_view>
#include <vector>

// Flags of an accelerator: the key is a virtual-key code, and the modifiers
// that must be held.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt = FVIRTKEY; // FVIRTKEY and the modifier flags
    WORD key = 0;          // virtual-key code
    WORD cmd = 0;          // command id
};

struct AcceleratorTable {
    std::vector<ACCEL> entries; // in file order
    // The command of the key with exactly these modifiers (FSHIFT, FCONTROL,
    // FALT); 0 when the table has none.
    WORD FindCommand(WORD key, BYTE modifiers) const;
};

// Parses "<keys>" into the key and its FVIRTKEY and modifier flags.
bool ParseAcceleratorKeys(std::string_view keys, ACCEL& accel);

// Parses a table; false with a message naming the line when malformed.
bool ParseAcceleratorTable(std::string_view text, AcceleratorTable& result, std::string& error);
// Finds and parses accelerators/<id>.acc of the module (the current resource
// module when module is null); false with a message when missing or malformed.
bool LoadAcceleratorTable(LPCSTR module, UINT id, AcceleratorTable& result, std::string& error);
