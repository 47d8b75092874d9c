// The drives of a DOS machine that are mounted from disk images: their volumes, and the
// lookups, listings and opens on them in the terms of the machine's folder drives, so that
// the machine above handles both alike.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "failure/fault.h"
#include "platform/dos/dos_codes.h"
#include "platform/dos/dos_name.h"
#include "platform/dos/emulator_variant.h"
#include "platform/dos/host_lookup.h"
#include "platform/dos/image_files.h"
#include "platform/dos/image_lookup.h"
#include "platform/dos/image_volume.h"

namespace dos {

class ImageDrives {
 public:
  void Mount(uint8_t drive, std::shared_ptr<ImageVolume> volume) { volumes_[drive] = volume; }
  bool Has(uint8_t drive) const { return drive < 26 && volumes_[drive] != nullptr; }
  ImageVolume& Volume(uint8_t drive) const { return *volumes_[drive]; }

  // The entry the components lead to on the drive, as a folder drive's lookup gives it.
  failure::Result<HostEntry> LookUp(uint8_t drive, const Components& components,
                                    Variant variant) const;
  // The entries of a folder found by LookUp.
  failure::Result<std::vector<ImageListed>> List(const HostEntry& folder, Variant variant) const;
  // Opens a file found by LookUp: a folder, or a read-only entry for writing, is refused as
  // DOS refuses it.
  failure::Result<int> Open(const HostEntry& file, Access access);
  // The attributes of what LookUp found, as find gives them.
  static uint8_t AttributesOf(const HostEntry& found);
  // Whether the name found now is the very file open under the handle, and DOS would still
  // let it be written.
  failure::Status CheckStillNamed(int handle, const failure::Result<HostEntry>& found) const;

  ImageFiles& Files() { return files_; }
  const ImageFiles& Files() const { return files_; }

 private:
  std::array<std::shared_ptr<ImageVolume>, 26> volumes_;
  ImageFiles files_;
};

}  // namespace dos
