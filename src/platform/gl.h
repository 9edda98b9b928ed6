// What the GL of this platform needs beyond the calls every GL shares: the hook for its debug
// output and the dialect of its shading language. Both need a current context only when called
// through the GL, never at start.
#pragma once

#include <string>

// Turns on synchronous debug output with a callback that ignores every message, where the GL
// has debug output; elsewhere does nothing.
void PlatformInstallGlDebugOutput();

// The lines that stand in for a shader source's "#version" line, each ending in a newline: the
// version and precision this GL's shading language takes and what it names differently. Empty
// where the GL takes the sources' own desktop version line as it is.
const std::string& PlatformShaderHeader();
