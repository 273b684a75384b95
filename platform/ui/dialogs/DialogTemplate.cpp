/*
 * Turns the text of a dialog template into a DialogTemplate. ForEachResourceLine splits the text
 * into token lines and ParseLine handles each one by its first token: it fills the dialog's
 * rectangle, style, font or caption, or appends a control. ParseStyle combines style names and hex
 * values with OR. ParseDialogTemplate resets the result and requires a dialog line, and
 * LoadDialogTemplate reads the text from dialogs/<id>.dlg in the module.
 */
#include "platform/ui/dialogs/DialogTemplate.h"

#include "platform/core/resources/ResourceText.h"
#include "platform/ui/windows/Styles.h"

#include <charconv>
#include <string>
#include <unordered_map>

namespace {

// The table is built once, on the first call; its keys view string literals, so they stay valid
// for as long as the map exists.
const std::unordered_map<std::string_view, DWORD>& StyleNames() {
    static const std::unordered_map<std::string_view, DWORD> names = {
        {"WS_OVERLAPPED", WS_OVERLAPPED},
        {"WS_POPUP", WS_POPUP},
        {"WS_CHILD", WS_CHILD},
        {"WS_VISIBLE", WS_VISIBLE},
        {"WS_DISABLED", WS_DISABLED},
        {"WS_CAPTION", WS_CAPTION},
        {"WS_BORDER", WS_BORDER},
        {"WS_VSCROLL", WS_VSCROLL},
        {"WS_HSCROLL", WS_HSCROLL},
        {"WS_SYSMENU", WS_SYSMENU},
        {"WS_THICKFRAME", WS_THICKFRAME},
        {"WS_GROUP", WS_GROUP},
        {"WS_TABSTOP", WS_TABSTOP},
        {"DS_SETFONT", DS_SETFONT},
        {"DS_MODALFRAME", DS_MODALFRAME},
        {"DS_CENTER", DS_CENTER},
        {"BS_PUSHBUTTON", BS_PUSHBUTTON},
        {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
        {"BS_CHECKBOX", BS_CHECKBOX},
        {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX},
        {"BS_RADIOBUTTON", BS_RADIOBUTTON},
        {"BS_GROUPBOX", BS_GROUPBOX},
        {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
        {"BS_OWNERDRAW", BS_OWNERDRAW},
        {"BS_ICON", BS_ICON},
        {"BS_BITMAP", BS_BITMAP},
        {"BS_PUSHLIKE", BS_PUSHLIKE},
        {"ES_LEFT", ES_LEFT},
        {"ES_CENTER", ES_CENTER},
        {"ES_RIGHT", ES_RIGHT},
        {"ES_MULTILINE", ES_MULTILINE},
        {"ES_PASSWORD", ES_PASSWORD},
        {"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
        {"ES_READONLY", ES_READONLY},
        {"ES_NUMBER", ES_NUMBER},
        {"SS_LEFT", SS_LEFT},
        {"SS_CENTER", SS_CENTER},
        {"SS_RIGHT", SS_RIGHT},
        {"SS_ICON", SS_ICON},
        {"SS_BLACKRECT", SS_BLACKRECT},
        {"SS_BLACKFRAME", SS_BLACKFRAME},
        {"SS_BITMAP", SS_BITMAP},
        {"SS_ETCHEDFRAME", SS_ETCHEDFRAME},
        {"SS_NOTIFY", SS_NOTIFY},
        {"SS_SUNKEN", SS_SUNKEN},
        {"CBS_DROPDOWN", CBS_DROPDOWN},
        {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
        {"CBS_SORT", CBS_SORT},
        {"LBS_NOTIFY", LBS_NOTIFY},
        {"LBS_SORT", LBS_SORT},
        {"LBS_MULTIPLESEL", LBS_MULTIPLESEL},
        {"UDS_WRAP", UDS_WRAP},
        {"UDS_SETBUDDYINT", UDS_SETBUDDYINT},
        {"UDS_ALIGNRIGHT", UDS_ALIGNRIGHT},
        {"UDS_AUTOBUDDY", UDS_AUTOBUDDY},
        {"UDS_HORZ", UDS_HORZ},
        {"TBS_VERT", TBS_VERT},
        {"PBS_SMOOTH", PBS_SMOOTH},
        {"TVS_HASBUTTONS", TVS_HASBUTTONS},
        {"TVS_HASLINES", TVS_HASLINES},
        {"TVS_LINESATROOT", TVS_LINESATROOT},
        {"TVS_EDITLABELS", TVS_EDITLABELS},
        {"TVS_CHECKBOXES", TVS_CHECKBOXES},
    };
    return names;
}

// Reads x, y, width and height from four tokens starting at first and stores them as left, top,
// right and bottom: "10 20 50 14" gives CRect(10, 20, 60, 34).
bool ParseRect(const std::vector<std::string>& tokens, size_t first, CRect& rect) {
    int values[4] = {};
    for (int k = 0; k < 4; ++k) {
        if (first + k >= tokens.size() || !ParseResourceNumber(tokens[first + k], values[k])) {
            return false;
        }
    }
    // Sizes are limited to 0..10000 and positions to ±10000, so right and bottom stay within
    // ±20000 and the sum cannot overflow.
    if (values[2] < 0 || values[3] < 0 || values[2] > 10000 || values[3] > 10000 ||
        values[0] < -10000 || values[1] < -10000 || values[0] > 10000 || values[1] > 10000) {
        return false;
    }
    rect = CRect(values[0], values[1], values[0] + values[2], values[1] + values[3]);
    return true;
}

// t[0] is read without a check, so each line passed in needs at least one token. Later dialog,
// style, font or caption lines overwrite earlier ones. Controls accumulate in file order, and that
// order is the control index used elsewhere. An unknown keyword fails without writing error.
bool ParseLine(const std::vector<std::string>& t, DialogTemplate& result, std::string& error) {
    const std::string& keyword = t[0];
    if (keyword == "dialog") {
        return t.size() == 5 && ParseRect(t, 1, result.rect);
    }
    if (keyword == "style") {
        return t.size() == 2 && ParseStyle(t[1], result.style);
    }
    if (keyword == "font") {
        // Point sizes outside 1..99 are refused.
        return t.size() == 3 && ParseResourceNumber(t[1], result.fontPoints) &&
               result.fontPoints > 0 && result.fontPoints < 100 &&
               DecodeQuotedText(t[2], result.fontFace);
    }
    if (keyword == "caption") {
        return ParseLocalizedText(t, 1, result.caption, error);
    }
    if (keyword == "control") {
        // The control is appended only after every field has parsed, so a failing control line
        // adds nothing, though earlier lines stay in the result.
        DialogControlTemplate control;
        if (t.size() < 8) {
            return false;
        }
        control.className = t[1];
        if (!ParseResourceNumber(t[2], control.id) || !ParseRect(t, 3, control.rect) ||
            !ParseStyle(t[7], control.style) || !ParseLocalizedText(t, 8, control.text, error)) {
            return false;
        }
        result.controls.push_back(std::move(control));
        return true;
    }
    return false;
}

} // namespace

// Splits at '|'. A part longer than "0x" with that prefix must be hex throughout (from_chars must
// consume the whole part); any other part must be a name in the table. An empty expression gives
// 0. No whitespace is trimmed, and an empty part such as the one in "A||B" fails the name lookup.
bool ParseStyle(std::string_view expression, DWORD& style) {
    style = 0;
    while (!expression.empty()) {
        const size_t bar = expression.find('|');
        const std::string_view part = expression.substr(0, bar);
        if (part.size() > 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
            DWORD value = 0;
            const char* end = part.data() + part.size();
            auto [ptr, ec] = std::from_chars(part.data() + 2, end, value, 16);
            if (ec != std::errc() || ptr != end) {
                return false;
            }
            style |= value;
        } else {
            auto it = StyleNames().find(part);
            if (it == StyleNames().end()) {
                return false;
            }
            style |= it->second;
        }
        if (bar == std::string_view::npos) {
            break;
        }
        expression.remove_prefix(bar + 1);
    }
    return true;
}

bool ParseDialogTemplate(std::string_view text, DialogTemplate& result, std::string& error) {
    // Resetting the result keeps a reused template from keeping controls from an earlier parse.
    result = DialogTemplate{};
    bool sawDialog = false;
    const bool parsed = ForEachResourceLine(
        text,
        [&](const std::vector<std::string>& tokens, std::string& reason) {
            // The dialog line may appear anywhere in the text, not only first.
            sawDialog = sawDialog || tokens[0] == "dialog";
            return ParseLine(tokens, result, reason);
        },
        error);
    if (parsed && !sawDialog) {
        error = "no dialog line";
        return false;
    }
    return parsed;
}

bool LoadDialogTemplate(LPCSTR module, UINT id, DialogTemplate& result, std::string& error) {
    // Id 101, for example, is looked up as "dialogs/101.dlg".
    return LoadModuleResourceText(module, "dialogs/" + std::to_string(id) + ".dlg",
                                  ParseDialogTemplate, result, error);
}
