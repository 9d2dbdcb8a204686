// Tool mode arguments.
#include "tools/ToolArgs.h"

#include <algorithm>

namespace tools {

// Takes a mode's own flags out of the argument list, wherever they stand, and leaves the rest to
// the program's parser. ParseRest must therefore come last.
bool TakeFlag(std::vector<std::string>& args, const std::string& flag) {
    const auto it = std::find(args.begin(), args.end(), flag);
    if (it == args.end()) return false;
    args.erase(it);
    return true;
}

bool TakeValue(std::vector<std::string>& args, const std::string& flag, std::string& out, std::string& error) {
    const auto it = std::find(args.begin(), args.end(), flag);
    if (it == args.end()) return true;
    // The end test comes first, so it[1] is read only when it exists. An empty value counts as
    // missing.
    if (it + 1 == args.end() || it[1].empty()) {
        error = flag + " needs a value";
        return false;
    }
    out = it[1];
    args.erase(it, it + 2);
    return true;
}

std::optional<engine::Options> ParseRest(const std::vector<std::string>& args, std::string& error) {
    // "game" fills the program-name slot, argv[0].
    std::vector<const char*> argv{"game"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    return engine::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), error);
}

}  // namespace tools
