/*
 * Checks the parsing of resource text files. TokenizeResourceLine splits a line into tokens, and
 * ParseLocalizedText reads one text per language, starting from a given token index.
 * ParseResourceNumber and ParseResourceId read numbers and ids. ForEachResourceLine hands each
 * non-comment line's tokens to a callback and stops at the first failure, naming the line.
 * ParseModuleResourceText finds a file in a module and hands its text to a callback, prefixing the
 * callback's error with the file's path.
 */
#include "platform/core/resources/ResourceText.h"

#include <gtest/gtest.h>

namespace {

// Fails the test, showing the line, if tokenising fails, and still returns whatever tokens were
// collected.
std::vector<std::string> Tokens(std::string_view line) {
    std::vector<std::string> tokens;
    EXPECT_TRUE(TokenizeResourceLine(line, tokens)) << line;
    return tokens;
}

TEST(ResourceText, TokensKeepQuotedBlanksAndEscapes) {
    // Leading blanks, the tab and the trailing \r are dropped. A quoted part stays one token, with
    // its quotes and backslash escapes kept as written.
    EXPECT_EQ(Tokens("  item 5\t en=\"a \\\"b\\\" c\" \"x y\"\r"),
              (std::vector<std::string>{"item", "5", "en=\"a \\\"b\\\" c\"", "\"x y\""}));
    std::vector<std::string> tokens;
    EXPECT_FALSE(TokenizeResourceLine("caption en=\"open", tokens));
    // The final \" is an escaped quote, so the string never closes.
    EXPECT_FALSE(TokenizeResourceLine("caption \"ends in \\\"", tokens));
}

TEST(ResourceText, TextsOfEveryLanguageOneLanguageAndTheStringTable) {
    LocalizedText text;
    std::string error;
    ASSERT_TRUE(
        ParseLocalizedText(Tokens(R"(x "All" de="D\xc3\xa4" ja="日本" #7)"), 1, text, error))
        << error;
    EXPECT_EQ(text.Resolve("de"), "D\xc3\xa4");
    EXPECT_EQ(text.Resolve("ja"), "日本");
    EXPECT_EQ(text.Resolve("fr"), "All");
    EXPECT_EQ(text.stringId, 7u);

    // English stands in before the text for every language.
    ASSERT_TRUE(ParseLocalizedText(Tokens(R"("All" en="English")"), 0, text, error));
    EXPECT_EQ(text.Resolve("it"), "English");
    // Parsing into a used LocalizedText replaces its contents: no tokens give an empty text that
    // resolves to "" even in English.
    ASSERT_TRUE(ParseLocalizedText(Tokens(""), 0, text, error));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(text.Resolve("en"), "");
}

TEST(ResourceText, RefusesWhatIsNotOneText) {
    const struct {
        const char* tokens;
        const char* reason;
    } cases[] = {
        {R"(word)", "not a text"},
        {R"(jp="x")", "unknown language 'jp'"},
        {R"(EN="x")", "not a text"},
        {R"(en="x" en="y")", "two texts in 'en'"},
        {R"("x" "y")", "two texts for every language"},
        {R"(en="\q")", "malformed string"},
        {R"(#0)", "out of range"},
        {R"(#65536)", "out of range"},
        {R"(en"x")", "not a text"},
    };
    // Each case must fail, with an error containing the reason. Language codes are lowercase, "jp"
    // is not one, and ids run from 1 to 65535.
    for (const auto& c : cases) {
        LocalizedText text;
        std::string error;
        EXPECT_FALSE(ParseLocalizedText(Tokens(c.tokens), 0, text, error)) << c.tokens;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.tokens << ": " << error;
    }
}

TEST(ResourceText, MissingLanguagesUnlessOneTextOrStringStandsForAll) {
    LocalizedText text;
    std::string error;
    ASSERT_TRUE(ParseLocalizedText(Tokens(R"(en="a" de="b" ja="c")"), 0, text, error));
    // Missing languages come in the fixed order seen here: fr, then it, then es.
    EXPECT_EQ(text.GetMissingLanguages(), (std::vector<std::string>{"fr", "it", "es"}));
    ASSERT_TRUE(
        ParseLocalizedText(Tokens(R"(en="a" ja="b" fr="c" it="d" de="e" es="f")"), 0, text, error));
    EXPECT_TRUE(text.GetMissingLanguages().empty());
    // A neutral text, like a string id below, counts for every language, so nothing is missing.
    ASSERT_TRUE(ParseLocalizedText(Tokens(R"(de="b" "all")"), 0, text, error));
    EXPECT_TRUE(text.GetMissingLanguages().empty());
    ASSERT_TRUE(ParseLocalizedText(Tokens("#12"), 0, text, error));
    EXPECT_TRUE(text.GetMissingLanguages().empty());
}

TEST(ResourceText, NumbersAndIds) {
    int value = 0;
    EXPECT_TRUE(ParseResourceNumber("-12", value));
    EXPECT_EQ(value, -12);
    // Only a plain signed decimal is taken: no empty text, trailing characters, plus sign, leading
    // blank or value too large for an int.
    for (const char* bad : {"", "1x", "+1", " 1", "99999999999"}) {
        EXPECT_FALSE(ParseResourceNumber(bad, value)) << bad;
    }
    UINT id = 0;
    EXPECT_TRUE(ParseResourceId("65535", id));
    EXPECT_EQ(id, 65535u);
    // Ids must lie in 1..65535: 0, negatives, 65536 and non-numbers are refused.
    for (const char* bad : {"0", "-1", "65536", "", "x"}) {
        EXPECT_FALSE(ParseResourceId(bad, id)) << bad;
    }
}

TEST(ResourceText, LinesSkipCommentsAndStopAtTheFirstFaultNamingItsLine) {
    std::vector<std::string> keywords;
    std::string error;
    // Records each line's keyword and fails on "bad" without setting a reason, so the message
    // "malformed 'bad'" comes from ForEachResourceLine.
    const auto keep = [&keywords](const std::vector<std::string>& tokens, std::string&) {
        keywords.push_back(tokens[0]);
        return tokens[0] != "bad";
    };
    // Comment lines, indented comments and blank lines never reach the callback, and \r\n endings
    // are accepted.
    EXPECT_TRUE(ForEachResourceLine("# note\n\none 1\r\n  # indented note\ntwo\n", keep, error));
    EXPECT_EQ(keywords, (std::vector<std::string>{"one", "two"}));
    keywords.clear();
    EXPECT_FALSE(ForEachResourceLine("one\n\nbad x\nthree\n", keep, error));
    EXPECT_EQ(error, "line 3: malformed 'bad'");
    EXPECT_EQ(keywords, (std::vector<std::string>{"one", "bad"}));
    EXPECT_FALSE(ForEachResourceLine("one\nx \"open\n", keep, error));
    // A tokenising fault is reported with its line number as well.
    EXPECT_EQ(error, "line 2: unterminated string");
}

TEST(ResourceText, ModuleFilesAreFoundAndTheirErrorsNamed) {
    std::string seen;
    std::string error;
    const auto take = [&seen](std::string_view text, std::string&) {
        seen = std::string(text);
        return true;
    };
    // The "test" module holds data/nested/inner.txt, whose text is "nested text".
    EXPECT_TRUE(ParseModuleResourceText("test", "data/nested/inner.txt", take, error));
    EXPECT_EQ(seen, "nested text");
    EXPECT_FALSE(ParseModuleResourceText("test", "data/none.txt", take, error));
    EXPECT_EQ(error, "test: no data/none.txt");
    const auto refuse = [](std::string_view, std::string& reason) {
        reason = "line 1: refused";
        return false;
    };
    // With a null module the file is still found, and the callback's reason is prefixed with
    // "test/" and the file's path.
    EXPECT_FALSE(ParseModuleResourceText(nullptr, "data/nested/inner.txt", refuse, error));
    EXPECT_EQ(error, "test/data/nested/inner.txt: line 1: refused");
}

} // namespace
