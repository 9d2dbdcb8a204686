// Tool mode arguments.
#include "tools/ToolArgs.h"

#include <algorithm>
#include <iostream>

namespace tools {

// Takes a mode's own flags out of the argument list and gives the rest to the engine's
// command-line parser. TakeFlag and TakeValue edit the list in place and remove the first match,
// so they must run before ParseRest, which accepts only the program's flags.
bool TakeFlag(std::vector<std::string>& args, const std::string& flag) {
    const auto it = std::find(args.begin(), args.end(), flag);
    if (it == args.end()) return false;
    args.erase(it);
    return true;
}

bool TakeValue(std::vector<std::string>& args, const std::string& flag, std::string& out, std::string& error) {
    const auto it = std::find(args.begin(), args.end(), flag);
    if (it == args.end()) return true;
    // The next argument is taken as the value even when it looks like a flag.
    if (it + 1 == args.end() || it[1].empty()) {
        error = flag + " needs a value";
        return false;
    }
    out = it[1];
    args.erase(it, it + 2);
    return true;
}

std::optional<engine::Options> ParseRest(const std::vector<std::string>& args, std::string& error) {
    // Slot 0 is the program name, as in main; the other pointers borrow from args for this call.
    std::vector<const char*> argv{"game"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    return engine::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), error);
}

std::optional<engine::Options> ParseModeArgs(const std::vector<std::string>& args, const std::string& flag, bool hasBot) {
    std::vector<std::string> rest = args;
    TakeFlag(rest, flag);
    std::string error;
    std::optional<engine::Options> o = ParseRest(rest, error);
    if (o && o->autoplay && !hasBot) error = "--autoplay: this program has no bot";
    if (!error.empty()) {
        std::cerr << "game " << flag << ": " << error << '\n';
        return std::nullopt;
    }
    return o;
}

}  // namespace tools
