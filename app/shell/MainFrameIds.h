// Resource and command ids of the main frame: its menus, toolbars, status
// pane, the Export and Rescan pop-ups and their pictures.
#pragma once

#include "platform/core/Types.h"
#include "stringids/SkavoStringIds.h"

constexpr UINT IDR_MAINFRAME = 128;         // menu bar, accelerators, title
constexpr UINT IDR_EXPORT_MENU = 206;       // the Export pop-up
constexpr UINT IDR_RESCAN_MENU_FULL = 207;  // the Rescan pop-up with five kinds
constexpr UINT IDR_RESCAN_MENU_PLANE = 138; // the Rescan pop-up with two kinds
constexpr UINT IDR_STD_TOOLBAR = 200;
constexpr UINT IDR_EDITVIEW_TOOLBAR = 201;
constexpr UINT IDR_VIEW_TOOLBAR = 214;

constexpr UINT ID_INDICATOR_AREA = 59143; // status pane of the surface cursor read-out
constexpr UINT ID_FILE_EXPORT = 33000;
constexpr UINT ID_EXPORT_POLYLINE = 33006;
constexpr UINT ID_FILE_SCAN = 32867;
constexpr UINT ID_RESCAN = 33100;
constexpr UINT ID_RESCAN_FIRST = 33101; // the five rescan kinds 33101..33105
constexpr UINT ID_RESCAN_LAST = 33105;
constexpr int kFileMenuExportPosition = 5; // the Export pop-up in the File menu

// Pictures of the Rescan pop-up items (icons) and of the Scan button (bitmaps).
constexpr UINT IDI_RESCAN_ITEMS[] = {142, 182, 183, 184, 185};
constexpr UINT IDB_SCAN_UP = 189;
constexpr UINT IDB_SCAN_DOWN = 190;
constexpr UINT IDB_SCAN_DISABLED = 202;
constexpr UINT IDB_SCAN_MASK = 203;
constexpr UINT IDB_RESCAN_QRN = 139; // the family-QRN Rescan button image
