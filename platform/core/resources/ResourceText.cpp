/*
 * TokenizeResourceLine splits a line into tokens. IsTextToken and ParseLocalizedText turn the
 * trailing text tokens into a LocalizedText keyed by language code or "*". DecodeQuotedText
 * borrows the string table's line parser for literals. ForEachResourceLine and
 * ParseModuleResourceText wrap a format's parser, adding line numbers and module/path to its
 * errors. Language codes are checked against kResourceLanguages.
 */
#include "platform/core/resources/ResourceText.h"

#include "platform/core/resources/Language.h"
#include "platform/core/resources/Resources.h"
#include "platform/core/strings/StringTable.h"
#include "platform/core/strings/TextLines.h"

#include <algorithm>
#include <charconv>

namespace {

bool IsBlank(char ch) {
    // '\r' counts as a blank, so a line ending in CR yields no extra token.
    return ch == ' ' || ch == '\t' || ch == '\r';
}

bool IsLanguageCode(std::string_view code) {
    return std::any_of(kResourceLanguages.begin(), kResourceLanguages.end(),
                       [code](LPCSTR language) { return code == language; });
}

// The position of the opening quote of a text token, or npos.
std::size_t QuoteOfTextToken(std::string_view token) {
    // Examples: en="Hi" gives 3 and "" gives 0; a lone quote fails the size test and x="a fails
    // the last-character test. The code before the quote must be lowercase letters plus '=';
    // whether it is a known language is checked in ParseLocalizedText.
    const std::size_t quote = token.find('"');
    if (quote == std::string_view::npos || token.size() < quote + 2 || token.back() != '"') {
        return std::string_view::npos;
    }
    if (quote == 0) {
        return 0;
    }
    const std::string_view code = token.substr(0, quote);
    if (code.size() < 2 || code.back() != '=' ||
        !std::all_of(code.begin(), code.end() - 1,
                     [](char ch) { return ch >= 'a' && ch <= 'z'; })) {
        return std::string_view::npos;
    }
    return quote;
}

} // namespace

std::string LocalizedText::Resolve(const std::string& language) const {
    // Tried in order: the asked language, kFallbackLanguage, then "*"; asking fr of a text with
    // only en and * gives the en text. Gives an empty string when none match, including for a text
    // that has only a string id.
    for (const std::string& key :
         {language, std::string(kFallbackLanguage), std::string(kEveryLanguage)}) {
        const auto found = byLanguage.find(key);
        if (found != byLanguage.end()) {
            return found->second;
        }
    }
    return {};
}

std::vector<std::string> LocalizedText::GetMissingLanguages() const {
    std::vector<std::string> missing;
    if (stringId != 0 || byLanguage.count(kEveryLanguage) != 0) {
        return missing;
    }
    for (LPCSTR language : kResourceLanguages) {
        if (byLanguage.count(language) == 0) {
            missing.push_back(language);
        }
    }
    return missing;
}

bool TokenizeResourceLine(std::string_view line, std::vector<std::string>& tokens) {
    tokens.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        if (IsBlank(line[i])) {
            ++i;
            continue;
        }
        std::string token;
        bool inString = false;
        // A quote toggles inString and stays in the token. Inside a string a backslash is copied
        // along with the next character, so \" does not close it; fr="a b" is one token.
        while (i < line.size() && (inString || !IsBlank(line[i]))) {
            if (line[i] == '"') {
                inString = !inString;
            } else if (inString && line[i] == '\\' && i + 1 < line.size()) {
                token += line[i++];
            }
            token += line[i++];
        }
        if (inString) {
            // An unclosed quote at the end of the line fails, leaving tokens partly filled.
            return false;
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

bool IsTextToken(std::string_view token) {
    // "#12" is a text token, while "#" and "#1a" are not; "#0" passes here but is refused later by
    // ParseResourceId.
    if (token.size() > 1 && token[0] == '#') {
        return std::all_of(token.begin() + 1, token.end(),
                           [](char ch) { return ch >= '0' && ch <= '9'; });
    }
    return QuoteOfTextToken(token) != std::string_view::npos;
}

bool DecodeQuotedText(std::string_view quoted, std::string& text) {
    // The literal has the string table's syntax: reuse its line parser.
    UINT id = 0;
    std::string name;
    std::string error;
    // The "1 " prefix supplies an id so the literal sits where a string table line has its text;
    // the literal is accepted only when the parser reports no name.
    const std::string line = "1 " + std::string(quoted);
    return ParseStringTableLine(line, id, name, text, error) && name.empty();
}

bool ParseLocalizedText(const std::vector<std::string>& tokens, std::size_t first,
                        LocalizedText& text, std::string& error) {
    // Cleared first so texts from an earlier use never mix in; a second #<id> token replaces the
    // first.
    text = LocalizedText{};
    for (std::size_t i = first; i < tokens.size(); ++i) {
        const std::string_view token = tokens[i];
        if (!IsTextToken(token)) {
            error = "'" + tokens[i] + "' is not a text";
            return false;
        }
        if (token[0] == '#') {
            if (!ParseResourceId(token.substr(1), text.stringId)) {
                error = "string id " + tokens[i] + " out of range 1-65535";
                return false;
            }
            continue;
        }
        const std::size_t quote = QuoteOfTextToken(token);
        std::string language = kEveryLanguage;
        if (quote != 0) {
            // quote - 1 drops the '=', so fr="x" gives "fr".
            language = std::string(token.substr(0, quote - 1));
            if (!IsLanguageCode(language)) {
                error = "unknown language '" + language + "'";
                return false;
            }
        }
        std::string decoded;
        if (!DecodeQuotedText(token.substr(quote), decoded)) {
            error = "malformed string " + std::string(token.substr(quote));
            return false;
        }
        // emplace refuses a key already present, whether two unqualified texts or one language
        // given twice.
        if (!text.byLanguage.emplace(language, std::move(decoded)).second) {
            error = language == kEveryLanguage ? std::string("two texts for every language")
                                               : "two texts in '" + language + "'";
            return false;
        }
    }
    return true;
}

bool ParseResourceNumber(std::string_view token, int& value) {
    const char* end = token.data() + token.size();
    // from_chars accepts a leading '-' but not '+' or blanks; the ptr check refuses trailing
    // characters such as "12a", and an overflow returns out_of_range.
    const auto [ptr, status] = std::from_chars(token.data(), end, value);
    return !token.empty() && status == std::errc() && ptr == end;
}

bool ParseResourceId(std::string_view token, UINT& id) {
    int value = 0;
    // Example: "65535" passes, while "0", "65536" and "-3" fail.
    if (token.empty() || token[0] == '-' || !ParseResourceNumber(token, value) || value < 1 ||
        value > 0xFFFF) {
        return false;
    }
    id = static_cast<UINT>(value);
    return true;
}

bool ForEachResourceLine(std::string_view text, const ResourceLineHandler& handle,
                         std::string& error) {
    int lineNumber = 0;
    std::vector<std::string> tokens;
    while (!text.empty()) {
        ++lineNumber;
        const std::string_view line = TakeLine(text);
        std::string reason;
        if (!TokenizeResourceLine(line, tokens)) {
            reason = "unterminated string";
        } else if (tokens.empty() || tokens[0][0] == '#') {
            continue;
        } else if (!handle(tokens, reason)) {
            // A handler may fail without a reason; the message then names the first token.
            if (reason.empty()) {
                reason = "malformed '" + tokens[0] + "'";
            }
        } else {
            continue;
        }
        // Blank and comment lines are counted too, so n is the line's number in the file.
        error = "line " + std::to_string(lineNumber) + ": " + reason;
        return false;
    }
    return true;
}

bool ParseModuleResourceText(LPCSTR module, const std::string& path,
                             const ResourceTextParser& parse, std::string& error) {
    // A null module means the current resource module at the time of the call.
    const std::string moduleName = module != nullptr ? module : AfxGetResourceModule();
    const CResourceFile* file = FindModuleResource(moduleName.c_str(), path.c_str());
    if (file == nullptr) {
        error = moduleName + ": no " + path;
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(file->begin), file->GetSize());
    if (!parse(text, error)) {
        error = moduleName + "/" + path + ": " + error;
        return false;
    }
    return true;
}
