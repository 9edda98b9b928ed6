// The preview's command line: what to show (a data folder or an archive), the window's size,
// where to start and whether to loop.
#pragma once

#include <string>
#include <vector>

#include "content/showdata.h"

struct PreviewOptions {
    std::string path = kArchiveName;  // a data folder or an archive
    int width = 1280;
    int height = 720;
    double at = 0.0;
    bool paused = false;
    bool loop = false;
    double loopFrom = 0.0;
    double loopTo = 0.0;
    std::string unpackTo;  // --unpack: the folder to unpack the archive into, then exit
    bool help = false;
};

extern const char* const kPreviewUsage;

// Fills options from the arguments (without the program name). False with a one-line reason in
// error when an option is unknown, lacks its value or has one out of range, when --loop's end
// is not after its start, or when more than one path is given. --help sets help and accepts
// anything else.
bool ParsePreviewOptions(const std::vector<std::string>& args, PreviewOptions* options,
                         std::string* error);
