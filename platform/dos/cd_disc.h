// A CD-ROM image on the host: its tracks (from a CUE sheet, or the one data track of an ISO
// file) over the host files that hold them, each opened for reading only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "failure/fault.h"
#include "platform/dos/cd_sectors.h"

namespace dos {

// Where one track's sectors stand: from its first sector on the disc, in one host file.
struct CdTrack {
  uint32_t start = 0;       // its first sector on the disc
  uint32_t length = 0;      // sectors
  size_t file = 0;          // index into the disc's files
  int64_t skip = 0;         // byte offset of its first sector in that file
  uint32_t sectorSize = 0;  // bytes of each sector in the file: 2048, 2336, 2352 or 2448
  uint32_t userOffset = 0;  // where the 2048 bytes of user data begin inside one: 0, 16, 24
  bool data = false;        // a data track (MODE1, MODE2); audio has no file system
};

class CdDisc : public CdSectors {
 public:
  // Opens the host files; imagePath names the disc in every fault. A file that cannot be
  // opened is a fault of its kind (Kind::NotFound for a missing one) naming that file.
  static failure::Result<std::unique_ptr<CdDisc>> Open(std::string imagePath,
                                                       const std::vector<std::string>& files);
  ~CdDisc() override;
  CdDisc(const CdDisc&) = delete;
  CdDisc& operator=(const CdDisc&) = delete;

  // The byte length of each file, in the order given to Open.
  int64_t FileSize(size_t file) const { return files_[file].size; }
  // The tracks in disc order; those of one file follow each other in it.
  void SetTracks(std::vector<CdTrack> tracks) { tracks_ = std::move(tracks); }
  const std::vector<CdTrack>& Tracks() const { return tracks_; }
  // The user data of a sector at a byte offset of a file, for telling a layout apart.
  bool ReadRaw(size_t file, int64_t offset, uint8_t* data, uint32_t count);

  failure::Status ReadSector(uint32_t sector, uint8_t* data) override;
  uint64_t SectorCount() const override;
  failure::Status LockShared() override;

 private:
  struct File {
    std::string path;
    int fd = -1;
    int64_t size = 0;
  };
  explicit CdDisc(std::string imagePath) : imagePath_(std::move(imagePath)) {}
  failure::Fault Bad(std::string cause) const;

  std::string imagePath_;
  std::vector<File> files_;
  std::vector<CdTrack> tracks_;
};

}  // namespace dos
