// Rules of wording every module's texts keep in the languages they concern,
// over the string tables, the texts of dialogs and menus and the pop-up
// help: German, Italian and Spanish put no space before a colon; French
// puts a non-breaking one before a colon, semicolon, question and
// exclamation mark (so no line starts with one) and writes "Édition" with
// its accent; no translated text holds two spaces in a row; Spanish dialogs
// confirm with "Aceptar", as its message boxes do; the pop-up help names a
// button in words, not by the "??" its picture replaces.
#include "platform/core/resources/Language.h"
#include "platform/core/resources/ModuleStrings.h"
#include "platform/core/resources/ResourceText.h"
#include "platform/core/resources/Resources.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

struct ModuleText {
    std::string where; // module and string id or file
    std::string language;
    std::string text;
    bool dialogButton = false;
    bool help = false; // a pop-up help file
};

void AddTableTexts(const std::string& module, std::vector<ModuleText>& texts) {
    const CModuleStrings& strings = GetModuleStrings(module);
    for (const char* language : kResourceLanguages) {
        const CStringTable* table = strings.GetTable(language);
        for (UINT id : table != nullptr ? table->GetIds() : std::vector<UINT>{}) {
            texts.push_back({module + " string " + std::to_string(id), language, *table->Find(id)});
        }
    }
}

// The texts written on the lines of dialog and menu files; texts naming a
// string of the table are the table's.
void AddInlineTexts(const std::string& module, const char* folder, std::vector<ModuleText>& texts) {
    for (const CResourceFile* file : ListModuleResources(module.c_str(), folder)) {
        const std::string where = module + "/" + file->path;
        std::string error;
        const bool read = ForEachResourceLine(
            std::string_view(reinterpret_cast<const char*>(file->begin), file->GetSize()),
            [&](const std::vector<std::string>& tokens, std::string& reason) {
                std::size_t first = 0;
                while (first < tokens.size() && !IsTextToken(tokens[first])) {
                    ++first;
                }
                LocalizedText text;
                if (first == tokens.size() || !ParseLocalizedText(tokens, first, text, reason)) {
                    return first == tokens.size();
                }
                const bool button =
                    tokens.size() > 1 && tokens[0] == "control" && tokens[1] == "button";
                for (const char* language : kResourceLanguages) {
                    if (text.stringId == 0) {
                        texts.push_back({where, language, text.Resolve(language), button});
                    }
                }
                return true;
            },
            error);
        EXPECT_TRUE(read) << where << ": " << error;
    }
}

// The pop-up help topics of each language (help/<file>.<lang>.txt).
void AddHelpTexts(const std::string& module, std::vector<ModuleText>& texts) {
    for (const CResourceFile* file : ListModuleResources(module.c_str(), "help/")) {
        const std::string path = file->path;
        for (const char* language : kResourceLanguages) {
            const std::string suffix = "." + std::string(language) + ".txt";
            if (path.size() > suffix.size() &&
                path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
                texts.push_back(
                    {module + "/" + path, language,
                     std::string(reinterpret_cast<const char*>(file->begin), file->GetSize()),
                     false, true});
            }
        }
    }
}

std::vector<ModuleText> TextsOf(const std::string& module) {
    std::vector<ModuleText> texts;
    AddTableTexts(module, texts);
    AddInlineTexts(module, "dialogs/", texts);
    AddInlineTexts(module, "menus/", texts);
    AddHelpTexts(module, texts);
    return texts;
}

// The texts of the languages that hold the part, named "<where> <language>: <text>".
std::vector<std::string> Offenders(const std::vector<ModuleText>& texts,
                                   const std::vector<std::string_view>& languages,
                                   bool (*offends)(const ModuleText&)) {
    std::vector<std::string> found;
    for (const ModuleText& text : texts) {
        for (std::string_view language : languages) {
            if (text.language == language && offends(text)) {
                found.push_back(text.where + " " + text.language + ": " + text.text);
            }
        }
    }
    return found;
}

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
constexpr std::string_view kNarrowNoBreakSpace = "\xE2\x80\xAF";

bool SpaceBeforeColon(const ModuleText& text) {
    return text.text.find(" :") != std::string::npos ||
           text.text.find(std::string(kNoBreakSpace) + ":") != std::string::npos;
}

bool BreakableSpaceBeforeSemicolon(const ModuleText& text) {
    return text.text.find(" ;") != std::string::npos;
}

bool IsDoublePunctuation(char ch) {
    return ch == ':' || ch == ';' || ch == '?' || ch == '!';
}

// A French colon, semicolon, question or exclamation mark without the
// no-break space (or narrow one) before it: after an ordinary space, or
// right after a word when it ends a phrase (a blank, a line's end or the
// text's end follows). A colon inside a word ("01:02:05") and a mark after
// another ("?!", a button called "??") are not marks of their own.
bool FrenchMarkWithoutNoBreakSpace(const std::string& text) {
    const auto endsWith = [&text](std::size_t end, std::string_view part) {
        return end >= part.size() && text.compare(end - part.size(), part.size(), part) == 0;
    };
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (!IsDoublePunctuation(text[i]) || IsDoublePunctuation(text[i - 1]) ||
            endsWith(i, kNoBreakSpace) || endsWith(i, kNarrowNoBreakSpace)) {
            continue;
        }
        const bool endsPhrase =
            i + 1 == text.size() ||
            std::string_view(" \t\r\n\")").find(text[i + 1]) != std::string_view::npos;
        if (text[i - 1] == ' ' || endsPhrase) {
            return true;
        }
    }
    return false;
}

bool FrenchMarkWithoutNoBreakSpace(const ModuleText& text) {
    return FrenchMarkWithoutNoBreakSpace(text.text);
}

bool TwoSpacesInARow(const ModuleText& text) {
    return text.text.find("  ") != std::string::npos;
}

bool EditionWithoutAccent(const ModuleText& text) {
    return text.text.find("Edition") != std::string::npos ||
           text.text.find("edition") != std::string::npos;
}

// "??" stands in a template for a button's picture; help that says it
// names no button the user can find.
bool HelpNamesAPictureByItsPlaceholder(const ModuleText& text) {
    return text.help && text.text.find("??") != std::string::npos;
}

bool ButtonSaysOk(const ModuleText& text) {
    return text.dialogButton && text.text == "OK";
}

class ResourceWordingTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        texts = TextsOf(GetParam());
        ASSERT_FALSE(texts.empty());
    }
    std::vector<ModuleText> texts;
};

TEST_P(ResourceWordingTest, GermanItalianAndSpanishPutNoSpaceBeforeAColon) {
    EXPECT_EQ(Offenders(texts, {"de", "it", "es"}, SpaceBeforeColon), std::vector<std::string>{});
}

TEST_P(ResourceWordingTest, FrenchKeepsASemicolonOnTheLineOfItsWord) {
    EXPECT_EQ(Offenders(texts, {"fr"}, BreakableSpaceBeforeSemicolon), std::vector<std::string>{});
}

// The typography of the translations, rule by rule.
TEST_P(ResourceWordingTest, TypographyOfEachLanguage) {
    const struct {
        const char* rule;
        std::vector<std::string_view> languages;
        bool (*offends)(const ModuleText&);
    } rules[] = {
        {"French puts a no-break space before : ; ? !", {"fr"}, FrenchMarkWithoutNoBreakSpace},
        {"no translated text holds two spaces in a row",
         {"ja", "fr", "it", "de", "es"},
         TwoSpacesInARow},
    };
    for (const auto& rule : rules) {
        EXPECT_EQ(Offenders(texts, rule.languages, rule.offends), std::vector<std::string>{})
            << rule.rule;
    }
}

TEST_P(ResourceWordingTest, FrenchWritesEditionWithItsAccent) {
    EXPECT_EQ(Offenders(texts, {"fr"}, EditionWithoutAccent), std::vector<std::string>{});
}

TEST_P(ResourceWordingTest, PopUpHelpNamesEveryButtonInWords) {
    EXPECT_EQ(Offenders(texts, {kResourceLanguages.begin(), kResourceLanguages.end()},
                        HelpNamesAPictureByItsPlaceholder),
              std::vector<std::string>{});
}

TEST_P(ResourceWordingTest, SpanishDialogsConfirmWithAceptar) {
    EXPECT_EQ(Offenders(texts, {"es"}, ButtonSaysOk), std::vector<std::string>{});
}

// What the French rule takes for a mark that lacks its no-break space.
TEST(FrenchTypography, TellsPunctuationFromOtherColonsAndMarks) {
    const struct {
        const char* text;
        bool offends;
    } cases[] = {
        {"Port :", true},
        {"Port:", true},
        {"R\u00E9essayer ?", true},
        {"M\u00E9moire insuffisante!", true},
        {"de l'objet ; c'est", true},
        {"Tourner : faites glisser", true},
        {"impossible :\n%1", true},
        {"Port\u00A0:", false},
        {"R\u00E9essayer\u00A0?", false},
        {"de l'objet\u00A0; c'est", false},
        {"Port\u202F:", false},
        {"Dur\u00E9e\u00A0: 3725 s (01:02:05)", false},
        {"cliquez sur \u00AB\u00A0??\u00A0\u00BB pour mesurer", false},
        {"Vraiment\u00A0?!", false},
        {"Annuler\tCtrl+Z", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FrenchMarkWithoutNoBreakSpace(std::string(c.text)), c.offends) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Deliverables, ResourceWordingTest,
                         ::testing::Values("Framework", "Skavo", "VEKDrv", "QRNDrv", "Tessra"));

} // namespace
