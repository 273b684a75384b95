/*
 * Parses accelerator tables from resource text and looks keys up in them. ForEachResourceLine
 * hands each line's tokens to the lambda in ParseAcceleratorTable. That lambda splits the keys
 * with ParseAcceleratorKeys, reads the command id, and refuses a key with modifiers that the table
 * already binds, using FindCommand for that check.
 */
#include "platform/core/resources/AcceleratorTable.h"

#include "platform/core/resources/ResourceText.h"
#include "platform/core/system/KeyState.h"

namespace {

constexpr BYTE kModifierFlags = FSHIFT | FCONTROL | FALT;

BYTE ModifierOfName(const std::string& name) {
    const int key = VirtualKeyOfName(name);
    return key == VK_CONTROL ? FCONTROL : key == VK_SHIFT ? FSHIFT : key == VK_MENU ? FALT : 0;
}

} // namespace

// Only the Shift, Ctrl and Alt bits are compared, so FVIRTKEY or any other bit on either side does
// not matter. The first matching entry is returned, and parsing keeps at most one entry per key
// and modifiers.
WORD AcceleratorTable::FindCommand(WORD key, BYTE modifiers) const {
    for (const ACCEL& entry : entries) {
        if (entry.key == key && (entry.fVirt & kModifierFlags) == (modifiers & kModifierFlags)) {
            return entry.cmd;
        }
    }
    return 0;
}

// Every piece before the last '+' must be a modifier and the last must be a plain key:
// "Ctrl+Shift+N" sets FCONTROL and FSHIFT and then the key of N.
bool ParseAcceleratorKeys(std::string_view keys, ACCEL& accel) {
    accel.fVirt = FVIRTKEY;
    accel.key = 0;
    while (true) {
        const std::size_t plus = keys.find('+');
        const std::string name(keys.substr(0, plus));
        if (plus == std::string_view::npos) {
            const int key = VirtualKeyOfName(name);
            // The last piece cannot be a modifier itself, so "Ctrl" or "Shift+Ctrl" is refused.
            if (key == 0 || ModifierOfName(name) != 0) {
                return false;
            }
            accel.key = static_cast<WORD>(key);
            return true;
        }
        const BYTE modifier = ModifierOfName(name);
        // A modifier named twice, as in "Ctrl+Ctrl+N", is refused.
        if (modifier == 0 || (accel.fVirt & modifier) != 0) {
            return false;
        }
        accel.fVirt |= modifier;
        keys.remove_prefix(plus + 1);
    }
}

bool ParseAcceleratorTable(std::string_view text, AcceleratorTable& result, std::string& error) {
    result = AcceleratorTable{};
    return ForEachResourceLine(
        text,
        [&result](const std::vector<std::string>& tokens, std::string& reason) {
            ACCEL accel;
            UINT command = 0;
            if (tokens.size() != 2 || !ParseAcceleratorKeys(tokens[0], accel)) {
                reason = "not '<keys> <command id>' with known keys";
                return false;
            }
            if (!ParseResourceId(tokens[1], command)) {
                reason = "command id out of range 1-65535";
                return false;
            }
            // FindCommand's 0 is read as no binding, so any nonzero result means the same keys
            // were given earlier in the table.
            if (const WORD bound = result.FindCommand(accel.key, accel.fVirt)) {
                reason = tokens[0] + " already gives command " + std::to_string(bound);
                return false;
            }
            accel.cmd = static_cast<WORD>(command);
            result.entries.push_back(accel);
            return true;
        },
        error);
}

bool LoadAcceleratorTable(LPCSTR module, UINT id, AcceleratorTable& result, std::string& error) {
    return LoadModuleResourceText(module, "accelerators/" + std::to_string(id) + ".acc",
                                  ParseAcceleratorTable, result, error);
}
