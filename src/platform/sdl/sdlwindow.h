// What the SDL video layer leaves to each platform: the kind of GL context to ask for, and how
// a fullscreen window takes the display. Internal to the platform layer.
#pragma once

#include <SDL.h>

#include <string>

// Sets the context attributes after the pixel format's: the profile and version the show's GL
// code needs here.
void SdlSetContextAttributes();

// Makes the window fullscreen in the display mode of that size and rate. True when the window
// took the display (and must give it back when it goes); false with *error when the mode was
// refused. Where the page holds the full screen itself, it leaves the window as it is.
bool SdlEnterFullscreen(SDL_Window* window, int width, int height, int refreshRate, bool* took,
                        std::string* error);
