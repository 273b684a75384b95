// A string table: texts by numeric id, read from the text format of the
// resource folders. Each line is
//     <id> "<text>"      or      <id> <NAME> "<text>"
// with the id in decimal, an optional name (a C identifier: the name code
// knows the id by, see cmake/SkavoStringIds.cmake) and the text a C string
// literal (escapes \\ \" \' \n \r \t \a \b \f \v \xHH and octal \ooo; other
// bytes, UTF-8 included, as they are). Blank lines and lines starting with
// '#' are ignored.
#pragma once

#include "platform/core/Types.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

class CStringTable {
public:
    // Adds every line of one file. Malformed lines and ids already in the
    // table are reported in problems (prefixed with fileName and the line
    // number) and skipped: the first text of an id stays.
    void AddText(const std::string& fileName, std::string_view text,
                 std::vector<std::string>& problems);

    // The text of the id, or null.
    const std::string* Find(UINT id) const;
    std::vector<UINT> GetIds() const;
    bool IsEmpty() const { return m_texts.empty(); }

    // The names given to ids, by id.
    const std::map<UINT, std::string>& GetNames() const { return m_names; }
    // Where the id was defined ("<file>:<line>"), or empty.
    std::string GetOrigin(UINT id) const;

private:
    std::map<UINT, std::string> m_texts;
    std::map<UINT, std::string> m_names;
    std::map<UINT, std::string> m_origins; // where each id was defined
};

// Parses one non-blank, non-comment line; false with a reason when malformed.
// name is empty when the line gives none.
bool ParseStringTableLine(std::string_view line, UINT& id, std::string& name, std::string& text,
                          std::string& error);
