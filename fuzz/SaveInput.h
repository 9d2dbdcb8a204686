// The layout of the save target's inputs (see SaveTarget.cpp), shared with the seed maker.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace fuzz {

// Packs a save and its optional journals into one byte string and takes such a string apart again.
// Splitting accepts any bytes, cutting a length that claims too much. Joining sets the flags and
// length that splitting reads, so the parts come back as they were, except that the shorter of two
// journals gains zero bytes at its end.
struct SaveInput {
    std::string main;
    std::optional<std::string> wal;
    std::optional<std::string> journal;
};

inline SaveInput SplitSaveInput(const std::uint8_t* data, std::size_t size) {
    SaveInput input;
    const char* bytes = reinterpret_cast<const char*>(data);
    if (size < 5) {
        input.main.assign(bytes, size);
        return input;
    }
    const std::uint8_t flags = data[0];
    // Each byte is widened before its shift, so the top one cannot overflow an int. Bytes 10 27 00
    // 00 (hex) give 10000.
    std::size_t length = std::size_t(data[1]) | std::size_t(data[2]) << 8 | std::size_t(data[3]) << 16 |
                         std::size_t(data[4]) << 24;
    const std::size_t rest = size - 5;
    // With 12 bytes of input, rest is 7: a stated length of 100 becomes 7 and the tail is empty.
    if (length > rest) length = rest;
    input.main.assign(bytes + 5, length);
    const std::string tail(bytes + 5 + length, rest - length);
    const bool wal = flags & 1, journal = flags & 2;
    if (wal && journal) {
        // An odd tail gives its extra byte to the journal: 5 bytes split into 2 and 3.
        input.wal = tail.substr(0, tail.size() / 2);
        input.journal = tail.substr(tail.size() / 2);
    } else if (wal) {
        input.wal = tail;
    } else if (journal) {
        input.journal = tail;
    }
    return input;
}

inline std::string JoinSaveInput(const SaveInput& input) {
    std::string out(5, '\0');
    out[0] = static_cast<char>((input.wal ? 1 : 0) | (input.journal ? 2 : 0));
    const std::size_t length = input.main.size();
    for (int i = 0; i < 4; ++i) out[1 + i] = static_cast<char>((length >> (8 * i)) & 0xff);
    out += input.main;
    if (input.wal && input.journal) {
        // Split in half on reading: pad the shorter one so that the halves fall where they belong.
        std::string w = *input.wal, j = *input.journal;
        // Journals of 3 and 8 bytes both become 8, so the 16-byte tail splits at 8.
        const std::size_t half = std::max(w.size(), j.size());
        w.resize(half, '\0');
        j.resize(half, '\0');
        out += w + j;
    } else if (input.wal) {
        out += *input.wal;
    } else if (input.journal) {
        out += *input.journal;
    }
    return out;
}

}  // namespace fuzz
