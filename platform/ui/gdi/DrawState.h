// DrawState: text (with '&' marking the underlined mnemonic letter) drawn
// in a state, normal or disabled (embossed in the desktop's highlight and
// shadow colours), transparently in the DC's font and text colour; and
// icons, which are drawn as they are in every state.
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/windows/Handles.h"

#include <string>

class CBrush;
class CDC;

constexpr UINT DST_TEXT = 0x0001;
constexpr UINT DST_PREFIXTEXT = 0x0002;
constexpr UINT DST_ICON = 0x0003;
constexpr UINT DSS_NORMAL = 0x0000;
constexpr UINT DSS_DISABLED = 0x0020;

// The text with its prefixes taken out ("&&" is one '&'), and the index of
// the underlined letter in it (-1 for none).
void StripPrefixes(const char* text, std::string& shown, int& underlined);

// flags: DST_TEXT or DST_PREFIXTEXT with a DSS_ state. brush is not used
// (the text colour is the DC's). size may be empty.
BOOL DrawState(CDC* dc, CPoint point, CSize size, LPCTSTR text, UINT flags,
               CBrush* brush = nullptr);
// flags: DST_ICON with a DSS_ state.
BOOL DrawState(CDC* dc, CPoint point, CSize size, HICON icon, UINT flags, CBrush* brush = nullptr);
