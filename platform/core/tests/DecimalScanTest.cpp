// Numbers from outside text: what "%d" and "%x" read, the ends of their
// fields' ranges and one digit past them, and lists of numbers with a
// separator, of a fixed length or as far as they go.
#include "platform/core/strings/DecimalScan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Results are turned into names so that a failing EXPECT_STREQ prints a readable word; "?" covers
// a value outside the three enumerators.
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
    // The lowest value is written as -2147483647 - 1 because 2147483648 does not fit an int, so
    // -2147483648 would be the negation of a wider type. A sign counts only directly before a
    // digit, so "- 1" and "+-1" are missing, while whitespace before the sign is skipped.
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
        // 99 is a sentinel: a scan that fails must leave both the value and the cursor untouched.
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
    // A null cursor counts as missing rather than being read.
    EXPECT_EQ(ScanDecimal(none, value), DecimalScan::Missing);
}

TEST(DecimalScan, ListsNeedEveryNumberAndTheSeparatorRightBehindEach) {
    struct Case {
        const char* text;
        DecimalScan result;
        int read; // numbers stored
    };
    // Exactly four numbers are read. "1,2,3,4,5" succeeds and leaves the rest unread. A space
    // before a separator fails ("1 ,0"), but one after it is skipped as part of the next number.
    // Numbers read before a failure stay stored, so "1,0,99999999999,0" stores two.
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
        // The cursor moves only on success; any failure puts it back at the start of the text.
        EXPECT_EQ(cursor == c.text, c.result != DecimalScan::Read) << c.text;
    }
    const char* text = "4,5,6;";
    int values[3] = {};
    ASSERT_EQ(ScanDecimals(text, ',', values, 3), DecimalScan::Read);
    EXPECT_EQ(values[2], 6);
    // No separator is taken after the last number, so ";" is left.
    EXPECT_STREQ(text, ";");
}

TEST(DecimalScan, ListsAsFarAsTheyGoStopBeforeTheFirstMissingNumber) {
    struct Case {
        const char* text;
        DecimalScan result;
        int count;       // numbers read
        const char* end; // the text behind them, unless out of range
    };
    // The scan stops before the first missing number or at the limit of five and leaves the
    // separator in front of it, so "3,0,1,x" reads three and leaves ",x". An empty text reads none
    // and is missing. On out of range the count still shows the numbers read before it, but the
    // cursor goes back to the start. 4294967296 is 2^32, beyond an int.
    const Case cases[] = {
        {"3,0,1,2", DecimalScan::Read, 4, ""},
        {"4,0,1,2,3,9", DecimalScan::Read, 5, ",9"},
        {"3,0,1,x", DecimalScan::Read, 3, ",x"},
        {"3,0,1 ,2", DecimalScan::Read, 3, " ,2"},
        {"7;", DecimalScan::Read, 1, ";"},
        {"", DecimalScan::Missing, 0, ""},
        {",1", DecimalScan::Missing, 0, ",1"},
        {"3,0,4294967296", DecimalScan::OutOfRange, 2, nullptr},
        {"-2147483649,0", DecimalScan::OutOfRange, 0, nullptr},
    };
    for (const Case& c : cases) {
        const char* cursor = c.text;
        int values[5] = {};
        // -1 is a sentinel, so that a count of 0 on a missing list shows the count was written.
        int count = -1;
        EXPECT_STREQ(Name(ScanIntList(cursor, ',', values, 5, count)), Name(c.result)) << c.text;
        EXPECT_EQ(count, c.count) << c.text;
        EXPECT_STREQ(cursor, c.end ? c.end : c.text) << c.text;
    }
    const char* text = "4,-5,2147483647";
    int values[3] = {};
    int count = 0;
    ASSERT_EQ(ScanIntList(text, ',', values, 3, count), DecimalScan::Read);
    EXPECT_EQ(values[1], -5);
    EXPECT_EQ(values[2], 2147483647);
}

TEST(DecimalScan, HexadecimalNumbersFillThirtyTwoBitsAndNoMore) {
    struct Case {
        const char* text;
        DecimalScan result;
        uint32_t value;  // when read
        const char* end; // the text behind the number, when read
    };
    // "0x" counts as a prefix only when a hexadecimal digit follows; otherwise just the 0 is read
    // and "x" is left. As with "%x", a minus sign negates modulo 2^32, so "-1" gives 0xffffffff,
    // and "-80000001" is out of range. "100000000" is one digit past 32 bits, while leading zeros
    // as in "000000001" do not count toward that limit.
    const Case cases[] = {
        {"ff,80", DecimalScan::Read, 0xff, ",80"},
        {" FF", DecimalScan::Read, 0xff, ""},
        {"0x1A;", DecimalScan::Read, 0x1a, ";"},
        {"0X1a", DecimalScan::Read, 0x1a, ""},
        {"0xg", DecimalScan::Read, 0, "xg"},
        {"ffffffff", DecimalScan::Read, 0xffffffff, ""},
        {"000000001", DecimalScan::Read, 1, ""},
        {"-1", DecimalScan::Read, 0xffffffff, ""},
        {"-80000000", DecimalScan::Read, 0x80000000, ""},
        {"+a", DecimalScan::Read, 10, ""},
        {"100000000", DecimalScan::OutOfRange, 0, nullptr},
        {"-80000001", DecimalScan::OutOfRange, 0, nullptr},
        {"fffffffffffffffffffff", DecimalScan::OutOfRange, 0, nullptr},
        {"g", DecimalScan::Missing, 0, nullptr},
        {"0x", DecimalScan::Read, 0, "x"},
        {"", DecimalScan::Missing, 0, nullptr},
    };
    for (const Case& c : cases) {
        const char* cursor = c.text;
        uint32_t value = 99;
        EXPECT_STREQ(Name(ScanHexadecimal(cursor, value)), Name(c.result)) << '"' << c.text << '"';
        if (c.result == DecimalScan::Read) {
            EXPECT_EQ(value, c.value) << c.text;
            EXPECT_STREQ(cursor, c.end) << c.text;
        } else {
            EXPECT_EQ(value, 99u) << c.text << ": nothing stored";
            EXPECT_EQ(cursor, c.text) << c.text << ": the cursor stays";
        }
    }
}

} // namespace
