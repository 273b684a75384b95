// Locale-independent number formatting. The GUI toolkit may switch the
// process locale; numbers in files and messages are always written and read
// the C way ('.' decimals, no grouping).
#pragma once

#include <cstdarg>
#include <string>

// Switches the calling thread to the C locale for its lifetime (other
// threads are unaffected). Wrap sscanf/strtod calls that read file text in it.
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
