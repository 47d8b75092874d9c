// Stand-ins for the target executables, for the sample BBS and the tests: an MZ header,
// filler that never holds an id, a patch area at a chosen offset, more filler.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sample {

using Bytes = std::vector<uint8_t>;

inline constexpr std::array<uint8_t, 9> ZovId = {8, 'Z', 'O', 'V', 'P', 'A', 'T', 'C', 'H'};
inline constexpr std::array<uint8_t, 9> ZokId = {8, 'Z', 'O', 'K', 'P', 'A', 'T', 'C', 'H'};

// size bytes: "MZ" at 0, filler from seed, nothing of any id in it.
Bytes MakeFiller(size_t size, uint32_t seed = 1);
// A record of size bytes: the id, then bytes from seed.
Bytes MakeRecord(const std::array<uint8_t, 9>& id, size_t size, uint32_t seed = 7);
// An executable of size bytes holding record at patchOffset.
Bytes MakeExe(size_t size, size_t patchOffset, const Bytes& record, uint32_t seed = 1);
// Writes bytes over image at offset.
void Place(Bytes& image, size_t offset, const Bytes& bytes);
Bytes IdBytes(const std::array<uint8_t, 9>& id);

}  // namespace sample
