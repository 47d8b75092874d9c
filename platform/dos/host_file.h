// Open files of a DOS machine: small handle numbers over host file descriptors.
//
// Handles are numbered as DOS numbers them, from 5 (0-4 are the standard devices), up to the
// 20 of a usual FILES=20; the table closes whatever is still open when it goes. Every failure
// also leaves what the host said, with the host file, for a line on standard error: DOS codes
// are all a DOS program gets, and they cannot tell "Permission denied" from a read-only file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/dos/dos_codes.h"
#include "platform/dos/host_file_view.h"

namespace dos {

// Without owner write permission a file has DOS's read-only attribute, also for root, who
// could write it anyway; said so on standard error, as no host error names it.
inline constexpr const char* ReadOnlyCause = "read-only (its owner has no write permission)";

class HandleTable {
 public:
  static constexpr int FirstHandle = 5;
  static constexpr int HandleCount = 15;

  HandleTable();
  ~HandleTable();
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;

  // Opens an existing regular file. Never waits on a FIFO or device; for reading and writing,
  // a file whose owner may not write it is refused with ErrAccessDenied, even for root.
  uint16_t Open(const std::string& hostPath, int& handle, Access access = Access::ReadWrite);
  // Reads and writes go on after partial transfers and interrupted calls until count bytes,
  // the end of the file, or a full disk (a short count, as DOS gives it).
  uint16_t Read(int handle, uint8_t* buffer, uint32_t count, uint32_t& done);
  uint16_t Write(int handle, const uint8_t* buffer, uint32_t count, uint32_t& done);
  // Reads at an absolute offset in one host call, as Read does; the position stays as it was.
  uint16_t ReadAt(int handle, int64_t offset, uint8_t* buffer, uint32_t count, uint32_t& done);
  // A view of the first size bytes of the open file; null for a handle not open, or where the
  // host gives none.
  std::unique_ptr<HostFileView> View(int handle, int64_t size);
  // Writes at an absolute offset, stamps and flushes to the disk in one flush; all of it or,
  // as far as the host lets, nothing: see Dos::WriteAt.
  uint16_t WriteAt(int handle, int64_t offset, const uint8_t* buffer, uint32_t count,
                   uint32_t& done, WriteBack& writeBack);
  uint16_t Seek(int handle, int64_t offset);
  uint16_t FileSize(int handle, int64_t& size);
  uint16_t GetStamp(int handle, uint32_t& packed);
  // A stamp the file already has, to DOS's two seconds, leaves the host's finer time alone.
  uint16_t SetStamp(int handle, uint32_t packed);
  // An advisory lock on the file, taken without waiting and held until the close: shared for
  // a file opened for reading only (shows share it with each other), exclusive otherwise.
  uint16_t Lock(int handle);
  // 0 when hostPath is the very file open under the handle and its owner may still write
  // it; ErrAccessDenied when it has become read-only; ErrFileNotFound when hostPath is no
  // file any more or another one.
  uint16_t CheckSameFile(int handle, const std::string& hostPath);
  // As DOS does, a file written since its stamp was last set gets the time of the close. A
  // file written or stamped since its last flush is flushed before it is closed, so a lost
  // write-back is reported.
  uint16_t Close(int handle);

  // The host file open under the handle; empty for a handle not open.
  std::string HostPath(int handle) const;
  const HostFailure& LastFailure() const { return lastFailure_; }
  // Records a failure found above the host calls (a name that leads nowhere, a refusal).
  void NoteFailure(std::string path, std::string cause);

 private:
  struct Slot {
    int fd = -1;
    bool written = false;
    bool stamped = false;  // a stamp was set after the last write: the close keeps it
    std::string hostPath;
    bool readOnly = false;   // opened for reading only: its lock is a shared one
    bool unflushed = false;  // written or stamped since the last flush: the close flushes
  };
  Slot* Find(int handle);
  // The DOS code of a host error, noting the error as the slot's last failure.
  uint16_t Fail(const Slot& slot, int error);
  // Another program has the file: a writer while we read, anyone while we write.
  uint16_t InUse(const Slot& slot);
  // Repeats transfer(doneSoFar) until count bytes went; the one loop of every read and write.
  template <typename Transfer>
  uint16_t TransferAll(Slot& slot, uint32_t count, uint32_t& done, Transfer transfer);
  // Puts back what a failed WriteAt changed; false, with the cause noted, when it cannot.
  bool UndoWrite(Slot& slot, int64_t offset, const uint8_t* old, uint32_t written, int64_t oldSize,
                 int64_t oldTimeNs);

  std::array<Slot, HandleCount> slots_;
  HostFailure lastFailure_;
};

}  // namespace dos
