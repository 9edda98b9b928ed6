/*
 * Turns the capture tool's argument list into CaptureOptions. ParseCaptureOptions hands the local
 * Parse to ParseCommandLine, which starts from default-constructed options and turns a thrown
 * UsageError into false plus its message. Parse reads arguments left to right and stores each
 * value through the shared cmdline parsers. It then checks the options as a set: there must be
 * something to write, --at needs --frames and cannot go with --out, video needs an even frame
 * size, and the time range must hold every --at time.
 */
#include "options.h"

#include "cmdline.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

// Help text; it lists the same options Parse accepts, and Parse also takes -h for --help.
const char* const kCaptureUsage =
    "usage: pindle-capture [OPTIONS]\n"
    "Renders the show without a display, with a fixed frame step, and writes what the window\n"
    "would have shown. Needs the demodat archive (from the working folder by default).\n"
    "\n"
    "  --out FILE.mp4          H.264 video (yuv420p) with the music, cut to the same range\n"
    "  --frames DIR            one PNG per frame, names sorting in time order\n"
    "  --at T,...              with --frames: only the frames at these times (the show is still\n"
    "                          stepped from --from at the frame rate up to each of them)\n"
    "  --contact-sheet FILE    a PNG grid of frames at even intervals, each labelled with its\n"
    "                          time\n"
    "  --grid CxR              columns and rows of the contact sheet (default 4x4)\n"
    "  --size WxH              frame size (default 1280x720)\n"
    "  --fps N                 frames per second (default 60)\n"
    "  --from S                first frame's time in seconds (default 0)\n"
    "  --to S                  end time in seconds, not included (default: the end of the music)\n"
    "  --archive PATH          the archive to unpack (default: demodat in the working folder)\n"
    "  --stats                 at the end, a table per scene on standard output: frames, median\n"
    "                          and 95th percentile frame time, and the share of the scene pass,\n"
    "                          the glow chain and the overlays (timed between GL finishes, which\n"
    "                          costs some speed); without an output it only renders the range\n"
    "  --help                  this text\n"
    "\n"
    "Progress goes to standard error. Ctrl-C stops after the current frame and closes every\n"
    "output properly, so the video plays with the frames made so far.\n";

namespace {

// Splits on commas, parses each piece as seconds, then sorts and drops exact duplicates, so
// "3,1.5,3" becomes {1.5, 3}. An empty piece such as the middle of "1,,2" fails in ParseSeconds,
// while a trailing comma yields no piece at all.
std::vector<double> ParseTimes(const std::string& list) {
    std::vector<double> times;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) times.push_back(ParseSeconds(item, "--at"));
    // An empty list gives getline nothing to return, so it is caught here rather than by
    // ParseSeconds.
    if (times.empty()) throw UsageError("--at needs at least one time");
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

void Parse(const std::vector<std::string>& args, CaptureOptions* o) {
    bool haveAt = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Consumes the next argument as this option's value and moves i past it, so the loop does
        // not read it as an option; an option in last place throws.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o->help = true;
        } else if (a == "--out") {
            o->out = value();
        } else if (a == "--frames") {
            o->framesDir = value();
        } else if (a == "--at") {
            // A repeated --at replaces the earlier list rather than adding to it; every other
            // repeated option likewise keeps its last value.
            o->at = ParseTimes(value());
            haveAt = true;
        } else if (a == "--contact-sheet") {
            o->contactSheet = value();
        } else if (a == "--grid") {
            ParsePair(value(), a, 1, 64, &o->sheetColumns, &o->sheetRows);
        } else if (a == "--size") {
            ParsePair(value(), a, 1, 8192, &o->width, &o->height);
        } else if (a == "--fps") {
            o->fps = ParseCount(value(), a, 1, 1000);
        } else if (a == "--from") {
            o->from = ParseSeconds(value(), a);
        } else if (a == "--to") {
            o->to = ParseSeconds(value(), a);
        } else if (a == "--stats") {
            o->stats = true;
        } else if (a == "--archive") {
            o->archive = value();
            if (o->archive.empty()) throw UsageError("--archive needs a path");
        } else {
            throw UsageError("unknown option " + a);
        }
    }
    // With --help the checks below are skipped, so --help succeeds even when no output is given.
    if (o->help) return;
    if (haveAt && o->framesDir.empty()) throw UsageError("--at needs --frames DIR");
    if (o->out.empty() && o->framesDir.empty() && o->contactSheet.empty() && !o->stats)
        throw UsageError("nothing to write: give --out, --frames or --contact-sheet (or --stats)");
    if (haveAt && !o->out.empty())
        throw UsageError("--at picks single frames for --frames; it can't go with --out");
    // yuv420p stores colour at half resolution in both directions, so a size such as 1281x720 is
    // rejected here rather than by the encoder.
    if (!o->out.empty() && (o->width % 2 != 0 || o->height % 2 != 0))
        throw UsageError("--out needs an even width and height (H.264 in yuv420p)");
    // Only a non-negative to is checked; ParseSeconds never returns a negative value, so a
    // negative to can only be the value left from the fresh options.
    if (o->to >= 0.0 && o->to <= o->from) throw UsageError("--to must come after --from");
    // Each --at time must lie in [from, to), the range the show is stepped through; with no --to
    // only the lower bound applies.
    for (double t : o->at) {
        if (t < o->from) throw UsageError("--at: a time before --from");
        if (o->to >= 0.0 && t >= o->to) throw UsageError("--at: a time at or after --to");
    }
}

}  // namespace

bool ParseCaptureOptions(const std::vector<std::string>& args, CaptureOptions* options,
                         std::string* error) {
    return ParseCommandLine(Parse, args, options, error);
}
