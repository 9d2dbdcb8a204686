// Automation scripts: a line-based language that drives the game the way a player or a test
// would. One command a line; "#" starts a comment; quotes hold texts with spaces.
//
//   wait 1.5                  game seconds          wait 10 frames
//   press 540 1500            pointer down at screen pixels (top-left origin)
//   move canvas 540 300       pointer move at canvas units (bottom-left origin, 1080 x 1920)
//   release 540 1500          pointer up             tap 540 1500   down, then up a frame later
//   click "Canvas/Start"      tap the middle of that UI object's rect
//   set "Player" PlayerMovement.speed 12
//   expect "Canvas/Coins" Text.text == "120"      (== != < > <= >= ~= with ~= within 0.001)
//   expect "Door" Transform.position.y ~= 3
//   call "GameManager" GameManager.Restart        (an optional argument follows)
//   print "Player" Transform.position             log a value
//   dump [FILE]   hash   screenshot FILE [W H]   log any text   quit
//
// The whole script is parsed before anything runs, so that a typo on line 40 is reported at
// once as "file:40: message".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace engine {

enum class ScriptOp {
    WaitSeconds, WaitFrames,
    Press, Move, Release, Tap, Click,
    Set, Expect, Call, Print,
    Dump, Hash, Screenshot, Log, Quit,
};

enum class CompareOp { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual, Near };

struct ScriptCommand {
    int line = 0;
    ScriptOp op = ScriptOp::Log;
    double amount = 0;          ///< seconds or frames of a wait
    glm::vec2 point{0.0f};      ///< pointer position
    bool canvasUnits = false;   ///< point is in canvas units, not screen pixels
    std::string object;         ///< object path
    std::string property;       ///< "Component.field" or a method "Component.Method"
    CompareOp compare = CompareOp::Equal;
    nlohmann::json value;       ///< set/expect value, call argument (null when none)
    std::string text;           ///< file of dump/screenshot, text of log
    glm::ivec2 size{0};         ///< screenshot size; 0 for the window's
};

/// The longest wait a script may ask for: a day of game time, in seconds or in frames at 60 a second.
inline constexpr double kMaxWaitSeconds = 86400.0;
inline constexpr double kMaxWaitFrames = 86400.0 * 60.0;

struct Script {
    std::string file;
    std::vector<ScriptCommand> commands;
};

/// Parses a script's text. On failure returns nullopt and fills `errors` with "file:LINE: message"
/// for every bad line; a text without a single command is an error too.
std::optional<Script> ParseScript(const std::string& text, const std::string& file, std::vector<std::string>& errors);

/// Reads and parses a script file; a missing file, a folder or anything else that is not a
/// readable file is one error.
std::optional<Script> LoadScript(const std::string& path, std::vector<std::string>& errors);

/// Compares two values: numbers as numbers (Near within 0.001), arrays element by element,
/// anything else for equality only.
bool CompareValues(const nlohmann::json& actual, CompareOp op, const nlohmann::json& expected);

const char* CompareOpText(CompareOp op);

}  // namespace engine
