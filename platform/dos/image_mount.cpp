#include "platform/dos/image_mount.h"

#include <cstdlib>

#include "platform/dos/cd_image.h"
#include "platform/dos/dos_codes.h"
#include "platform/dos/fat_volume.h"
#include "platform/dos/image_file.h"
#include "platform/dos/image_rules.h"

namespace dos {
namespace {

// A hard disk's geometry as 0.74 and staging find it by themselves: 16 heads of 63 sectors.
constexpr uint64_t DetectedCylinderSectors = 16 * 63;
// Larger images are hard disks to the emulators' FAT drive, whatever -t says, and are read
// through their partition table.
constexpr uint64_t LargestFloppyBytes = 2880 * 1024;

failure::Fault NotMounted(const std::string& image, std::string words) {
  return failure::Fault{failure::Kind::NotMounted,
                        ErrGeneralFailure,
                        failure::HostCall::None,
                        0,
                        std::move(words),
                        image,
                        {}};
}

// DOSBox-X's [dos] ver as a number times 100: "7.1" is 710, "7.10" too.
int VersionTimes100(const std::string& version) {
  const size_t dot = version.find('.');
  const int major = std::atoi(version.substr(0, dot).c_str());
  int minor = 0;
  if (dot != std::string::npos) {
    std::string digits = version.substr(dot + 1, 2);
    if (digits.size() == 1) digits += '0';
    minor = std::atoi(digits.c_str());
  }
  return major * 100 + minor;
}

// Whether the emulator finds the geometry of a hard-disk image given without -size; the
// fault it says when not.
failure::Status CheckGeometry(const ImageFile& image, Variant variant) {
  const std::string words = "Could not extract drive geometry from image.";
  uint8_t sector[512];
  if (!image.Read(0, sector, sizeof sector)) return NotMounted(image.Path(), words);
  if (sector[510] != 0x55 || sector[511] != 0xAA) return NotMounted(image.Path(), words);
  if (ImageRulesOf(variant).detectsAnyGeometry) return {};
  const uint64_t sectors = image.Size() / 512;
  if (sectors % DetectedCylinderSectors != 0) return NotMounted(image.Path(), words);
  return {};
}

}  // namespace

failure::Result<std::shared_ptr<ImageVolume>> MountImage(const ImageMountLine& line,
                                                         Variant variant) {
  std::string type = line.type.empty() ? "hdd" : line.type;
  if (type == "cdrom") type = "iso";
  const std::string first = line.files.empty() ? std::string() : line.files.front();
  if (first.empty()) return NotMounted(first, "You need to give an image-file to mount.");
  // A CD-ROM takes the first image; the others are the discs it swaps to, which DOS meets
  // only after a key press in the emulator.
  if (type == "iso") {
    auto cd = OpenCdImage(first, variant);
    if (!cd) return cd.TakeFault();
    return std::shared_ptr<ImageVolume>(std::move(*cd));
  }
  if (type != "floppy" && type != "hdd")
    return NotMounted(first, "Type \"" + type + "\" is unsupported.");
  if (!line.fs.empty() && line.fs != "fat")
    return NotMounted(first, "Format \"" + line.fs + "\" is unsupported.");
  if (line.files.size() > 1)
    return NotMounted(first, "Multiple disk images only for CD-ROM images.");
  auto image = ImageFile::Open(first);
  if (!image) return image.TakeFault();
  if (type == "hdd" && line.size.empty()) {
    if (auto found = CheckGeometry(**image, variant); !found) return found.TakeFault();
  }
  const ImageRules rules = ImageRulesOf(variant);
  FatMount mount;
  mount.partitioned = (*image)->Size() > LargestFloppyBytes;
  mount.mountsFat32 =
      rules.mountsFat32 && (!rules.fat32NeedsVersion71 || VersionTimes100(line.dosVersion) >= 710);
  mount.showsCreationStamp = rules.showsCreationStamp;
  image->reset();
  auto volume = OpenFatImage(first, mount);
  if (!volume && volume.fault().kind == failure::Kind::NotMounted) {
    return NotMounted(first, rules.fat32NeedsVersion71
                                 ? "DOSBox-X mounts a FAT32 image only when its DOS reports "
                                   "version 7.1 ([dos] ver=7.1)"
                                 : "this emulator does not mount FAT32 images (\"Can't create "
                                   "drive from file.\")");
  }
  if (!volume) return volume.TakeFault();
  return std::shared_ptr<ImageVolume>(std::move(*volume));
}

}  // namespace dos
