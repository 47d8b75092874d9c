// An ISO 9660 file system on a CD-ROM image, read as the user's emulator reads it: the
// primary volume descriptor, then each folder's records from the root down, sector by
// sector. The path table is not read (the emulators do not). Read-only, as the drive is in
// the emulator.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "failure/fault.h"
#include "platform/dos/cd_rules.h"
#include "platform/dos/cd_sectors.h"
#include "platform/dos/image_volume.h"
#include "platform/dos/iso_record.h"

namespace dos {

// The answer the emulator gives a DOS program that writes to a file of a CD-ROM drive (the
// open for reading and writing succeeds there; the write fails), and to one that sets its
// date and time.
inline constexpr uint16_t CdWriteRefusal = ErrAccessDenied;

class IsoVolume : public ImageVolume {
 public:
  // The file system on sectors; a Kind::BadImage fault when the image has no primary volume
  // descriptor (or High Sierra's, for the forks) where the variant looks, or its root record
  // lies.
  static failure::Result<std::unique_ptr<IsoVolume>> Open(std::string imagePath,
                                                          std::string description,
                                                          std::unique_ptr<CdSectors> sectors,
                                                          Variant variant);

  const std::string& ImagePath() const override { return imagePath_; }
  std::string Describe() const override { return description_; }
  bool Writable() const override { return false; }
  failure::Fault WriteRefusal() const override { return Refused(); }
  failure::Result<std::vector<VolumeEntry>> List(const std::vector<std::string>& folder) override;
  failure::Result<uint64_t> Read(const VolumeEntry& file, uint64_t offset, uint8_t* buffer,
                                 uint64_t count) override;
  failure::Status Write(const VolumeEntry& file, uint64_t offset, const uint8_t* data,
                        uint64_t count, uint32_t stamp) override;
  failure::Status SetStamp(const VolumeEntry& file, uint32_t stamp) override;
  failure::Status Lock(bool exclusive) override;

 private:
  IsoVolume(std::string imagePath, std::string description, std::unique_ptr<CdSectors> sectors,
            CdRules rules)
      : imagePath_(std::move(imagePath)),
        description_(std::move(description)),
        sectors_(std::move(sectors)),
        rules_(rules) {}
  failure::Status FindRoot();
  // Every record of a folder, in the order they stand, up to where the emulator stops.
  failure::Result<std::vector<IsoRecord>> Records(const IsoRecord& folder);
  failure::Fault Bad(std::string cause) const;
  failure::Fault Refused() const;

  std::string imagePath_;
  std::string description_;
  std::unique_ptr<CdSectors> sectors_;
  CdRules rules_;
  IsoRecord root_;
  RecordFormat format_ = RecordFormat::Iso9660;
};

}  // namespace dos
