// Parsing automation scripts.
#include "engine/app/Script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/data/ObjectReader.h"

namespace engine {
namespace {

// Turns the text of an automation script into a list of typed commands, and compares the JSON
// values that expectations are checked with. ParseScript goes line by line: Tokenize cuts a line
// into words, a LineParser checks them and fills one ScriptCommand, and a bad line becomes a
// message instead. Values are not built from the split words but parsed again from the raw line,
// which is why a token remembers its offset. One bad line rejects the whole script, yet parsing
// goes on so that later mistakes are reported in the same pass.
struct Token {
    // Holds the text without its quotes and escaping backslashes, so it can differ from what
    // stands in the line at `start`.
    std::string text;
    std::size_t start = 0;  // offset in the line, for values that run to its end
    bool quoted = false;
};

// Splits at spaces, keeping "quoted texts" whole; stops at a "#" outside quotes. Returns false
// for an unterminated quote.
bool Tokenize(const std::string& line, std::vector<Token>& tokens, std::size_t& end) {
    std::size_t i = 0;
    end = line.size();
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        // A "#" counts only where a token would begin: `log a #b` is cut before the "#", while in
        // `log a#b` the bare-word loop below takes it along as text.
        if (line[i] == '#') {
            end = i;
            return true;
        }
        Token t;
        // Taken before the opening quote is skipped, so that a value cut from this offset still
        // has its quote and parses as a JSON string.
        t.start = i;
        if (line[i] == '"') {
            t.quoted = true;
            ++i;
            while (i < line.size() && line[i] != '"') {
                // The character after a backslash is taken as it is, so \" does not close the
                // text. A backslash that ends the line has nothing to escape, and the line then
                // fails as unterminated.
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                t.text += line[i++];
            }
            if (i >= line.size()) return false;
            ++i;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) t.text += line[i++];
        }
        // An empty pair of quotes still yields a token, with empty text; Object and Property turn
        // that down later.
        tokens.push_back(std::move(t));
    }
    return true;
}

// Longest piece of a line an error repeats: a line of ten megabytes is named, not echoed.
constexpr std::size_t kShownChars = 40;

// `text` in quotes for an error message, cut short when it is long.
std::string Shown(std::string_view text) {
    if (text.size() <= kShownChars) return "'" + std::string(text) + "'";
    return "'" + std::string(text.substr(0, kShownChars)) + "...' (" + std::to_string(text.size()) + " characters)";
}

// Succeeds only if the whole text is one number: "12px" leaves `ptr` short of `end` and fails.
// from_chars also reads "inf" and "nan", so isfinite is needed to keep them out of waits and
// points.
bool ParseFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// As strict as ParseFloat: "640x" and "6.5" fail because characters are left over, and a number
// too large for int fails through `ec`.
bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// A value runs from `from` to the end of the line (comment cut): JSON, or one bare word as a text.
bool ParseValue(const std::string& line, std::size_t from, std::size_t end, nlohmann::json& out, std::string& error) {
    // Cutting at `end` drops a trailing comment; the spaces before it go in the loop below.
    std::string raw = line.substr(from, end - from);
    while (!raw.empty() && std::isspace(static_cast<unsigned char>(raw.back()))) raw.pop_back();
    if (raw.empty()) {
        error = "a value is missing";
        return false;
    }
    // The depth is checked on the raw text, before a tree is built from it.
    if (JsonTooDeepAt(raw, kMaxJsonDepth) != std::string_view::npos) {
        error = "a value nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    // With exceptions turned off, bad input comes back as a discarded value, which is an expected
    // case here and leads to the bare-word rule.
    out = nlohmann::json::parse(raw, nullptr, false);
    if (!out.is_discarded()) return true;
    // A single word that is not JSON becomes a text: Red gives "Red", while true and 12 have
    // already parsed as a boolean and a number. Spaces, quotes, brackets or commas suggest broken
    // JSON, such as [1, 2 without its end, and are reported instead of being stored as text.
    if (raw.find_first_of(" \t\"[]{},") == std::string::npos) {
        out = raw;
        return true;
    }
    error = Shown(raw) + " is not a value (numbers, true/false, \"texts\", [lists])";
    return false;
}

// Expect looks an operator up by text and CompareOpText by value in this one table. A new operator
// also needs a case in CompareNumbers and a place in Expect's error message.
const std::vector<std::pair<const char*, CompareOp>>& CompareOps() {
    static const std::vector<std::pair<const char*, CompareOp>> ops = {
        {"==", CompareOp::Equal},     {"!=", CompareOp::NotEqual},    {"<", CompareOp::Less},
        {">", CompareOp::Greater},    {"<=", CompareOp::LessEqual},   {">=", CompareOp::GreaterEqual},
        {"~=", CompareOp::Near},
    };
    return ops;
}

class LineParser {
public:
    LineParser(const std::string& line, std::vector<Token> tokens, std::size_t end)
        : line_(line), tokens_(std::move(tokens)), end_(end) {}

    // Fills `c` from the tokens after the command word, or sets `error`.
    bool Parse(ScriptCommand& c, std::string& error) {
        // Needs at least one token; ParseScript skips blank and comment lines before it gets here.
        const std::string& word = tokens_[0].text;
        if (word == "wait") return Wait(c, error);
        if (word == "press" || word == "move" || word == "release" || word == "tap") {
            c.op = word == "press" ? ScriptOp::Press : word == "move" ? ScriptOp::Move
                 : word == "release" ? ScriptOp::Release : ScriptOp::Tap;
            return Point(c, error);
        }
        if (word == "click") {
            c.op = ScriptOp::Click;
            return Count(2, error) && Object(1, c, error);
        }
        if (word == "set") {
            c.op = ScriptOp::Set;
            // The minimum is four tokens but there is no maximum, since a value may contain
            // spaces. In `set Box Transform.position [1, 2, 3]` the list is split into three
            // tokens, and Value reads from the first of them to the end of the line.
            return AtLeast(4, error) && Object(1, c, error) && Property(2, c, error) && Value(3, c.value, error);
        }
        if (word == "expect") return Expect(c, error);
        if (word == "call") {
            c.op = ScriptOp::Call;
            if (!AtLeast(3, error) || !Object(1, c, error) || !Property(2, c, error)) return false;
            // Without an argument `c.value` stays null, which is what a method that takes none
            // expects.
            return tokens_.size() == 3 || Value(3, c.value, error);
        }
        if (word == "print") {
            c.op = ScriptOp::Print;
            return Count(3, error) && Object(1, c, error) && Property(2, c, error);
        }
        if (word == "dump" || word == "hash" || word == "quit") {
            c.op = word == "dump" ? ScriptOp::Dump : word == "hash" ? ScriptOp::Hash : ScriptOp::Quit;
            const std::size_t allowed = word == "dump" ? 2 : 1;
            if (tokens_.size() > allowed) return Fail(error, word + " takes " + (allowed == 2 ? "at most a file" : "nothing"));
            if (tokens_.size() == 2) c.text = tokens_[1].text;
            return true;
        }
        if (word == "screenshot") return Screenshot(c, error);
        if (word == "log") {
            c.op = ScriptOp::Log;
            // The log text is cut from the raw line, so spacing between words and any quotes are
            // kept as written.
            c.text = tokens_.size() > 1 ? line_.substr(tokens_[1].start, end_ - tokens_[1].start) : std::string();
            while (!c.text.empty() && std::isspace(static_cast<unsigned char>(c.text.back()))) c.text.pop_back();
            return true;
        }
        return Fail(error, "unknown command " + Shown(word));
    }

private:
    static bool Fail(std::string& error, std::string message) {
        error = std::move(message);
        return false;
    }
    // `n` counts the command word as well, hence the n - 1 in the message: `click A B` has three
    // tokens against Count(2), and reads "click takes 1 argument, not 2".
    bool Count(std::size_t n, std::string& error) const {
        if (tokens_.size() == n) return true;
        return Fail(error, tokens_[0].text + " takes " + std::to_string(n - 1) + " argument" + (n == 2 ? "" : "s") +
                               ", not " + std::to_string(tokens_.size() - 1));
    }
    bool AtLeast(std::size_t n, std::string& error) const {
        if (tokens_.size() >= n) return true;
        return Fail(error, tokens_[0].text + " needs at least " + std::to_string(n - 1) + " arguments");
    }
    bool Object(std::size_t i, ScriptCommand& c, std::string& error) const {
        c.object = tokens_[i].text;
        if (c.object.empty()) return Fail(error, "an object path is empty");
        return true;
    }
    bool Property(std::size_t i, ScriptCommand& c, std::string& error) const {
        c.property = tokens_[i].text;
        // Catches only an empty name or a dot at either end. Whether the component and field exist
        // is not known until the command runs.
        if (c.property.empty() || c.property.front() == '.' || c.property.back() == '.')
            return Fail(error, Shown(c.property) + " is not a property (want Component.field)");
        return true;
    }
    bool Value(std::size_t i, nlohmann::json& out, std::string& error) const {
        return ParseValue(line_, tokens_[i].start, end_, out, error);
    }

    bool Wait(ScriptCommand& c, std::string& error) {
        if (tokens_.size() < 2 || tokens_.size() > 3) return Fail(error, "wait takes seconds, or a count and 'frames'");
        float amount = 0;
        // ParseFloat has already refused NaN and infinity, so a test for negative numbers is
        // enough.
        if (!ParseFloat(tokens_[1].text, amount) || amount < 0)
            return Fail(error, "wait takes a number that is not negative, not " + Shown(tokens_[1].text));
        c.amount = amount;
        c.op = ScriptOp::WaitSeconds;
        if (tokens_.size() == 3) {
            const std::string& unit = tokens_[2].text;
            if (unit == "frames" || unit == "frame") {
                // 2.5 frames is refused here because the runner casts the count to an integer,
                // which would silently drop the half.
                if (amount != std::floor(amount)) return Fail(error, "a count of frames is a whole number");
                c.op = ScriptOp::WaitFrames;
            } else if (unit != "s" && unit != "seconds") {
                return Fail(error, "wait's unit is 'frames' or 'seconds', not " + Shown(unit));
            }
        }
        // Longer than any session; a typo such as 1e19 would otherwise wait for ever.
        const double limit = c.op == ScriptOp::WaitFrames ? kMaxWaitFrames : kMaxWaitSeconds;
        // The limit also keeps the frame count well inside the range of the runner's cast to long
        // long.
        if (c.amount > limit)
            return Fail(error, "a wait is at most a day of game time (" + std::to_string(static_cast<long long>(kMaxWaitSeconds)) +
                                   " seconds or " + std::to_string(static_cast<long long>(kMaxWaitFrames)) + " frames), not " +
                                   Shown(tokens_[1].text));
        return true;
    }

    bool Point(ScriptCommand& c, std::string& error) {
        std::size_t i = 1;
        if (tokens_.size() > 1 && tokens_[1].text == "canvas") {
            c.canvasUnits = true;
            ++i;
        }
        // `i` is the index of x. `press 540 1500` has 3 tokens with i = 1, and `press canvas 540
        // 300` has 4 with i = 2. Requiring exactly i + 2 also keeps the reads of x and y below
        // within the list.
        if (tokens_.size() != i + 2) return Fail(error, tokens_[0].text + " takes x and y (optionally after 'canvas')");
        if (!ParseFloat(tokens_[i].text, c.point.x) || !ParseFloat(tokens_[i + 1].text, c.point.y))
            return Fail(error, Shown(tokens_[i].text + " " + tokens_[i + 1].text) + " is not a point");
        return true;
    }

    bool Expect(ScriptCommand& c, std::string& error) {
        c.op = ScriptOp::Expect;
        if (!AtLeast(5, error) || !Object(1, c, error) || !Property(2, c, error)) return false;
        for (const auto& [text, op] : CompareOps()) {
            // The whole token must match, so "<" is never taken for the start of "<=", and the
            // operator needs spaces around it.
            if (tokens_[3].text == text) {
                c.compare = op;
                return Value(4, c.value, error);
            }
        }
        return Fail(error, Shown(tokens_[3].text) + " is not a comparison (== != < > <= >= ~=)");
    }

    bool Screenshot(ScriptCommand& c, std::string& error) {
        c.op = ScriptOp::Screenshot;
        // Three tokens would be a width without a height, so only two or four pass.
        if (tokens_.size() != 2 && tokens_.size() != 4) return Fail(error, "screenshot takes a file, and optionally width and height");
        c.text = tokens_[1].text;
        if (tokens_.size() == 4) {
            if (!ParseInt(tokens_[2].text, c.size.x) || !ParseInt(tokens_[3].text, c.size.y) || c.size.x < 1 ||
                c.size.y < 1 || c.size.x > 8192 || c.size.y > 8192)
                return Fail(error, "a screenshot size is two whole numbers from 1 to 8192");
        }
        return true;
    }

    // A reference, not a copy: the line must outlive the parser, as it does within one turn of
    // ParseScript's loop.
    const std::string& line_;
    std::vector<Token> tokens_;
    std::size_t end_;
};

// An empty array passes too, so two empty arrays compare as equal.
bool IsNumberArray(const nlohmann::json& j) {
    if (!j.is_array()) return false;
    for (const auto& e : j)
        if (!e.is_number()) return false;
    return true;
}

// Equality is exact on doubles. A value that came from a float, such as 0.1f, widens to about
// 0.1000000015 and is not equal to 0.1, but Near accepts it.
bool CompareNumbers(double a, CompareOp op, double b) {
    switch (op) {
        case CompareOp::Equal: return a == b;
        case CompareOp::NotEqual: return a != b;
        case CompareOp::Less: return a < b;
        case CompareOp::Greater: return a > b;
        case CompareOp::LessEqual: return a <= b;
        case CompareOp::GreaterEqual: return a >= b;
        case CompareOp::Near: return std::abs(a - b) <= 1e-3;
    }
    return false;
}

}  // namespace

std::optional<Script> ParseScript(const std::string& text, const std::string& file, std::vector<std::string>& errors) {
    Script script;
    script.file = file;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // `errors` may already hold messages from the caller, so failure is judged by whether this
    // call added any.
    const std::size_t errorsBefore = errors.size();
    while (std::getline(in, line)) {
        ++number;
        // getline leaves the carriage return of a Windows line ending, which is removed here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<Token> tokens;
        std::size_t end = 0;
        std::string error;
        if (!Tokenize(line, tokens, end)) {
            error = "a quote is not closed";
        } else if (tokens.empty()) {
            continue;
        } else {
            ScriptCommand c;
            c.line = number;
            LineParser parser(line, std::move(tokens), end);
            if (parser.Parse(c, error)) {
                script.commands.push_back(std::move(c));
                continue;
            }
        }
        errors.push_back(file + ":" + std::to_string(number) + ": " + error);
    }
    if (errors.size() != errorsBefore) return std::nullopt;
    // Nothing to do would leave the run going with nothing to end it.
    if (script.commands.empty()) {
        errors.push_back(file + ": holds no commands (only blank lines and comments); see engine/app/Script.h");
        return std::nullopt;
    }
    return script;
}

std::optional<Script> LoadScript(const std::string& path, std::vector<std::string>& errors) {
    std::string error;
    const std::optional<std::string> text = ReadTextFile(path, error);
    if (!text) {
        // No line number is given, because no line was read.
        errors.push_back(error + " (a script is a text file of commands)");
        return std::nullopt;
    }
    return ParseScript(*text, path, errors);
}

bool CompareValues(const nlohmann::json& actual, CompareOp op, const nlohmann::json& expected) {
    // Both sides become doubles, so an integer 3 equals 3.0.
    if (actual.is_number() && expected.is_number())
        return CompareNumbers(actual.get<double>(), op, expected.get<double>());
    if (IsNumberArray(actual) && IsNumberArray(expected) && actual.size() == expected.size()) {
        // Arrays differ as soon as one element does, so this negates Equal. Going element by
        // element, [1, 2] != [1, 3] would fail on the equal first pair.
        if (op == CompareOp::NotEqual) return !CompareValues(actual, CompareOp::Equal, expected);
        // The comparison must hold for every pair: [1, 5] < [2, 4] is false because 5 < 4 is.
        for (std::size_t i = 0; i < actual.size(); ++i)
            if (!CompareNumbers(actual[i].get<double>(), op, expected[i].get<double>())) return false;
        return true;
    }
    // Reached by texts, booleans, null, mixed kinds and arrays of different lengths. A text "120"
    // does not equal the number 120, so the script must quote it. Ordering and Near are false for
    // all of these.
    if (op == CompareOp::Equal) return actual == expected;
    if (op == CompareOp::NotEqual) return actual != expected;
    return false;
}

const char* CompareOpText(CompareOp op) {
    for (const auto& [text, o] : CompareOps())
        if (o == op) return text;
    return "?";
}

}  // namespace engine
