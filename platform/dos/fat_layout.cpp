#include "platform/dos/fat_layout.h"

#include <string>

namespace dos {
namespace {

uint32_t Le16(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8; }
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }

bool PowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

// The counts of clusters where DOS tells the FAT types apart.
constexpr uint32_t Fat16Clusters = 4085;
constexpr uint32_t Fat32Clusters = 65525;

// The figures of the BIOS parameter block as they stand, before they are trusted.
struct Bpb {
  uint32_t bytesPerSector, sectorsPerCluster, reserved, fatCount, rootEntries;
  uint64_t totalSectors, sectorsPerFat;
  uint32_t rootCluster;
};

Bpb Figures(const uint8_t (&boot)[512]) {
  Bpb bpb;
  bpb.bytesPerSector = Le16(boot + 11);
  bpb.sectorsPerCluster = boot[13];
  bpb.reserved = Le16(boot + 14);
  bpb.fatCount = boot[16];
  bpb.rootEntries = Le16(boot + 17);
  bpb.totalSectors = Le16(boot + 19) != 0 ? Le16(boot + 19) : Le32(boot + 32);
  // FAT32 keeps the FAT's size in its own field and 0 in the old one.
  const uint32_t small = Le16(boot + 22);
  bpb.sectorsPerFat = small != 0 ? small : Le32(boot + 36);
  bpb.rootCluster = small != 0 ? 0 : Le32(boot + 44);
  return bpb;
}

// Why the figures cannot describe a volume; empty when they can.
std::string FiguresRefused(const Bpb& bpb) {
  if (bpb.bytesPerSector < 512 || bpb.bytesPerSector > 4096 || !PowerOfTwo(bpb.bytesPerSector))
    return "its boot sector gives " + std::to_string(bpb.bytesPerSector) + " bytes per sector";
  if (!PowerOfTwo(bpb.sectorsPerCluster))
    return "its boot sector gives " + std::to_string(bpb.sectorsPerCluster) +
           " sectors per cluster";
  if (bpb.reserved == 0) return "its boot sector reserves no sector for itself";
  if (bpb.fatCount == 0) return "its boot sector counts no FAT";
  if (bpb.sectorsPerFat == 0) return "its boot sector gives the FAT no sectors";
  if (bpb.totalSectors == 0) return "its boot sector counts no sectors";
  return {};
}

// The FAT must have an entry for every cluster, the clusters after cluster 2 included.
uint64_t FatBytesNeeded(FatType type, uint32_t clusterCount) {
  const uint64_t entries = uint64_t{clusterCount} + 2;
  switch (type) {
    case FatType::Fat12: return (entries * 3 + 1) / 2;
    case FatType::Fat16: return entries * 2;
    case FatType::Fat32: return entries * 4;
  }
  return 0;
}

}  // namespace

const char* FatTypeName(FatType type) {
  switch (type) {
    case FatType::Fat12: return "FAT12";
    case FatType::Fat16: return "FAT16";
    case FatType::Fat32: return "FAT32";
  }
  return "FAT";
}

failure::Result<FatLayout> ReadFatLayout(const uint8_t (&boot)[512], uint64_t volumeStart,
                                         const ImageFile& image) {
  const Bpb bpb = Figures(boot);
  if (const std::string refused = FiguresRefused(bpb); !refused.empty()) return image.Bad(refused);
  FatLayout layout;
  layout.bytesPerSector = bpb.bytesPerSector;
  layout.sectorsPerCluster = bpb.sectorsPerCluster;
  layout.fatCount = bpb.fatCount;
  layout.volumeStart = volumeStart;
  layout.volumeBytes = bpb.totalSectors * bpb.bytesPerSector;
  layout.fatStart = volumeStart + uint64_t{bpb.reserved} * bpb.bytesPerSector;
  layout.fatBytes = bpb.sectorsPerFat * bpb.bytesPerSector;
  layout.rootEntries = bpb.rootEntries;
  layout.rootStart = layout.fatStart + layout.fatBytes * bpb.fatCount;
  const uint64_t rootBytes = (uint64_t{bpb.rootEntries} * 32 + bpb.bytesPerSector - 1) /
                             bpb.bytesPerSector * bpb.bytesPerSector;
  layout.dataStart = layout.rootStart + rootBytes;
  const uint64_t volumeEnd = volumeStart + layout.volumeBytes;
  if (layout.dataStart >= volumeEnd)
    return image.Bad("its boot sector leaves no room for clusters after the FAT and the root");
  if (volumeEnd > image.Size())
    return image.Bad("it is cut short: its boot sector counts " +
                     std::to_string(layout.volumeBytes) + " bytes from byte " +
                     std::to_string(volumeStart) + ", the image has " +
                     std::to_string(image.Size()));
  const uint64_t clusters = (volumeEnd - layout.dataStart) / layout.ClusterBytes();
  if (clusters == 0 || clusters > 0x0FFFFFF5)
    return image.Bad("its boot sector gives " + std::to_string(clusters) + " clusters");
  layout.clusterCount = static_cast<uint32_t>(clusters);
  layout.type = clusters < Fat16Clusters   ? FatType::Fat12
                : clusters < Fat32Clusters ? FatType::Fat16
                                           : FatType::Fat32;
  // A volume counted as FAT32 keeps its FAT's size in the FAT32 field and its root in a
  // chain; one that says otherwise lies about one or the other.
  if ((layout.type == FatType::Fat32) != (bpb.rootCluster != 0 || Le16(boot + 22) == 0))
    return image.Bad("its boot sector mixes FAT32 fields with a " +
                     std::string(FatTypeName(layout.type)) + " count of clusters");
  if (layout.type == FatType::Fat32 && !layout.ValidCluster(bpb.rootCluster))
    return image.Bad("its root folder starts at cluster " + std::to_string(bpb.rootCluster) +
                     ", outside its clusters");
  layout.rootCluster = bpb.rootCluster;
  if (layout.fatBytes < FatBytesNeeded(layout.type, layout.clusterCount))
    return image.Bad("its FAT is too small for its " + std::to_string(clusters) + " clusters");
  return layout;
}

}  // namespace dos
