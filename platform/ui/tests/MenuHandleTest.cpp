// Menu handles after a menu is destroyed: an item that still names the
// destroyed pop-up names no other menu, even one made at the same address,
// so replacing that item leaves the menus made since alive.
#include "platform/ui/frames/Menu.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT ID_FIRST_ITEM = 100;

TEST(MenuHandles, AStalePopUpHandleNamesNoNewMenu) {
    CMenu bar;
    ASSERT_TRUE(bar.CreateMenu());
    HMENU stale = nullptr;
    {
        // The pop-up belongs to another menu, which goes first.
        CMenu owner;
        ASSERT_TRUE(owner.CreateMenu());
        CMenu popup;
        ASSERT_TRUE(popup.CreatePopupMenu());
        popup.AppendMenu(MF_STRING, ID_FIRST_ITEM, "Item");
        stale = popup.Detach();
        owner.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(stale), "Owner");
        bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(stale), "Shown");
        ASSERT_TRUE(owner.DestroyMenu());
    }
    EXPECT_FALSE(CMenu::IsMenu(stale));
    // New menus of the same size come where the destroyed ones were.
    std::vector<CMenu> made(8);
    for (CMenu& menu : made) {
        ASSERT_TRUE(menu.CreatePopupMenu());
        EXPECT_NE(menu.m_hMenu, stale);
    }
    // Replacing the stale item destroys nothing that lives.
    EXPECT_TRUE(bar.ModifyMenu(0, MF_BYPOSITION | MF_POPUP,
                               reinterpret_cast<UINT_PTR>(made[0].m_hMenu), "Shown"));
    for (const CMenu& menu : made) {
        EXPECT_TRUE(CMenu::IsMenu(menu.m_hMenu));
    }
    EXPECT_EQ(bar.GetSubMenu(0), CMenu::FromHandle(made[0].m_hMenu));
    made[0].Detach(); // the bar owns it now
}

} // namespace
