/*
 * Reads the 2048-byte user data of a CD image's sectors out of one or more host files. Open fills
 * the file list and records each size; the tracks come afterwards through SetTracks, and until
 * then ReadSector finds no sector and SectorCount gives 0. ReadSector turns a disc sector into a
 * file offset and reads it through ReadRaw, which checks it against the recorded size.
 */
#include "platform/dos/cd_disc.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos/dos_codes.h"
#include "platform/dos/host_error.h"
#include "platform/dos/host_file_io.h"

namespace dos {

failure::Result<std::unique_ptr<CdDisc>> CdDisc::Open(std::string imagePath,
                                                      const std::vector<std::string>& files) {
  std::unique_ptr<CdDisc> disc(new CdDisc(std::move(imagePath)));
  for (const std::string& path : files) {
    File file{path};
    if (const int error = OpenHostFile(path, true, file.fd); error != 0) {
      return HostFault(failure::HostCall::Open, error, path);
    }
    // Listed before it is examined, so that the destructor closes its handle if a later step
    // returns a fault.
    disc->files_.push_back(file);
    HostFileInfo info;
    if (const int error = InfoOfHandle(file.fd, info); error != 0) {
      return HostFault(failure::HostCall::Stat, error, path);
    }
    // A device or FIFO could give bytes without end, or none while it waits.
    if (!info.isRegular) return HostFault(failure::HostCall::Open, EISDIR, path);
    disc->files_.back().size = info.size;
  }
  return disc;
}

CdDisc::~CdDisc() {
  for (const File& file : files_) CloseHostFile(file.fd);
}

failure::Fault CdDisc::Bad(std::string cause) const {
  return BadImageFault(std::move(cause), imagePath_);
}

// Succeeds only with all count bytes, looping over short reads; after a false return data may be
// partly filled.
bool CdDisc::ReadRaw(size_t file, int64_t offset, uint8_t* data, uint32_t count) {
  if (file >= files_.size() || offset < 0 || offset + count > files_[file].size) return false;
  uint32_t done = 0;
  while (done < count) {
    const int64_t got = ReadHostAt(files_[file].fd, data + done, count - done, offset + done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<uint32_t>(got);
  }
  return true;
}

failure::Status CdDisc::ReadSector(uint32_t sector, uint8_t* data) {
  for (const CdTrack& track : tracks_) {
    // The start is compared first because the unsigned subtraction would wrap for a sector before
    // the track.
    if (sector < track.start || sector - track.start >= track.length) continue;
    if (!track.data) {
      return Bad("sector " + std::to_string(sector) + " lies in an audio track");
    }
    // With start 0, skip 0, sectors of 2352 bytes and user data at 16, sector 16 lies at 16 * 2352
    // + 16 = 37648. The product is taken in 64 bits, since files may pass 4 GiB.
    const int64_t offset = track.skip +
                           static_cast<int64_t>(sector - track.start) * track.sectorSize +
                           track.userOffset;
    if (ReadRaw(track.file, offset, data, CdSectorBytes)) return {};
    if (offset + CdSectorBytes > files_[track.file].size) {
      return Bad("truncated: sector " + std::to_string(sector) + " lies beyond the end of " +
                 files_[track.file].path);
    }
    return HostFault(failure::HostCall::Read, errno, files_[track.file].path);
  }
  return Bad("sector " + std::to_string(sector) + " lies outside the image");
}

uint64_t CdDisc::SectorCount() const {
  uint64_t count = 0;
  for (const CdTrack& track : tracks_) {
    // The furthest end counts, not a sum, so audio sectors before it are included though
    // ReadSector refuses them.
    if (track.data) count = std::max<uint64_t>(count, uint64_t{track.start} + track.length);
  }
  return count;
}

failure::Status CdDisc::LockShared() {
  for (const File& file : files_) {
    const int error = LockHost(file.fd, true);
    // Any other locking error is passed over, and the remaining files are still tried.
    if (error == EWOULDBLOCK) return HostFault(failure::HostCall::Lock, error, file.path);
  }
  return {};
}

}  // namespace dos
