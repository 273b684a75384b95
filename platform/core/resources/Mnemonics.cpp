#include "platform/core/resources/Mnemonics.h"

#include <map>

namespace {

// The text before a tab: the part a menu shows on the left.
std::string_view WithoutShortcut(std::string_view text) {
    return text.substr(0, text.find('\t'));
}

// Length of the UTF-8 character that starts with the byte (1 for a stray byte).
std::size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    return lead >= 0xC0 ? 2 : 1;
}

// The character in lower case: ASCII, and the letters of Latin-1 ("Ö", "É")
// that the six languages' keyboards type.
std::string LowerCase(std::string_view character) {
    std::string lower(character);
    if (lower.size() == 1 && lower[0] >= 'A' && lower[0] <= 'Z') {
        lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
    } else if (lower.size() == 2 && static_cast<unsigned char>(lower[0]) == 0xC3) {
        // U+00C0..U+00DE except U+00D7 (the multiplication sign) map 0x20 up.
        const auto second = static_cast<unsigned char>(lower[1]);
        if (second >= 0x80 && second <= 0x9E && second != 0x97) {
            lower[1] = static_cast<char>(second + 0x20);
        }
    }
    return lower;
}

} // namespace

std::string MnemonicOf(std::string_view text) {
    text = WithoutShortcut(text);
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') {
            continue;
        }
        if (text[i + 1] == '&') {
            ++i; // "&&": a plain ampersand
            continue;
        }
        const std::size_t length = Utf8Length(static_cast<unsigned char>(text[i + 1]));
        return LowerCase(text.substr(i + 1, length));
    }
    return {};
}

std::vector<std::string> FindSharedMnemonics(const std::vector<std::string>& texts) {
    std::vector<std::string> order;
    std::map<std::string, std::vector<std::string_view>> byMnemonic;
    for (const std::string& text : texts) {
        const std::string mnemonic = MnemonicOf(text);
        if (mnemonic.empty()) {
            continue;
        }
        auto& holders = byMnemonic[mnemonic];
        if (holders.empty()) {
            order.push_back(mnemonic);
        }
        holders.push_back(WithoutShortcut(text));
    }
    std::vector<std::string> shared;
    for (const std::string& mnemonic : order) {
        const auto& holders = byMnemonic[mnemonic];
        if (holders.size() < 2) {
            continue;
        }
        std::string line = mnemonic + ":";
        for (std::size_t i = 0; i < holders.size(); ++i) {
            line += (i == 0 ? " " : " | ") + std::string(holders[i]);
        }
        shared.push_back(line);
    }
    return shared;
}
