/*
 * Parses the string table's text format and collects the entries in a CStringTable. AddText splits
 * a file with TakeLine and skips blank and '#' lines. It hands each other line to
 * ParseStringTableLine, which reads a decimal id, an optional C-identifier name and a quoted
 * literal that Unescape decodes. A bad line does not stop the file: its error is added to problems
 * as "file:line: reason". The three maps share ids as keys: m_texts decides whether an id is new,
 * and m_origins and m_names are written only for ids just inserted there.
 */
#include "platform/core/strings/StringTable.h"

#include "platform/core/strings/TextLines.h"

#include <charconv>

namespace {

// Newline is not counted because TakeLine has already split the lines; '\r' is, so a stray
// carriage return is trimmed like a space.
bool IsSpace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r';
}

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A character of a C identifier (not a digit when it is the first).
bool IsNameChar(char ch, bool first) {
    return ch == '_' || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
           (!first && ch >= '0' && ch <= '9');
}

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    if (ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    return -1;
}

// Returns 0 for anything that is not a one-letter escape, and the caller takes 0 to mean "try hex
// or octal"; none of the mapped results is NUL, so the two cannot be confused.
char SimpleEscape(char ch) {
    switch (ch) {
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'v':
        return '\v';
    case '\\':
        return '\\';
    case '"':
        return '"';
    case '\'':
        return '\'';
    default:
        return 0;
    }
}

// Decodes the body of a string literal (without its quotes).
bool Unescape(std::string_view body, std::string& text, std::string& error) {
    text.clear();
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char ch = body[i];
        if (ch == '"') {
            error = "unescaped quote inside the text";
            return false;
        }
        if (ch != '\\') {
            text += ch;
            continue;
        }
        // The pre-increment steps onto the escape letter; reaching the end means the body ended
        // with a lone backslash, as in "abc\".
        if (++i == body.size()) {
            error = "text ends with a backslash";
            return false;
        }
        const char escape = body[i];
        if (const char simple = SimpleEscape(escape)) {
            text += simple;
        } else if (escape == 'x') {
            int value = 0;
            int digits = 0;
            // At most two hex digits are taken, so "\x414" yields 'A' followed by a literal '4'.
            while (digits < 2 && i + 1 < body.size() && HexDigit(body[i + 1]) >= 0) {
                value = value * 16 + HexDigit(body[++i]);
                ++digits;
            }
            if (digits == 0) {
                error = "\\x without hex digits";
                return false;
            }
            text += static_cast<char>(value);
        } else if (escape >= '0' && escape <= '7') {
            int value = escape - '0';
            // The first octal digit counts as one of at most three: "\101" gives 65 ('A'), while
            // "\400" gives 256 and is rejected below.
            for (int digits = 1;
                 digits < 3 && i + 1 < body.size() && body[i + 1] >= '0' && body[i + 1] <= '7';
                 ++digits) {
                value = value * 8 + (body[++i] - '0');
            }
            if (value > 0xFF) {
                error = "octal escape above 0377";
                return false;
            }
            text += static_cast<char>(value);
        } else {
            error = std::string("unknown escape \\") + escape;
            return false;
        }
    }
    return true;
}

} // namespace

bool ParseStringTableLine(std::string_view line, UINT& id, std::string& name, std::string& text,
                          std::string& error) {
    line = TrimSpaces(line);
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') {
        ++digits;
    }
    if (digits == 0) {
        error = "line does not start with a numeric id";
        return false;
    }
    unsigned long value = 0;
    // Only the digit run is converted, so end always matches unless from_chars fails; a 25-digit
    // id overflows unsigned long and fails, and 70000 passes here but fails the 0xFFFF check.
    const auto [end, status] = std::from_chars(line.data(), line.data() + digits, value);
    if (status != std::errc() || end != line.data() + digits || value > 0xFFFF) {
        error = "id out of range 0-65535";
        return false;
    }
    // The id must be followed by whitespace, so `12"x"` is rejected rather than read as id 12.
    if (digits == line.size() || !IsSpace(line[digits])) {
        error = "no space between the id and the text";
        return false;
    }
    std::string_view rest = TrimSpaces(line.substr(digits));
    std::size_t nameLength = 0;
    // A line without a name has rest starting with '"', which is not a name character, so
    // nameLength stays 0.
    while (nameLength < rest.size() && IsNameChar(rest[nameLength], nameLength == 0)) {
        ++nameLength;
    }
    if (nameLength > 0) {
        // `12 NAME"x"` fails here, because the name must be separated from the quoted text.
        if (nameLength == rest.size() || !IsSpace(rest[nameLength])) {
            error = "no space between the name and the text";
            return false;
        }
        name = std::string(rest.substr(0, nameLength));
        rest = TrimSpaces(rest.substr(nameLength));
    } else {
        name.clear();
    }
    // A size below 2 catches a lone '"'; quotes inside the text are left for Unescape to reject
    // unless escaped.
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') {
        error = "text is not a quoted string";
        return false;
    }
    if (!Unescape(rest.substr(1, rest.size() - 2), text, error)) {
        return false;
    }
    // id is written only on success, but name and text may already have been changed when a later
    // check failed.
    id = static_cast<UINT>(value);
    return true;
}

void CStringTable::AddText(const std::string& fileName, std::string_view text,
                           std::vector<std::string>& problems) {
    int lineNumber = 0;
    while (!text.empty()) {
        const std::string_view line = TakeLine(text);
        // Blank and comment lines are counted too, so the reported numbers match the file's own
        // line numbers.
        ++lineNumber;
        const std::string_view content = TrimSpaces(line);
        if (content.empty() || content.front() == '#') {
            continue;
        }
        const std::string where = fileName + ":" + std::to_string(lineNumber);
        UINT id = 0;
        std::string name;
        std::string value;
        std::string error;
        if (!ParseStringTableLine(content, id, name, value, error)) {
            problems.push_back(where + ": " + error);
            continue;
        }
        // emplace never replaces an entry, so the first definition of an id wins and the duplicate
        // is only reported.
        const auto [it, inserted] = m_texts.emplace(id, std::move(value));
        if (!inserted) {
            // m_origins always holds the id here, because every inserted id gets its origin
            // straight after insertion.
            problems.push_back(where + ": id " + std::to_string(id) + " already defined at " +
                               m_origins[id]);
            continue;
        }
        m_origins[id] = where;
        if (!name.empty()) {
            m_names[id] = name;
        }
    }
}

std::string CStringTable::GetOrigin(UINT id) const {
    const auto found = m_origins.find(id);
    return found != m_origins.end() ? found->second : std::string();
}

const std::string* CStringTable::Find(UINT id) const {
    const auto found = m_texts.find(id);
    // The pointer refers to the map's node, which insertions do not move, so it stays valid while
    // the table lives.
    return found != m_texts.end() ? &found->second : nullptr;
}

std::vector<UINT> CStringTable::GetIds() const {
    std::vector<UINT> ids;
    // std::map iterates in key order, so the ids come out ascending.
    ids.reserve(m_texts.size());
    for (const auto& entry : m_texts) {
        ids.push_back(entry.first);
    }
    return ids;
}
