// Layer-internal: menus shown through Qt. A menu's Qt widgets are made from
// its data (qt/MenuModel.h); a pop-up's actions are made anew each time it
// opens, after its owner had WM_INITMENUPOPUP, so that they show the states
// the update handlers just set. The item the user is on, enabled or not, is sent as WM_MENUSELECT;
// choosing it posts WM_COMMAND to the owner.
#pragma once

#include "platform/ui/frames/Menu.h"

#include "platform/core/WindowHandle.h"

class QMenu;
class QMenuBar;
class QWidget;

namespace ui {

// Rebuilds the menu bar's entries from the menu (nothing for a null menu).
void SyncMenuBar(QMenuBar* bar, HMENU hMenu, HWND owner);

// A pop-up of the menu; parent owns the Qt menu.
QMenu* CreatePopupWidget(HMENU hMenu, int index, HWND owner, QWidget* parent);

} // namespace ui
