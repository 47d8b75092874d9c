#include "tools/stand_in_exe.h"

#include <algorithm>
#include <stdexcept>

namespace sample {
namespace {

// A small linear congruential generator: the same bytes for the same seed on every machine.
struct Lcg {
  uint32_t state;
  uint8_t Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<uint8_t>(state >> 24);
  }
};

}  // namespace

Bytes MakeFiller(size_t size, uint32_t seed) {
  Bytes bytes(size);
  Lcg lcg{seed};
  for (auto& b : bytes) {
    b = lcg.Next();
    // The id's length byte 8 never appears in the filler, so no id can be made by accident.
    if (b == 8) b = 9;
  }
  if (size >= 2) {
    bytes[0] = 'M';
    bytes[1] = 'Z';
  }
  return bytes;
}

Bytes MakeRecord(const std::array<uint8_t, 9>& id, size_t size, uint32_t seed) {
  Bytes record = MakeFiller(size, seed);
  std::copy(id.begin(), id.end(), record.begin());
  for (size_t i = 9; i < size; ++i) {
    if (record[i] == 8) record[i] = 9;
  }
  return record;
}

Bytes MakeExe(size_t size, size_t patchOffset, const Bytes& record, uint32_t seed) {
  Bytes image = MakeFiller(size, seed);
  Place(image, patchOffset, record);
  return image;
}

void Place(Bytes& image, size_t offset, const Bytes& bytes) {
  if (offset + bytes.size() > image.size()) throw std::out_of_range("fixture too small");
  std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
}

Bytes IdBytes(const std::array<uint8_t, 9>& id) { return Bytes(id.begin(), id.end()); }

}  // namespace sample
