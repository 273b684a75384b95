#include "platform/ui/frames/Menu.h"

#include "platform/core/resources/Language.h"
#include "platform/core/resources/Resources.h"
#include "platform/ui/qt/MenuModel.h"
#include "platform/ui/qt/SystemMenuClose.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace ui {

namespace {

// The live menus of this module (GUI thread only).
std::unordered_map<HMENU, std::unique_ptr<MenuData>>& LiveMenus() {
    static std::unordered_map<HMENU, std::unique_ptr<MenuData>> menus;
    return menus;
}

// A handle is the menu's address with a count of the menus made so far in
// its top bits (addresses use at most the low 48). A destroyed menu's
// address is soon reused, but its handle is not: an item still naming a
// destroyed pop-up cannot name a new menu made at the same address, and
// replacing that item cannot destroy the new menu.
HMENU NextHandle(const MenuData* data) {
    static std::uintptr_t made = 0;
    made = (made + 1) & 0x7FFF;
    return reinterpret_cast<HMENU>(reinterpret_cast<std::uintptr_t>(data) ^ (made << 48));
}

HMENU NewMenu(bool popup) {
    auto data = std::make_unique<MenuData>();
    data->popup = popup;
    const HMENU handle = NextHandle(data.get());
    data->wrapper.m_hMenu = handle;
    LiveMenus().emplace(handle, std::move(data));
    return handle;
}

void DestroyMenuTree(HMENU hMenu) {
    auto& menus = LiveMenus();
    auto it = menus.find(hMenu);
    if (it == menus.end()) {
        return;
    }
    std::unique_ptr<MenuData> data = std::move(it->second);
    menus.erase(it);
    for (const MenuItemData& item : data->items) {
        if (item.popup != nullptr) {
            DestroyMenuTree(item.popup);
        }
    }
    data->wrapper.m_hMenu = nullptr;
}

// The index of the item named by id (searched depth first, returning the
// menu that holds it) or by position.
MenuItemData* FindItem(HMENU hMenu, UINT nItem, UINT nFlags, MenuData** holder = nullptr) {
    MenuData* data = LookupMenu(hMenu);
    if (data == nullptr) {
        return nullptr;
    }
    if (nFlags & MF_BYPOSITION) {
        if (nItem >= data->items.size()) {
            return nullptr;
        }
        if (holder != nullptr) {
            *holder = data;
        }
        return &data->items[nItem];
    }
    for (MenuItemData& item : data->items) {
        if (item.popup == nullptr && (item.flags & MF_SEPARATOR) == 0 && item.id == nItem) {
            if (holder != nullptr) {
                *holder = data;
            }
            return &item;
        }
        if (item.popup != nullptr) {
            if (MenuItemData* found = FindItem(item.popup, nItem, nFlags, holder)) {
                return found;
            }
        }
    }
    return nullptr;
}

MenuItemData MakeItem(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR text) {
    MenuItemData item;
    item.flags = nFlags & ~MF_BYPOSITION;
    if (nFlags & MF_POPUP) {
        item.popup = reinterpret_cast<HMENU>(nIDNewItem);
    } else if ((nFlags & MF_SEPARATOR) == 0) {
        item.id = static_cast<UINT>(nIDNewItem);
    }
    if (nFlags & MF_OWNERDRAW) {
        item.itemData = reinterpret_cast<ULONG_PTR>(text);
    } else if (text != nullptr) {
        item.text = text;
    }
    return item;
}

void FillFromTemplate(HMENU hMenu, const std::vector<MenuItemTemplate>& items,
                      const std::string& language) {
    MenuData* data = LookupMenu(hMenu);
    for (const MenuItemTemplate& t : items) {
        MenuItemData item;
        item.flags = t.flags;
        item.id = t.id;
        if (t.text.stringId != 0) {
            CString loaded;
            if (loaded.LoadString(t.text.stringId)) {
                item.text = static_cast<LPCTSTR>(loaded);
            }
        } else {
            item.text = t.text.Resolve(language);
        }
        if (t.IsPopup()) {
            item.popup = NewMenu(true);
            FillFromTemplate(item.popup, t.items, language);
        }
        data->items.push_back(std::move(item));
    }
}

} // namespace

MenuData* LookupMenu(HMENU hMenu) {
    auto& menus = LiveMenus();
    auto it = menus.find(hMenu);
    return it != menus.end() ? it->second.get() : nullptr;
}

} // namespace ui

CMenu::~CMenu() {
    if (m_bOwned) {
        DestroyMenu();
    }
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
    ui::MenuData* data = ui::LookupMenu(hMenu);
    return data != nullptr ? &data->wrapper : nullptr;
}

BOOL CMenu::IsMenu(HMENU hMenu) {
    return ui::LookupMenu(hMenu) != nullptr;
}

BOOL CMenu::CreateMenu() {
    return Attach(ui::NewMenu(false));
}

BOOL CMenu::CreatePopupMenu() {
    return Attach(ui::NewMenu(true));
}

BOOL CMenu::LoadMenu(UINT nIDResource) {
    MenuTemplate menuTemplate;
    std::string error;
    if (!LoadMenuTemplate(nullptr, nIDResource, menuTemplate, error)) {
        return FALSE;
    }
    return LoadMenu(menuTemplate);
}

BOOL CMenu::LoadMenu(const MenuTemplate& menuTemplate) {
    if (!CreateMenu()) {
        return FALSE;
    }
    ui::FillFromTemplate(m_hMenu, menuTemplate.items, GetResourceLanguage());
    return TRUE;
}

BOOL CMenu::DestroyMenu() {
    if (m_hMenu == nullptr) {
        return FALSE;
    }
    const HMENU hMenu = Detach();
    const bool live = ui::LookupMenu(hMenu) != nullptr;
    ui::DestroyMenuTree(hMenu);
    return live ? TRUE : FALSE;
}

BOOL CMenu::Attach(HMENU hMenu) {
    if (m_hMenu != nullptr || hMenu == nullptr) {
        return FALSE;
    }
    m_hMenu = hMenu;
    m_bOwned = true;
    return TRUE;
}

HMENU CMenu::Detach() {
    const HMENU hMenu = m_hMenu;
    m_hMenu = nullptr;
    m_bOwned = false;
    return hMenu;
}

UINT CMenu::GetMenuItemCount() const {
    const ui::MenuData* data = ui::LookupMenu(m_hMenu);
    return data != nullptr ? static_cast<UINT>(data->items.size()) : static_cast<UINT>(-1);
}

UINT CMenu::GetMenuItemID(int nPos) const {
    const ui::MenuItemData* item = ui::FindItem(m_hMenu, static_cast<UINT>(nPos), MF_BYPOSITION);
    if (item == nullptr || item->popup != nullptr) {
        return static_cast<UINT>(-1);
    }
    return item->id;
}

CMenu* CMenu::GetSubMenu(int nPos) const {
    const ui::MenuItemData* item = ui::FindItem(m_hMenu, static_cast<UINT>(nPos), MF_BYPOSITION);
    return item != nullptr ? FromHandle(item->popup) : nullptr;
}

int CMenu::GetMenuString(UINT nIDItem, CString& text, UINT nFlags) const {
    const ui::MenuItemData* item = ui::FindItem(m_hMenu, nIDItem, nFlags);
    text = item != nullptr ? item->text.c_str() : "";
    return text.GetLength();
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const {
    const ui::MenuItemData* item = ui::FindItem(m_hMenu, nID, nFlags);
    return item != nullptr ? item->flags : MENU_ITEM_NONE;
}

ULONG_PTR CMenu::GetMenuItemData(UINT nID, UINT nFlags) const {
    const ui::MenuItemData* item = ui::FindItem(m_hMenu, nID, nFlags);
    return item != nullptr ? item->itemData : 0;
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    ui::MenuItemData* item = ui::FindItem(m_hMenu, nIDEnableItem, nEnable);
    if (item == nullptr) {
        return MENU_ITEM_NONE;
    }
    constexpr UINT mask = MF_GRAYED | MF_DISABLED;
    const UINT previous = item->flags & mask;
    item->flags = (item->flags & ~mask) | (nEnable & mask);
    // A window's system menu: the window manager follows its Close.
    if (const ui::MenuData* data = ui::LookupMenu(m_hMenu); data && data->systemMenuOf) {
        ui::ApplySystemMenuClose(data->systemMenuOf);
    }
    return previous;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    ui::MenuItemData* item = ui::FindItem(m_hMenu, nIDCheckItem, nCheck);
    if (item == nullptr) {
        return MENU_ITEM_NONE;
    }
    constexpr UINT mask = MF_CHECKED | MF_RADIOCHECK;
    const UINT previous = item->flags & MF_CHECKED;
    item->flags = (item->flags & ~mask) | (nCheck & mask);
    return previous;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR text) {
    ui::MenuData* data = ui::LookupMenu(m_hMenu);
    if (data == nullptr) {
        return FALSE;
    }
    data->items.push_back(ui::MakeItem(nFlags, nIDNewItem, text));
    return TRUE;
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR text) {
    ui::MenuData* holder = ui::LookupMenu(m_hMenu);
    if (holder == nullptr) {
        return FALSE;
    }
    std::size_t index = holder->items.size(); // past the end: appended
    if (nFlags & MF_BYPOSITION) {
        index = std::min<std::size_t>(nPosition, holder->items.size());
    } else if (ui::MenuItemData* before = ui::FindItem(m_hMenu, nPosition, nFlags, &holder)) {
        index = static_cast<std::size_t>(before - holder->items.data());
    }
    holder->items.insert(holder->items.begin() + static_cast<std::ptrdiff_t>(index),
                         ui::MakeItem(nFlags, nIDNewItem, text));
    return TRUE;
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR text) {
    ui::MenuItemData* item = ui::FindItem(m_hMenu, nPosition, nFlags);
    if (item == nullptr) {
        return FALSE;
    }
    ui::MenuItemData replacement = ui::MakeItem(nFlags, nIDNewItem, text);
    const HMENU old = item->popup;
    *item = std::move(replacement);
    if (old != nullptr && old != item->popup) {
        ui::DestroyMenuTree(old);
    }
    return TRUE;
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) {
    ui::MenuData* holder = nullptr;
    ui::MenuItemData* item = ui::FindItem(m_hMenu, nPosition, nFlags, &holder);
    if (item == nullptr) {
        return FALSE;
    }
    holder->items.erase(holder->items.begin() + (item - holder->items.data()));
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) {
    const ui::MenuItemData* item = ui::FindItem(m_hMenu, nPosition, nFlags);
    if (item == nullptr) {
        return FALSE;
    }
    const HMENU popup = item->popup;
    RemoveMenu(nPosition, nFlags);
    ui::DestroyMenuTree(popup);
    return TRUE;
}
