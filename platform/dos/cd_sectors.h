// The sectors of a CD-ROM as the emulator reads them for its file system: the 2048 bytes of
// user data of a sector of a data track, found by the sector's number on the whole disc.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "failure/fault.h"
#include "platform/dos/dos_codes.h"
#include "platform/dos/host_error.h"

namespace dos {

inline constexpr uint32_t CdSectorBytes = 2048;

// The fault of an image whose structures lie or leave it: DOS gets a general failure.
inline failure::Fault BadImageFault(std::string cause, std::string hostPath) {
  return RuleFault(failure::Kind::BadImage, ErrGeneralFailure, std::move(cause),
                   std::move(hostPath));
}

class CdSectors {
 public:
  virtual ~CdSectors() = default;
  // The user data of one sector into data (CdSectorBytes). A sector no data track holds, or
  // one the image file is too short for, is a Kind::BadImage fault naming the image.
  virtual failure::Status ReadSector(uint32_t sector, uint8_t* data) = 0;
  // One past the last sector a data track holds.
  virtual uint64_t SectorCount() const = 0;
  // A shared lock on every file of the image against an installer that would write it.
  virtual failure::Status LockShared() = 0;
};

}  // namespace dos
