// What the patch-area search must deliver, worked out from the layout of the windows rather
// than from a buffer: every occurrence of the id in the file, then the windows from the end of
// the file (the last `window` bytes, then each one `window - id length` bytes earlier, reaching
// up to the id's length into the one after it, the last one from offset 0); the first window
// holding an occurrence whole decides, and in it the lowest occurrence. -1 when none.
// Where the file cannot be read below readableFrom, a window that begins there is a read error
// and the answer -2: each window reads from its own start, so the search meets the error only
// on getting there.
// Plain on purpose, and free of the test framework, so the fuzzer can use it too.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace testsupport {

inline int64_t ReferenceSearch(const std::vector<uint8_t>& file, const std::vector<uint8_t>& id,
                               int64_t window = 4096, int64_t readableFrom = 0) {
  const int64_t size = static_cast<int64_t>(file.size());
  const int64_t length = static_cast<int64_t>(id.size());
  std::vector<int64_t> occurrences;
  for (int64_t at = 0; length > 0 && at + length <= size; ++at) {
    // The first byte alone first: the fuzzer traces every comparison of whole ranges.
    if (file[at] == id[0] && std::equal(id.begin(), id.end(), file.begin() + at)) {
      occurrences.push_back(at);
    }
  }
  const int64_t step = window - length;
  int64_t start = std::max<int64_t>(size - window, 0);
  int64_t end = size;
  while (true) {
    if (start < readableFrom) return -2;
    for (const int64_t at : occurrences) {  // ascending: the first that fits is the lowest
      if (at >= start && at + length <= end) return at;
    }
    if (start == 0) return -1;
    end = start + length;
    start = std::max<int64_t>(start - step, 0);
  }
}

}  // namespace testsupport
