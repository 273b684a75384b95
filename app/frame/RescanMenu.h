// The Rescan pop-up of the main frame: which menu a scanner gets (all five
// kinds when it has line-scan modes both rotary and plane, else the two
// raster rescans), and the owner-drawn items with their icons.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/frames/Menu.h"

#include <vector>

// Menu 207 when the modes that allow line scans (ScanDir bit 0x10) include
// a rotary one (CoordSys[0] 1) and a plane one, else menu 138.
UINT ChooseRescanMenu(const std::vector<tagSCANMODEINFO>& modes);

// Makes every item of the pop-up owner-drawn, each sized for the widest
// text (in the menu font) plus the icon before it and the menu's margin
// after it: item data MAKELONG(width, height).
void MakeRescanItemsOwnerDrawn(CMenu& popup);

// The size an owner-drawn Rescan item asked for; FALSE for other items.
BOOL MeasureRescanItem(MEASUREITEMSTRUCT* measure);
// Draws a Rescan item: its icon and its text (from menu 207) on the menu's
// colours or the selection's; FALSE for other items.
BOOL DrawRescanItem(const DRAWITEMSTRUCT* draw);
