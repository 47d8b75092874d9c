// The search for the id, from the end of the file towards its start, in windows of the
// buffer's size that overlap by the id's length.
#include <cstring>

#include "patch/patch_file.h"

namespace patch {

namespace {

// Sixteen bytes side by side, as the compiler's vector extension gives them on every target.
typedef uint8_t Lanes __attribute__((vector_size(16)));

Lanes Load(const uint8_t* at) {
  Lanes lanes;
  std::memcpy(&lanes, at, sizeof lanes);
  return lanes;
}

template <typename Mask>
bool Any(Mask mask) {
  uint64_t halves[2];
  std::memcpy(halves, &mask, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

// Whether the id stands whole at this position.
bool IdAt(const uint8_t* at, const uint8_t* id, uint16_t idLength) {
  return at[0] == id[0] && (idLength == 1 || (at[1] == id[1] &&
                                              std::memcmp(at + 2, id + 2, idLength - 2u) == 0));
}

}  // namespace

int32_t FindId(const uint8_t* data, int32_t n, const uint8_t* id, uint16_t idLength) {
  if (idLength == 0 || n < idLength) return -1;
  const uint8_t* const last = data + (n - idLength);  // the last start that fits whole
  const uint8_t* at = data;
  // Code and data hold the id's first byte every few hundred bytes, but seldom its first two
  // side by side: test 64 positions at once for both and look closer only where they stand.
  // The second byte of the block's last position lies at most at last, inside the stretch.
  if (idLength >= 2) {
    const uint8_t first = id[0];
    const uint8_t second = id[1];
    for (; at + 64 <= last; at += 64) {
      const auto pairs = ((Load(at) == first) & (Load(at + 1) == second)) |
                         ((Load(at + 16) == first) & (Load(at + 17) == second)) |
                         ((Load(at + 32) == first) & (Load(at + 33) == second)) |
                         ((Load(at + 48) == first) & (Load(at + 49) == second));
      if (!Any(pairs)) continue;
      for (const uint8_t* p = at; p < at + 64; ++p) {
        if (IdAt(p, id, idLength)) return static_cast<int32_t>(p - data);
      }
    }
  }
  // The rest: scan for the first byte, compare the others only at the hits.
  while (at <= last) {
    const void* hit = std::memchr(at, id[0], static_cast<size_t>(last - at) + 1);
    if (hit == nullptr) return -1;
    at = static_cast<const uint8_t*>(hit);
    if (IdAt(at, id, idLength)) return static_cast<int32_t>(at - data);
    ++at;
  }
  return -1;
}

bool PatchFile::ReadWindow(int32_t offset, uint8_t* destination, uint32_t count) {
  // Positioning and reading in one call: the window is all the search reads there.
  uint32_t done = 0;
  uint16_t error = dos_.ReadAt(handle_, offset, destination, count, done);
  // The size was taken at opening; fewer bytes now means the file changed under us, and the
  // windows would no longer hold adjacent bytes.
  if (error == 0 && done != count) error = ErrShortRead;
  if (error != 0) {
    status_ = static_cast<uint16_t>(StatusIoBase + error);
    return false;
  }
  return true;
}

bool PatchFile::Search(int64_t fileSize, const uint8_t* id, uint16_t idLength) {
  const int32_t window = bufferSize_;
  const int32_t step = window - idLength;
  uint8_t* const buffer = buffer_.get();

  // The last window of the file, or the whole file when it is shorter than one.
  int32_t start = fileSize > window ? static_cast<int32_t>(fileSize) - window : 0;
  int32_t length = static_cast<int32_t>(fileSize) - start;
  patchOffset_ = start;
  if (!ReadWindow(start, buffer, static_cast<uint32_t>(length))) return false;
  int32_t found = FindId(buffer, length, id, idLength);

  while (found < 0 && start > 0) {
    // The first bytes of the window just searched become the tail of the next one, so an id
    // across the border lies whole in the earlier window.
    std::memmove(buffer + step, buffer, idLength);
    const int32_t next = start > step ? start - step : 0;
    length = start - next;
    if (!ReadWindow(next, buffer, static_cast<uint32_t>(length))) return false;
    if (length < step) std::memmove(buffer + length, buffer + step, idLength);
    start = next;
    patchOffset_ = start;
    found = FindId(buffer, length + idLength, id, idLength);
  }

  if (found < 0) {
    patchOffset_ = 0;
    return false;
  }
  patchOffset_ = start + found;
  return true;
}

}  // namespace patch
