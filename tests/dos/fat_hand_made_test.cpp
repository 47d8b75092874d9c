// A small FAT12 floppy put together byte by byte, so that every host reads and stores into
// one, Windows under wine too, where the tools that make images do not run.
#include <gtest/gtest.h>

#include "platform/dos/fat_volume.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::Bytes;
using testsupport::TempDir;

constexpr size_t Sector = 512;
// Sector 0 the boot sector, 1 and 2 the two FATs, 3 the root (16 entries), then cluster 2.
constexpr size_t FatStart = 1 * Sector;
constexpr size_t RootStart = 3 * Sector;
constexpr size_t DataStart = 4 * Sector;
constexpr size_t TotalSectors = 320;
constexpr size_t ZovSize = 1300;

void Put16(Bytes& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(Bytes& bytes, size_t at, uint32_t value) {
  Put16(bytes, at, value & 0xFFFF);
  Put16(bytes, at + 2, value >> 16);
}

// Both FATs: the entry of a cluster, 12 bits each.
void Link(Bytes& image, uint32_t cluster, uint32_t next) {
  for (size_t fat : {FatStart, FatStart + Sector}) {
    const size_t at = fat + cluster + cluster / 2;
    if (cluster & 1) {
      image[at] = static_cast<uint8_t>((image[at] & 0x0F) | (next & 0x0F) << 4);
      image[at + 1] = static_cast<uint8_t>(next >> 4);
    } else {
      image[at] = static_cast<uint8_t>(next);
      image[at + 1] = static_cast<uint8_t>((image[at + 1] & 0xF0) | (next >> 8));
    }
  }
}

void PutEntry(Bytes& image, size_t index, const char (&name)[12], uint8_t attributes,
              uint32_t cluster, uint32_t size) {
  const size_t at = RootStart + index * 32;
  for (size_t i = 0; i < 11; ++i) image[at + i] = static_cast<uint8_t>(name[i]);
  image[at + 11] = attributes;
  Put32(image, at + 22, 0x5A2B6000);  // 2025-01-11 12:00:00
  Put16(image, at + 26, cluster);
  Put32(image, at + 28, size);
}

uint8_t ZovByte(size_t i) { return static_cast<uint8_t>(i * 13 + i / 7); }

// The label, a long name's part, a deleted entry, then ZOV.EXE in clusters 2, 4 and 3.
Bytes MakeFloppy() {
  Bytes image(TotalSectors * Sector, 0);
  image[0] = 0xEB;
  image[1] = 0x3C;
  image[2] = 0x90;
  Put16(image, 11, Sector);
  image[13] = 1;        // sectors per cluster
  Put16(image, 14, 1);  // reserved
  image[16] = 2;        // FATs
  Put16(image, 17, 16);
  Put16(image, 19, TotalSectors);
  image[21] = 0xF8;
  Put16(image, 22, 1);  // sectors per FAT
  image[510] = 0x55;
  image[511] = 0xAA;
  Link(image, 0, 0xFF8);
  Link(image, 1, 0xFFF);
  Link(image, 2, 4);
  Link(image, 4, 3);
  Link(image, 3, 0xFFF);
  PutEntry(image, 0, "HANDMADE   ", 0x08, 0, 0);
  PutEntry(image, 1, "Bz\0o\0v\0\0\0\0\0", 0x0F, 0, 0);
  PutEntry(image, 2, "\xE5OLD    EXE", 0x20, 5, 10);
  PutEntry(image, 3, "ZOV     EXE", 0x21, 2, ZovSize);
  const size_t clusters[] = {2, 4, 3};
  for (size_t i = 0; i < ZovSize; ++i)
    image[DataStart + (clusters[i / Sector] - 2) * Sector + i % Sector] = ZovByte(i);
  return image;
}

TEST(HandMadeFat, ReadsAndStoresOnEveryHost) {
  TempDir tmp;
  const Bytes made = MakeFloppy();
  testsupport::WriteFile(tmp / "floppy.img", made);
  auto volume = dos::OpenFatImage(tmp / "floppy.img", dos::FatMount{});
  ASSERT_TRUE(volume.ok()) << volume.fault().cause;
  EXPECT_EQ((*volume)->Describe(), "FAT12 floppy");
  auto root = (*volume)->List({});
  ASSERT_TRUE(root.ok()) << root.fault().cause;
  ASSERT_EQ(root->size(), 1u);
  const dos::VolumeEntry zov = root->front();
  EXPECT_EQ(zov.name, "ZOV.EXE");
  EXPECT_EQ(zov.attributes, 0x21);
  EXPECT_EQ(zov.stamp, 0x5A2B6000u);
  Bytes read(ZovSize);
  auto got = (*volume)->Read(zov, 0, read.data(), read.size());
  ASSERT_TRUE(got.ok()) << got.fault().cause;
  for (size_t i = 0; i < ZovSize; ++i) ASSERT_EQ(read[i], ZovByte(i)) << i;

  // Across the border of its first two clusters, which do not follow each other.
  const Bytes block(40, 0xAB);
  ASSERT_TRUE((*volume)->Write(zov, Sector - 20, block.data(), block.size(), 0x5A2C7000).ok());
  Bytes expected = made;
  for (size_t i = 0; i < 20; ++i) expected[DataStart + Sector - 20 + i] = 0xAB;
  for (size_t i = 0; i < 20; ++i) expected[DataStart + 2 * Sector + i] = 0xAB;
  Put32(expected, RootStart + 3 * 32 + 22, 0x5A2C7000);
  EXPECT_TRUE(testsupport::ReadFile(tmp / "floppy.img") == expected);
  ASSERT_TRUE((*volume)->Lock(true).ok());
}

}  // namespace
