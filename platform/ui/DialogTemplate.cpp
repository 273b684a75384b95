/*
 * Reads a line-based dialog description into a DialogTemplate: a "dialog" line with the rectangle,
 * and optional "style", "font", "caption" and "control" lines. Each line is split into words and
 * quoted C literals. Styles are names or hexadecimal values joined by '|'. Texts are literals,
 * optionally tagged with a language, or "#id" string references. LoadDialogTemplate finds the text
 * among a module's resources, and errors name the module, the path and the line.
 */
#include "platform/ui/DialogTemplate.h"

#include "platform/core/Resources.h"
#include "platform/core/StringTable.h"
#include "platform/ui/Styles.h"

#include <charconv>
#include <string>
#include <unordered_map>

namespace {

// The map is built once, on the first call; its keys point at string literals, so they stay valid
// for the whole run.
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

// The whole token must be a decimal number: "12x" and "" fail, and "-5" passes.
bool ParseInt(std::string_view token, int& value) {
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// Splits a line into tokens: words, and quoted C strings kept with their quotes
// (a word may end in a quoted string: en="...").
bool Tokenize(std::string_view line, std::vector<std::string>& tokens) {
    // A quote toggles string mode, so spaces inside quotes stay in the token: en="a b" is one
    // token. The call fails when the line ends inside a string.
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        std::string token;
        bool inString = false;
        while (i < line.size() &&
               (inString || (line[i] != ' ' && line[i] != '\t' && line[i] != '\r'))) {
            if (line[i] == '"') {
                inString = !inString;
            } else if (inString && line[i] == '\\' && i + 1 < line.size()) {
                token += line[i++];
            }
            token += line[i++];
        }
        if (inString) {
            return false;
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

// Decodes a quoted C string literal through the string-table line parser.
bool DecodeLiteral(std::string_view quoted, std::string& text) {
    UINT id = 0;
    std::string error;
    // The literal gets a dummy id so that it has the "id literal" form of a string-table line; the
    // id is discarded.
    const std::string line = "1 " + std::string(quoted);
    return ParseStringTableLine(line, id, text, error);
}

// Every token from first onward is a text: "#n" sets a positive string id, "..." is stored under
// "*" and lang="..." under lang. A later text for the same language replaces the earlier one.
bool ParseTexts(const std::vector<std::string>& tokens, size_t first, DialogText& text) {
    for (size_t i = first; i < tokens.size(); ++i) {
        const std::string& token = tokens[i];
        if (token.size() > 1 && token[0] == '#') {
            int id = 0;
            if (!ParseInt(std::string_view(token).substr(1), id) || id <= 0) {
                return false;
            }
            text.stringId = static_cast<UINT>(id);
            continue;
        }
        const size_t quote = token.find('"');
        if (quote == std::string::npos) {
            return false;
        }
        std::string language = "*";
        if (quote != 0) {
            // This rejects an empty language ="x" and a quote that is not preceded by '='.
            if (quote < 2 || token[quote - 1] != '=') {
                return false;
            }
            language = token.substr(0, quote - 1);
        }
        std::string decoded;
        if (!DecodeLiteral(std::string_view(token).substr(quote), decoded)) {
            return false;
        }
        text.byLanguage[language] = decoded;
    }
    return true;
}

// The tokens are x, y, width and height: 10 20 50 14 gives left 10, top 20, right 60 and bottom
// 34. The bounds keep right and bottom within ±20000.
bool ParseRect(const std::vector<std::string>& tokens, size_t first, CRect& rect) {
    int values[4] = {};
    for (int k = 0; k < 4; ++k) {
        if (first + k >= tokens.size() || !ParseInt(tokens[first + k], values[k])) {
            return false;
        }
    }
    if (values[2] < 0 || values[3] < 0 || values[2] > 10000 || values[3] > 10000 ||
        values[0] < -10000 || values[1] < -10000 || values[0] > 10000 || values[1] > 10000) {
        return false;
    }
    rect = CRect(values[0], values[1], values[0] + values[2], values[1] + values[3]);
    return true;
}

// t is never empty here. A repeated dialog, style or font line overwrites the earlier value, while
// caption texts merge.
bool ParseLine(const std::vector<std::string>& t, DialogTemplate& result) {
    const std::string& keyword = t[0];
    if (keyword == "dialog") {
        return t.size() == 5 && ParseRect(t, 1, result.rect);
    }
    if (keyword == "style") {
        return t.size() == 2 && ParseStyle(t[1], result.style);
    }
    if (keyword == "font") {
        std::string face;
        return t.size() == 3 && ParseInt(t[1], result.fontPoints) && result.fontPoints > 0 &&
               result.fontPoints < 100 && DecodeLiteral(t[2], result.fontFace);
    }
    if (keyword == "caption") {
        return ParseTexts(t, 1, result.caption);
    }
    if (keyword == "control") {
        DialogControlTemplate control;
        // The keyword, class, id, four rectangle values and the style make eight tokens; texts
        // after them are optional.
        if (t.size() < 8) {
            return false;
        }
        control.className = t[1];
        if (!ParseInt(t[2], control.id) || !ParseRect(t, 3, control.rect) ||
            !ParseStyle(t[7], control.style) || !ParseTexts(t, 8, control.text)) {
            return false;
        }
        result.controls.push_back(std::move(control));
        return true;
    }
    return false;
}

} // namespace

// Looks up the language first, then "en", then "*". For "de" with only an "en" entry, the English
// text is returned; with no match it returns empty.
std::string DialogText::Resolve(const std::string& language) const {
    for (const std::string& key : {language, std::string("en"), std::string("*")}) {
        auto it = byLanguage.find(key);
        if (it != byLanguage.end()) {
            return it->second;
        }
    }
    return {};
}

// "WS_CHILD|0x10" ORs the named value with 0x10. An empty expression gives 0 and succeeds, and an
// empty part such as "A||B" fails because "" is not a name.
bool ParseStyle(std::string_view expression, DWORD& style) {
    style = 0;
    while (!expression.empty()) {
        const size_t bar = expression.find('|');
        const std::string_view part = expression.substr(0, bar);
        // At least one digit must follow 0x, and a value too large for a DWORD fails through ec.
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
    // Lines are split at '\n'; a trailing '\r' is removed as whitespace by Tokenize. On failure
    // result may be partly filled.
    result = DialogTemplate{};
    bool sawDialog = false;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        std::vector<std::string> tokens;
        if (!Tokenize(line, tokens)) {
            error = "line " + std::to_string(lineNumber) + ": unterminated string";
            return false;
        }
        // A first token beginning with '#' marks a comment line; tokens are never empty, so [0]
        // exists.
        if (tokens.empty() || tokens[0][0] == '#') {
            continue;
        }
        if (!ParseLine(tokens, result)) {
            error = "line " + std::to_string(lineNumber) + ": malformed '" + tokens[0] + "'";
            return false;
        }
        sawDialog = sawDialog || tokens[0] == "dialog";
    }
    // At least one dialog line is required, since only that line gives the rectangle.
    if (!sawDialog) {
        error = "no dialog line";
        return false;
    }
    return true;
}

bool LoadDialogTemplate(LPCSTR module, UINT id, DialogTemplate& result, std::string& error) {
    // Id 101 maps to "dialogs/101.dlg".
    const std::string path = "dialogs/" + std::to_string(id) + ".dlg";
    const std::string moduleName = module != nullptr ? module : AfxGetResourceModule();
    const CResourceFile* file = FindModuleResource(moduleName.c_str(), path.c_str());
    if (file == nullptr) {
        error = moduleName + ": no " + path;
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(file->begin), file->GetSize());
    if (!ParseDialogTemplate(text, result, error)) {
        error = moduleName + "/" + path + ": " + error;
        return false;
    }
    return true;
}
