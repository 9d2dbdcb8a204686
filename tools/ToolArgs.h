// Command-line helpers for the tool modes: a mode takes out its own flags, and the rest are the
// program's usual flags (--assets, --seed, --frame-time, ...).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"

namespace tools {

/// Removes `flag`; true when it was there.
bool TakeFlag(std::vector<std::string>& args, const std::string& flag);
/// Removes `flag VALUE` into `out`. False with `error` set when the value is missing; true and
/// `out` untouched when the flag is absent.
bool TakeValue(std::vector<std::string>& args, const std::string& flag, std::string& out, std::string& error);
/// The program's flags in what is left; nullopt with `error` set for anything else.
std::optional<engine::Options> ParseRest(const std::vector<std::string>& args, std::string& error);
/// The flags of a program mode: `flag` taken out and the rest parsed as the program's flags,
/// --autoplay refused when the program has no bot. nullopt after "game FLAG: why" on stderr.
std::optional<engine::Options> ParseModeArgs(const std::vector<std::string>& args, const std::string& flag, bool hasBot);

}  // namespace tools
