// Decimal numbers from outside text: what "%d" reads, the ends of an int's
// range and one digit past them, and lists of numbers with a separator.
#include "platform/core/strings/DecimalScan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* Name(DecimalScan result) {
    switch (result) {
    case DecimalScan::Read:
        return "read";
    case DecimalScan::Missing:
        return "missing";
    case DecimalScan::OutOfRange:
        return "out of range";
    }
    return "?";
}

TEST(DecimalScan, OneNumberAsPercentDReadsIt) {
    struct Case {
        const char* text;
        DecimalScan result;
        int value;       // when read
        const char* end; // the text behind the number, when read
    };
    const Case cases[] = {
        {"0", DecimalScan::Read, 0, ""},
        {" \t\r\n-12x", DecimalScan::Read, -12, "x"},
        {"+7,8", DecimalScan::Read, 7, ",8"},
        {"007", DecimalScan::Read, 7, ""},
        {"2147483647", DecimalScan::Read, 2147483647, ""},
        {"-2147483648;", DecimalScan::Read, -2147483647 - 1, ";"},
        {"2147483648", DecimalScan::OutOfRange, 0, nullptr},
        {"-2147483649", DecimalScan::OutOfRange, 0, nullptr},
        {"30000000000000000000000", DecimalScan::OutOfRange, 0, nullptr},
        {"", DecimalScan::Missing, 0, nullptr},
        {"-", DecimalScan::Missing, 0, nullptr},
        {"- 1", DecimalScan::Missing, 0, nullptr},
        {"+-1", DecimalScan::Missing, 0, nullptr},
        {"x1", DecimalScan::Missing, 0, nullptr},
    };
    for (const Case& c : cases) {
        const char* cursor = c.text;
        int value = 99;
        const DecimalScan result = ScanDecimal(cursor, value);
        EXPECT_STREQ(Name(result), Name(c.result)) << '"' << c.text << '"';
        if (c.result == DecimalScan::Read) {
            EXPECT_EQ(value, c.value) << c.text;
            EXPECT_STREQ(cursor, c.end) << c.text;
        } else {
            EXPECT_EQ(value, 99) << c.text << ": nothing stored";
            EXPECT_EQ(cursor, c.text) << c.text << ": the cursor stays";
        }
    }
    const char* none = nullptr;
    int value = 0;
    EXPECT_EQ(ScanDecimal(none, value), DecimalScan::Missing);
}

TEST(DecimalScan, ListsNeedEveryNumberAndTheSeparatorRightBehindEach) {
    struct Case {
        const char* text;
        DecimalScan result;
        int read; // numbers stored
    };
    const Case cases[] = {
        {"1, 0, 8, 0", DecimalScan::Read, 4},
        {"1,2,3,4,5", DecimalScan::Read, 4},
        {"1, 0, 8", DecimalScan::Missing, 3},
        {"1 ,0,8,0", DecimalScan::Missing, 1},
        {"1,,8,0", DecimalScan::Missing, 1},
        {"1;0;8;0", DecimalScan::Missing, 1},
        {"1,0,99999999999,0", DecimalScan::OutOfRange, 2},
        {"99999999999,0,8,0", DecimalScan::OutOfRange, 0},
    };
    for (const Case& c : cases) {
        const char* cursor = c.text;
        int values[4] = {-1, -1, -1, -1};
        EXPECT_STREQ(Name(ScanDecimals(cursor, ',', values, 4)), Name(c.result)) << c.text;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(values[i] != -1, i < c.read) << c.text << ", number " << i;
        EXPECT_EQ(cursor == c.text, c.result != DecimalScan::Read) << c.text;
    }
    const char* text = "4,5,6;";
    int values[3] = {};
    ASSERT_EQ(ScanDecimals(text, ',', values, 3), DecimalScan::Read);
    EXPECT_EQ(values[2], 6);
    EXPECT_STREQ(text, ";");
}

} // namespace
