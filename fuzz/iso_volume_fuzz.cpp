// Fuzzes the ISO 9660 reader: the input is the disc from sector 17 on, behind sixteen empty
// sectors and a primary volume descriptor whose root folder is sector 17 and as long as the
// input. Every folder the root lists is listed and every file read; each must end in entries
// or a fault, within the image, whatever the records say.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/dos/iso_volume.h"

namespace {

using Bytes = std::vector<uint8_t>;

class MemorySectors : public dos::CdSectors {
 public:
  explicit MemorySectors(Bytes image) : image_(std::move(image)) {}
  failure::Status ReadSector(uint32_t sector, uint8_t* data) override {
    const uint64_t at = uint64_t{sector} * dos::CdSectorBytes;
    if (at + dos::CdSectorBytes > image_.size()) {
      return failure::Fault{
          failure::Kind::BadImage, 31, failure::HostCall::None, 0, "beyond", "", ""};
    }
    std::memcpy(data, image_.data() + at, dos::CdSectorBytes);
    return {};
  }
  uint64_t SectorCount() const override { return image_.size() / dos::CdSectorBytes; }
  failure::Status LockShared() override { return {}; }

 private:
  Bytes image_;
};

Bytes Image(const uint8_t* data, size_t size) {
  const size_t sectors = 17 + (size + dos::CdSectorBytes - 1) / dos::CdSectorBytes;
  Bytes image(sectors * dos::CdSectorBytes, 0);
  uint8_t* pvd = image.data() + 16 * dos::CdSectorBytes;
  pvd[0] = 1;
  std::memcpy(pvd + 1, "CD001", 5);
  pvd[6] = 1;
  uint8_t* root = pvd + 156;
  root[0] = 34;
  root[2] = 17;
  const uint32_t length = static_cast<uint32_t>(std::max<size_t>(size, 1));
  for (int i = 0; i < 4; ++i) root[10 + i] = static_cast<uint8_t>(length >> (8 * i));
  root[25] = 0x02;
  root[32] = 1;
  std::memcpy(image.data() + 17 * dos::CdSectorBytes, data, size);
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  const dos::Variant variants[] = {dos::Variant::Dosbox074, dos::Variant::Staging, dos::Variant::X};
  const dos::Variant variant = variants[size % 3];
  auto volume = dos::IsoVolume::Open("fuzz.iso", "fuzz",
                                     std::make_unique<MemorySectors>(Image(data, size)), variant);
  if (!volume) return 0;
  auto root = (*volume)->List({});
  if (!root) return 0;
  Bytes buffer(4096);
  int folders = 0;
  for (const dos::VolumeEntry& entry : *root) {
    if (entry.attributes & 0x10) {
      if (++folders <= 8) (void)(*volume)->List({entry.name});
      continue;
    }
    (void)(*volume)->Read(entry, entry.size / 2, buffer.data(), buffer.size());
  }
  return 0;
}
