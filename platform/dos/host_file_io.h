// The host calls under the handle table (host_file.h), one small set per host: the table's
// own logic (retries, rollback, stamps, locks) is written once above them. Failures come as
// a HostError: the errno value that logic asks (the Windows file maps its errors to one), and
// on Windows the Windows error itself, which the fault keeps with Windows' own words.
#pragma once

#include <cstdint>
#include <string>

#include "failure/fault.h"

namespace dos {

struct HostError {
  int errnoValue = 0;
  unsigned long windowsError = 0;  // 0 on POSIX, and for a refusal of ours

  HostError(int value = 0) : errnoValue(value) {}  // from errno alone
  HostError(int value, unsigned long windows) : errnoValue(value), windowsError(windows) {}
  operator int() const { return errnoValue; }  // for code that asks errno alone
};

// The error of the transfer that just returned -1 (errno, GetLastError).
HostError LastHostError();

// The fault of a host call that failed with error, about hostPath.
failure::Fault HostCallFault(failure::HostCall call, HostError error, std::string hostPath);

struct HostFileInfo {
  bool isDirectory = false;
  bool isRegular = false;
  // Without it the file is read-only for DOS (no owner write permission; the read-only
  // attribute on Windows).
  bool ownerWritable = false;
  int64_t size = 0;
  int64_t mtimeSeconds = 0;
  int64_t mtimeNs = 0;  // the whole modification time, to give it back exactly
  uint64_t device = 0;  // with fileId: the same file, whatever its name
  uint64_t fileId = 0;
};

// Ignores the file-size limit's signal where the host has one, so that a write beyond it
// fails and can be undone instead of killing the program.
void IgnoreFileSizeSignal();

// Opens an existing file for reading (and writing) without waiting on a FIFO or device and
// never as one of the standard descriptors 0-2: 0 or an errno value.
HostError OpenHostFile(const std::string& path, bool readOnly, int& fd);
HostError CloseHostFile(int fd);
HostError InfoOfHandle(int fd, HostFileInfo& info);
// Follows links: the file a name leads to.
HostError InfoOfPath(const std::string& path, HostFileInfo& info);

// As read, pread, write and pwrite: the count moved, or -1 with errno set.
int64_t ReadHost(int fd, uint8_t* buffer, uint32_t count);
int64_t ReadHostAt(int fd, uint8_t* buffer, uint32_t count, int64_t offset);
int64_t WriteHost(int fd, const uint8_t* buffer, uint32_t count);
int64_t WriteHostAt(int fd, const uint8_t* buffer, uint32_t count, int64_t offset);
HostError SeekHost(int fd, int64_t offset);
HostError TruncateHost(int fd, int64_t size);

// The modification time: to now, to whole seconds, or back to an exact earlier one.
HostError StampHostNow(int fd);
HostError StampHostSeconds(int fd, int64_t seconds);
HostError StampHostExactly(int fd, int64_t mtimeNs);

// A full disk, or a full quota where the host has them.
bool IsNoSpace(int error);

// The bytes and what reading them needs; the whole file with its length.
HostError FlushHostData(int fd);
HostError FlushHostFile(int fd);

// A lock without waiting, held until the close: shared among readers, exclusive for a
// writer. 0, EWOULDBLOCK when another program holds it, or why the host has none.
HostError LockHost(int fd, bool shared);

}  // namespace dos
