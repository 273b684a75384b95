#include "platform/core/resources/NumberText.h"

#include "platform/core/resources/Language.h"

#include <cassert>
#include <string_view>

namespace {

constexpr std::string_view kCommaLanguages[] = {"fr", "it", "de", "es"};

// The separator between the numbers of a list in the language.
LPCTSTR ListSeparatorOf(const std::string& language) {
    if (DecimalMarkOf(language) == '.') {
        return ", ";
    }
    return language == "fr" ? "\xC2\xA0; " : "; ";
}

// The text as the C way writes a number, with its point (if any) turned
// into the language's mark.
CString WithDecimalMark(CString text, const std::string& language) {
    const int point = text.Find('.');
    if (point >= 0) {
        text.SetAt(point, DecimalMarkOf(language));
    }
    return text;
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
    text.Format("%.*f", decimals, value);
    return WithDecimalMark(text, language);
}

CString FormatDecimal(double value, int decimals) {
    return FormatDecimalIn(GetResourceLanguage(), value, decimals);
}

CString FormatShortIn(const std::string& language, double value) {
    CString text;
    text.Format("%g", value);
    return WithDecimalMark(text, language);
}

CString FormatShort(double value) {
    return FormatShortIn(GetResourceLanguage(), value);
}

CString FormatDecimalList(const double* values, int count, int decimals) {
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
