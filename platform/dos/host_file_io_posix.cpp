#include "platform/dos/host_file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <utility>

#include "platform/dos/host_error.h"

namespace dos {
namespace {

void Fill(const struct stat& st, HostFileInfo& info) {
  info.isDirectory = S_ISDIR(st.st_mode);
  info.isRegular = S_ISREG(st.st_mode);
  info.ownerWritable = (st.st_mode & S_IWUSR) != 0;
  info.size = static_cast<int64_t>(st.st_size);
  info.mtimeSeconds = static_cast<int64_t>(st.st_mtim.tv_sec);
  info.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  info.device = static_cast<uint64_t>(st.st_dev);
  info.fileId = static_cast<uint64_t>(st.st_ino);
}

int Result(int returned) { return returned == 0 ? 0 : errno; }

// The modification time set, the access time left as it was: DOS keeps none.
int SetModified(int fd, struct timespec modified) {
  const struct timespec times[2] = {{0, UTIME_OMIT}, modified};
  return Result(futimens(fd, times));
}

}  // namespace

HostError LastHostError() { return HostError(errno); }

failure::Fault HostCallFault(failure::HostCall call, HostError error, std::string hostPath) {
  return HostFault(call, error.errnoValue, std::move(hostPath));
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

HostError OpenHostFile(const std::string& path, bool readOnly, int& fd) {
  // O_NONBLOCK so that a FIFO or device put there since it was looked up cannot hold us.
  fd = open(path.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  // A program started with standard input, output or error closed (2>&-) would get that
  // number for the file, and its messages would be written into the executable. The file is
  // moved above them, as DOS keeps handles 0 to 4 for its standard devices.
  if (fd <= STDERR_FILENO) {
    const int above = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int error = errno;
    close(fd);
    fd = above;
    if (fd < 0) return error;
  }
  // A regular file is read and written as any other once it is known to be one.
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      const int error = errno;
      close(fd);
      fd = -1;
      return error;
    }
  }
  return 0;
}

HostError CloseHostFile(int fd) { return Result(close(fd)); }

HostError InfoOfHandle(int fd, HostFileInfo& info) {
  struct stat st;
  if (fstat(fd, &st) != 0) return errno;
  Fill(st, info);
  return 0;
}

HostError InfoOfPath(const std::string& path, HostFileInfo& info) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return errno;
  Fill(st, info);
  return 0;
}

int64_t ReadHost(int fd, uint8_t* buffer, uint32_t count) { return read(fd, buffer, count); }

int64_t ReadHostAt(int fd, uint8_t* buffer, uint32_t count, int64_t offset) {
  return pread(fd, buffer, count, static_cast<off_t>(offset));
}

int64_t WriteHost(int fd, const uint8_t* buffer, uint32_t count) {
  return write(fd, buffer, count);
}

int64_t WriteHostAt(int fd, const uint8_t* buffer, uint32_t count, int64_t offset) {
  return pwrite(fd, buffer, count, static_cast<off_t>(offset));
}

HostError SeekHost(int fd, int64_t offset) {
  return lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0 ? errno : 0;
}

HostError TruncateHost(int fd, int64_t size) {
  return Result(ftruncate(fd, static_cast<off_t>(size)));
}

HostError StampHostNow(int fd) { return SetModified(fd, {0, UTIME_NOW}); }

HostError StampHostSeconds(int fd, int64_t seconds) {
  return SetModified(fd, {static_cast<time_t>(seconds), 0});
}

HostError StampHostExactly(int fd, int64_t mtimeNs) {
  return SetModified(fd, {static_cast<time_t>(mtimeNs / 1000000000), mtimeNs % 1000000000});
}

bool IsNoSpace(int error) { return error == ENOSPC || error == EDQUOT; }

// fdatasync writes the bytes and what reading them back needs; a time set explicitly just
// before it counts as such a change of the inode for Linux's generic flush (ext2, ext4 without
// a journal, FAT) and for XFS, so there the stamp goes with the same flush. A journalling ext4
// commits the time with its next journal commit, seconds later: a crash in between can cost
// the new stamp, never a byte of the block.
HostError FlushHostData(int fd) { return Result(fdatasync(fd)); }

HostError FlushHostFile(int fd) { return Result(fsync(fd)); }

HostError LockHost(int fd, bool shared) {
  return Result(flock(fd, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB));
}

}  // namespace dos
