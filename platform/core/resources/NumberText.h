// Numbers in the texts a user reads: labels, status texts, messages and
// property texts write a decimal number with the decimal mark of the
// language the module's texts are in (GetResourceLanguage): a comma in
// French, Italian, German and Spanish, a point in English and Japanese. The
// process locale plays no part. Text files (exports, streams, logs) and
// edit fields that read numbers back keep the C way, CString::Format.
#pragma once

#include "platform/core/strings/String.h"

#include <string>

// The decimal mark of a resource language ('.' for one it does not know).
char DecimalMarkOf(const std::string& language);

// value with decimals places, as "%.*f" writes it, in the language's mark.
CString FormatDecimalIn(const std::string& language, double value, int decimals);
// The same in the language of the module's texts.
CString FormatDecimal(double value, int decimals);

// value as "%g" writes it (six significant digits, no trailing zeros, as the
// rulers label their ticks), in the language's mark.
CString FormatShortIn(const std::string& language, double value);
CString FormatShort(double value);

// The numbers one after the other, each as FormatDecimal writes it, parted
// as the language parts a list of such numbers: ", " after a point, "; "
// after a comma (French with a no-break space before the semicolon).
CString FormatDecimalList(const double* values, int count, int decimals);
