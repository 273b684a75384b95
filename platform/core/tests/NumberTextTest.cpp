// Numbers in the texts a user reads and types: the decimal mark and the list
// separator of each resource language, whatever the process locale says, and
// a typed number made readable the C way.
#include "platform/core/resources/NumberText.h"
#include "platform/core/resources/Language.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

struct DecimalCase {
    const char* language;
    double value;
    int decimals;
    const char* text;
};

// The memory estimate's 64.82 MB, times and lengths: a comma in the four
// languages that read "64.820" as sixty-four thousand.
constexpr DecimalCase kDecimalCases[] = {
    {"en", 64.82, 3, "64.820"},
    {"ja", 64.82, 3, "64.820"},
    {"fr", 64.82, 3, "64,820"},
    {"it", 64.82, 3, "64,820"},
    {"de", 64.82, 3, "64,820"},
    {"es", 64.82, 3, "64,820"},
    {"de", -2.25, 2, "-2,25"},
    {"fr", 1000.0, 5, "1000,00000"},
    {"de", 5368709120.0, 3, "5368709120,000"},
    {"fr", 2.5, 0, "2"},
    {"en", 12.0, 0, "12"},
    {"es", 0.004, 2, "0,00"},
    {"xx", 1.5, 1, "1.5"},
};

TEST(NumberText, DecimalMarkOfEachLanguage) {
    for (const DecimalCase& c : kDecimalCases) {
        EXPECT_EQ(std::string(FormatDecimalIn(c.language, c.value, c.decimals)), c.text)
            << c.language << " " << c.value;
    }
}

// The rulers' labels: as few digits as the value needs.
TEST(NumberText, ShortFormInTheDecimalMarkOfEachLanguage) {
    const struct {
        const char* language;
        double value;
        const char* text;
    } cases[] = {
        {"en", 2.5, "2.5"},
        {"ja", 2.5, "2.5"},
        {"fr", 2.5, "2,5"},
        {"it", 2.5, "2,5"},
        {"de", 2.5, "2,5"},
        {"es", 2.5, "2,5"},
        {"de", -0.787402, "-0,787402"},
        {"fr", 200.0, "200"},
        {"es", -120.0, "-120"},
        {"it", 0.0, "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(FormatShortIn(c.language, c.value)), c.text)
            << c.language << " " << c.value;
    }
}

// A number written the C way, shown in the language's mark; only the decimal
// point changes.
TEST(NumberText, CWrittenNumbersTakeTheLanguagesMark) {
    const struct {
        const char* language;
        const char* text;
        const char* shown;
    } cases[] = {
        {"en", "197.3", "197.3"}, {"ja", "197.3", "197.3"},   {"fr", "197.3", "197,3"},
        {"it", "197.3", "197,3"}, {"de", "-0.125", "-0,125"}, {"es", "197.3", "197,3"},
        {"de", "150", "150"},     {"fr", "1e-05", "1e-05"},   {"xx", "2.5", "2.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(WithDecimalMarkIn(c.language, c.text)), c.shown)
            << c.language << " " << c.text;
    }
}

// What a user types into a numeric field, as the C way reads it: in the four
// comma languages a comma between two digits is the decimal mark, a point
// stays one; English and Japanese leave the comma alone.
TEST(NumberText, TypedCommasBetweenDigitsBecomePointsInCommaLanguages) {
    const char* const typed[] = {"2,5", "2.5", "1,5in", "abc", "(1,5+2,25)*2", ",5", "2,", "2, 5"};
    const struct {
        const char* language;
        const char* readable[std::size(typed)];
    } cases[] = {
        {"en", {"2,5", "2.5", "1,5in", "abc", "(1,5+2,25)*2", ",5", "2,", "2, 5"}},
        {"ja", {"2,5", "2.5", "1,5in", "abc", "(1,5+2,25)*2", ",5", "2,", "2, 5"}},
        {"fr", {"2.5", "2.5", "1.5in", "abc", "(1.5+2.25)*2", ",5", "2,", "2, 5"}},
        {"it", {"2.5", "2.5", "1.5in", "abc", "(1.5+2.25)*2", ",5", "2,", "2, 5"}},
        {"de", {"2.5", "2.5", "1.5in", "abc", "(1.5+2.25)*2", ",5", "2,", "2, 5"}},
        {"es", {"2.5", "2.5", "1.5in", "abc", "(1.5+2.25)*2", ",5", "2,", "2, 5"}},
    };
    for (const auto& c : cases) {
        for (size_t i = 0; i < std::size(typed); ++i) {
            EXPECT_EQ(std::string(WithDecimalPointIn(c.language, typed[i])), c.readable[i])
                << c.language << " " << typed[i];
        }
    }
}

// FormatDecimal and FormatDecimalList follow the language the module's texts
// are loaded in.
TEST(NumberText, FollowsTheResourceLanguage) {
    const struct {
        const char* language;
        const char* single;
        const char* list;
    } cases[] = {
        {"en", "1.50", "1.50, -2.00, 3.25"},
        {"ja", "1.50", "1.50, -2.00, 3.25"},
        {"fr", "1,50", "1,50\u00A0; -2,00\u00A0; 3,25"},
        {"it", "1,50", "1,50; -2,00; 3,25"},
        {"de", "1,50", "1,50; -2,00; 3,25"},
        {"es", "1,50", "1,50; -2,00; 3,25"},
    };
    const double values[] = {1.5, -2.0, 3.25};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(SetResourceLanguage(c.language));
        EXPECT_EQ(std::string(FormatDecimal(1.5, 2)), c.single);
        EXPECT_EQ(std::string(FormatShort(1.5)), std::string(c.single).substr(0, 3));
        EXPECT_EQ(std::string(FormatDecimalList(values, 3, 2)), c.list);
        EXPECT_EQ(std::string(FormatDecimalList(values, 1, 2)), c.single);
        EXPECT_EQ(std::string(WithDecimalMark("1.50")), c.single);
        EXPECT_EQ(std::string(WithDecimalPoint(c.single)), "1.50");
    }
    SetResourceLanguage(nullptr);
}

} // namespace
