#include "platform/core/resources/Mnemonics.h"

#include <gtest/gtest.h>

namespace {

struct MnemonicCase {
    const char* text;
    const char* mnemonic;
};

TEST(Mnemonics, TheCharacterAfterASingleAmpersandInLowerCase) {
    const MnemonicCase cases[] = {
        {"&File", "f"},
        {"Ö&ffnen...\tStrg+O", "f"},
        {"ファイル(&F)", "f"},
        {"Save &As...", "a"},
        {"Fish &&&Chips", "c"}, // "&&" is a plain ampersand
        {"R&&D", ""},           // only a plain ampersand
        {"Recent File", ""},    // none
        {"Zoom\tAlt+&Z", ""},   // the shortcut is not the text
        {"Trailing &", ""},     // an ampersand at the end marks nothing
        {"&Édition", "é"},      // Latin-1 letters fold as ASCII ones do
        {"&Öffnen", "ö"},
        {"&é", "é"},
        {"&\xC3\x97", "\xC3\x97"}, // the multiplication sign has no lower case
        {"印刷(&P)...\tCtrl+P", "p"},
    };
    for (const MnemonicCase& c : cases) {
        EXPECT_EQ(MnemonicOf(c.text), c.mnemonic) << c.text;
    }
}

TEST(Mnemonics, SharedOnesAreListedWithTheirTextsInOrder) {
    const std::vector<std::string> level = {
        "&Open...\tCtrl+O", "&New",      "Pre&view", "&Options...", "Recent File", "E&xit",
        "&Édition",         "Zoom &Out", "&édition", "&&Neither",
    };
    EXPECT_EQ(FindSharedMnemonics(level),
              (std::vector<std::string>{"o: &Open... | &Options... | Zoom &Out",
                                        "é: &Édition | &édition"}));
    EXPECT_TRUE(FindSharedMnemonics({"&File", "&Edit", "&View", "Recent", "R&&D"}).empty());
}

} // namespace
