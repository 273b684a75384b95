/*
 * Draws text and icons through DrawState on a device context. The text overload can strip '&'
 * prefixes with StripPrefixes and then hands the result to DrawTextAt, which saves the DC's text
 * colour, background mode and alignment, draws, and restores them in reverse order. DrawTextAt
 * also underlines the letter that followed the last single '&'. A disabled state draws the text
 * twice: a highlight copy one pixel down and right, then a shadow copy at the point. The icon
 * overload only checks the kind and passes the icon to DrawIcon.
 */
#include "platform/ui/gdi/DrawState.h"

#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/Icon.h"
#include "platform/ui/gdi/SysColor.h"

#include <string>

// For "A&&B&c", the double ampersand yields one '&' and the single one marks 'c', so shown becomes
// "A&Bc" with underlined 3. A trailing '&' is kept as it is, and when there are several marks the
// last one wins.
void StripPrefixes(const char* text, std::string& shown, int& underlined) {
    shown.clear();
    underlined = -1;
    for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
        if (*p == '&' && p[1] != '\0') {
            ++p;
            if (*p != '&') {
                underlined = static_cast<int>(shown.size());
            }
        }
        shown += *p;
    }
}

namespace {

void DrawTextAt(CDC& dc, CPoint point, const std::string& text, int underlined, COLORREF colour) {
    const COLORREF previousColour = dc.SetTextColor(colour);
    const int previousMode = dc.SetBkMode(TRANSPARENT);
    // Top-left alignment and a transparent background make point the text's top-left corner, which
    // the underline position below relies on.
    const UINT previousAlign = dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(point.x, point.y, text);
    if (underlined >= 0 && underlined < static_cast<int>(text.size())) {
        // Under the letter: from its left to its right, on the line below the baseline.
        TEXTMETRIC metrics{};
        dc.GetTextMetrics(&metrics);
        // Extents of the text before and through the letter give its left edge and advance.
        const int left = dc.GetTextExtent(text.substr(0, static_cast<size_t>(underlined))).cx;
        const int right = dc.GetTextExtent(text.substr(0, static_cast<size_t>(underlined) + 1)).cx;
        const int y = point.y + metrics.tmAscent + 1;
        dc.FillSolidRect(point.x + left, y, right - left, 1, colour);
    }
    dc.SetTextAlign(previousAlign);
    dc.SetBkMode(previousMode);
    dc.SetTextColor(previousColour);
}

} // namespace

BOOL DrawState(CDC* dc, CPoint point, CSize, LPCTSTR text, UINT flags, CBrush*) {
    // The low four bits of flags hold the kind; the state bits are tested apart from it.
    const UINT kind = flags & 0xF;
    if (dc == nullptr || text == nullptr || (kind != DST_TEXT && kind != DST_PREFIXTEXT)) {
        return FALSE;
    }
    std::string shown = text;
    int underlined = -1;
    if (kind == DST_PREFIXTEXT) {
        StripPrefixes(text, shown, underlined);
    }
    if (flags & DSS_DISABLED) {
        // The highlight copy is drawn first, so the shadow copy lies over it where the two
        // overlap.
        DrawTextAt(*dc, CPoint(point.x + 1, point.y + 1), shown, underlined,
                   GetSysColor(COLOR_3DHILIGHT));
        DrawTextAt(*dc, point, shown, underlined, GetSysColor(COLOR_3DSHADOW));
    } else {
        DrawTextAt(*dc, point, shown, underlined, dc->GetTextColor());
    }
    return TRUE;
}

// Size, brush and the state bits are not used; the icon is drawn the same way in every state.
BOOL DrawState(CDC* dc, CPoint point, CSize, HICON icon, UINT flags, CBrush*) {
    if ((flags & 0xF) != DST_ICON) {
        return FALSE;
    }
    return DrawIcon(dc, point.x, point.y, icon);
}
