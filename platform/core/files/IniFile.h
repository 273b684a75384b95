// The text form of one settings file: sections of named, typed values.
//
//     [Preference]
//     Unit=dword:1
//     Title=sz:Scan one
//     Placement=hex:2c00000001000000
//
// Values before the first section header belong to the section "" (values of
// the key itself). Section and value names compare without regard to ASCII
// case, as registry names do. Names and texts are escaped so that any byte
// survives: \\ \n \r \t \= \[ \] and \xHH for other control bytes, and \; or
// \# for a name that would begin like a comment.
#pragma once

#include "platform/core/Types.h"

#include <string>
#include <string_view>
#include <vector>

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

struct CRegValue {
    DWORD type = REG_NONE;
    std::string data; // REG_SZ: the text; REG_BINARY: the bytes; REG_DWORD: 4 bytes, little-endian
};

class CIniFile {
public:
    // Reads the text; lines that are not understood are skipped.
    static CIniFile Parse(std::string_view text);
    std::string Format() const;

    const CRegValue* Find(std::string_view section, std::string_view name) const;
    void Set(std::string_view section, std::string_view name, CRegValue value);
    // True when something was removed.
    bool Remove(std::string_view section, std::string_view name);
    bool RemoveSection(std::string_view section);
    bool HasSection(std::string_view section) const;
    // The values of the section, in file order.
    std::vector<std::pair<std::string, CRegValue>> GetValues(std::string_view section) const;

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, CRegValue>> values;
    };
    Section* FindSection(std::string_view name);
    const Section* FindSection(std::string_view name) const;

    std::vector<Section> m_sections;
};

// ASCII case-insensitive equality, as the registry compares names.
bool EqualNoCase(std::string_view a, std::string_view b);
