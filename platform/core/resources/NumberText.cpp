/*
 * Formats and reads decimal numbers the way the current resource language writes them. French,
 * Italian, German and Spanish use a decimal comma, and the other languages a point. The formatting
 * functions print with printf formats, which always write '.', and then replace that point with
 * the language's mark. WithDecimalPoint goes the other way for typed input. The variants without
 * "In" use GetResourceLanguage.
 */
#include "platform/core/resources/NumberText.h"

#include "platform/core/resources/Language.h"

#include <cassert>
#include <string_view>

namespace {

constexpr std::string_view kCommaLanguages[] = {"fr", "it", "de", "es"};

// The separator between the numbers of a list in the language.
LPCTSTR ListSeparatorOf(const std::string& language) {
    // Comma languages separate list numbers with a semicolon, so that "1,5; 2,5" stays readable
    // where a ", " would be ambiguous.
    if (DecimalMarkOf(language) == '.') {
        return ", ";
    }
    // French gets an extra leading sequence before its semicolon.
    return language == "fr" ? "\xC2\xA0; " : "; ";
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

char DecimalMarkOf(const std::string& language) {
    for (std::string_view comma : kCommaLanguages) {
        if (language == comma) {
            return ',';
        }
    }
    return '.';
}

CString FormatDecimalIn(const std::string& language, double value, int decimals) {
    assert(decimals >= 0);
    CString text;
    // decimals sets the digits after the point: 2.5 with 2 gives "2.50", shown as "2,50" in
    // German.
    text.Format("%.*f", decimals, value);
    return WithDecimalMarkIn(language, text);
}

CString FormatDecimal(double value, int decimals) {
    return FormatDecimalIn(GetResourceLanguage(), value, decimals);
}

CString FormatShortIn(const std::string& language, double value) {
    CString text;
    // %g drops trailing zeros and may use an exponent: 0.5 gives "0.5" and 1e20 gives "1e+20",
    // which has no point to replace.
    text.Format("%g", value);
    return WithDecimalMarkIn(language, text);
}

CString FormatShort(double value) {
    return FormatShortIn(GetResourceLanguage(), value);
}

CString WithDecimalMarkIn(const std::string& language, const CString& text) {
    CString marked = text;
    // Only the first '.' is replaced, which is enough for a single printf-formatted number.
    const int point = marked.Find('.');
    if (point >= 0) {
        marked.SetAt(point, DecimalMarkOf(language));
    }
    return marked;
}

CString WithDecimalMark(const CString& text) {
    return WithDecimalMarkIn(GetResourceLanguage(), text);
}

CString WithDecimalPointIn(const std::string& language, const CString& typed) {
    CString text = typed;
    if (DecimalMarkOf(language) != ',') {
        return text;
    }
    const int length = text.GetLength();
    // Only commas with digits on both sides are changed, so "3,25" becomes "3.25" while "3, 4" and
    // the first and last characters stay as they are.
    for (int i = 1; i + 1 < length; ++i) {
        if (text[i] == ',' && IsDigit(text[i - 1]) && IsDigit(text[i + 1])) {
            text.SetAt(i, '.');
        }
    }
    return text;
}

CString WithDecimalPoint(const CString& typed) {
    return WithDecimalPointIn(GetResourceLanguage(), typed);
}

CString FormatDecimalList(const double* values, int count, int decimals) {
    // The language is read once, so every number and separator in the list uses the same one.
    const std::string language = GetResourceLanguage();
    CString text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            text += ListSeparatorOf(language);
        }
        text += FormatDecimalIn(language, values[i], decimals);
    }
    return text;
}
