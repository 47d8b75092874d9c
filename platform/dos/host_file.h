// Open files of a DOS machine: small handle numbers over host file descriptors.
//
// Handles are numbered as DOS numbers them, from 5 (0-4 are the standard devices), up to the
// 20 of a usual FILES=20; the table closes whatever is still open when it goes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/dos/dos.h"

namespace dos {

class HandleTable {
 public:
  static constexpr int FirstHandle = 5;
  static constexpr int HandleCount = 15;

  HandleTable() = default;
  ~HandleTable();
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;

  // Opens an existing regular file. Never waits on a FIFO or device; for reading and writing,
  // a file whose owner may not write it is refused with ErrAccessDenied, even for root.
  uint16_t Open(const std::string& hostPath, int& handle, Access access = Access::ReadWrite);
  // Both go on after partial transfers and interrupted calls until count bytes or the end.
  uint16_t Read(int handle, uint8_t* buffer, uint32_t count, uint32_t& done);
  uint16_t Write(int handle, const uint8_t* buffer, uint32_t count, uint32_t& done);
  // Reads at an absolute offset in one host call, as Read does; the position stays as it was.
  uint16_t ReadAt(int handle, int64_t offset, uint8_t* buffer, uint32_t count, uint32_t& done);
  uint16_t Seek(int handle, int64_t offset);
  uint16_t FileSize(int handle, int64_t& size);
  uint16_t GetStamp(int handle, uint32_t& packed);
  // A stamp the file already has, to DOS's two seconds, leaves the host's finer time alone.
  uint16_t SetStamp(int handle, uint32_t packed);
  // As DOS does, a file written since its stamp was last set gets the time of the close. A
  // written file is flushed to the disk before it is closed, so a lost write-back is reported.
  uint16_t Close(int handle);

 private:
  struct Slot {
    int fd = -1;
    bool written = false;
    bool stamped = false;  // a stamp was set after the last write: the close keeps it
  };
  Slot* Find(int handle);
  std::array<Slot, HandleCount> slots_;
};

}  // namespace dos
