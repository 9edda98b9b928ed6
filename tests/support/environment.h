// Setting the process's environment from a test, the same way on every system.
#pragma once

// Sets name to value, or removes it when value is null.
void SetEnvironmentValue(const char* name, const char* value);
