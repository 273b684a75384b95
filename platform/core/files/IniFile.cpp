/*
 * Reads and writes the text form of a settings store. Parse feeds each understood line into Set,
 * and Format writes the sections back. Names and texts are escaped, so separators, brackets and
 * line breaks inside them cannot change how the lines read back. Sections are kept in a vector in
 * first-seen order, each holding its values in insertion order. Lookups go through FindSection and
 * EqualNoCase, so names match without regard to ASCII case and keep the first spelling seen. A
 * prefix of sz, hex or dword gives each value its CRegValue type.
 */
#include "platform/core/files/IniFile.h"

#include "platform/core/strings/CLocale.h"
#include "platform/core/strings/TextLines.h"

#include <algorithm>

namespace {

// Begins with ';', so Parse skips it as a comment.
constexpr std::string_view kHeader = "; Settings store: [section] and name=type:value lines\n";

char Lower(char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

int HexValue(char ch) {
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    const char lower = Lower(ch);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// Escaping '=' and the brackets keeps a name from splitting its line early or looking like a
// section header. Other control bytes and DEL become \xHH; byte 1, for instance, is written as
// \x01.
std::string Escape(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        switch (ch) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '=':
            out += "\\=";
            break;
        case '[':
            out += "\\[";
            break;
        case ']':
            out += "\\]";
            break;
        default:
            if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) {
                out += FormatCLocale("\\x%02x", static_cast<unsigned char>(ch));
            } else {
                out += ch;
            }
        }
    }
    return out;
}

// A value's name as its line begins: escaped, with a leading ';' or '#'
// escaped as well, which would make the line a comment.
std::string EscapeName(std::string_view name) {
    std::string out = Escape(name);
    if (!out.empty() && (out.front() == ';' || out.front() == '#')) {
        out.insert(out.begin(), '\\');
    }
    return out;
}

// Reverses Escape. \n, \r, \t and \x with two hex digits become their bytes, and any other escaped
// character stands for itself, so \= gives = and \; gives ;. A backslash at the very end is kept
// as it is.
std::string Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        if (next == 'n') {
            out += '\n';
        } else if (next == 'r') {
            out += '\r';
        } else if (next == 't') {
            out += '\t';
        } else if (next == 'x' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += next;
        }
    }
    return out;
}

// Position of the first '=' not escaped by a backslash, or npos.
std::size_t FindSeparator(std::string_view line) {
    // The character after a backslash is skipped, so in a\=b=sz:c the separator is at index 4 and
    // the name unescapes to a=b.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\') {
            ++i;
        } else if (line[i] == '=') {
            return i;
        }
    }
    return std::string_view::npos;
}

// Appends to bytes. An odd length or a non-hex digit fails, possibly after some bytes have already
// been appended.
bool ParseHex(std::string_view hex, std::string& bytes) {
    if (hex.size() % 2 != 0) {
        return false;
    }
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexValue(hex[i]);
        const int low = HexValue(hex[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        bytes += static_cast<char>(high * 16 + low);
    }
    return true;
}

// The text before the first ':' names the type, and the rest is the body.
bool ParseValue(std::string_view text, CRegValue& value) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    const std::string_view kind = text.substr(0, colon);
    const std::string_view body = text.substr(colon + 1);
    if (kind == "sz") {
        value = {REG_SZ, Unescape(body)};
        return true;
    }
    if (kind == "hex") {
        value = {REG_BINARY, {}};
        return ParseHex(body, value.data);
    }
    if (kind == "dword") {
        std::string bytes;
        // Exactly 8 hex digits are required: dword:0000002a gives the bytes 00 00 00 2a, which are
        // stored reversed as 2a 00 00 00.
        if (body.size() != 8 || !ParseHex(body, bytes)) {
            return false;
        }
        // Written most significant byte first, kept little-endian.
        value = {REG_DWORD, std::string(bytes.rbegin(), bytes.rend())};
        return true;
    }
    return false;
}

// Mirrors ParseValue. Dword bytes are written last byte first, so 2a 00 00 00 becomes
// dword:0000002a. Any type other than REG_DWORD or REG_BINARY is written as sz text.
std::string FormatValue(const CRegValue& value) {
    std::string hex;
    if (value.type == REG_DWORD) {
        for (auto it = value.data.rbegin(); it != value.data.rend(); ++it)
            hex += FormatCLocale("%02x", static_cast<unsigned char>(*it));
        return "dword:" + hex;
    }
    if (value.type == REG_BINARY) {
        for (const char byte : value.data)
            hex += FormatCLocale("%02x", static_cast<unsigned char>(byte));
        return "hex:" + hex;
    }
    return "sz:" + Escape(value.data);
}

} // namespace

// Only A to Z are folded; bytes above 0x7F must match exactly.
bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

// Skips empty and comment lines, lines without an unescaped '=', and values of unknown type. A
// line that starts with '[' and ends with ']' sets the section for the lines after it. Values
// before any header go to the unnamed section, and a repeated name overwrites the earlier value
// through Set.
CIniFile CIniFile::Parse(std::string_view text) {
    CIniFile file;
    std::string section;
    while (!text.empty()) {
        const std::string_view line = TakeLine(text);
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            continue;
        }
        if (line.front() == '[' && line.size() >= 2 && line.back() == ']') {
            section = Unescape(line.substr(1, line.size() - 2));
            continue;
        }
        const std::size_t separator = FindSeparator(line);
        CRegValue value;
        if (separator == std::string_view::npos || !ParseValue(line.substr(separator + 1), value)) {
            continue;
        }
        file.Set(section, Unescape(line.substr(0, separator)), std::move(value));
    }
    return file;
}

std::string CIniFile::Format() const {
    std::string text(kHeader);
    for (const Section& section : m_sections) {
        // The unnamed section gets no header line, so its values read back as unnamed only because
        // Set keeps that section at the front.
        if (section.values.empty() && section.name.empty()) {
            continue;
        }
        if (!section.name.empty()) {
            text += "\n[" + Escape(section.name) + "]\n";
        }
        for (const auto& [name, value] : section.values) {
            // EscapeName keeps a name that starts with ';' or '#' from turning its line into a
            // comment.
            text += EscapeName(name) + "=" + FormatValue(value) + "\n";
        }
    }
    return text;
}

CIniFile::Section* CIniFile::FindSection(std::string_view name) {
    for (Section& section : m_sections) {
        if (EqualNoCase(section.name, name)) {
            return &section;
        }
    }
    return nullptr;
}

const CIniFile::Section* CIniFile::FindSection(std::string_view name) const {
    // The const overload reuses the other one; the search modifies nothing.
    return const_cast<CIniFile*>(this)->FindSection(name);
}

const CRegValue* CIniFile::Find(std::string_view section, std::string_view name) const {
    const Section* found = FindSection(section);
    if (found == nullptr) {
        return nullptr;
    }
    for (const auto& entry : found->values) {
        if (EqualNoCase(entry.first, name)) {
            return &entry.second;
        }
    }
    return nullptr;
}

// An existing name, matched in any case, keeps its spelling and position and only takes the new
// value; a new name is appended at the end.
void CIniFile::Set(std::string_view section, std::string_view name, CRegValue value) {
    Section* target = FindSection(section);
    if (target == nullptr) {
        // The key's own values come first, as they are written before any header.
        const auto position = section.empty() ? m_sections.begin() : m_sections.end();
        // insert returns an iterator to the new section, and the pointer is taken right away,
        // before anything else changes m_sections.
        target = &*m_sections.insert(position, Section{std::string(section), {}});
    }
    for (auto& entry : target->values) {
        if (EqualNoCase(entry.first, name)) {
            entry.second = std::move(value);
            return;
        }
    }
    target->values.emplace_back(std::string(name), std::move(value));
}

bool CIniFile::Remove(std::string_view section, std::string_view name) {
    Section* target = FindSection(section);
    if (target == nullptr) {
        return false;
    }
    const auto before = target->values.size();
    // Set never adds a second entry with a matching name, so at most one entry goes. The result
    // tells whether the count fell.
    std::erase_if(target->values,
                  [name](const auto& entry) { return EqualNoCase(entry.first, name); });
    return target->values.size() != before;
}

bool CIniFile::RemoveSection(std::string_view section) {
    const auto before = m_sections.size();
    std::erase_if(m_sections, [section](const Section& s) { return EqualNoCase(s.name, section); });
    return m_sections.size() != before;
}

bool CIniFile::HasSection(std::string_view section) const {
    return FindSection(section) != nullptr;
}

std::vector<std::pair<std::string, CRegValue>> CIniFile::GetValues(std::string_view section) const {
    const Section* found = FindSection(section);
    // Returns a copy, so later changes to the file do not affect it.
    return found != nullptr ? found->values : std::vector<std::pair<std::string, CRegValue>>{};
}
