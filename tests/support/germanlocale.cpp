/*
 * ScopedGermanLocale switches the process to a German locale that prints a decimal comma. It tries
 * the installed names first. If none passes, it builds one with localedef in a temporary folder
 * and points LOCPATH there. The destructor restores the locale and LOCPATH as they were. m_active
 * is set only once a locale passes the check.
 */
#include "support/germanlocale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/environment.h"
#include "support/tempdir.h"

namespace {
// Linux names first, then Windows ones.
const char* const kNames[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "de-DE", "German_Germany.1252"};
}  // namespace

ScopedGermanLocale::ScopedGermanLocale() {
    // The string returned here can be overwritten by later setlocale calls, so it is copied into
    // m_previousLocale.
    m_previousLocale = std::setlocale(LC_ALL, nullptr);
    if (const char* path = std::getenv("LOCPATH")) {
        m_hadLocPath = true;
        m_previousLocPath = path;
    }
    if (TrySet()) return;
    m_localeFolder = std::make_unique<TempDir>();
    const std::string target = m_localeFolder->File("de_DE.UTF-8");
    const std::string command = "localedef -i de_DE -f UTF-8 '" + target + "' >/dev/null 2>&1";
    // When localedef is missing or fails, the locale stays as it was and m_active stays false.
    if (std::system(command.c_str()) != 0) return;
    SetEnvironmentValue("LOCPATH", m_localeFolder->Path().c_str());
    TrySet();
}

ScopedGermanLocale::~ScopedGermanLocale() {
    std::setlocale(LC_ALL, m_previousLocale.c_str());
    SetEnvironmentValue("LOCPATH", m_hadLocPath ? m_previousLocPath.c_str() : nullptr);
}

bool ScopedGermanLocale::TrySet() {
    for (const char* name : kNames) {
        if (!std::setlocale(LC_ALL, name)) continue;
        // The locale must really use a decimal comma, or it proves nothing.
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 2.5);
        if (std::strcmp(text, "2,5") == 0) {
            m_active = true;
            return true;
        }
    }
    // Undoes the last name that was set but failed the comma check.
    std::setlocale(LC_ALL, m_previousLocale.c_str());
    return false;
}
