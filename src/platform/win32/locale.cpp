// The "C" locale for one thread on Windows: when the thread's numbers are not in the "C" locale
// already, the C runtime's per-thread locale is switched on for the scope and set to "C", then
// put back as it was.
#include "platform/locale.h"

#include <clocale>
#include <cstring>
#include <ctime>
#include <locale.h>
#include <string>

PlatformScopedCLocale::PlatformScopedCLocale() {
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    if (!numeric || std::strcmp(numeric, "C") == 0) return;
    m_mode = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
    const char* all = std::setlocale(LC_ALL, nullptr);
    m_saved = new std::string(all ? all : "C");
    std::setlocale(LC_ALL, "C");
}

PlatformScopedCLocale::~PlatformScopedCLocale() {
    auto* saved = static_cast<std::string*>(m_saved);
    if (!saved) return;
    std::setlocale(LC_ALL, saved->c_str());
    _configthreadlocale(m_mode);
    delete saved;
}

void PlatformFormatLocalTime(char* buffer, size_t size) {
    PlatformScopedCLocale c;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    if (size > 0 && std::strftime(buffer, size, "%X", &local) == 0) buffer[0] = '\0';
}
