// Numbers in the texts a user reads and types: labels, status texts,
// messages, property texts and the numbers of edit fields write a decimal
// number with the decimal mark of the language the module's texts are in
// (GetResourceLanguage): a comma in French, Italian, German and Spanish, a
// point in English and Japanese; a number typed into a field is read in that
// mark as well. The process locale plays no part. Text files (exports,
// streams, logs) keep the C way, CString::Format.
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

// A number text written the C way (CString::Format), with its decimal point
// turned into the language's mark.
CString WithDecimalMarkIn(const std::string& language, const CString& text);
CString WithDecimalMark(const CString& text);

// A text typed into a numeric field, made readable the C way: in a language
// whose mark is the comma, each comma between two digits becomes a point
// (no number a field reads uses the comma otherwise); a point stays a point,
// and in the other languages the text is left as it is.
CString WithDecimalPointIn(const std::string& language, const CString& typed);
CString WithDecimalPoint(const CString& typed);

// The numbers one after the other, each as FormatDecimal writes it, parted
// as the language parts a list of such numbers: ", " after a point, "; "
// after a comma (French with a no-break space before the semicolon).
CString FormatDecimalList(const double* values, int count, int decimals);
