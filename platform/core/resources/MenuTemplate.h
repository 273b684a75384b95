// Menu templates: a menu bar or a set of pop-up menus as data, one text file
// per menu in a module's resources at menus/<id>.menu. Lines:
//     # comment
//     popup [<flags>] <texts>          opens a pop-up menu
//     item <command id> [<flags>] <texts>
//     separator
//     end                              closes the innermost open pop-up
// Top-level lines are the menu's own items (the titles of a menu bar, or the
// pop-ups a program takes by position). Flags: grayed, disabled, checked,
// ownerdraw. Texts as every resource text format writes them
// (platform/core/resources/ResourceText.h); in them '&' marks the mnemonic ("&&" is a
// plain '&') and a tab separates the shortcut shown on the right
// ("&Open...\tCtrl+O"). Pop-ups nest up to kMaxMenuDepth levels.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/resources/ResourceText.h"

#include <string>
#include <string_view>
#include <vector>

// Menu item flags.
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_SEPARATOR = 0x0800;

// Deepest nesting of pop-ups inside a menu.
inline constexpr int kMaxMenuDepth = 8;

struct MenuItemTemplate {
    UINT id = 0;    // command id of an item; 0 for pop-ups and separators
    UINT flags = 0; // MF_POPUP or MF_SEPARATOR for those kinds, and the state flags
    LocalizedText text;
    std::vector<MenuItemTemplate> items; // a pop-up's items

    bool IsPopup() const { return (flags & MF_POPUP) != 0; }
    bool IsSeparator() const { return (flags & MF_SEPARATOR) != 0; }
};

struct MenuTemplate {
    std::vector<MenuItemTemplate> items;
    // The first item with the command id, searched depth first; null when none.
    const MenuItemTemplate* FindCommand(UINT id) const;
};

// Parses a template; false with a message naming the line when malformed.
bool ParseMenuTemplate(std::string_view text, MenuTemplate& result, std::string& error);
// Finds and parses menus/<id>.menu of the module (the current resource module
// when module is null); false with a message when it is missing or malformed.
bool LoadMenuTemplate(LPCSTR module, UINT id, MenuTemplate& result, std::string& error);
