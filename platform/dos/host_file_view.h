// A look at an open file's bytes where they lie in the host's cache, without copying them into
// memory of our own. Searching a large file by reads costs the kernel a copy of every byte
// into a buffer before the search reads it again; through a view the search alone reads them.
//
// A view's bytes can fail to be there when they are touched: the file cut shorter under the
// view, a disk that cannot give a page. The host then raises a signal at the access, which
// would end the program. A look turns it into a false return instead, so that the caller can
// read those bytes and meet the failure as a read gives it.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

namespace dos {

class HostFileView {
 public:
  // A view of the first size bytes of the open host file fd; null where the host gives none
  // (no such call, a file system that cannot map files, too little address space).
  static std::unique_ptr<HostFileView> Of(int fd, int64_t size);
  ~HostFileView();
  HostFileView(const HostFileView&) = delete;
  HostFileView& operator=(const HostFileView&) = delete;

  // Calls look(bytes) with the count bytes at offset, which lie within the view. False when
  // they could not all be had: the access faulted, or the file is now shorter than offset +
  // count, so that bytes it lost may have read as zeros. A fault leaves look where it stood,
  // without unwinding: it must hold nothing that needs destroying.
  template <typename Looker>
  bool Look(int64_t offset, uint32_t count, Looker&& look) {
    using Function = std::remove_reference_t<Looker>;
    return LookThrough(
        offset, count,
        [](const uint8_t* bytes, void* context) { (*static_cast<Function*>(context))(bytes); },
        &look);
  }

  // Gives back the memory that looking at [offset, offset + count) took, so that a look
  // through a large file holds no more of it than one stretch at a time.
  void Release(int64_t offset, uint32_t count);

 private:
  using Callback = void (*)(const uint8_t* bytes, void* context);
  HostFileView(int fd, const uint8_t* base, int64_t size) : fd_(fd), base_(base), size_(size) {}
  bool LookThrough(int64_t offset, uint32_t count, Callback callback, void* context);

  int fd_;
  const uint8_t* base_;
  int64_t size_;
};

}  // namespace dos
