// pindle-preview: seek, pause, loop and live reload for the show's content. See --help.
#include "preview.h"

int main(int argc, char** argv) {
    return RunPreview(std::vector<std::string>(argv + 1, argv + argc));
}
