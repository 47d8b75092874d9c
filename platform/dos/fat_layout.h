// Where the parts of a FAT volume lie, from its boot sector: the FATs, the root folder, the
// clusters, and which of FAT12, FAT16 and FAT32 it is (by its count of clusters, as DOS tells
// them). Every figure is checked against the image before anything is read by it, so a boot
// sector that lies is a fault at once rather than a read somewhere else.
#pragma once

#include <cstdint>
#include <string>

#include "failure/fault.h"
#include "platform/dos/image_file.h"

namespace dos {

enum class FatType : uint8_t { Fat12, Fat16, Fat32 };

struct FatLayout {
  FatType type = FatType::Fat12;
  uint32_t bytesPerSector = 512;
  uint32_t sectorsPerCluster = 1;
  uint32_t fatCount = 2;
  uint64_t volumeStart = 0;  // byte offset of the boot sector in the image
  uint64_t volumeBytes = 0;  // as the boot sector counts them
  uint64_t fatStart = 0;     // byte offset of the first FAT
  uint64_t fatBytes = 0;     // of one FAT
  uint64_t rootStart = 0;    // FAT12 and FAT16: the root folder's fixed place
  uint32_t rootEntries = 0;  // FAT12 and FAT16: how many entries it has room for
  uint32_t rootCluster = 0;  // FAT32: the first cluster of the root folder
  uint64_t dataStart = 0;    // byte offset of cluster 2
  uint32_t clusterCount = 0;

  uint64_t ClusterBytes() const { return uint64_t{bytesPerSector} * sectorsPerCluster; }
  // Clusters are numbered from 2.
  uint64_t ClusterOffset(uint32_t cluster) const {
    return dataStart + uint64_t{cluster - 2} * ClusterBytes();
  }
  bool ValidCluster(uint32_t cluster) const { return cluster >= 2 && cluster - 2 < clusterCount; }
};

// "FAT12", "FAT16", "FAT32".
const char* FatTypeName(FatType type);

// The layout the boot sector at volumeStart of the image gives, or a Kind::BadImage fault
// that says which of its figures cannot be.
failure::Result<FatLayout> ReadFatLayout(const uint8_t (&boot)[512], uint64_t volumeStart,
                                         const ImageFile& image);

}  // namespace dos
