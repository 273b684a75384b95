// CMenu: a menu bar or pop-up menu as data (items with command ids, texts,
// states, pop-ups and owner-drawn item data), addressed by handle. A frame
// shows its menu bar and a tracked pop-up shows its menu through the toolkit;
// what they show is read from this data each time a pop-up opens, after the
// owner had WM_INITMENUPOPUP to bring the states up to date. Choosing an item
// posts WM_COMMAND with its id to the owner.
//
// Destroying a menu destroys its pop-ups. A pop-up may be held by more than
// one menu (a pop-up moved into another menu by ModifyMenu); a handle of a
// destroyed menu is then simply empty.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/resources/MenuTemplate.h"
#include "platform/core/strings/String.h"
#include "platform/ui/Geometry.h"

struct HMENU__;
using HMENU = HMENU__*;

class CWnd;

// How an item is named: by command id or by position.
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_RADIOCHECK = 0x0200;
// Pseudo-state of GetMenuState: the item does not exist.
constexpr UINT MENU_ITEM_NONE = 0xFFFFFFFF;

// TrackPopupMenu flags.
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

// Owner-drawn items: WM_MEASUREITEM asks the owner for an item's size.
constexpr UINT ODT_MENU = 1;
struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

class CMenu {
public:
    CMenu() = default;
    // Destroys the menu this object made or attached.
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;
    HMENU GetSafeHmenu() const { return m_hMenu; }
    // The object of a live menu (owned by the menu, never destroying it);
    // nullptr for a destroyed or unknown handle.
    static CMenu* FromHandle(HMENU hMenu);
    static BOOL IsMenu(HMENU hMenu);

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    // Menu resource id of the current resource module, texts in the current
    // language; FALSE when it is missing or malformed.
    BOOL LoadMenu(UINT nIDResource);
    BOOL LoadMenu(const MenuTemplate& menuTemplate);
    BOOL DestroyMenu();
    BOOL Attach(HMENU hMenu);
    HMENU Detach();

    UINT GetMenuItemCount() const;
    // Command id of the item at pos: 0 for a separator, -1 for a pop-up or no item.
    UINT GetMenuItemID(int nPos) const;
    CMenu* GetSubMenu(int nPos) const;
    int GetMenuString(UINT nIDItem, CString& text, UINT nFlags) const;
    // State flags (MF_GRAYED, MF_CHECKED, MF_POPUP, ...); MENU_ITEM_NONE when absent.
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    // Item data of an owner-drawn item.
    ULONG_PTR GetMenuItemData(UINT nID, UINT nFlags) const;

    // Previous enable (MF_GRAYED|MF_DISABLED) or check flags; MENU_ITEM_NONE when absent.
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);

    // Items: nIDNewItem is a command id, or the HMENU of a pop-up with
    // MF_POPUP. With MF_OWNERDRAW text carries the item data instead.
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR text = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR text = nullptr);
    // Replaces the item; a pop-up it held is destroyed unless it is the new one.
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR text = nullptr);
    // Takes the item out; a pop-up it held stays.
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    // Takes the item out and destroys a pop-up it held.
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);

    // Shows the pop-up at the screen point until an item is chosen or the
    // menu closes. The owner gets WM_INITMENUPOPUP first, WM_MEASUREITEM and
    // WM_DRAWITEM for owner-drawn items, and WM_COMMAND for the item chosen;
    // with TPM_RETURNCMD the id is returned instead (0 when none).
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pOwner, LPCRECT rect = nullptr);

private:
    bool m_bOwned = false; // this object destroys the menu
};
