// pindle-preview: the show in a normal window, for the people who make its content. It starts
// the controller through the show's start-up on a resizable window, plays the music in step,
// seeks, pauses and loops, and reloads the content when a file of the data folder changes.
// Seeks put the show where a capture at 60 frames per second has it (DemoController::Seek).
#pragma once

#include <string>
#include <vector>

// Runs the preview with the arguments (without the program name). Returns the exit code: 0
// after Escape or a window close, 1 when it can't start, 2 for a bad command line.
int RunPreview(const std::vector<std::string>& args);
