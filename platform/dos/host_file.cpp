#include "platform/dos/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/dos.h"
#include "platform/dos/host_error.h"
#include "platform/dos/packed_time.h"

namespace dos {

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

uint16_t HandleTable::Open(const std::string& hostPath, int& handle, Access access) {
  size_t index = 0;
  while (index < slots_.size() && slots_[index].fd >= 0) ++index;
  if (index == slots_.size()) return ErrTooManyOpenFiles;

  // O_NONBLOCK so that a FIFO or device put there since it was looked up cannot hold us.
  const int mode = access == Access::ReadOnly ? O_RDONLY : O_RDWR;
  const int fd = open(hostPath.c_str(), mode | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return DosErrorFromErrno(errno);
  struct stat info;
  uint16_t error = 0;
  if (fstat(fd, &info) != 0) {
    error = DosErrorFromErrno(errno);
  } else if (S_ISDIR(info.st_mode)) {
    error = ErrAccessDenied;
  } else if (!S_ISREG(info.st_mode)) {
    error = ErrFileNotFound;
  } else if (access == Access::ReadWrite && (info.st_mode & S_IWUSR) == 0) {
    error = ErrAccessDenied;  // the read-only attribute holds even when root could write
  } else {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      error = DosErrorFromErrno(errno);
    }
  }
  if (error != 0) {
    close(fd);
    return error;
  }
  slots_[index] = Slot{fd, false};
  handle = FirstHandle + static_cast<int>(index);
  return 0;
}

uint16_t HandleTable::Read(int handle, uint8_t* buffer, uint32_t count, uint32_t& done) {
  done = 0;
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  while (done < count) {
    const ssize_t n = read(slot->fd, buffer + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return DosErrorFromErrno(errno);
    }
    if (n == 0) break;  // end of file: DOS gives the shorter count without an error
    done += static_cast<uint32_t>(n);
  }
  return 0;
}

uint16_t HandleTable::ReadAt(int handle, int64_t offset, uint8_t* buffer, uint32_t count,
                            uint32_t& done) {
  done = 0;
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  if (offset < 0) return ErrGeneralFailure;
  while (done < count) {
    const ssize_t n =
        pread(slot->fd, buffer + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return DosErrorFromErrno(errno);
    }
    if (n == 0) break;
    done += static_cast<uint32_t>(n);
  }
  return 0;
}

uint16_t HandleTable::Write(int handle, const uint8_t* buffer, uint32_t count, uint32_t& done) {
  done = 0;
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  while (done < count) {
    const ssize_t n = write(slot->fd, buffer + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // A full disk is a short count in DOS, not an error; the caller sees what was written.
      if (errno == ENOSPC || errno == EDQUOT) break;
      return DosErrorFromErrno(errno);
    }
    slot->written = true;
    slot->stamped = false;
    if (n == 0) break;
    done += static_cast<uint32_t>(n);
  }
  return 0;
}

uint16_t HandleTable::Seek(int handle, int64_t offset) {
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  if (offset < 0) return ErrGeneralFailure;
  if (lseek(slot->fd, static_cast<off_t>(offset), SEEK_SET) < 0) return DosErrorFromErrno(errno);
  return 0;
}

uint16_t HandleTable::FileSize(int handle, int64_t& size) {
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  struct stat info;
  if (fstat(slot->fd, &info) != 0) return DosErrorFromErrno(errno);
  size = static_cast<int64_t>(info.st_size);
  return 0;
}

uint16_t HandleTable::GetStamp(int handle, uint32_t& packed) {
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  struct stat info;
  if (fstat(slot->fd, &info) != 0) return DosErrorFromErrno(errno);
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
  if (fstat(slot->fd, &info) != 0) return DosErrorFromErrno(errno);
  slot->stamped = true;
  if (StampFromHostTime(static_cast<int64_t>(info.st_mtime)) == packed) return 0;
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;  // DOS keeps no access time; the host's stays as it was
  times[1].tv_sec = static_cast<time_t>(*seconds);
  times[1].tv_nsec = 0;
  if (futimens(slot->fd, times) != 0) return DosErrorFromErrno(errno);
  return 0;
}

uint16_t HandleTable::Close(int handle) {
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  uint16_t error = 0;
  if (slot->written && !slot->stamped) {
    // The host stamped the last write; DOS stamps the close. Not being able to is no error.
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = 0;
    times[1].tv_nsec = UTIME_NOW;
    futimens(slot->fd, times);
  }
  if (slot->written && fsync(slot->fd) != 0) error = DosErrorFromErrno(errno);
  // The descriptor is gone after close() whatever it says; EINTR must not be retried.
  if (close(slot->fd) != 0 && error == 0) error = DosErrorFromErrno(errno);
  *slot = Slot{};
  return error;
}

}  // namespace dos
