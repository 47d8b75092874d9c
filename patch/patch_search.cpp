// The search for the id, from the end of the file towards its start, in windows of the
// buffer's size that overlap by the id's length, read in large blocks.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "patch/patch_file.h"

namespace patch {

namespace {

// The offset in the file of the last whole id in the n bytes at data, which begin at offset
// at; -1 when they hold none. One pass over a block instead of one per window.
int32_t LastIdIn(const uint8_t* data, int32_t n, const uint8_t* id, uint16_t idLength, int32_t at) {
  int32_t last = -1;
  for (int32_t from = 0;;) {
    const int32_t found = FindId(data + from, n - from, id, idLength);
    if (found < 0) return last < 0 ? -1 : at + last;
    last = from + found;
    from = last + 1;
  }
}

// Memory for reading the file in large blocks; none for a file no longer than one window, or
// when it cannot be had (the search then reads window by window). The block begins on a page
// of its own: copying from the page cache into a place that lies a few bytes into a page costs
// the kernel twice the time on some processors.
struct SearchBlock {
  std::unique_ptr<uint8_t[]> memory;
  uint8_t* data = nullptr;
  int32_t capacity = 0;
};

SearchBlock MakeSearchBlock(int64_t fileSize, int32_t window) {
  constexpr size_t kPage = 4096;
  SearchBlock block;
  if (fileSize <= window) return block;
  block.capacity = static_cast<int32_t>(std::min<int64_t>(SearchBlockSize, fileSize));
  block.memory.reset(new (std::nothrow) uint8_t[static_cast<size_t>(block.capacity) + kPage]);
  if (block.memory) {
    const auto address = reinterpret_cast<uintptr_t>(block.memory.get());
    block.data = block.memory.get() + (kPage - address % kPage) % kPage;
  }
  return block;
}

}  // namespace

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

  // A gigabyte read window by window costs a quarter of a million reads, and those reads, not
  // the comparing, bound the search. So the file is read in large blocks from its end and the
  // same windows are walked inside them. Where a block cannot be had or read, each window is
  // read on its own into the buffer, so that a read error ends the search where, and only if,
  // reading window by window meets it.
  const SearchBlock searchBlock = MakeSearchBlock(fileSize, window);
  uint8_t* const block = searchBlock.data;
  const int32_t blockCapacity = searchBlock.capacity;
  bool blocks = block != nullptr;
  int32_t blockStart = 0, blockEnd = 0;  // the part of the file the block holds
  int32_t blockLast = -1;  // where the block's last whole id begins in the file; -1: none

  // The bytes [start, end) of the file, null when they could not be read. The window before
  // began at end - idLength; its first idLength bytes are taken over rather than read again.
  const uint8_t* previous = nullptr;
  const auto windowBytes = [&](int32_t start, int32_t end) -> const uint8_t* {
    // A window read alone reads only the bytes in front of those taken over.
    const int32_t fresh = previous != nullptr ? end - idLength - start : end - start;
    if (blocks && (start < blockStart || end > blockEnd)) {
      // A failed read may have filled part of the block, over the window before: its first
      // bytes go first where a window read alone wants them.
      if (previous != nullptr) {
        std::memcpy(buffer + fresh, previous, idLength);
        previous = buffer + fresh;
      }
      // The next block ends where this window does and reaches as far back as it can.
      const int32_t from = std::max(0, end - blockCapacity);
      const auto count = static_cast<uint32_t>(end - from);
      uint32_t done = 0;
      if (dos_.ReadAt(handle_, from, block, count, done) == 0 && done == count) {
        blockStart = from;
        blockEnd = end;
        blockLast = LastIdIn(block, end - from, id, idLength, from);
      } else {
        blocks = false;
      }
    }
    if (blocks) return block + (start - blockStart);
    if (previous != nullptr) std::memmove(buffer + fresh, previous, idLength);
    return ReadWindow(start, buffer, static_cast<uint32_t>(fresh)) ? buffer : nullptr;
  };

  // The last window of the file, or the whole file when it is shorter than one; then each
  // window begins step bytes earlier, or at 0, and reaches idLength bytes into the one after
  // it, so that an id across the border lies whole in the earlier window.
  int32_t start = fileSize > window ? static_cast<int32_t>(fileSize) - window : 0;
  int32_t end = static_cast<int32_t>(fileSize);
  for (;;) {
    patchOffset_ = start;
    const uint8_t* const bytes = windowBytes(start, end);
    if (bytes == nullptr) return false;
    // The block ends where its first window does. So a window of it that begins after the
    // block's last id holds none, and the first that begins at or before it holds that id
    // whole: the window before it began after it. Only that one is searched.
    const bool inBlock = blocks && bytes != buffer;
    const int32_t found =
        inBlock && start > blockLast ? -1 : FindId(bytes, end - start, id, idLength);
    if (found >= 0) {
      patchOffset_ = start + found;
      return true;
    }
    if (start == 0) break;
    previous = bytes;
    end = start + idLength;
    start = start > step ? start - step : 0;
  }
  patchOffset_ = 0;
  return false;
}

}  // namespace patch
