// Mnemonics of menu and control texts: the character after a single '&'
// ("&File", "Ö&ffnen", "ファイル(&F)"), underlined, that chooses the item
// from the keyboard. Items of one menu level, or the buttons of one bar,
// need mnemonics of their own: with two alike the key only moves between them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The mnemonic of a text as one UTF-8 character in lower case; empty when the
// text has none. "&&" is a plain '&', and a shortcut after a tab ("\tCtrl+N")
// is not part of the text.
std::string MnemonicOf(std::string_view text);

// The mnemonics that two or more of the texts share, in the order each first
// appears: "<mnemonic>: <text> | <text>", each text without its shortcut.
std::vector<std::string> FindSharedMnemonics(const std::vector<std::string>& texts);
