// The offscreen stand-in for a window, for the SDL video layer's use: a pbuffer of a fixed size
// and a compatibility-profile GL context on it. A pbuffer is never presented, so its back buffer
// still holds the frame after a swap. Each desktop platform has its own: on Linux an EGL display
// on Mesa's surfaceless platform (or the first EGL device that works), which needs no X server;
// on Windows a WGL pbuffer.
#pragma once

#include <string>

struct OffscreenSurface;

// Picks a config with the colour depth asked for (16: 5-6-5, else 8 bits a channel), trying
// depth buffers of 32, 24 and 16 bits, and makes the pbuffer. Returns null with error filled
// when nothing fits; nothing is left behind then. depthBits gets the depth buffer's bits.
OffscreenSurface* OffscreenCreateSurface(int width, int height, int colorBits, int* depthBits,
                                         std::string* error);
// Creates the context and makes it current on the pbuffer.
bool OffscreenCreateContext(OffscreenSurface* surface, std::string* error);
void OffscreenSwap(OffscreenSurface* surface);
// Releases the context, the pbuffer and the display. Safe with null.
void OffscreenDestroySurface(OffscreenSurface* surface);
// For the current offscreen context, if any; false when there is none.
bool OffscreenSetSwapInterval(int interval);
