// ISO 9660 images made by the real tools (genisoimage, xorriso) with Joliet and Rock Ridge
// names beside the level-1 ones, the same sectors written raw for a CUE/BIN pair, and the
// few places of an image a test changes to make it lie.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace testsupport {

enum class IsoMaker { Genisoimage, Xorriso };
const char* IsoMakerName(IsoMaker maker);

// Makes image from the folder source, its dates recorded in UTC; hidden names files (as
// the maker's paths, genisoimage only) to be flagged hidden. False when the tool fails.
bool MakeIso(IsoMaker maker, const std::string& source, const std::string& image,
             const std::vector<std::string>& hidden = {});

// The image's sectors of 2048 bytes as raw sectors of 2352: sync, header (and the MODE2
// subheader of form 1), the user data, zeros for the error codes.
enum class RawMode { Mode1, Mode2 };
Bytes RawSectors(const Bytes& iso, RawMode mode);

// A small level-1 image written byte by byte, for a host without the tools (Windows): the
// files in the root and in one folder CDFILES, each "NAME.EXT;1", dated 2001-02-03 04:05:06.
struct HandFile {
  std::string ident;  // "README.TXT;1"
  Bytes bytes;
  bool inFolder = false;
};
// highSierra: the same in High Sierra's layout ("CDROM", the records' flags a byte earlier).
Bytes HandMadeIso(const std::vector<HandFile>& files, bool highSierra = false);

inline constexpr size_t IsoSector = 2048;
uint32_t Le32At(const Bytes& bytes, size_t offset);
void PutLe32(Bytes& bytes, size_t offset, uint32_t value);
// The root folder's first sector, from the primary volume descriptor.
uint32_t RootExtent(const Bytes& iso);
// The byte offset of the record in the folder's first sector whose identifier begins so.
size_t RecordOffset(const Bytes& iso, uint32_t folderSector, const std::string& identPrefix);

}  // namespace testsupport
