// Layer-internal: the data behind a menu handle, read by the toolkit side
// that shows menus.
#pragma once

#include "platform/ui/frames/Menu.h"
#include "platform/ui/windows/Handles.h"

#include <string>
#include <vector>

namespace ui {

struct MenuItemData {
    UINT flags = 0; // MF_POPUP, MF_SEPARATOR, MF_OWNERDRAW and the state flags
    UINT id = 0;    // command id (0 for pop-ups and separators)
    std::string text;
    HMENU popup = nullptr;
    ULONG_PTR itemData = 0;
};

struct MenuData {
    bool popup = false;
    std::vector<MenuItemData> items;
    CMenu wrapper;               // what CMenu::FromHandle gives; never destroys the menu
    HWND systemMenuOf = nullptr; // the window whose system menu this is
};

// The data of a live menu; nullptr for a destroyed or unknown handle.
MenuData* LookupMenu(HMENU hMenu);

} // namespace ui
