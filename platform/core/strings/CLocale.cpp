#include "platform/core/strings/CLocale.h"

#include <clocale>
#include <cstdio>
#include <locale.h>
#include <new>

namespace {

locale_t CLocaleHandle() {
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
