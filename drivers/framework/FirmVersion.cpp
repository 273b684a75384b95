#include "drivers/framework/FirmVersion.h"

#include "platform/core/strings/DecimalScan.h"

#include <cstdint>
#include <cstring>

namespace {

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The forms of the firmware text, matched as "V%d.%d %255s" and "V%d %255s"
// match. Any number no int holds makes the text unreadable.
class CFirmTextScan {
public:
    explicit CFirmTextScan(const char* text) : m_p(text) {}

    // 'V' and a number.
    bool Version(int& value) { return Literal('V') && Number(value); }
    bool Literal(char c) {
        if (*m_p != c)
            return false;
        ++m_p;
        return true;
    }
    bool Number(int& value) {
        const DecimalScan result = ScanDecimal(m_p, value);
        m_bOutOfRange = m_bOutOfRange || result == DecimalScan::OutOfRange;
        return result == DecimalScan::Read;
    }
    // White space, then a word of at most MODEL_SIZE - 1 characters (the rest
    // of a longer one is left).
    bool Word(char (&word)[CFirmVersion::MODEL_SIZE]) {
        while (IsSpace(*m_p))
            ++m_p;
        size_t length = 0;
        while (m_p[length] != 0 && !IsSpace(m_p[length]) && length + 1 < sizeof word)
            ++length;
        if (length == 0)
            return false;
        std::memcpy(word, m_p, length);
        word[length] = 0;
        m_p += length;
        return true;
    }
    bool OutOfRange() const { return m_bOutOfRange; }

private:
    const char* m_p;
    bool m_bOutOfRange = false;
};

// major x 100 + minor, when an int holds it.
bool DottedVersion(int major, int minor, int& version) {
    const int64_t value = static_cast<int64_t>(major) * 100 + minor;
    if (value < INT32_MIN || value > INT32_MAX)
        return false;
    version = static_cast<int>(value);
    return true;
}

} // namespace

CString CFirmVersion::Format() const {
    CString text;
    text.Format("V%d %s", nVersion, szModel);
    return text;
}

void ParseFirmVersion(const char* text, intptr_t user) {
    auto* record = reinterpret_cast<CFirmVersion*>(user);
    if (text == nullptr || record == nullptr)
        return;
    int major = 0, minor = 0, version = 0;
    char model[CFirmVersion::MODEL_SIZE] = {};
    CFirmTextScan dotted(text);
    CFirmTextScan plain(text);
    CFirmTextScan bare(text);
    if (dotted.Version(major) && dotted.Literal('.') && dotted.Number(minor) &&
        dotted.Word(model)) {
        if (DottedVersion(major, minor, version))
            record->nVersion = version;
        else
            std::strcpy(model, CFirmVersion::DEFAULT_MODEL);
    } else if (dotted.OutOfRange()) {
        // A number past an int's range: an answer that cannot be read.
        std::strcpy(model, CFirmVersion::DEFAULT_MODEL);
    } else if (plain.Version(version) && plain.Word(model)) {
        record->nVersion = version;
    } else {
        if (bare.Version(version))
            record->nVersion = version;
        std::strcpy(model, CFirmVersion::DEFAULT_MODEL);
    }
    std::memcpy(record->szModel, model, sizeof model);
}

int ParseDrvVersion(const char* fileVersion) {
    int numbers[4] = {};
    if (fileVersion == nullptr || ScanDecimals(fileVersion, ',', numbers, 4) != DecimalScan::Read)
        return 0;
    const int64_t version =
        static_cast<int64_t>(numbers[0]) * 100 + static_cast<int64_t>(numbers[1]) * 10 + numbers[2];
    return version >= INT32_MIN && version <= INT32_MAX ? static_cast<int>(version) : 0;
}
