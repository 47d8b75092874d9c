// A drive mounted from a FAT floppy or hard-disk image (FAT12, FAT16, FAT32), as DOS sees it
// through the emulator: the 8.3 entries of its folders, the clusters of its files, and a
// store in place, in the clusters a file already has: the image never changes size, no
// cluster is taken or given back, no entry but the file's own changes.
//
// An emulator that has the image mounted keeps it open and reads and writes it by itself,
// without a lock: DOSBox 0.74, staging and DOSBox-X read its sectors through stdio's buffers,
// keep one sector of each file a DOS program has open and write it back when that file is
// closed (0.74 and DOSBox-X also for a file only read), and rewrite a written file's entry at
// its close. A store beside it could be read stale, or undone by such a close. So a store is
// made only while no other program has the image open: checked when the image is locked for
// it and again just before the write (image_holders.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "failure/fault.h"
#include "platform/dos/image_volume.h"

namespace dos {

// How the emulator mounts the image.
struct FatMount {
  // A hard-disk image: the volume is in its first partition. A floppy: the whole image.
  bool partitioned = false;
  // Whether this emulator mounts FAT32 volumes at all; a Kind::NotMounted fault where not.
  bool mountsFat32 = true;
  // DOSBox 0.74's find and its open files give an entry's creation stamp, the forks the
  // modification stamp DOS itself keeps.
  bool showsCreationStamp = false;
};

// The volume, with its boot sector read and checked; a Kind::BadImage fault naming the image
// when its structures cannot be a FAT volume.
failure::Result<std::unique_ptr<ImageVolume>> OpenFatImage(const std::string& hostPath,
                                                           const FatMount& mount);

}  // namespace dos
