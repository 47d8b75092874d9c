// The host calls under the handle table (host_file.h), one small set per host: the table's
// own logic (retries, rollback, stamps, locks) is written once above them. Failures come as
// errno values, which the Windows file maps its errors to.
#pragma once

#include <cstdint>
#include <string>

namespace dos {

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
int OpenHostFile(const std::string& path, bool readOnly, int& fd);
int CloseHostFile(int fd);
int InfoOfHandle(int fd, HostFileInfo& info);
// Follows links: the file a name leads to.
int InfoOfPath(const std::string& path, HostFileInfo& info);

// As read, pread, write and pwrite: the count moved, or -1 with errno set.
int64_t ReadHost(int fd, uint8_t* buffer, uint32_t count);
int64_t ReadHostAt(int fd, uint8_t* buffer, uint32_t count, int64_t offset);
int64_t WriteHost(int fd, const uint8_t* buffer, uint32_t count);
int64_t WriteHostAt(int fd, const uint8_t* buffer, uint32_t count, int64_t offset);
int SeekHost(int fd, int64_t offset);
int TruncateHost(int fd, int64_t size);

// The modification time: to now, to whole seconds, or back to an exact earlier one.
int StampHostNow(int fd);
int StampHostSeconds(int fd, int64_t seconds);
int StampHostExactly(int fd, int64_t mtimeNs);

// A full disk, or a full quota where the host has them.
bool IsNoSpace(int error);

// The bytes and what reading them needs; the whole file with its length.
int FlushHostData(int fd);
int FlushHostFile(int fd);

// A lock without waiting, held until the close: shared among readers, exclusive for a
// writer. 0, EWOULDBLOCK when another program holds it, or why the host has none.
int LockHost(int fd, bool shared);

}  // namespace dos
