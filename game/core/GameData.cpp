// Progress and settings over the save store, and the short number text.
#include "game/core/GameData.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "engine/platform/Platform.h"
#include "game/core/ClothCatergory.h"
#include "game/services/Switches.h"

namespace game {
namespace {

int Read(std::string_view key, int defaultValue) { return engine::Platform::Store().GetInt(key, defaultValue); }
// The upper bound is INT_MAX, so only a negative stored value is out of range: -3 is repaired to
// 0.
int Counter(std::string_view key) { return GameData::ReadInRange(key, 0, 0, INT_MAX); }
// No range is checked here. SetCoins and SetKeys limit the value first; the other setters that
// call this store it as given, and the matching getter brings it into range on the next read.
void Write(std::string_view key, int value) { engine::Platform::Store().SetInt(key, value); }

// Shortest text that reads back as the same float, without an exponent.
std::string PlainText(float value) {
    // Fixed notation of a float can be long: the largest one has 39 digits before the point, and
    // tiny ones have dozens of zeros after it. 64 characters hold them all.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    std::string text(buffer, end);
    return text == "-0" ? "0" : text;
}

// `digits` (a non-negative fixed-point text) divided by 10^shift, rounded half away from zero to at
// most one decimal, without a trailing zero. Done on the decimal text so that amounts such as 1250
// round the way they read (1.3), not the way their binary quotient happens to fall.
std::string ShiftAndRound(const std::string& digits, int shift) {
    // Without a point `dot` is npos, and substr then takes the whole text as the integer part.
    const std::size_t dot = digits.find('.');
    std::string whole = digits.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? "" : digits.substr(dot + 1);
    // Pads with zeros so that at least one digit stays in front of the split: "999" with shift 3
    // becomes "0999", which splits into "0" and "999".
    if (static_cast<int>(whole.size()) <= shift) whole.insert(0, shift + 1 - whole.size(), '0');
    const std::size_t split = whole.size() - shift;
    std::string head = whole.substr(0, split);                 // integer part of the quotient
    const std::string tail = whole.substr(split) + fraction;   // its decimals
    int tenth = tail.empty() ? 0 : tail[0] - '0';
    // The second decimal alone decides, since half rounds up and the text is not negative. "1250"
    // with shift 3 gives head "1" and tail "250": tenth 2, next digit 5, so the result is "1.3".
    const bool roundUp = tail.size() > 1 && tail[1] >= '5';
    // A tenth that reaches 10 carries into the head, turning trailing nines to zeros. "999950"
    // with shift 3 has head "999" and tail "950": the tenth goes from 9 to 0, the head becomes
    // "000" and then gains a leading 1, giving "1000".
    if (roundUp && ++tenth == 10) {
        tenth = 0;
        int i = static_cast<int>(head.size()) - 1;
        for (; i >= 0 && head[i] == '9'; --i) head[i] = '0';
        if (i < 0)
            head.insert(0, 1, '1');
        else
            ++head[i];
    }
    // For a head of zeros only, the search returns npos and min picks the last position, so one
    // "0" is left.
    const std::size_t firstDigit = std::min(head.find_first_not_of('0'), head.size() - 1);
    head.erase(0, firstDigit);
    return tenth == 0 ? head : head + "." + static_cast<char>('0' + tenth);
}

}  // namespace

int GameData::ReadInRange(std::string_view key, int defaultValue, int lo, int hi) {
    return engine::ReadIntInRange(engine::Platform::Store(), key, defaultValue, lo, hi);
}

int GameData::PP() { return ReadInRange("PP", 0, 0, 1); }
void GameData::SetPP(int value) { Write("PP", value); }
int GameData::LevelNo() { return Counter("LevelNo"); }
void GameData::SetLevelNo(int value) { Write("LevelNo", value); }
int GameData::VisibleLevelId() { return Counter("VisibleLevelId"); }
void GameData::SetVisibleLevelId(int value) { Write("VisibleLevelId", value); }
// The key is built from LevelNo at the moment of the call, so once LevelNo has changed this reads
// another scene's counter. SubLevelNoAt takes the slot as an argument instead.
int GameData::SubLevelNo() { return Counter(SubLevelKey()); }
void GameData::SetSubLevelNo(int value) { Write(SubLevelKey(), value); }
int GameData::VisibleSubLevelNo() { return Counter(VisibleSubLevelKey()); }
void GameData::SetVisibleSubLevelNo(int value) { Write(VisibleSubLevelKey(), value); }
int GameData::Coins() { return Counter("Coins"); }
void GameData::SetCoins(int value) { Write("Coins", std::max(value, 0)); }
int GameData::Vibration() { return Switches::Vibration(); }
void GameData::SetVibration(int value) { Switches::SetVibration(value); }
int GameData::SoundVolume() { return Switches::SoundVolume(); }
void GameData::SetSoundVolume(int value) { Switches::SetSoundVolume(value); }
int GameData::MotherType() {
    return ReadInRange("MotherType", 0, static_cast<int>(ClothCatergory::Evil), static_cast<int>(ClothCatergory::Angel));
}
void GameData::SetMotherType(int value) { Write("MotherType", value); }
int GameData::MotherClothType() { return Counter("MotherClothType"); }
void GameData::SetMotherClothType(int value) { Write("MotherClothType", value); }
int GameData::Keys() { return ReadInRange("Keys", 0, 0, kMaxKeys); }
void GameData::SetKeys(int value) { Write("Keys", std::clamp(value, 0, kMaxKeys)); }

// With LevelNo 2 the key is "SubLvlNo2".
std::string GameData::SubLevelKey() { return "SubLvlNo" + std::to_string(LevelNo()); }
std::string GameData::VisibleSubLevelKey() { return "VisibleSubLvlNo" + std::to_string(LevelNo()); }

int SaturatingAdd(int a, int b) {
    int sum = 0;
    // The builtin returns true when the sum does not fit. That takes two operands of the same
    // sign, so the sign of b alone tells which limit was passed: INT_MAX + 1 stays INT_MAX.
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT_MAX : INT_MIN;
}

std::string GameData::Sortrn(float value) {
    // NaN and the infinities have no decimal digits for ShiftAndRound to work on, so they leave
    // before the thresholds are tested.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    int shift = 0;
    const char* suffix = "";
    // The largest threshold is tested first, as a value of 2e9 passes all three. Negative amounts
    // pass none and keep their plain text: -5000 reads "-5000".
    if (value >= 1e9f) {
        shift = 9;
        suffix = "B";
    } else if (value >= 1e6f) {
        shift = 6;
        suffix = "M";
    } else if (value >= 1e3f) {
        shift = 3;
        suffix = "K";
    }
    if (shift == 0) return PlainText(value);
    return ShiftAndRound(PlainText(value), shift) + suffix;
}

}  // namespace game
