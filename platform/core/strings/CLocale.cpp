/*
 * Runs printf, scanf and strftime in the C locale through one shared C locale object, which
 * CLocaleScope switches onto the calling thread for the length of each call.
 */
#include "platform/core/strings/CLocale.h"

#include <clocale>
#include <cstdio>
#include <locale.h>
#include <new>

namespace {

locale_t CLocaleHandle() {
    // Created once on first use and kept for the life of the process; every thread switches to
    // this same object.
    static const locale_t handle = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return handle;
}

} // namespace

CLocaleScope::CLocaleScope() : m_previous(uselocale(CLocaleHandle())) {}

CLocaleScope::~CLocaleScope() {
    uselocale(static_cast<locale_t>(m_previous));
}

std::string FormatTextCLocale(const char* format, va_list args) {
    CLocaleScope cLocale;
    char small[256];
    va_list copy;
    // The first pass consumes only a copy, so args is still unread for the second pass; a 300-byte
    // result is written with a 301-byte limit to leave room for its terminator.
    va_copy(copy, args);
    int length = std::vsnprintf(small, sizeof small, format ? format : "", copy);
    va_end(copy);
    if (length < 0)
        return std::string();
    if (static_cast<size_t>(length) < sizeof small)
        return std::string(small, static_cast<size_t>(length));
    std::string text(static_cast<size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

std::string FormatCLocale(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatTextCLocale(format, args);
    va_end(args);
    return text;
}

int ScanTextCLocale(const char* text, const char* format, ...) {
    CLocaleScope cLocale;
    va_list args;
    va_start(args, format);
    const int assigned = std::vsscanf(text, format, args);
    va_end(args);
    // An EOF result (-1) is reported as 0.
    return assigned < 0 ? 0 : assigned;
}

std::string FormatTimeCLocale(const char* format, const std::tm& time) {
    char text[256];
    const size_t length = strftime_l(text, sizeof text, format, &time, CLocaleHandle());
    return std::string(text, length);
}
