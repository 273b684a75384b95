/*
 * Tests CString's clamped extraction, search, edits that return counts, case changes, trimming,
 * byte-wise comparison and buffer access. Under the CommaDecimalLocale fixture, they check that
 * Format and the C-locale file helpers write points on any thread. They also check that the thread
 * and process keep their comma locale afterwards and that FormatDecimalIn takes its mark from the
 * given language. Last come a long Format and numbered-text insertion.
 */
#include "platform/core/resources/NumberText.h"
#include "platform/core/strings/CLocale.h"
#include "platform/core/strings/String.h"
#include "platform/core/tests/CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

namespace {

TEST(CString, ExtractionClampsToTheText) {
    const CString s("Hello, world");
    EXPECT_EQ(s.Mid(7), "world");
    EXPECT_EQ(s.Mid(7, 3), "wor");
    EXPECT_EQ(s.Mid(7, 100), "world");
    // A negative start clamps to 0 before the count is applied.
    EXPECT_EQ(s.Mid(-3, 2), "He");
    EXPECT_EQ(s.Mid(50), "");
    EXPECT_EQ(s.Left(5), "Hello");
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Right(5), "world");
    EXPECT_EQ(s.Right(99), s);
}

TEST(CString, Searching) {
    const CString s("a.b.c.vek");
    EXPECT_EQ(s.Find('.'), 1);
    EXPECT_EQ(s.Find('.', 2), 3);
    EXPECT_EQ(s.Find("c.v"), 4);
    EXPECT_EQ(s.Find("x"), -1);
    EXPECT_EQ(s.Find('a', 50), -1);
    EXPECT_EQ(s.ReverseFind('.'), 5);
    EXPECT_EQ(s.ReverseFind('z'), -1);
    // The result is the first position of any listed character: c at 4 comes before k at 8.
    EXPECT_EQ(s.FindOneOf("kc"), 4);
}

TEST(CString, EditingReturnsCountsAndLengths) {
    CString s("one two one two");
    EXPECT_EQ(s.Replace("one", "three"), 2);
    EXPECT_EQ(s, "three two three two");
    // Inserted text is not searched again, so each of the 4 original t's doubles once.
    EXPECT_EQ(s.Replace("t", "tt"), 4); // replacement containing the target
    EXPECT_EQ(s, "tthree ttwo tthree ttwo");
    // After doubling there are 8 t's, and every one is replaced.
    EXPECT_EQ(s.Replace('t', 'T'), 8);
    EXPECT_EQ(s.Remove('T'), 8);
    EXPECT_EQ(s, "hree wo hree wo");
    // Insert and Delete return the new length, and an index past the end appends.
    EXPECT_EQ(s.Insert(0, "t"), 16);
    EXPECT_EQ(s.Insert(100, '!'), 17);
    EXPECT_EQ(s, "three wo hree wo!");
    EXPECT_EQ(s.Delete(6, 3), 14);
    EXPECT_EQ(s, "three hree wo!");
    // Deletes from 12 to the end; a negative index removes nothing.
    EXPECT_EQ(s.Delete(12, 50), 12);
    EXPECT_EQ(s.Delete(-1), 12);

    CString self("abcabc");
    // Mid returns copies, so replacing abc with abc leaves the text unchanged.
    self.Replace(self.Mid(0, 3), self.Mid(3)); // arguments built from the string itself
    EXPECT_EQ(self, "abcabc");
}

TEST(CString, CaseAndTrimming) {
    CString s("  Straße 1\t\r\n");
    s.Trim();
    EXPECT_EQ(s, "Straße 1");
    s.MakeUpper();
    EXPECT_EQ(s, "STRAßE 1"); // bytes outside ASCII stay as they are
    s.MakeLower();
    EXPECT_EQ(s, "straße 1");

    CString zeros("0012.500");
    // TrimLeft takes one character, and TrimRight takes a set given as a string.
    zeros.TrimLeft('0');
    zeros.TrimRight("0");
    EXPECT_EQ(zeros, "12.5");
    CString blank("   ");
    blank.TrimRight();
    EXPECT_TRUE(blank.IsEmpty());
}

TEST(CString, Comparison) {
    const CString a("Apple"), b("apple");
    EXPECT_LT(a.Compare(b), 0);
    EXPECT_EQ(a.CompareNoCase(b), 0);
    EXPECT_GT(CString("b").CompareNoCase("A"), 0);
    EXPECT_LT(CString("ab").Compare("abc"), 0);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE("Apple" == a);
    // 0xC3 compares above z (0x7A) because bytes compare unsigned.
    EXPECT_TRUE(CString("\xC3\xA9") > CString("z")); // unsigned bytes
}

TEST(CString, ConcatenationAndAccess) {
    CString s = CString("ab") + "cd" + 'e';
    s += CString("f");
    s += 'g';
    s = 'x' + s;
    EXPECT_EQ(s, "xabcdefg");
    EXPECT_EQ(s.GetLength(), 8);
    EXPECT_EQ(s.GetAt(1), 'a');
    s.SetAt(0, 'X');
    EXPECT_EQ(s[0], 'X');
    EXPECT_STREQ(static_cast<LPCTSTR>(s), "Xabcdefg");
    s = s.Mid(1); // assignment from a part of itself
    EXPECT_EQ(s, "abcdefg");
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_STREQ(static_cast<LPCTSTR>(s), "");
    EXPECT_EQ(CString('-', 3), "---");
    EXPECT_EQ(CString("abcdef", 2), "ab");
    EXPECT_EQ(CString(static_cast<LPCTSTR>(nullptr)), "");
}

TEST(CString, BufferAccess) {
    CString s("abc");
    char* p = s.GetBuffer(10);
    // GetBuffer(10) leaves room for 10 characters plus the terminator, hence 11 for snprintf.
    std::snprintf(p, 11, "%s", "0123456789");
    s.ReleaseBuffer();
    EXPECT_EQ(s, "0123456789");
    // Without a length, ReleaseBuffer ends the text at the first NUL.
    p = s.GetBuffer(0);
    p[2] = '\0';
    s.ReleaseBuffer();
    EXPECT_EQ(s, "01");
    p = s.GetBufferSetLength(4);
    p[2] = 'x';
    p[3] = 'y';
    // An explicit length is needed because no terminator was written.
    s.ReleaseBuffer(4);
    EXPECT_EQ(s, "01xy");
    CString empty;
    empty.GetBuffer(0);
    empty.ReleaseBuffer();
    EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(CommaDecimalLocale, FormatStillWritesPointDecimals) {
    CString s;
    // The fixture sets a comma locale, yet every number is written with a point.
    s.Format("%.2f|%d|%02d|%s|%e|%x|%.15f", 3.14159, -42, 7, "ok", 1.5, 255u, 0.1);
    EXPECT_EQ(s, "3.14|-42|07|ok|1.500000e+00|ff|0.100000000000000");
    s.AppendFormat(" %.1f", 1.5);
    EXPECT_EQ(s.Right(4), " 1.5");
    // A new thread's Format writes points too.
    std::thread other([] {
        CString t;
        t.Format("%g", 2.5);
        EXPECT_EQ(t, "2.5");
    });
    other.join();
    char after[16];
    std::snprintf(after, sizeof after, "%.1f", 0.5);
    // The plain C call on this thread still writes a comma, so Format put the locale back.
    EXPECT_STREQ(after, "0,5"); // the thread's own locale is restored
}

// The helpers through which files are written and read keep the C way by
// themselves, on any thread: points, English names, no grouping.
TEST_F(CommaDecimalLocale, FileTextHelpersWriteAndReadTheCWay) {
    const auto check = [] {
        EXPECT_EQ(FormatCLocale("%.15f|%e|%g|%d", 1.5, 0.25, 2.5, -1234567),
                  "1.500000000000000|2.500000e-01|2.5|-1234567");
        double a = 0, b = 0;
        float c = 0;
        // The comma in the format is a literal separator; the result counts assigned fields.
        EXPECT_EQ(ScanTextCLocale("1.5,-2.25 3.75", "%lf,%lf %f", &a, &b, &c), 3);
        EXPECT_EQ(a, 1.5);
        EXPECT_EQ(b, -2.25);
        EXPECT_EQ(c, 3.75f);
        // Empty input assigns nothing and gives 0.
        EXPECT_EQ(ScanTextCLocale("", "%lf", &a), 0);
        const std::time_t instant = 1797546845; // Thursday 17 December 2026, 22:34:05 UTC
        std::tm time{};
        ASSERT_NE(gmtime_r(&instant, &time), nullptr);
        EXPECT_EQ(FormatTimeCLocale("%a %b %d %X %Y|%y%m%d.%H%M%S", time),
                  "Thu Dec 17 22:34:05 2026|261217.223405");
    };
    check();
    // The same checks must pass on a fresh thread.
    std::thread(check).join();
    char after[16];
    std::snprintf(after, sizeof after, "%.1f", 0.5);
    EXPECT_STREQ(after, "0,5"); // the process keeps its own locale
}

// A number for the user takes the mark of the texts' language, not the
// process locale's: English texts keep the point under a German locale.
TEST_F(CommaDecimalLocale, UserNumbersFollowTheTextsLanguage) {
    EXPECT_EQ(std::string(FormatDecimalIn("en", 64.82, 3)), "64.820");
    EXPECT_EQ(std::string(FormatDecimalIn("ja", 64.82, 3)), "64.820");
    // fr takes the comma, while en and ja keep the point.
    EXPECT_EQ(std::string(FormatDecimalIn("fr", 64.82, 3)), "64,820");
}

TEST(CString, FormatLongerThanTheFastPath) {
    CString wide;
    wide.Format("%s", std::string(1000, 'w').c_str());
    EXPECT_EQ(wide.GetLength(), 1000);
}

TEST(CString, FormatStringsInsertsNumberedTexts) {
    const LPCTSTR texts[] = {"Skavo3", "part.vek"};
    CString out;
    // %1 may repeat; %3 is beyond the two texts and stays as written, as does a trailing lone %.
    AfxFormatStrings(out, "%2 of %1: %1 (%3) 100%", texts, 2);
    EXPECT_EQ(out, "part.vek of Skavo3: Skavo3 (%3) 100%");
}

} // namespace
