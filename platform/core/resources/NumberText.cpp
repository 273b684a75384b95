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
    const int point = text.Find('.');
    if (point >= 0) {
        text.SetAt(point, DecimalMarkOf(language));
    }
    return text;
}

CString FormatDecimal(double value, int decimals) {
    return FormatDecimalIn(GetResourceLanguage(), value, decimals);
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
