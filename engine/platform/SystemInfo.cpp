// Memory size from /proc/meminfo.
#include "engine/platform/SystemInfo.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace engine {
namespace {

// The number of kB on a "Name:   1234 kB" line, or -1.
long long Kilobytes(std::string_view line) {
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return -1;
    std::string_view rest = line.substr(colon + 1);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    long long value = -1;
    // from_chars skips no leading blanks, hence the loop above; text without digits, or a number
    // too large for long long, sets ec and yields -1.
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (ec != std::errc() || value < 0) return -1;
    std::string_view unit(end, static_cast<std::size_t>(rest.data() + rest.size() - end));
    while (!unit.empty() && (unit.front() == ' ' || unit.front() == '\t')) unit.remove_prefix(1);
    while (!unit.empty() && (unit.back() == ' ' || unit.back() == '\r')) unit.remove_suffix(1);
    // The kernel writes kB for every size line; a bare number would be bytes-or-pages guesswork.
    return unit == "kB" ? value : -1;
}

// Rounds down to whole MB, so 8051600 kB becomes 7862, and passes a negative size on as -1. The
// cap keeps the narrowing cast from producing a false size.
int ToMb(long long kb) {
    if (kb < 0) return -1;
    const long long mb = kb / 1024;
    return mb > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(mb);
}

}  // namespace

MemoryInfo ParseMeminfo(std::string_view text) {
    long long total = -1, available = -1, free = -1, buffers = -1, cached = -1;
    while (!text.empty()) {
        const auto eol = text.find('\n');
        const std::string_view line = text.substr(0, eol);
        // Dropping the line just read, newline included, moves the loop on; a last line without a
        // newline empties the text and ends it.
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        // The whole name must match, so SwapCached is not taken for Cached.
        const std::string_view name = line.substr(0, line.find(':'));
        if (name == "MemTotal") total = Kilobytes(line);
        else if (name == "MemAvailable") available = Kilobytes(line);
        else if (name == "MemFree") free = Kilobytes(line);
        else if (name == "Buffers") buffers = Kilobytes(line);
        else if (name == "Cached") cached = Kilobytes(line);
    }
    // The estimate needs MemFree, while a missing Buffers or Cached counts as 0: free 1000, no
    // Buffers and cached 500 give 1500 kB.
    if (available < 0 && free >= 0) available = free + std::max(buffers, 0LL) + std::max(cached, 0LL);
    MemoryInfo info{ToMb(total), ToMb(available)};
    // Totals below 1024 kB also round down to 0 and so become unknown.
    if (info.totalMb == 0) info.totalMb = -1;  // a zero-sized machine is a broken file
    return info;
}

SystemInfo SystemInfo::FromProc(std::filesystem::path meminfoFile) {
    SystemInfo info;
    info.file_ = std::move(meminfoFile);
    return info;
}

SystemInfo SystemInfo::Fixed(int totalMb) {
    SystemInfo info;
    info.fixedMb_ = totalMb;
    return info;
}

MemoryInfo SystemInfo::Memory() const {
    if (fixedMb_) return {*fixedMb_, *fixedMb_};
    std::ifstream in(file_, std::ios::binary);
    // A file that cannot be opened leaves both sizes at -1, which SystemMemoryMb turns into its
    // default.
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return ParseMeminfo(text.str());
}

int SystemInfo::SystemMemoryMb() const {
    const int total = Memory().totalMb;
    // A fixed size of 0 or less falls back to the default too.
    return total > 0 ? total : kUnknownMemoryMb;
}

}  // namespace engine
