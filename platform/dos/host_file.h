// Open files of a DOS machine: small handle numbers over host file descriptors.
//
// Handles are numbered as DOS numbers them, from 5 (0-4 are the standard devices), up to the
// 20 of a usual FILES=20; the table closes whatever is still open when it goes. Every failure
// comes back as a fault that holds, besides the DOS code, what the host said and of which
// file: DOS codes are all a DOS program gets, and they cannot tell "Permission denied" from a
// read-only file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "failure/fault.h"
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

  // Opens an existing regular file and gives its handle. Never waits on a FIFO or device; for
  // reading and writing, a file whose owner may not write it is refused with ErrAccessDenied,
  // even for root.
  failure::Result<int> Open(const std::string& hostPath, Access access = Access::ReadWrite);
  // Reads and writes go on after partial transfers and interrupted calls until count bytes,
  // the end of the file, or a full disk (a short count, as DOS gives it); each gives the count
  // moved.
  failure::Result<uint32_t> Read(int handle, uint8_t* buffer, uint32_t count);
  failure::Result<uint32_t> Write(int handle, const uint8_t* buffer, uint32_t count);
  // Reads at an absolute offset in one host call, as Read does; the position stays as it was.
  failure::Result<uint32_t> ReadAt(int handle, int64_t offset, uint8_t* buffer, uint32_t count);
  // A view of the first size bytes of the open file; null for a handle not open, or where the
  // host gives none.
  std::unique_ptr<HostFileView> View(int handle, int64_t size);
  // Writes at an absolute offset, stamps and flushes to the disk in one flush; all of it or,
  // as far as the host lets, nothing: see Dos::WriteAt.
  failure::Status WriteAt(int handle, int64_t offset, const uint8_t* buffer, uint32_t count);
  failure::Status Seek(int handle, int64_t offset);
  failure::Result<int64_t> FileSize(int handle);
  failure::Result<uint32_t> GetStamp(int handle);
  // A stamp the file already has, to DOS's two seconds, leaves the host's finer time alone.
  failure::Status SetStamp(int handle, uint32_t packed);
  // An advisory lock on the file, taken without waiting and held until the close: shared for
  // a file opened for reading only (shows share it with each other), exclusive otherwise.
  failure::Status Lock(int handle);
  // Success when hostPath is the very file open under the handle and its owner may still
  // write it; Kind::ReadOnly (ErrAccessDenied) when it has become read-only; Kind::Changed
  // (ErrFileNotFound) when hostPath is no file any more or another one.
  failure::Status CheckSameFile(int handle, const std::string& hostPath);
  // As DOS does, a file written since its stamp was last set gets the time of the close. A
  // file written or stamped since its last flush is flushed before it is closed, so a lost
  // write-back is reported.
  failure::Status Close(int handle);

  // The host file open under the handle; empty for a handle not open.
  std::string HostPath(int handle) const;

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
  // The open slot of the handle, or the fault DOS gives for one not open.
  failure::Result<Slot*> Opened(int handle);
  // Another program has the file: a writer while we read, anyone while we write.
  static failure::Fault InUse(const Slot& slot);
  // Repeats transfer(doneSoFar) until count bytes went; the one loop of every read and write.
  // done counts what went, also when a fault ends it. A full disk ends it short, without a
  // fault, the host's words kept in noSpace where the caller wants them.
  template <typename Transfer>
  failure::Status TransferAll(Slot& slot, failure::HostCall call, uint32_t count, uint32_t& done,
                              Transfer transfer, failure::Fault* noSpace = nullptr);
  template <typename Transfer>
  failure::Result<uint32_t> Transferred(Slot& slot, failure::HostCall call, uint32_t count,
                                        Transfer transfer);
  // Puts back what a failed WriteAt changed; the fault of the step that could not.
  failure::Status UndoWrite(Slot& slot, int64_t offset, const uint8_t* old, uint32_t written,
                            int64_t oldSize, int64_t oldTimeNs);
  // The write itself, its stamp and its flush; the fault, its cause saying how far it got.
  failure::Status WriteAndFlush(Slot& slot, int64_t offset, const uint8_t* buffer, uint32_t count,
                                uint32_t& done);

  std::array<Slot, HandleCount> slots_;
};

}  // namespace dos
