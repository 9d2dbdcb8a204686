// What every key-value store promises game code, checked on the in-memory store, on the save file,
// and on the save file closed and opened again between the writes and the reads.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MemoryStore.h"
#include "engine/platform/SqliteStore.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using namespace std::string_literals;
using Value = MemoryStore::Value;

// Runs one table of write and read scripts against three backends, so that the stores are held to
// the same behaviour. A case is a list of writes, which Apply turns into store calls, followed by
// a list of reads, which Check compares with the expected values. The backends wrap a store behind
// the same few methods, and the typed test at the end is compiled once for each. The writes must
// all be applied before the reader is asked for, because the reopening backend closes its store at
// that moment.
struct Set {
    std::string key;
    Value value;
};
struct Delete {
    std::string key;
};
struct DeleteAll {};
// SetString with default-made views, whose data pointer is null rather than pointing at "".
struct SetEmptyViews {};
using Write = std::variant<Set, Delete, DeleteAll, SetEmptyViews>;

// One read as game code makes it: the Get* used is the one for the type of `fallback`.
struct Read {
    std::string key;
    // Must hold the same type as `expected`: Check picks the getter from this one and then takes
    // that type out of the other, which throws if they differ.
    Value fallback;
    Value expected;
    // Stays true for a read with the wrong type: the getter gives the fallback, yet the key is
    // there.
    bool has = true;
};

// `what` is the trace text that names the case in a failure. Writes run in list order, which
// matters where a key is replaced or deleted.
struct Case {
    const char* what;
    std::vector<Write> writes;
    std::vector<Read> reads;
};

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// The table is built on the first call and shared by the tests of all three backends, so it is
// handed out as const.
const std::vector<Case>& Cases() {
    // Expected values mostly differ from the fallback, so a store that lost the key cannot pass by
    // returning the default. Strings holding a NUL need the `s` suffix, since a plain literal
    // would end at the NUL when turned into a string. 1e-40f lies below the smallest normal float
    // and shows whether tiny values are flushed to zero. The two spellings of "café" look alike
    // but differ in bytes, so a store that normalised keys would mix up 3 and 4.
    static const std::vector<Case> cases = {
        {"an int reads back", {Set{"coins", 250}}, {{"coins", -1, 250}}},
        {"the ends of the int range read back",
         {Set{"low", kIntMin}, Set{"high", kIntMax}},
         {{"low", 0, kIntMin}, {"high", 0, kIntMax}}},
        {"a float reads back exactly",
         {Set{"tenth", 0.1f}, Set{"tiny", 1e-40f}, Set{"huge", -3.4e38f}},
         {{"tenth", 0.0f, 0.1f}, {"tiny", 0.0f, 1e-40f}, {"huge", 0.0f, -3.4e38f}}},
        {"negative zero, infinities and NaN read back as written",
         {Set{"zero", -0.0f}, Set{"up", kInf}, Set{"down", -kInf}, Set{"nan", kNaN}},
         {{"zero", 1.0f, -0.0f}, {"up", 0.0f, kInf}, {"down", 0.0f, -kInf}, {"nan", 0.0f, kNaN}}},
        {"a string reads back", {Set{"name", "Mother"s}}, {{"name", "?"s, "Mother"s}}},
        {"an empty string is a stored value, not a missing key",
         {Set{"name", ""s}},
         {{"name", "none"s, ""s}}},
        {"empty views with no data behind them are the empty key and the empty string",
         {SetEmptyViews{}},
         {{"", "none"s, ""s}}},
        {"quotes, unicode and NUL bytes inside a string read back",
         {Set{"note", "it's \"fine\" — 👶🏽\0after"s}},
         {{"note", ""s, "it's \"fine\" — 👶🏽\0after"s}}},
        {"a long string reads back", {Set{"blob", std::string(100000, 'x')}},
         {{"blob", ""s, std::string(100000, 'x')}}},
        {"a string that looks like a number stays a string",
         {Set{"digits", "42"s}, Set{"decimal", "1.5"s}},
         {{"digits", -1, -1}, {"digits", ""s, "42"s}, {"decimal", 0.0f, 0.0f}}},
        {"a missing key reads as the caller's default for every type",
         {},
         {{"nothing", 7, 7, false}, {"nothing", 2.5f, 2.5f, false}, {"nothing", "dflt"s, "dflt"s, false}}},
        {"a value read as another type gives the caller's default",
         {Set{"i", 5}, Set{"f", 5.5f}, Set{"s", "five"s}},
         {{"i", 9.5f, 9.5f}, {"i", "d"s, "d"s}, {"f", 9, 9}, {"f", "d"s, "d"s}, {"s", 9, 9}, {"s", 9.5f, 9.5f}}},
        {"writing again replaces the value",
         {Set{"level", 1}, Set{"level", 2}},
         {{"level", 0, 2}}},
        {"writing another type replaces the value and its type",
         {Set{"level", 1}, Set{"level", "one"s}},
         {{"level", -1, -1}, {"level", ""s, "one"s}}},
        {"a deleted key reads as missing",
         {Set{"coins", 10}, Delete{"coins"}},
         {{"coins", -1, -1, false}}},
        {"deleting a missing key leaves the rest alone",
         {Set{"coins", 10}, Delete{"gems"}},
         {{"coins", 0, 10}, {"gems", 0, 0, false}}},
        {"a deleted key can be written again",
         {Set{"coins", 10}, Delete{"coins"}, Set{"coins", 3}},
         {{"coins", 0, 3}}},
        {"delete all removes every key",
         {Set{"a", 1}, Set{"b", 2.0f}, Set{"c", "3"s}, DeleteAll{}},
         {{"a", 0, 0, false}, {"b", 0.0f, 0.0f, false}, {"c", ""s, ""s, false}}},
        {"the store takes new keys after delete all",
         {Set{"a", 1}, DeleteAll{}, Set{"a", 5}, Set{"b", 6}},
         {{"a", 0, 5}, {"b", 0, 6}}},
        {"keys with quotes, SQL and spaces are ordinary keys",
         {Set{"it's \"quoted\"", 1}, Set{"'); DROP TABLE kv; --", 2}, Set{" spaced key ", 3}, Set{"", 4}},
         {{"it's \"quoted\"", 0, 1}, {"'); DROP TABLE kv; --", 0, 2}, {" spaced key ", 0, 3}, {"", 0, 4}}},
        {"unicode keys are compared byte for byte",
         {Set{"ключ", 1}, Set{"🍼 bottle", 2}, Set{"caf\u00e9", 3}, Set{"cafe\u0301", 4}},
         {{"ключ", 0, 1}, {"🍼 bottle", 0, 2}, {"caf\u00e9", 0, 3}, {"cafe\u0301", 0, 4}}},
        {"keys differ by case, a trailing space and what follows a NUL",
         {Set{"coins", 1}, Set{"Coins", 2}, Set{"coins ", 3}, Set{"coins\0x"s, 4}},
         {{"coins", 0, 1}, {"Coins", 0, 2}, {"coins ", 0, 3}, {"coins\0x"s, 0, 4}}},
        {"deleting a key leaves its look-alikes",
         {Set{"coins", 1}, Set{"Coins", 2}, Set{"coins\0x"s, 3}, Delete{"coins"}},
         {{"coins", 0, 0, false}, {"Coins", 0, 2}, {"coins\0x"s, 0, 3}}},
    };
    return cases;
}

void Apply(KeyValueStore& store, const Write& write) {
    if (const auto* set = std::get_if<Set>(&write)) {
        // A variant holds one alternative at a time, so just one of these three calls is made.
        if (const int* i = std::get_if<int>(&set->value)) store.SetInt(set->key, *i);
        if (const float* f = std::get_if<float>(&set->value)) store.SetFloat(set->key, *f);
        if (const auto* s = std::get_if<std::string>(&set->value)) store.SetString(set->key, *s);
    } else if (const auto* del = std::get_if<Delete>(&write)) {
        store.DeleteKey(del->key);
    } else if (std::holds_alternative<SetEmptyViews>(write)) {
        store.SetString(std::string_view{}, std::string_view{});
    } else {
        // The remaining alternative is DeleteAll. A new kind of Write without its own branch above
        // would end up here and wipe the store.
        store.DeleteAll();
    }
}

// Same bits, except that any NaN matches any NaN: a NaN's payload is not part of the promise.
::testing::AssertionResult SameFloat(float actual, float expected) {
    if (std::isnan(actual) && std::isnan(expected)) return ::testing::AssertionSuccess();
    // Comparing with == would let -0.0 pass for 0.0; their bits are 0x80000000 and 0, so this
    // tells them apart.
    if (std::bit_cast<std::uint32_t>(actual) == std::bit_cast<std::uint32_t>(expected)) {
        return ::testing::AssertionSuccess();
    }
    // std::hex changes how the integers print, not the floats, and it stays in force for the
    // second bit pattern.
    return ::testing::AssertionFailure() << "read " << actual << " (bits " << std::hex
                                         << std::bit_cast<std::uint32_t>(actual) << "), expected " << expected
                                         << " (bits " << std::bit_cast<std::uint32_t>(expected) << ")";
}

// Makes NUL bytes visible in failure messages, so that the key "coins" followed by NUL and x
// prints as 'coins\0x' and is not mistaken for another key.
std::string Printable(const std::string& key) {
    std::string out;
    for (char c : key) out += c == '\0' ? std::string("\\0") : std::string(1, c);
    return "'" + out + "'";
}

void Check(const KeyValueStore& store, const Read& read) {
    SCOPED_TRACE("key " + Printable(read.key));
    // Asked separately from the value, because a getter that returns the fallback does not show
    // whether the key is missing or holds another type.
    EXPECT_EQ(store.HasKey(read.key), read.has);
    if (const int* fallback = std::get_if<int>(&read.fallback)) {
        EXPECT_EQ(store.GetInt(read.key, *fallback), std::get<int>(read.expected));
    } else if (const float* f = std::get_if<float>(&read.fallback)) {
        // EXPECT_EQ would fail for NaN, which is unequal to itself, and would accept a zero of the
        // wrong sign.
        EXPECT_TRUE(SameFloat(store.GetFloat(read.key, *f), std::get<float>(read.expected)));
    } else {
        EXPECT_EQ(store.GetString(read.key, std::get<std::string>(read.fallback)),
                  std::get<std::string>(read.expected));
    }
}

// Offers the same methods as SqliteBackend, so the typed test needs no special case. There is
// nothing to open here, hence the constant answers.
class MemoryBackend {
public:
    KeyValueStore& Writer() { return store_; }
    const KeyValueStore& Reader() { return store_; }
    bool Usable() const { return true; }
    std::string Report() const { return {}; }

private:
    MemoryStore store_;
};

// The save file; with `Reopen`, closed after the writes and opened again for the reads, so that
// every case also checks what reached the file.
template <bool Reopen>
class SqliteBackend {
public:
    SqliteBackend() : store_(SqliteStore::Open(folder_.path(), report_)) {}
    KeyValueStore& Writer() { return *store_; }
    // With `Reopen` this destroys the store that Writer handed out, so references taken from
    // Writer earlier must not be used afterwards.
    const KeyValueStore& Reader() {
        if (Reopen) {
            // The old store has to go first. Assigning the result of Open directly would open the
            // file a second time while the first store still held it.
            store_.reset();
            store_ = SqliteStore::Open(folder_.path(), report_);
        }
        return *store_;
    }
    // Open returns the base type, so the cast is how a test learns that it really got a save file
    // and not some other store.
    bool Usable() const { return dynamic_cast<const SqliteStore*>(store_.get()) != nullptr; }
    std::string Report() const { return report_.str(); }

private:
    // The order of these members matters: the folder and the report stream are used by Open while
    // store_ is being initialised, and they must outlive the store when the backend is destroyed.
    testing::TempFolder folder_;
    std::ostringstream report_;
    std::unique_ptr<KeyValueStore> store_;
};

template <class Backend>
class StoreContract : public ::testing::Test {};

// Gives the type-parameterised tests readable names in place of index numbers. The index argument
// is not needed, and a further backend would also be called "SaveFileReopened" unless it gets its
// own line.
struct BackendNames {
    template <class T>
    static std::string GetName(int) {
        if (std::is_same_v<T, MemoryBackend>) return "Memory";
        if (std::is_same_v<T, SqliteBackend<false>>) return "SaveFile";
        return "SaveFileReopened";
    }
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend<false>, SqliteBackend<true>>;
TYPED_TEST_SUITE(StoreContract, Backends, BackendNames);

TYPED_TEST(StoreContract, ReadsGiveWhatWasWrittenOrTheCallersDefault) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        // A new backend for each case, since many cases share keys such as "coins" and would
        // otherwise see each other's values.
        TypeParam backend;
        ASSERT_TRUE(backend.Usable()) << "the save file did not open: " << backend.Report();
        for (const Write& write : c.writes) Apply(backend.Writer(), write);
        const KeyValueStore& store = backend.Reader();
        for (const Read& read : c.reads) Check(store, read);
        // When the file was reopened, both openings wrote to the same stream, so this covers the
        // second one as well.
        EXPECT_EQ(backend.Report(), "") << "the store reported a problem on healthy use";
    }
}

}  // namespace
}  // namespace engine
