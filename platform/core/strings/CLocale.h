// Locale-independent numbers and dates in text. The GUI toolkit may switch
// the process locale (a German one writes "1,5" for 1.5 and names the days
// in German); numbers and dates in files and in machine texts are always
// written and read the C way ('.' decimals, no grouping, English names).
// Each helper below is in the C locale by itself, whatever locale the
// process or the calling thread has: the numbers and dates of files and
// machine texts are written and read through them (or CString::Format),
// never with the C library's printf, scanf or strtod in the process locale.
#pragma once

#include <cstdarg>
#include <ctime>
#include <string>

// Switches the calling thread to the C locale for its lifetime (other
// threads are unaffected). The helpers below use it inside.
class CLocaleScope {
public:
    CLocaleScope();
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    void* m_previous;
};

// vsnprintf into a string, in the C locale.
std::string FormatTextCLocale(const char* format, va_list args);
// snprintf into a string, in the C locale.
std::string FormatCLocale(const char* format, ...) __attribute__((format(printf, 1, 2)));

// sscanf of the text in the C locale: the number of values assigned, 0 when
// the text ends before the first.
int ScanTextCLocale(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));

// strftime in the C locale ("%a %b %d %X %Y" gives "Thu Dec 17 22:34:25
// 2026"); empty when the text would not fit 255 characters.
std::string FormatTimeCLocale(const char* format, const std::tm& time);
