/*
 * Builds the Rescan pop-up. ChooseRescanMenu picks the full or the plane menu from the scanner's
 * modes. MakeRescanItemsOwnerDrawn measures every item's text in the menu font and packs one
 * shared size into each item's data. MeasureRescanItem unpacks that size when the menu asks.
 * DrawRescanItem paints the background, the item's icon and its text, which it reloads from the
 * full menu by the item's id because owner-drawn items keep no text. Both handlers return FALSE
 * for any id outside the Rescan range, so the caller can fall back to its own handling.
 */
#include "app/frame/RescanMenu.h"

#include "app/shell/MainFrameIds.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/Icon.h"
#include "platform/ui/gdi/SysColor.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kIconCell = 32;
// The icon is drawn 4 pixels in and is 32 wide, so it ends at 36. Text starting at 40 leaves a
// 4-pixel gap after the icon.
constexpr int kTextLeft = 40; // the icon's cell and a gap
// The room an ordinary item of a menu leaves after its text, so that the
// widest item's text does not touch the menu's edge.
constexpr int kTextRight = 12;

bool IsRescanItem(UINT id) {
    // The range is inclusive at both ends, and DrawRescanItem relies on this when it indexes its
    // icon table.
    return id >= ID_RESCAN_FIRST && id <= ID_RESCAN_LAST;
}

// A menu text as drawn: "&" marks a mnemonic, "&&" is an ampersand.
std::string WithoutMnemonic(const CString& text) {
    std::string shown;
    const std::string raw(static_cast<LPCTSTR>(text));
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // A '&' drops itself and keeps the next character, so "&&" gives "&" and "&Plane" gives
        // "Plane". A '&' at the very end is kept.
        if (raw[i] == '&' && i + 1 < raw.size()) {
            ++i;
        }
        shown += raw[i];
    }
    return shown;
}

// The menu font on a memory DC.
class CMenuFontDC : public CDC {
public:
    CMenuFontDC() {
        CreateCompatibleDC(nullptr);
        // This is the same font DrawRescanItem selects, so the widths measured here match the text
        // as it is drawn.
        m_font.CreatePointFont(90, "DejaVu Sans");
        m_pOld = SelectObject(&m_font);
    }
    // The old font is put back before m_font is destroyed, because members are destroyed only
    // after this body runs.
    ~CMenuFontDC() override { SelectObject(m_pOld); }

private:
    CFont m_font;
    CFont* m_pOld = nullptr;
};

CString RescanItemText(UINT id) {
    CMenu full;
    CString text;
    // The text always comes from the full menu, which holds every Rescan id. If loading fails or
    // the id is missing, the text is empty.
    if (full.LoadMenu(IDR_RESCAN_MENU_FULL)) {
        full.GetMenuString(id, text, MF_BYCOMMAND);
    }
    return text;
}

} // namespace

UINT ChooseRescanMenu(const std::vector<tagSCANMODEINFO>& modes) {
    bool rotary = false;
    bool plane = false;
    for (const tagSCANMODEINFO& mode : modes) {
        // Modes without bit 0x10 are ignored. Among the others, CoordSys[0] equal to 1 marks
        // rotary and any other value marks plane.
        if (mode.ScanDir & 0x10) {
            (mode.CoordSys[0] == 1 ? rotary : plane) = true;
        }
    }
    // Both kinds are needed. For example, modes that are all rotary still give the plane menu.
    return rotary && plane ? IDR_RESCAN_MENU_FULL : IDR_RESCAN_MENU_PLANE;
}

void MakeRescanItemsOwnerDrawn(CMenu& popup) {
    CMenuFontDC dc;
    const UINT count = popup.GetMenuItemCount();
    int width = 0;
    for (UINT pos = 0; pos < count; ++pos) {
        CString text;
        popup.GetMenuString(pos, text, MF_BYPOSITION);
        // The widest text over every position is used, and all items then share that width.
        width = std::max<int>(width, dc.GetTextExtent(WithoutMnemonic(text)).cx);
    }
    width += kTextLeft + kTextRight;
    CString first;
    // The height comes from the first Rescan item's text. Any text up to 32 pixels high is raised
    // to the 32-pixel icon cell, and 8 is then added. A 15-pixel text therefore gives 32 + 8 = 40.
    popup.GetMenuString(ID_RESCAN_FIRST, first, MF_BYCOMMAND);
    int height = dc.GetTextExtent(WithoutMnemonic(first)).cy;
    if (height < 33) {
        height = kIconCell;
    }
    height += 8;
    // Width goes in the low word and height in the high word, which is the layout
    // MeasureRescanItem reads back.
    const auto data =
        static_cast<ULONG_PTR>(MAKELONG(static_cast<WORD>(width), static_cast<WORD>(height)));
    for (UINT pos = 0; pos < count; ++pos) {
        const UINT id = popup.GetMenuItemID(static_cast<int>(pos));
        // Each item keeps its command id, but its text is replaced by the packed size as item
        // data.
        popup.ModifyMenu(pos, MF_BYPOSITION | MF_OWNERDRAW, id, reinterpret_cast<LPCTSTR>(data));
    }
}

BOOL MeasureRescanItem(MEASUREITEMSTRUCT* measure) {
    if (measure->CtlType != ODT_MENU || !IsRescanItem(measure->itemID)) {
        return FALSE;
    }
    measure->itemWidth = LOWORD(measure->itemData);
    measure->itemHeight = HIWORD(measure->itemData);
    return TRUE;
}

BOOL DrawRescanItem(const DRAWITEMSTRUCT* draw) {
    if (draw->CtlType != ODT_MENU || !IsRescanItem(draw->itemID)) {
        return FALSE;
    }
    CDC* dc = draw->pDC;
    const bool selected = (draw->itemState & ODS_SELECTED) != 0 &&
                          (draw->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0;
    const COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
    const COLORREF ink = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    const CRect item(draw->rcItem);
    dc->FillSolidRect(&item, back);

    // The icon on a cell of the item's colour, copied to the item.
    CDC cell;
    CBitmap picture;
    // The icon is drawn into an off-screen cell filled with the background colour, so its
    // transparent parts match the item. If the DC or bitmap cannot be made, the icon is skipped
    // but the text is still drawn.
    if (cell.CreateCompatibleDC(dc) && picture.CreateCompatibleBitmap(dc, kIconCell, kIconCell)) {
        CBitmap* old = cell.SelectObject(&picture);
        cell.FillSolidRect(0, 0, kIconCell, kIconCell, back);
        // The icon table is indexed by the id's offset, so ID_RESCAN_FIRST uses entry 0.
        DrawIcon(&cell, 0, 0, LoadIcon(IDI_RESCAN_ITEMS[draw->itemID - ID_RESCAN_FIRST]));
        // The icon goes 4 pixels from the left and is centred vertically. In a 40-pixel item its
        // top is 4 pixels down.
        dc->BitBlt(item.left + 4, item.top + (item.Height() - kIconCell) / 2, kIconCell, kIconCell,
                   &cell, 0, 0, SRCCOPY);
        cell.SelectObject(old);
    }

    CFont font;
    font.CreatePointFont(90, "DejaVu Sans");
    CFont* oldFont = dc->SelectObject(&font);
    const std::string text = WithoutMnemonic(RescanItemText(draw->itemID));
    const CSize extent = dc->GetTextExtent(text);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(ink);
    dc->TextOut(item.left + kTextLeft, item.top + (item.Height() - extent.cy) / 2, text);
    // The previous font is restored before the local CFont goes out of scope.
    dc->SelectObject(oldFont);
    return TRUE;
}
