/*
 * Answers key-state queries by joining the installed source with the keys listed in
 * SKAVO_HELD_KEYS, which is read again on every GetKeyState call, so a change to the variable
 * shows at the next query. VirtualKeyOfName turns both that list's names and accelerator table
 * names into codes.
 */
#include "platform/core/system/KeyState.h"

#include <atomic>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace {

// Atomic so that one thread may install the source while another queries it; the source is not
// owned here.
std::atomic<IKeyStateSource*> g_source{nullptr};

// Upper-cases ASCII letters only, so that "ctrl", "Ctrl" and "CTRL" all match the table; other
// bytes pass unchanged.
std::string Upper(std::string text) {
    for (char& ch : text) {
        if (ch >= 'a' && ch <= 'z') {
            ch = static_cast<char>(ch - 'a' + 'A');
        }
    }
    return text;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Splits the variable at commas and trims each name: "SHIFT, f3" yields "SHIFT" and "f3", which
// hold VK_SHIFT and VK_F3 down.
bool HeldByEnvironment(int nVirtKey) {
    const char* held = std::getenv("SKAVO_HELD_KEYS");
    if (held == nullptr) {
        return false;
    }
    std::istringstream list(held);
    std::string name;
    while (std::getline(list, name, ',')) {
        if (VirtualKeyOfName(Trim(name)) == nVirtKey) {
            return true;
        }
    }
    return false;
}

} // namespace

int VirtualKeyOfName(const std::string& name) {
    const std::string key = Upper(name);
    if (key == "SHIFT") {
        return VK_SHIFT;
    }
    if (key == "CTRL" || key == "CONTROL") {
        return VK_CONTROL;
    }
    if (key == "ALT" || key == "MENU") {
        return VK_MENU;
    }
    static const std::pair<const char*, int> kNamedKeys[] = {
        {"SPACE", VK_SPACE},   {"BACKSPACE", VK_BACK}, {"BACK", VK_BACK},     {"TAB", VK_TAB},
        {"ENTER", VK_RETURN},  {"RETURN", VK_RETURN},  {"ESC", VK_ESCAPE},    {"ESCAPE", VK_ESCAPE},
        {"INSERT", VK_INSERT}, {"INS", VK_INSERT},     {"DELETE", VK_DELETE}, {"DEL", VK_DELETE},
        {"HOME", VK_HOME},     {"END", VK_END},        {"PAGEUP", VK_PRIOR},  {"PAGEDOWN", VK_NEXT},
        {"LEFT", VK_LEFT},     {"UP", VK_UP},          {"RIGHT", VK_RIGHT},   {"DOWN", VK_DOWN},
    };
    for (const auto& [keyName, code] : kNamedKeys) {
        if (key == keyName) {
            return code;
        }
    }
    // A single letter or digit is its own code after upper-casing: "r" gives 'R'.
    if (key.size() == 1 && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9'))) {
        return key[0];
    }
    // "F3" gives atoi 3 and VK_F1 + 2. The to_string comparison rejects "F03" and "F1X", which
    // atoi alone would read as 3 and 1.
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
        const int number = std::atoi(key.c_str() + 1);
        if (number >= 1 && number <= 12 && std::to_string(number) == key.substr(1)) {
            return VK_F1 + number - 1;
        }
    }
    return 0;
}

void SetKeyStateSource(IKeyStateSource* pSource) {
    g_source.store(pSource);
}

// A key named in the environment counts as down even when no source is installed.
SHORT GetKeyState(int nVirtKey) {
    const IKeyStateSource* source = g_source.load();
    const bool down =
        HeldByEnvironment(nVirtKey) || (source != nullptr && source->IsKeyDown(nVirtKey));
    const bool toggled = source != nullptr && source->IsKeyToggled(nVirtKey);
    // Bit 15 for down and bit 0 for toggled; held and toggled gives 0x8001, which is negative as a
    // SHORT.
    return static_cast<SHORT>((down ? 0x8000 : 0) | (toggled ? 1 : 0));
}
