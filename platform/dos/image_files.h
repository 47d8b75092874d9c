// Open files on drives mounted from disk images: handles over a volume's entry, numbered
// apart from the host files' handles so that the DOS machine tells the two by number alone.
//
// A store goes into the file's clusters as they are (Write in place, within its length) with
// the entry's stamp set to the time of the change in the same flush, as a folder drive's
// file gets it; the image is locked for as long as the file is open.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "failure/fault.h"
#include "platform/dos/dos_codes.h"
#include "platform/dos/image_volume.h"

namespace dos {

class ImageFiles {
 public:
  static constexpr int FirstHandle = 40;
  static constexpr int HandleCount = 15;

  static bool Owns(int handle) {
    return handle >= FirstHandle && handle < FirstHandle + HandleCount;
  }

  // Opens the entry of the volume; for reading and writing, a file with the read-only
  // attribute, a folder or an image the host does not let us write gives AccessDenied.
  failure::Result<int> Open(std::shared_ptr<ImageVolume> volume, const VolumeEntry& entry,
                            Access access);
  failure::Result<uint32_t> Read(int handle, uint8_t* buffer, uint32_t count);
  failure::Result<uint32_t> ReadAt(int handle, int64_t offset, uint8_t* buffer, uint32_t count);
  // Only in place: the bytes must lie within the file as it is.
  failure::Status WriteAt(int handle, int64_t offset, const uint8_t* data, uint32_t count);
  failure::Status Seek(int handle, int64_t offset);
  failure::Result<int64_t> FileSize(int handle);
  failure::Result<uint32_t> GetStamp(int handle);
  failure::Status SetStamp(int handle, uint32_t packed);
  // Shared for a file opened for reading only, exclusive otherwise; held until the close.
  failure::Status Lock(int handle);
  // Whether the entry found under a name now is the very one open under the handle.
  bool IsSame(int handle, const ImageVolume& volume, const VolumeEntry& entry) const;
  failure::Status Close(int handle);
  // The host file that holds the file, the image, for what the user is told of it beside its
  // DOS name; empty for a handle not open.
  std::string Describe(int handle) const;

 private:
  struct Slot {
    std::shared_ptr<ImageVolume> volume;
    VolumeEntry entry;
    Access access = Access::ReadOnly;
    int64_t position = 0;
  };
  failure::Result<Slot*> Find(int handle);
  std::array<Slot, HandleCount> slots_;
};

}  // namespace dos
