#include "support/environment.h"

#include <cstdlib>

void SetEnvironmentValue(const char* name, const char* value) {
    // An empty value removes the name from the C runtime's environment.
    _putenv_s(name, value ? value : "");
}
