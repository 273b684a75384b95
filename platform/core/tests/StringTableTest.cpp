/*
 * Tests ParseStringTableLine with one parameterised case per line, each naming the expected
 * result, id, optional name and text. The last test feeds two files' texts into one CStringTable
 * and checks how it reports duplicates and bad lines and keeps ids.
 */
#include "platform/core/strings/StringTable.h"

#include <gtest/gtest.h>

namespace {

// Failing cases check only that an error was given; name defaults to empty for lines without a
// name.
struct LineCase {
    const char* line;
    bool ok;
    UINT id;
    const char* text;
    const char* name = "";
};

class StringTableLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(StringTableLineTest, ParsesOrRejects) {
    const LineCase& c = GetParam();
    UINT id = 0;
    // The stale value shows that a successful parse without a name must clear name.
    std::string name = "stale";
    std::string text;
    std::string error;
    ASSERT_EQ(ParseStringTableLine(c.line, id, name, text, error), c.ok) << error;
    if (c.ok) {
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(text, c.text);
    } else {
        EXPECT_FALSE(error.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StringTableLineTest,
    ::testing::Values(
        LineCase{"61728 \"Unexpected file format.\"", true, 61728, "Unexpected file format."},
        LineCase{"  7\t\"  spaced  \"  ", true, 7, "  spaced  "},
        LineCase{R"(1 "a\tb\nc\\d\"e\'f")", true, 1, "a\tb\nc\\d\"e'f"},
        LineCase{R"(2 "\x41\x4a\101\0610")", true, 2, "AJA10"}, LineCase{"3 \"\"", true, 3, ""},
        LineCase{"4 \"機器\"", true, 4, "機器"}, LineCase{"x \"no id\"", false, 0, ""},
        LineCase{"5\"no space\"", false, 0, ""}, LineCase{"6 unquoted", false, 0, ""},
        LineCase{"7 \"open", false, 0, ""}, LineCase{R"(8 "ends in backslash\")", false, 0, ""},
        LineCase{R"(9 "inner " quote")", false, 0, ""}, LineCase{R"(10 "\q")", false, 0, ""},
        LineCase{R"(11 "\x")", false, 0, ""}, LineCase{R"(12 "\777")", false, 0, ""},
        LineCase{"65536 \"too big\"", false, 0, ""},
        // An optional name between the id and the text.
        LineCase{"138 IDS_SCANNING_TIME \"Scanning Time\"", true, 138, "Scanning Time",
                 "IDS_SCANNING_TIME"},
        LineCase{"139\t_x9 \t\"a\"", true, 139, "a", "_x9"},
        LineCase{"140 IDS_X\"no space\"", false, 0, ""},
        LineCase{"141 9X \"name starts with a digit\"", false, 0, ""},
        LineCase{"142 IDS-X \"not an identifier\"", false, 0, ""},
        LineCase{"143 IDS_X", false, 0, ""},
        LineCase{"99999999999999999999 \"overflow\"", false, 0, ""}));

TEST(StringTable, UnionOfFilesReportsDuplicatesAndBadLinesAndKeepsTheFirstText) {
    CStringTable table;
    std::vector<std::string> problems;
    table.AddText("a.en.txt", "# comment\n\n1 \"one\"\r\n2 \"two\"\n", problems);
    table.AddText("b.en.txt", "3 \"three\"\n1 \"uno\"\nbroken\n", problems);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("b.en.txt:2"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("a.en.txt:3"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("b.en.txt:3"), std::string::npos) << problems[1];
    ASSERT_NE(table.Find(1), nullptr);
    EXPECT_EQ(*table.Find(1), "one");
    EXPECT_EQ(table.Find(4), nullptr);
    // Ids come back ascending and once each, and the duplicate added no entry.
    EXPECT_EQ(table.GetIds(), (std::vector<UINT>{1, 2, 3}));
}

} // namespace
