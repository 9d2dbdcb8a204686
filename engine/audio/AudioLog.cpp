// The audio log's lines.
#include "engine/audio/AudioLog.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

// Turns played cues into tab-separated lines and back. The constructor subscribes to the Audio
// object's played event, so each cue passes through Line into the file until the destructor
// unsubscribes. Read hands each line of a file to Parse, which splits it with Columns; Line and
// Parse must therefore agree on column order and names.
std::vector<std::string_view> Columns(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return out;
        // Empty columns are kept, so positions hold: "a", two tabs and "b" give three columns, the
        // middle one empty.
        start = tab + 1;
    }
}

template <class T>
bool Number(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed: "0.5x" stops at the x and fails, though value already holds
    // 0.5.
    return ec == std::errc() && ptr == end;
}

}  // namespace

AudioLog::AudioLog(Audio& audio, const std::filesystem::path& path) : audio_(audio), out_(path, std::ios::trunc) {
    if (!out_) {
        error_ = "cannot write the audio log " + path.string() + ": " + std::strerror(errno);
        return;
    }
    out_ << kHeader << '\n' << std::flush;
    subscription_ = audio_.played.Subscribe([this](const CuePlayed& cue) { out_ << Line(cue) << '\n' << std::flush; });
}

AudioLog::~AudioLog() {
    // The listener captures this, so it must not outlive the log. A token of 0 means the file
    // never opened.
    if (subscription_) audio_.played.Unsubscribe(subscription_);
}

std::string AudioLog::Line(const CuePlayed& cue) {
    char time[32], volume[32];
    // Rounds to milliseconds, so 12.3456 reads back as 12.346.
    std::snprintf(time, sizeof time, "%.3f", cue.time);
    std::snprintf(volume, sizeof volume, "%.3f", cue.volume);
    const std::string_view channel = cue.kind == CuePlayed::Kind::OneShot ? "-" : LoopChannelName(cue.channel);
    std::string line = time;
    for (std::string_view column : {CueKindName(cue.kind), channel, std::string_view(cue.cue), std::string_view(cue.clip),
                                    std::string_view(volume)}) {
        line += '\t';
        line += column;
    }
    return line;
}

std::optional<CuePlayed> AudioLog::Parse(std::string_view line) {
    // std::getline strips only the newline, so a CRLF file leaves a carriage return that would
    // spoil the volume column.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') return std::nullopt;
    const std::vector<std::string_view> c = Columns(line);
    if (c.size() != 6) return std::nullopt;
    CuePlayed cue;
    bool kindKnown = false;
    for (const auto kind : {CuePlayed::Kind::OneShot, CuePlayed::Kind::LoopStart, CuePlayed::Kind::LoopVolume,
                            CuePlayed::Kind::LoopStop})
        if (c[1] == CueKindName(kind)) {
            cue.kind = kind;
            kindKnown = true;
        }
    if (!kindKnown || !Number(c[0], cue.time) || !Number(c[5], cue.volume)) return std::nullopt;
    // A "-" is stored as Effects merely as a placeholder; Line ignores the channel of one-shots.
    if (c[2] == LoopChannelName(LoopChannel::Music)) cue.channel = LoopChannel::Music;
    else if (c[2] == LoopChannelName(LoopChannel::Effects) || c[2] == "-") cue.channel = LoopChannel::Effects;
    else return std::nullopt;
    cue.cue = c[3];
    cue.clip = c[4];
    return cue;
}

std::vector<CuePlayed> AudioLog::Read(const std::filesystem::path& path) {
    std::vector<CuePlayed> cues;
    std::ifstream in(path);
    std::string line;
    // If the file cannot be opened, the first getline fails and the list stays empty.
    while (std::getline(in, line))
        if (std::optional<CuePlayed> cue = Parse(line)) cues.push_back(std::move(*cue));
    return cues;
}

}  // namespace engine
