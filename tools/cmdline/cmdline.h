// The command-line values the tools share: seconds, whole numbers in a range, "WxH" pairs. Each
// parser throws UsageError with a one-line reason that names the option.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A finite number of seconds, not negative.
double ParseSeconds(const std::string& text, const std::string& option);
// A whole number from low to high.
int ParseCount(const std::string& text, const std::string& option, int low, int high);
// "WxH", the x in either case, each number from low to high.
void ParsePair(const std::string& text, const std::string& option, int low, int high, int* a,
               int* b);

// Fills fresh options with parse(args, options). False with the UsageError's reason in *error
// when it throws one.
template <typename Options, typename Parse>
bool ParseCommandLine(Parse parse, const std::vector<std::string>& args, Options* options,
                      std::string* error) {
    *options = Options{};
    try {
        parse(args, options);
    } catch (const UsageError& e) {
        *error = e.what();
        return false;
    }
    return true;
}
