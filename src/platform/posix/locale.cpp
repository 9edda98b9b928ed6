/*
 * Switches a thread to the "C" locale with uselocale for a scope, and formats the time of day in
 * that locale.
 */
#include "platform/locale.h"

#include <locale.h>

#include <ctime>

namespace {

locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

}  // namespace

PlatformScopedCLocale::PlatformScopedCLocale() : m_saved(uselocale(CLocale())) {}

PlatformScopedCLocale::~PlatformScopedCLocale() { uselocale(static_cast<locale_t>(m_saved)); }

void PlatformFormatLocalTime(char* buffer, size_t size) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // strftime_l returns 0 when the text does not fit, and the buffer is then emptied.
    if (size > 0 && strftime_l(buffer, size, "%X", &local, CLocale()) == 0) buffer[0] = '\0';
}
