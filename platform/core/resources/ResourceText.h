// The pieces every line-based resource format shares (dialog templates, menus,
// accelerator tables, toolbars, icon and cursor descriptions): splitting a
// line into tokens, numbers and ids, texts given in the six languages, and the
// loop over a file's lines with errors that name the line.
//
// A line is split at blanks; a token may hold a quoted C string literal with
// blanks inside ("...", or en="..." for a text of one language). A line whose
// first token starts with '#' is a comment.
//
// A text is written as one or more text tokens:
//     "text"          the text of every language
//     <lang>="text"   the text of one language (en, ja, fr, it, de, es)
//     #<id>           the string of the module's string table
// English stands in for a language without a text of its own.
#pragma once

#include "platform/core/Types.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Key of a text given for every language.
inline constexpr LPCSTR kEveryLanguage = "*";

struct LocalizedText {
    std::map<std::string, std::string> byLanguage; // language code or kEveryLanguage -> text
    UINT stringId = 0;                             // nonzero: text from the string table
    // The text in the language (English, then the text for every language,
    // when that one is missing).
    std::string Resolve(const std::string& language) const;
    bool IsEmpty() const { return byLanguage.empty() && stringId == 0; }
    // The resource languages the text has no text of its own in; empty when a
    // text for every language or a string id stands in for all.
    std::vector<std::string> GetMissingLanguages() const;
};

// Splits a line into tokens; false when a quoted string is not closed.
bool TokenizeResourceLine(std::string_view line, std::vector<std::string>& tokens);

// Whether the token is a text token ("...", <lang>="..." or #<id>).
bool IsTextToken(std::string_view token);

// Parses the tokens from first to the end of the line as one text. Refuses
// tokens that are not texts, unknown language codes and a language given twice.
bool ParseLocalizedText(const std::vector<std::string>& tokens, std::size_t first,
                        LocalizedText& text, std::string& error);

// Decodes a quoted C string literal, quotes included.
bool DecodeQuotedText(std::string_view quoted, std::string& text);

// A whole decimal number of the token (a leading '-' allowed).
bool ParseResourceNumber(std::string_view token, int& value);
// A resource or command id: a decimal number from 1 to 65535.
bool ParseResourceId(std::string_view token, UINT& id);

// Calls handle for the tokens of every line that is neither blank nor a
// comment, in order. Stops at the first line that is malformed or refused by
// handle, with "line <n>: <reason>" in error.
using ResourceLineHandler =
    std::function<bool(const std::vector<std::string>& tokens, std::string& error)>;
bool ForEachResourceLine(std::string_view text, const ResourceLineHandler& handle,
                         std::string& error);

// Finds the file at path in the module's resources (the current resource
// module when module is null) and hands its text to parse. Errors name the
// module and the path.
using ResourceTextParser = std::function<bool(std::string_view text, std::string& error)>;
bool ParseModuleResourceText(LPCSTR module, const std::string& path,
                             const ResourceTextParser& parse, std::string& error);

// The same for a format's parser: parse(text, result, error).
template <typename Result>
bool LoadModuleResourceText(LPCSTR module, const std::string& path,
                            bool (*parse)(std::string_view, Result&, std::string&), Result& result,
                            std::string& error) {
    return ParseModuleResourceText(
        module, path,
        [parse, &result](std::string_view text, std::string& reason) {
            return parse(text, result, reason);
        },
        error);
}
