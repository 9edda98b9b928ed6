/*
 * POSIX version: a null value calls unsetenv, anything else overwrites the variable.
 */
#include "support/environment.h"

#include <cstdlib>

void SetEnvironmentValue(const char* name, const char* value) {
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}
