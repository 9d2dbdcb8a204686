// The audio log: every sound the game plays, one line each with its game time, clip and volume,
// so that a machine without a sound device (a test, a reviewer over ssh) can tell what a player
// would have heard. `game --audio-log FILE` writes one.
//
//   # time	event	channel	cue	clip	volume
//   12.350	play	-	Pick1	Pick1	0.500
//   13.000	loop	music	BG	Music	0.250
//
// Columns are tab-separated; time is game seconds with three decimals; event is play (a
// one-shot), loop (a loop starts), loop-volume or stop; channel is "-" for one-shots.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"

namespace engine {

class AudioLog {
public:
    static constexpr const char* kHeader = "# time\tevent\tchannel\tcue\tclip\tvolume";

    /// Opens `path` (replacing what it held) and writes `audio`'s cues to it from now on, each
    /// line flushed at once so that a run stopped any way keeps what it played. Check ok().
    AudioLog(Audio& audio, const std::filesystem::path& path);
    ~AudioLog();
    AudioLog(const AudioLog&) = delete;
    AudioLog& operator=(const AudioLog&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    /// One cue as a line of the log, without the newline.
    static std::string Line(const CuePlayed& cue);
    /// A line read back; nothing for the header, a comment or a line that is not a cue.
    static std::optional<CuePlayed> Parse(std::string_view line);
    /// Every cue of a log file, in order; empty when it cannot be read.
    static std::vector<CuePlayed> Read(const std::filesystem::path& path);

private:
    Audio& audio_;
    std::ofstream out_;
    std::string error_;
    Event<const CuePlayed&>::Token subscription_ = 0;
};

}  // namespace engine
