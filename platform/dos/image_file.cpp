/*
 * Holds a disk image open on one host descriptor and moves bytes at absolute offsets in it. Open
 * settles the size and whether the image counts as writable; Read and Write then check their range
 * against that size and loop until the whole count is moved. Host errors become faults with a kind
 * and a DOS code, while contradictions within the image go through Bad.
 */
#include "platform/dos/image_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/dos/dos_codes.h"
#include "platform/dos/host_error.h"
#include "platform/dos/host_file_io.h"
#include "platform/dos/image_holders.h"

namespace dos {
namespace {

using failure::Fault;
using failure::HostCall;
using failure::Kind;

// One host call moves at most this much; the loops below go on after a short transfer.
constexpr uint64_t MaxCall = 1u << 30;

Kind KindOf(HostCall call, int error) {
  // These two codes mean a lock held elsewhere only when locking; from another call they go
  // through the switch below.
  if (call == HostCall::Lock && (error == EWOULDBLOCK || error == EAGAIN)) return Kind::Locked;
  if (call == HostCall::Write && IsNoSpace(error)) return Kind::DiskFull;
  switch (DosErrorFromErrno(error)) {
    case ErrFileNotFound: return Kind::NotFound;
    case ErrPathNotFound: return Kind::PathNotFound;
    case ErrTooManyOpenFiles: return Kind::TooManyOpen;
    case ErrAccessDenied: return Kind::AccessDenied;
    case ErrNotEnoughMemory: return Kind::NoMemory;
    default: return Kind::General;
  }
}

// A lock conflict is a sharing violation to DOS, whatever the general errno table would answer for
// it.
uint16_t DosCodeOf(Kind kind, int error) {
  if (kind == Kind::Locked) return ErrSharingViolation;
  return DosErrorFromErrno(error);
}

Fault FaultOf(const std::string& path, HostCall call, int error) {
  const Kind kind = KindOf(call, error);
  return Fault{kind, DosCodeOf(kind, error), call, error, std::strerror(error), path, {}};
}

}  // namespace

ImageFile::ImageFile(std::string path, int fd, uint64_t size, bool writable)
    : path_(std::move(path)), fd_(fd), size_(size), writable_(writable) {}

ImageFile::~ImageFile() { CloseHostFile(fd_); }

failure::Result<std::unique_ptr<ImageFile>> ImageFile::Open(const std::string& hostPath) {
  int fd = -1;
  bool writable = true;
  int error = OpenHostFile(hostPath, false, fd);
  // Only a refusal of write access is tried again read-only; a missing file, for one, fails at
  // once with its own error.
  if (error == EACCES || error == EROFS || error == EPERM) {
    writable = false;
    error = OpenHostFile(hostPath, true, fd);
  }
  if (error != 0) return FaultOf(hostPath, HostCall::Open, error);
  HostFileInfo info;
  error = InfoOfHandle(fd, info);
  // Anything but a regular file, a device included, is refused as if it were a directory.
  if (error == 0 && !info.isRegular) error = EISDIR;
  if (error != 0) {
    // No ImageFile owns the descriptor yet, so it has to be closed by hand on this path.
    CloseHostFile(fd);
    return FaultOf(hostPath, HostCall::Stat, error);
  }
  // Opening for writing may succeed although the owner's permission is missing; the image then
  // still counts as read-only.
  writable = writable && info.ownerWritable;
  return std::unique_ptr<ImageFile>(
      new ImageFile(hostPath, fd, static_cast<uint64_t>(info.size), writable));
}

failure::Status ImageFile::Read(uint64_t offset, uint8_t* buffer, uint64_t count) const {
  // Testing offset first keeps the subtraction from wrapping, and offset + count is never formed.
  // With a size of 1000, 200 bytes at 900 are refused, since only 100 remain.
  if (offset > size_ || count > size_ - offset) {
    return Bad("it ends at byte " + std::to_string(size_) + ", before the " +
               std::to_string(count) + " bytes at " + std::to_string(offset) +
               " its structures lead to");
  }
  for (uint64_t done = 0; done < count;) {
    // The cap makes the cast to 32 bits lossless; 3 GiB takes at least three calls.
    const auto ask = static_cast<uint32_t>(std::min(count - done, MaxCall));
    const int64_t got = ReadHostAt(fd_, buffer + done, ask, static_cast<int64_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return FaultOf(path_, HostCall::Read, errno);
    // The range was checked against the size found at opening, so an early end means the file has
    // shrunk since. Going on would loop forever.
    if (got == 0) return Bad("it became shorter while it was read");
    done += static_cast<uint64_t>(got);
  }
  return {};
}

failure::Status ImageFile::Write(uint64_t offset, const uint8_t* data, uint64_t count) {
  // The image never grows: a write past its end would be a structure that lies.
  if (offset > size_ || count > size_ - offset) return Bad("a write would pass its end");
  for (uint64_t done = 0; done < count;) {
    const auto ask = static_cast<uint32_t>(std::min(count - done, MaxCall));
    const int64_t put = WriteHostAt(fd_, data + done, ask, static_cast<int64_t>(offset + done));
    if (put < 0 && errno == EINTR) continue;
    // A write that moves nothing sets no errno to rely on; it is reported as ENOSPC, which also
    // ends the loop.
    if (put <= 0) return FaultOf(path_, HostCall::Write, put < 0 ? errno : ENOSPC);
    done += static_cast<uint64_t>(put);
  }
  return {};
}

failure::Status ImageFile::Flush() {
  if (const int error = FlushHostData(fd_); error != 0) {
    return FaultOf(path_, HostCall::Flush, error);
  }
  return {};
}

failure::Status ImageFile::FlushAll() {
  if (const int error = FlushHostFile(fd_); error != 0) {
    return FaultOf(path_, HostCall::Flush, error);
  }
  return {};
}

failure::Status ImageFile::Lock(bool exclusive) {
  // LockHost takes the opposite flag, true for a shared lock.
  const int error = LockHost(fd_, !exclusive);
  // A file system without locks (some network shares) is used without one, as a folder
  // drive's file is.
  if (error == 0 || error == ENOLCK || error == EOPNOTSUPP || error == EINVAL) return {};
  return FaultOf(path_, HostCall::Lock, error);
}

failure::Status ImageFile::CheckNoOtherHolder() const {
  const std::vector<std::string> holders = OtherHolders(path_);
  if (holders.empty()) return {};
  std::string who;
  for (const std::string& holder : holders) who += (who.empty() ? "" : ", ") + holder;
  // No host call failed here, so the host error is 0; the cause names the holders instead, joined
  // by commas.
  return Fault{Kind::Locked,
               ErrSharingViolation,
               HostCall::Lock,
               0,
               "open in another program as well (process " + who +
                   "): an emulator that has the image mounted reads and writes it by itself and "
                   "could undo a store; store while it does not (quit it, or imgmount -u the "
                   "drive first)",
               path_,
               {}};
}

Fault ImageFile::Bad(std::string cause) const {
  return Fault{Kind::BadImage, ErrGeneralFailure, HostCall::None, 0, std::move(cause), path_, {}};
}

Fault ImageFile::HostFault(HostCall call, int error) const { return FaultOf(path_, call, error); }

}  // namespace dos
