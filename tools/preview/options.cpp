/*
 * Turns the preview's arguments into PreviewOptions. Parse reports the first bad argument by
 * throwing UsageError. ParsePreviewOptions passes Parse, the arguments and the outputs to
 * ParseCommandLine and returns its result.
 */
#include "options.h"

#include "cmdline.h"

// RunPreview prints this text for --help, so its option list should match the branches of Parse
// below.
const char* const kPreviewUsage =
    "usage: pindle-preview [OPTIONS] [PATH]\n"
    "Plays the show in a normal window for the people who make its content: seek, pause, loop,\n"
    "and reload on every save. PATH is a data folder (an unpacked archive) or a demodat archive;\n"
    "by default demodat in the working folder.\n"
    "\n"
    "  --size WxH      window size (default 1280x720)\n"
    "  --at T          start at T seconds\n"
    "  --paused        start paused\n"
    "  --loop A,B      play from A to B seconds over and over\n"
    "  --unpack DIR    unpack the archive at PATH into DIR, print the data folder and exit\n"
    "  --help          this text\n"
    "\n"
    "Keys:\n"
    "  Space           pause, resume\n"
    "  Left, Right     back, on by 2 s; with Shift, by one frame (1/60 s) while paused\n"
    "  Page Up/Down    the previous, the next camera cut\n"
    "  Home            back to 0\n"
    "  L               loop the current camera, or stop looping\n"
    "  R               reload now\n"
    "  F1              the overlay: time, scene, camera, frame rate, loop\n"
    "  Escape          quit\n"
    "\n"
    "To edit the content: pindle-preview --unpack DIR, then pindle-preview on the data folder it\n"
    "prints, and save your changes there.\n"
    "\n"
    "A file saved in the data folder reloads by itself: a shader program in place, anything\n"
    "else by a quick restart at the same time. A file that fails keeps the last good show\n"
    "running and puts the file and the error on screen until it is fixed. A seek shows the\n"
    "frame that pindle-capture renders at that time at 60 frames per second.\n";

namespace {

void Parse(const std::vector<std::string>& args, PreviewOptions* o) {
    // --help is looked for before any value is checked, so "--size x --help" still gives the usage
    // instead of failing on x.
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            o->help = true;
            return;
        }
    bool havePath = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // value returns the argument after the option and moves i past it, so the loop's ++i then
        // lands on the next option. With "--at" as the last argument it throws instead of reading
        // past the end.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            return args[++i];
        };
        if (a == "--size") {
            // 16 and 8192 go to ParsePair as the bounds for both the width and the height.
            ParsePair(value(), a, 16, 8192, &o->width, &o->height);
        } else if (a == "--at") {
            o->at = ParseSeconds(value(), a);
        } else if (a == "--unpack") {
            o->unpackTo = value();
            if (o->unpackTo.empty()) throw UsageError("--unpack needs a folder");
        } else if (a == "--paused") {
            o->paused = true;
        } else if (a == "--loop") {
            const std::string& range = value();
            // The range is split at the first comma: "5,12.5" gives loopFrom 5 and loopTo 12.5.
            // "5,5" fails the check below, because the end must come strictly after the start.
            const size_t comma = range.find(',');
            if (comma == std::string::npos)
                throw UsageError("--loop: \"" + range + "\" is not of the form A,B");
            o->loopFrom = ParseSeconds(range.substr(0, comma), a);
            o->loopTo = ParseSeconds(range.substr(comma + 1), a);
            if (o->loopTo <= o->loopFrom) throw UsageError("--loop: B must come after A");
            o->loop = true;
        } else if (!a.empty() && a[0] == '-') {
            throw UsageError("unknown option " + a);
        } else {
            // The first plain argument replaces the default path; a second one is an error that
            // names both.
            if (havePath) throw UsageError("one path only: " + o->path + " and " + a);
            if (a.empty()) throw UsageError("an empty path");
            o->path = a;
            havePath = true;
        }
    }
}

}  // namespace

bool ParsePreviewOptions(const std::vector<std::string>& args, PreviewOptions* options,
                         std::string* error) {
    return ParseCommandLine(Parse, args, options, error);
}
