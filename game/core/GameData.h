// The game's progress and settings, read from and written to the save store at the moment they
// are used: nothing is cached, so a value written in one scene is what the next scene (and the
// next launch) reads. Every property is a 32-bit integer under a fixed key.
//
//   GameData::SetCoins(GameData::Coins() + 50);
//   text = GameData::Sortrn(12500.0f);  // "12.5K"
//
// Every read brings the stored value into the range the game can use: a damaged or hand-edited
// save (LevelNo -3, SoundVolume 7) is repaired in the store, with one warning naming the key,
// rather than sending the game to a scene that does not exist.
//
// Needs a current world (the store is that world's Platform store). Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace game {

class GameData {
public:
    GameData() = delete;

    /// "PP": 1 once the privacy screen was accepted, 0 before. Default 0.
    static int PP();
    static void SetPP(int value);
    /// "LevelNo": game-scene counter, never negative; the next game scene is build index
    /// LevelNo + 1 (the scene switch wraps it past the last game scene). Default 0.
    static int LevelNo();
    static void SetLevelNo(int value);
    /// "VisibleLevelId": levels completed so far, shown as the level number. Default 0.
    static int VisibleLevelId();
    static void SetVisibleLevelId(int value);
    /// "SubLvlNo" + LevelNo: the level to play in the current game scene's list. Default 0.
    static int SubLevelNo();
    static void SetSubLevelNo(int value);
    /// "VisibleSubLvlNo" + LevelNo: levels completed in the current game scene. Default 0.
    static int VisibleSubLevelNo();
    static void SetVisibleSubLevelNo(int value);
    /// "Coins": the coin balance; a negative write stores 0. Default 0.
    static int Coins();
    static void SetCoins(int value);
    /// "Vibration": 1 on, 0 off. Default 1.
    static int Vibration();
    static void SetVibration(int value);
    /// "SoundVolume": 1 on, 0 off; every sound volume is multiplied by it. Default 1.
    static int SoundVolume();
    static void SetSoundVolume(int value);
    /// "MotherType": index of the mother's costume, a ClothCatergory (0 to 4). Default 0.
    static int MotherType();
    static void SetMotherType(int value);
    /// "MotherClothType": index of the combination shown within that costume, never negative.
    /// Default 0.
    static int MotherClothType();
    static void SetMotherClothType(int value);
    /// "Keys": chest-room keys held, 0 to kMaxKeys; writes outside that range store the nearest
    /// end, and a damaged value reads the same way. Default 0.
    static int Keys();
    static void SetKeys(int value);
    /// Keys the key bar holds, and what one visit to the chest room takes.
    static constexpr int kMaxKeys = 3;

    /// The int under `key` (or `defaultValue`), brought into `lo`..`hi`: a stored value outside
    /// is replaced in the store by the nearest bound and reported once (the repaired value is
    /// what every later read finds). For the keys of other parts of the game, and for ranges
    /// only the reader knows, such as the length of a list.
    static int ReadInRange(std::string_view key, int defaultValue, int lo, int hi);

    /// Keys of the current game scene's sub-level counters, built from LevelNo on every use.
    static std::string SubLevelKey();
    static std::string VisibleSubLevelKey();

    /// Short text for an amount on the coin counter: 999 -> "999", 1500 -> "1.5K",
    /// 2500000 -> "2.5M", 3e9 -> "3B". The suffix is picked before rounding, so 999950 reads
    /// "1000K"; one decimal at most, rounded half away from zero. Amounts below 1000 (negatives
    /// too) are their plain decimal text.
    static std::string Sortrn(float value);
};

/// a + b held at the limits of an int: counters and the coin balance stop at 2147483647 instead
/// of wrapping to a negative number.
int SaturatingAdd(int a, int b);

}  // namespace game
