// A drive the emulator mounts from a disk image (imgmount): a FAT floppy or hard-disk image, or
// an ISO 9660 CD-ROM image (alone or through a CUE sheet). The DOS machine above it is the same
// as for a host folder; what differs is where the names and bytes come from: the image's own
// directory entries, which carry their 8.3 names, attributes and stamps, and the clusters or
// sectors of each file.
//
// Every call reads the image anew where it must (a file written by the emulator a moment ago is
// seen) and touches only the sectors it needs, so a lookup on a 4 GiB image stays small. A
// structure that lies (a chain that loops or leaves the image, a size beyond its chain) is a
// Kind::BadImage fault naming the image, never a shorter folder or a read past the image.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "failure/fault.h"
#include "platform/dos/dos_codes.h"

namespace dos {

// One entry of a folder of the image, as DOS finds it there.
struct VolumeEntry {
  std::string name;        // "README.TXT": the 8.3 name in CP437 as DOS sees it
  uint8_t attributes = 0;  // as this emulator's find reports them
  uint32_t stamp = 0;      // packed DOS date (high 16 bits) and time
  uint64_t size = 0;       // bytes of a file; 0 for a folder
  uint64_t where = 0;      // the volume's own reference to the entry, for reading and writing it
};

class ImageVolume {
 public:
  virtual ~ImageVolume() = default;

  // The image's host path, for --drives and for every fault's hostPath.
  virtual const std::string& ImagePath() const = 0;
  // "FAT12 floppy", "FAT16 hard disk", "ISO 9660 CD-ROM": what --drives says of it.
  virtual std::string Describe() const = 0;
  // False for a CD-ROM: a write is refused with the answer the emulator gives.
  virtual bool Writable() const = 0;
  // The fault that refuses opening one of its files for writing when it is not Writable(): a
  // CD-ROM says it is one; an image the host lets us only read says that.
  virtual failure::Fault WriteRefusal() const {
    return {failure::Kind::AccessDenied,
            ErrAccessDenied,
            failure::HostCall::None,
            0,
            "the image may not be written on the host",
            ImagePath(),
            {}};
  }

  // The entries of the folder the components lead to from the root (no components: the root),
  // in the order they stand in the image; ".", "..", volume labels, deleted entries and
  // long-name entries are not there.
  virtual failure::Result<std::vector<VolumeEntry>> List(
      const std::vector<std::string>& folder) = 0;
  // Up to count bytes of the file from offset; fewer only at its end.
  virtual failure::Result<uint64_t> Read(const VolumeEntry& file, uint64_t offset, uint8_t* buffer,
                                         uint64_t count) = 0;
  // Writes count bytes at offset inside the file's present length, in the clusters of its
  // chain, and gives the entry the modification stamp (the time of the change, as a folder
  // drive's file gets it), after checking that the entry still is what was listed. Bytes and
  // stamp go to the disk in one flush; when not all of it gets there the old bytes and stamp
  // are put back, and the fault's cause ends in how that went, as a folder drive's file
  // says it: "; nothing written", "; the old bytes are back", or which bytes may be damaged.
  // A Kind::Changed fault when the entry is no longer the one listed.
  virtual failure::Status Write(const VolumeEntry& file, uint64_t offset, const uint8_t* data,
                                uint64_t count, uint32_t stamp) = 0;
  // Sets the entry's modification date and time; nothing else of the image changes.
  virtual failure::Status SetStamp(const VolumeEntry& file, uint32_t stamp) = 0;
  // Locks the image against a second installer until the volume goes: shared for reading,
  // exclusive for a store. A Kind::Locked fault while another holds it.
  virtual failure::Status Lock(bool exclusive) = 0;
};

}  // namespace dos
