/*
 * Checks and decodes the data packets of a scanning VEK machine. FindPacketStart locates the start
 * byte, and IsValidPacketSize and IsPacketSumValid accept a packet. DecodePacketToken turns the
 * token into words, trying a point first, then a number, then a single letter.
 */
#include "drivers/vek/DataPacket.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace {

// Parses "<x>,<y>,<z>" filling the whole text (blanks around the numbers allowed).
bool ParseThreeInts(const std::string& text, int32_t out[3]) {
    // strtol skips blanks before each number by itself; blanks after a number are skipped by the
    // loop below.
    const char* p = text.c_str();
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        long value = std::strtol(p, &end, 10);
        if (end == p)
            return false;
        out[i] = static_cast<int32_t>(value);
        p = end;
        while (*p == ' ')
            ++p;
        if (i < 2) {
            if (*p != ',')
                return false;
            ++p;
        }
    }
    // The third number must end the text, so "1,2,3x" is refused.
    return *p == 0;
}

// The value of a number word: leading blanks skipped, optional sign, decimal
// digits up to the first other character; 0 without digits.
uint32_t NumberWord(const std::string& word) {
    size_t i = 0;
    while (i < word.size() && word[i] == ' ')
        ++i;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-'))
        negative = word[i++] == '-';
    uint32_t value = 0;
    for (; i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])); ++i)
        value = value * 10u + static_cast<uint32_t>(word[i] - '0');
    // A minus sign gives the two's complement of the value: "-5" becomes 0xFFFFFFFB.
    return negative ? 0u - value : value;
}

} // namespace

bool IsValidPacketSize(int size) {
    return size >= MIN_PACKET_SIZE && size <= MAX_PACKET_SIZE;
}

bool IsPacketSumValid(const BYTE* packet, int size) {
    if (packet == nullptr || size <= 0)
        return false;
    BYTE sum = 0;
    // The sum wraps at 8 bits. For example, 0x80, 0x80, 0xFF adds to 0x1FF, which wraps to 0xFF
    // and is accepted.
    for (int i = 0; i < size; ++i)
        sum = static_cast<BYTE>(sum + packet[i]);
    return sum == 0xFF;
}

int FindPacketStart(const BYTE* bytes, int n) {
    for (int i = 0; i < n; ++i) {
        if (bytes[i] == PACKET_START)
            return i;
    }
    return n;
}

std::vector<uint32_t> DecodePacketToken(const char* token, int len) {
    std::string text;
    // Copying stops at the first NUL or after len bytes; a null token gives empty text and
    // therefore no words.
    for (int i = 0; token != nullptr && i < len && token[i] != 0; ++i)
        text.push_back(token[i]);
    // Blanks at the ends carry nothing.
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);

    int32_t xyz[3];
    size_t blank = text.find(' ');
    // The whole text is tried first, then the text after the first blank. For "P 10,20,30" the
    // whole fails, and "10,20,30" gives {10, 20, 30, 1}.
    bool point = ParseThreeInts(text, xyz) ||
                 (blank != std::string::npos && ParseThreeInts(text.substr(blank + 1), xyz));
    if (point) {
        return {static_cast<uint32_t>(xyz[0]), static_cast<uint32_t>(xyz[1]),
                static_cast<uint32_t>(xyz[2]), 1u};
    }
    // Text that still has a blank but is not a point, such as "A B", gives no words.
    if (blank != std::string::npos)
        return {};
    // Any first character below 'A', including digits and signs, makes a number word. "42" gives
    // {42}; "#" gives {0}.
    if (static_cast<unsigned char>(text[0]) < 'A')
        return {NumberWord(text)};
    if (text.size() == 1 && std::isalpha(static_cast<unsigned char>(text[0])))
        return {LetterWord(text[0])};
    return {};
}
