#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

#include "platform/dos/host_file_view.h"

namespace dos {
namespace {

// The look under way on this thread: a bus error inside its view ends it there.
struct Guard {
  sigjmp_buf jump;
  const uint8_t* from;
  const uint8_t* to;
};
thread_local Guard* current = nullptr;

// How bus errors were handled before the first view, given back when the last one goes.
struct sigaction handlingBefore;
int views = 0;

void OnBusError(int signal, siginfo_t* info, void*) {
  const Guard* const guard = current;
  const auto* const at = static_cast<const uint8_t*>(info->si_addr);
  // A fault of ours (si_code above 0: the processor's, not a kill) inside the view.
  if (info->si_code > 0 && guard != nullptr && at >= guard->from && at < guard->to) {
    siglongjmp(const_cast<Guard*>(guard)->jump, 1);
  }
  // Anything else is handled as it was before there were views: a fault repeats when this
  // returns, and meets that handling; a signal sent is sent again.
  sigaction(SIGBUS, &handlingBefore, nullptr);
  if (info->si_code <= 0) raise(signal);
}

long PageSize() {
  static const long size = [] {
    const long asked = sysconf(_SC_PAGESIZE);
    return asked > 0 ? asked : 4096;
  }();
  return size;
}

}  // namespace

std::unique_ptr<HostFileView> HostFileView::Of(int fd, int64_t size) {
  if (size <= 0 || static_cast<uint64_t>(size) > std::numeric_limits<size_t>::max()) {
    return nullptr;
  }
  void* const mapped = mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
  if (mapped == MAP_FAILED) return nullptr;
    // A huge page of the cache would be mapped whole, 2 MiB at once, where one page is touched:
    // mapped in small pages the view holds no more than what was looked at, and a large file
    // costs the same memory as a small one.
#ifdef MADV_NOHUGEPAGE
  madvise(mapped, static_cast<size_t>(size), MADV_NOHUGEPAGE);
#endif
  std::unique_ptr<HostFileView> view(
      new (std::nothrow) HostFileView(fd, static_cast<const uint8_t*>(mapped), size));
  if (view == nullptr) {
    munmap(mapped, static_cast<size_t>(size));
    return nullptr;
  }
  if (views++ == 0) {
    // SA_NODEFER: a look that ends by a jump out of the handler leaves no signal blocked,
    // without saving and restoring the signal mask around every look.
    struct sigaction handling = {};
    handling.sa_sigaction = OnBusError;
    handling.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&handling.sa_mask);
    sigaction(SIGBUS, &handling, &handlingBefore);
  }
  return view;
}

HostFileView::~HostFileView() {
  munmap(const_cast<uint8_t*>(base_), static_cast<size_t>(size_));
  if (--views == 0) sigaction(SIGBUS, &handlingBefore, nullptr);
}

bool HostFileView::LookThrough(int64_t offset, uint32_t count, Callback callback, void* context) {
  if (offset < 0 || offset > size_ || count > size_ - offset) return false;
  Guard guard;
  guard.from = base_;
  guard.to = base_ + size_;
  Guard* const outer = current;
  if (sigsetjmp(guard.jump, 0) != 0) {
    current = outer;
    return false;
  }
  current = &guard;
  callback(base_ + offset, context);
  current = outer;
  // Bytes cut off within the last page of what is left read as zeros, without a fault.
  struct stat st;
  return fstat(fd_, &st) == 0 && st.st_size >= offset + count;
}

void HostFileView::Release(int64_t offset, uint32_t count) {
  // Touching one page may map the whole piece of the cache it belongs to (up to a huge page
  // of 2 MiB), also pages behind the ones looked at that were given back already: those go
  // again, or a look backwards through a large file would keep about half of it.
  constexpr int64_t kLargestPiece = 2 * 1024 * 1024;
  const int64_t page = PageSize();
  const int64_t from = offset / page * page;
  const int64_t to = std::min(size_, offset + count + kLargestPiece);
  if (from < to) {
    madvise(const_cast<uint8_t*>(base_) + from, static_cast<size_t>(to - from), MADV_DONTNEED);
  }
}

}  // namespace dos
