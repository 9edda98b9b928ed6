// Presents a fatal report to a person. Shows a modal message box when a display exists and
// PINDLE_NO_MESSAGE_BOX is not set (tests and tools set it); otherwise does nothing.
#pragma once

void PlatformShowFatalMessage(const char* title, const char* text);

// True when a display can be reached: on Linux an X11 or Wayland display, on Windows an
// interactive desktop on which a window can be made.
bool PlatformHasDisplay();
