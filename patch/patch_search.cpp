// The search for the id, from the end of the file towards its start, in windows of the
// buffer's size that overlap by the id's length, looked at in large blocks.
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

// A gigabyte read window by window costs a quarter of a million reads, and those reads, not
// the comparing, bound the search. So the file is looked at in large blocks from its end, and
// the same windows are walked inside them: through a view of the file where the host gives
// one (no copy at all), else read into memory of our own. Neither for a file of one window,
// nor when memory cannot be had: the search then reads window by window. Once a block cannot
// be had, there are none: from that window on each is read alone, so that a read error ends
// the search where, and only if, reading window by window meets it.
class SearchBlocks {
 public:
  SearchBlocks(dos::Dos& dos, int handle, int64_t fileSize, int32_t window)
      : dos_(dos), handle_(handle), window_(window) {
    if (fileSize <= window) return;
    // A file of one block is read in one call: making, arming and taking down a view costs
    // more calls than the copy it saves there.
    if (fileSize > SearchBlockSize) view_ = dos.ViewOf(handle, fileSize);
    if (view_ == nullptr) {
      capacity_ = static_cast<int32_t>(std::min<int64_t>(SearchBlockSize, fileSize));
      // The memory begins on a page of its own: copying from the page cache into a place that
      // lies a few bytes into a page costs the kernel twice the time on some processors.
      memory_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(capacity_) + kPage]);
      if (memory_ == nullptr) return;
      const auto address = reinterpret_cast<uintptr_t>(memory_.get());
      block_ = memory_.get() + (kPage - address % kPage) % kPage;
    } else {
      edge_.reset(new (std::nothrow) uint8_t[3 * static_cast<size_t>(window)]);
      if (edge_ == nullptr) return;
    }
    active_ = true;
  }

  bool Active() const { return active_; }
  // Whether the block holds the bytes [start, end).
  bool Holds(int32_t start, int32_t end) const { return active_ && start >= start_ && end <= end_; }
  // Where the block's last whole id begins in the file; -1: it holds none.
  int32_t Last() const { return last_; }

  // Makes a block that holds the window [start, end) and ends with it, and finds its last id;
  // a block that cannot be had ends the blocks.
  void Take(int32_t start, int32_t end, const uint8_t* id, uint16_t idLength) {
    int32_t from = 0;
    if (view_ != nullptr) {
      from = start / kViewStretch * kViewStretch;
      active_ = TakeFromView(from, end, id, idLength);
    } else {
      // As far back as it reaches: the fewer reads, the less the kernel's work.
      from = std::max(0, end - capacity_);
      const auto count = static_cast<uint32_t>(end - from);
      const auto done = dos_.ReadAt(handle_, from, block_, count);
      active_ = done && *done == count;
      if (active_) last_ = LastIdIn(block_, end - from, id, idLength, from);
    }
    start_ = from;
    end_ = end;
  }

  // The bytes the block holds at offset in memory of our own; null through a view, whose
  // bytes the window that holds the id reads anew (see TakeFromView).
  const uint8_t* Bytes(int32_t offset) const {
    return view_ == nullptr && active_ ? block_ + (offset - start_) : nullptr;
  }

  // Copies count bytes of the block at offset to destination; false when they are not in
  // memory of our own.
  bool CopyOut(int32_t offset, uint32_t count, uint8_t* destination) const {
    const uint8_t* const bytes = Bytes(offset);
    if (bytes != nullptr) std::memcpy(destination, bytes, count);
    return bytes != nullptr;
  }

 private:
  static constexpr size_t kPage = 4096;
  // The host maps a view in the pieces its cache holds the file in, up to a megabyte here,
  // whole, whichever page of one is touched. A stretch looked at through the view lies on
  // such pieces, and none is touched twice: only the bytes behind it, which the window that
  // reaches into it needs, are kept from the stretch before. So the search holds one stretch
  // of the file at a time, a large file no more than a small one.
  static constexpr int32_t kViewStretch = static_cast<int32_t>(SearchBlockSize);

  // The block [from, end) through the view: the stretch [from, start_) is looked at there
  // (the whole block the first time), the rest, less than a window, was kept from the stretch
  // before. An id can end in the kept bytes or reach into them from the stretch.
  bool TakeFromView(int32_t from, int32_t end, const uint8_t* id, uint16_t idLength) {
    const bool first = end_ == 0;
    const int32_t stretchEnd = first ? end : start_;
    const int32_t kept = end - stretchEnd;  // bytes behind the stretch, at the start of edge_
    const int32_t reach = idLength - 1;     // bytes of the stretch an id into them can begin in
    uint8_t* const edge = edge_.get();
    const int32_t window = window_;
    int32_t inStretch = -1, acrossEdge = -1;
    const bool seen =
        view_->Look(from, static_cast<uint32_t>(stretchEnd - from), [&](const uint8_t* bytes) {
          const int32_t length = stretchEnd - from;
          inStretch = LastIdIn(bytes, length, id, idLength, from);
          if (kept > 0) {
            // The stretch's last reach bytes, then those kept, behind the window kept.
            uint8_t* const joint = edge + window;
            std::memcpy(joint, bytes + length - reach, static_cast<size_t>(reach));
            std::memcpy(joint + reach, edge, static_cast<size_t>(kept));
            acrossEdge = LastIdIn(joint, reach + kept, id, idLength, stretchEnd - reach);
          }
          // The next block's window reaches less than a window into this stretch.
          std::memcpy(edge, bytes, static_cast<size_t>(std::min(window, length)));
        });
    // The stretch's memory goes back before the next is looked at.
    view_->Release(from, static_cast<uint32_t>(stretchEnd - from));
    last_ = acrossEdge >= 0 ? acrossEdge : inStretch;
    return seen;
  }

  dos::Dos& dos_;
  const int handle_;
  const int32_t window_;
  std::unique_ptr<dos::HostFileView> view_;
  // Through a view: the bytes kept (a window), then room to join them to the stretch (two).
  std::unique_ptr<uint8_t[]> edge_;
  std::unique_ptr<uint8_t[]> memory_;
  uint8_t* block_ = nullptr;  // in memory_, when there is no view
  bool active_ = false;
  int32_t capacity_ = 0;
  int32_t start_ = 0, end_ = 0;  // the part of the file the block holds
  int32_t last_ = -1;
};

}  // namespace

failure::Status PatchFile::ReadWindow(int32_t offset, uint8_t* destination, uint32_t count) {
  // Positioning and reading in one call: the window is all the search reads there.
  auto done = dos_.ReadAt(handle_, offset, destination, count);
  if (!done) return done.TakeFault();
  // The size was taken at opening; fewer bytes now means the file changed under us, and the
  // windows would no longer hold adjacent bytes.
  if (*done != count) {
    return Fault(failure::Kind::Cut, ErrShortRead,
                 "became shorter while it was searched: " + std::to_string(*done) + " of " +
                     std::to_string(count) + " bytes at offset " + std::to_string(offset));
  }
  return {};
}

failure::Result<bool> PatchFile::Search(int64_t fileSize, const uint8_t* id, uint16_t idLength) {
  const int32_t window = bufferSize_;
  const int32_t step = window - idLength;
  uint8_t* const buffer = buffer_.get();
  SearchBlocks blocks(dos_, handle_, fileSize, window);

  // The window before began where this one's last idLength bytes begin: a window read alone
  // takes those over rather than reading them again. They lie where the window before lay.
  enum class Before {
    None,     // there was none
    Buffer,   // read alone or copied out: at the start of the buffer
    InPlace,  // already where this window read alone wants them, behind its fresh bytes
    Block,    // in the block
  } before = Before::None;

  // The last window of the file, or the whole file when it is shorter than one; then each
  // window begins step bytes earlier, or at 0, and reaches idLength bytes into the one after
  // it, so that an id across the border lies whole in the earlier window.
  int32_t start = fileSize > window ? static_cast<int32_t>(fileSize) - window : 0;
  int32_t end = static_cast<int32_t>(fileSize);
  for (;;) {
    patchOffset_ = start;
    const int32_t fresh = end - idLength - start;  // the bytes not taken over
    if (blocks.Active() && !blocks.Holds(start, end)) {
      // A failed read may fill part of the block, over the window before: its first bytes go
      // first where a window read alone wants them.
      if (before == Before::Block) {
        before = blocks.CopyOut(end - idLength, idLength, buffer + fresh) ? Before::InPlace
                                                                          : Before::None;
      }
      blocks.Take(start, end, id, idLength);
    }
    // The block ends where its first window does. So a window of it that begins after the
    // block's last id holds none, and the first that begins at or before it holds that id
    // whole: the window before it began after it. Only that one is searched.
    const bool holdsNone = blocks.Active() && start > blocks.Last();
    const uint8_t* bytes = holdsNone ? nullptr : blocks.Bytes(start);
    if (!holdsNone && bytes == nullptr) {
      uint32_t count = static_cast<uint32_t>(end - start);
      if (before == Before::Buffer) std::memmove(buffer + fresh, buffer, idLength);
      if (before == Before::Block && !blocks.CopyOut(end - idLength, idLength, buffer + fresh)) {
        before = Before::None;
      }
      if (before != Before::None) count = static_cast<uint32_t>(fresh);
      if (failure::Status read = ReadWindow(start, buffer, count); !read) return read.TakeFault();
      bytes = buffer;
    }
    const int32_t found = holdsNone ? -1 : FindId(bytes, end - start, id, idLength);
    if (found >= 0) {
      patchOffset_ = start + found;
      return true;
    }
    if (start == 0) break;
    before = bytes == buffer ? Before::Buffer : Before::Block;
    end = start + idLength;
    start = start > step ? start - step : 0;
  }
  patchOffset_ = 0;
  return false;
}

}  // namespace patch
