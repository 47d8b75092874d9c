#include "platform/dos/host_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/dos/dos_codes.h"
#include "platform/dos/host_error.h"
#include "platform/dos/packed_time.h"

namespace dos {
namespace {

// The modification time set to now, the access time left as it was: DOS keeps none.
constexpr struct timespec kTimeNow[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};

}  // namespace

HandleTable::HandleTable() {
  // A write beyond a file-size limit (ulimit -f) must be a failed write that the caller can
  // undo and report, not a signal that kills the program with the file half-written.
  std::signal(SIGXFSZ, SIG_IGN);
}

HandleTable::~HandleTable() {
  for (Slot& slot : slots_) {
    if (slot.fd >= 0) Close(FirstHandle + static_cast<int>(&slot - slots_.data()));
  }
}

HandleTable::Slot* HandleTable::Find(int handle) {
  const int index = handle - FirstHandle;
  if (index < 0 || index >= HandleCount || slots_[static_cast<size_t>(index)].fd < 0) {
    return nullptr;
  }
  return &slots_[static_cast<size_t>(index)];
}

std::string HandleTable::HostPath(int handle) const {
  const int index = handle - FirstHandle;
  if (index < 0 || index >= HandleCount) return {};
  return slots_[static_cast<size_t>(index)].hostPath;
}

void HandleTable::NoteFailure(std::string path, std::string cause) {
  lastFailure_ = HostFailure{std::move(path), std::move(cause), {}};
}

uint16_t HandleTable::Fail(const Slot& slot, int error) {
  NoteFailure(slot.hostPath, std::strerror(error));
  return DosErrorFromErrno(error);
}

template <typename Transfer>
uint16_t HandleTable::TransferAll(Slot& slot, uint32_t count, uint32_t& done, Transfer transfer) {
  done = 0;
  while (done < count) {
    const ssize_t n = transfer(done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // A full disk is a short count in DOS, not an error; the caller sees what was written.
      if (errno == ENOSPC || errno == EDQUOT) {
        Fail(slot, errno);
        break;
      }
      return Fail(slot, errno);
    }
    if (n == 0) break;  // end of file: DOS gives the shorter count without an error
    done += static_cast<uint32_t>(n);
  }
  return 0;
}

uint16_t HandleTable::Open(const std::string& hostPath, int& handle, Access access) {
  size_t index = 0;
  while (index < slots_.size() && slots_[index].fd >= 0) ++index;
  if (index == slots_.size()) {
    NoteFailure(hostPath, "too many open files");
    return ErrTooManyOpenFiles;
  }

  Slot slot{-1, false, false, hostPath, access == Access::ReadOnly};
  // O_NONBLOCK so that a FIFO or device put there since it was looked up cannot hold us.
  const int mode = access == Access::ReadOnly ? O_RDONLY : O_RDWR;
  slot.fd = open(hostPath.c_str(), mode | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (slot.fd < 0) return Fail(slot, errno);
  // A program started with standard input, output or error closed (2>&-) would get that
  // number for the file, and its messages would be written into the executable. The file is
  // moved above them, as DOS keeps handles 0 to 4 for its standard devices.
  if (slot.fd <= STDERR_FILENO) {
    const int above = fcntl(slot.fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int error = errno;
    close(slot.fd);
    slot.fd = above;
    if (slot.fd < 0) return Fail(slot, error);
  }
  struct stat info;
  uint16_t error = 0;
  if (fstat(slot.fd, &info) != 0) {
    error = Fail(slot, errno);
  } else if (S_ISDIR(info.st_mode)) {
    error = Fail(slot, EISDIR);
  } else if (!S_ISREG(info.st_mode)) {
    NoteFailure(hostPath, "not a regular file");
    error = ErrFileNotFound;
  } else if (access == Access::ReadWrite && (info.st_mode & S_IWUSR) == 0) {
    NoteFailure(hostPath, ReadOnlyCause);  // the read-only attribute holds even for root
    error = ErrAccessDenied;
  } else {
    const int flags = fcntl(slot.fd, F_GETFL);
    if (flags < 0 || fcntl(slot.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) error = Fail(slot, errno);
  }
  if (error != 0) {
    close(slot.fd);
    return error;
  }
  slots_[index] = std::move(slot);
  handle = FirstHandle + static_cast<int>(index);
  return 0;
}

uint16_t HandleTable::Read(int handle, uint8_t* buffer, uint32_t count, uint32_t& done) {
  done = 0;
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  return TransferAll(*slot, count, done,
                [&](uint32_t at) { return read(slot->fd, buffer + at, count - at); });
}

uint16_t HandleTable::ReadAt(int handle, int64_t offset, uint8_t* buffer, uint32_t count,
                             uint32_t& done) {
  done = 0;
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  if (offset < 0) return ErrGeneralFailure;
  return TransferAll(*slot, count, done, [&](uint32_t at) {
    return pread(slot->fd, buffer + at, count - at, static_cast<off_t>(offset + at));
  });
}

uint16_t HandleTable::Write(int handle, const uint8_t* buffer, uint32_t count, uint32_t& done) {
  done = 0;
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  if (slot->readOnly) return ErrAccessDenied;  // as DOS refuses a handle opened for reading
  slot->written = true;
  slot->stamped = false;
  slot->unflushed = true;
  return TransferAll(*slot, count, done,
                [&](uint32_t at) { return write(slot->fd, buffer + at, count - at); });
}

uint16_t HandleTable::WriteAt(int handle, int64_t offset, const uint8_t* buffer, uint32_t count,
                              uint32_t& done, WriteBack& writeBack) {
  done = 0;
  writeBack = WriteBack::None;
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  if (slot->readOnly) return ErrAccessDenied;
  if (offset < 0) return ErrGeneralFailure;

  // What must come back should the write fail: the bytes it covers, the length, the time.
  struct stat before;
  if (fstat(slot->fd, &before) != 0) return Fail(*slot, errno);
  std::vector<uint8_t> old(count);
  uint32_t oldCount = 0;
  if (const uint16_t error = ReadAt(handle, offset, old.data(), count, oldCount)) return error;
  const bool wasWritten = slot->written;
  const bool wasStamped = slot->stamped;

  const bool wasUnflushed = slot->unflushed;

  slot->written = true;
  slot->stamped = false;
  slot->unflushed = true;
  NoteFailure(slot->hostPath, {});  // a short count without an error has no host word
  uint16_t error = TransferAll(*slot, count, done, [&](uint32_t at) {
    return pwrite(slot->fd, buffer + at, count - at, static_cast<off_t>(offset + at));
  });
  if (error == 0 && done == count) {
    // The stamp DOS gives the close goes on now, before the one flush, so that the close has
    // nothing left to write and flush: the store's moment is the close's, which follows it.
    const bool stamped = futimens(slot->fd, kTimeNow) == 0;
    // Only bytes on the disk are stored: when the flush fails they count as not written.
    // fdatasync writes the bytes and what reading them back needs; a time set explicitly
    // just before it counts as such a change of the inode for Linux's generic flush (ext2,
    // ext4 without a journal, FAT) and for XFS, so there the stamp goes with the same flush.
    // A journalling ext4 commits the time with its next journal commit, seconds later: a
    // crash in between can cost the new stamp, never a byte of the block.
    if (fdatasync(slot->fd) != 0) {
      error = Fail(*slot, errno);
    } else {
      slot->stamped = stamped;
      slot->unflushed = false;
      return 0;
    }
  }
  if (done == 0) {  // nothing of it reached the file, which is as it was
    slot->written = wasWritten;
    slot->stamped = wasStamped;
    slot->unflushed = wasUnflushed;
    return error;
  }
  const uint32_t back = done < oldCount ? done : oldCount;
  if (UndoWrite(*slot, offset, old.data(), back, before.st_size, before.st_mtim)) {
    writeBack = WriteBack::Done;
    slot->written = wasWritten;
    slot->stamped = wasStamped;
    slot->unflushed = wasUnflushed;
  } else {
    writeBack = WriteBack::Failed;
  }
  return error;
}

bool HandleTable::UndoWrite(Slot& slot, int64_t offset, const uint8_t* old, uint32_t count,
                            off_t oldSize, const struct timespec& oldTime) {
  const HostFailure cause = lastFailure_;  // the write's, which the caller reports
  auto undoFailed = [&](std::string why) {  // a copy: it may be the note about to go
    lastFailure_ = cause;
    lastFailure_.writeBackCause = std::move(why);
    return false;
  };
  uint32_t done = 0;
  TransferAll(slot, count, done, [&](uint32_t at) {
    return pwrite(slot.fd, old + at, count - at, static_cast<off_t>(offset + at));
  });
  if (done != count) return undoFailed(lastFailure_.cause);
  struct stat now;
  if (fstat(slot.fd, &now) != 0) return undoFailed(std::strerror(errno));
  if (now.st_size > oldSize && ftruncate(slot.fd, oldSize) != 0) {
    return undoFailed(std::strerror(errno));
  }
  // The whole file this time, its length with it, so that the old state is on the disk.
  if (fsync(slot.fd) != 0) return undoFailed(std::strerror(errno));
  // Only a file whose old bytes are back gets its old time back: one that may be damaged
  // must show that it changed. Not getting the time back is no damage.
  const struct timespec times[2] = {{0, UTIME_OMIT}, oldTime};
  futimens(slot.fd, times);
  lastFailure_ = cause;
  return true;
}

uint16_t HandleTable::Seek(int handle, int64_t offset) {
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  if (offset < 0) return ErrGeneralFailure;
  if (lseek(slot->fd, static_cast<off_t>(offset), SEEK_SET) < 0) return Fail(*slot, errno);
  return 0;
}

uint16_t HandleTable::FileSize(int handle, int64_t& size) {
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  struct stat info;
  if (fstat(slot->fd, &info) != 0) return Fail(*slot, errno);
  size = static_cast<int64_t>(info.st_size);
  return 0;
}

uint16_t HandleTable::GetStamp(int handle, uint32_t& packed) {
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  struct stat info;
  if (fstat(slot->fd, &info) != 0) return Fail(*slot, errno);
  packed = StampFromHostTime(static_cast<int64_t>(info.st_mtime));
  return 0;
}

uint16_t HandleTable::SetStamp(int handle, uint32_t packed) {
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  // The host cannot keep a stamp that names no moment (month 0, 24:00 ...).
  const auto seconds = HostTimeFromStamp(packed);
  if (!seconds) return ErrGeneralFailure;
  struct stat info;
  if (fstat(slot->fd, &info) != 0) return Fail(*slot, errno);
  slot->stamped = true;
  if (StampFromHostTime(static_cast<int64_t>(info.st_mtime)) == packed) return 0;
  slot->unflushed = true;
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;  // DOS keeps no access time; the host's stays as it was
  times[1].tv_sec = static_cast<time_t>(*seconds);
  times[1].tv_nsec = 0;
  if (futimens(slot->fd, times) != 0) return Fail(*slot, errno);
  return 0;
}

uint16_t HandleTable::Lock(int handle) {
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  // Readers share the file with each other, never with a writer.
  while (flock(slot->fd, (slot->readOnly ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      NoteFailure(slot->hostPath, "in use by another program (it holds a lock on it)");
      return ErrSharingViolation;
    }
    // A file system without locks (some network shares) is no reason to refuse the file:
    // what a lock would keep out, the checks before a store still find.
    if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) return 0;
    return Fail(*slot, errno);
  }
  return 0;
}

uint16_t HandleTable::CheckSameFile(int handle, const std::string& hostPath) {
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  struct stat open;
  if (fstat(slot->fd, &open) != 0) return Fail(*slot, errno);
  struct stat named;
  if (stat(hostPath.c_str(), &named) != 0 || named.st_dev != open.st_dev ||
      named.st_ino != open.st_ino) {
    NoteFailure(slot->hostPath, "changed since it was read");
    return ErrFileNotFound;
  }
  if ((open.st_mode & S_IWUSR) == 0) {
    NoteFailure(slot->hostPath, ReadOnlyCause);
    return ErrAccessDenied;
  }
  return 0;
}

uint16_t HandleTable::Close(int handle) {
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  uint16_t error = 0;
  // The host stamped the last write; DOS stamps the close. Not being able to is no error.
  if (slot->written && !slot->stamped && futimens(slot->fd, kTimeNow) == 0) {
    slot->unflushed = true;
  }
  // What a store flushed is on the disk already; anything written or stamped since is
  // flushed now, the whole file, so that a lost write-back is reported.
  if (slot->written && slot->unflushed && fsync(slot->fd) != 0) error = Fail(*slot, errno);
  // The descriptor is gone after close() whatever it says; EINTR must not be retried.
  if (close(slot->fd) != 0 && error == 0) error = Fail(*slot, errno);
  *slot = Slot{};
  return error;
}

}  // namespace dos
