// Floppy and hard-disk images made by mkfs.fat and mtools, read and stored into through the
// FAT volume, and checked beside those tools afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "platform/dos/fat_volume.h"
#include "tests/support/fat_image.h"
#include "tests/support/image_holder.h"
#include "tests/support/in_child.h"
#include "tests/support/system_call_filter.h"
#include "tests/support/temp_dir.h"

namespace {

using dos::VolumeEntry;
using testsupport::Bytes;
using testsupport::FatImage;
using testsupport::FatKind;
using testsupport::TempDir;

// Builds a small BBS disk with mtools, works on it through dos::ImageVolume, and lets the tools or
// the raw bytes of the image judge the result. A parameterized fixture holds the directory, the
// image and the open volume, and runs the listing, reading and storing tests on three kinds of
// FAT; the other tests make their own image. The usual path is to list a folder, take an entry
// from it and hand that entry back to read or write, so an entry can be older than the image. File
// contents come from a seeded pattern that can be made again for comparison.
Bytes Pattern(size_t size, uint8_t seed) {
  Bytes bytes(size);
  // Seven times the index alone repeats after 256 bytes and would make the 512-byte sectors alike.
  // The last term shifts it: byte 512 is seed + 2, not seed, so a sector read from the wrong place
  // shows.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7 + i / 251);
  return bytes;
}

// The small BBS every image holds: a fragmented ZOV.EXE under FILES, a long name, an entry
// flagged lower case, one with a byte above 7Fh, a deleted one and the label.
constexpr size_t ZovSize = 20000;

// The order of the copies matters: the listing test expects the root's entries as they were added,
// FILES first and then B.TXT. Failures are reported without stopping the function, since
// GoogleTest's fatal checks need one that returns void.
FatImage MakeBbsImage(const TempDir& tmp, FatKind kind) {
  std::string error;
  FatImage image = testsupport::MakeFatImage(tmp / "disk.img", kind, error);
  EXPECT_FALSE(image.path.empty()) << error;
  testsupport::WriteFile(tmp / "README.TXT", Pattern(6, 1));
  testsupport::WriteFile(tmp / "A.TMP", Pattern(1, 2));
  testsupport::WriteFile(tmp / "B.TXT", Pattern(1, 3));
  testsupport::WriteFile(tmp / "ZOV.EXE", Pattern(ZovSize, 4));
  testsupport::WriteFile(tmp / "Long File Name.txt", Pattern(3, 5));
  testsupport::WriteFile(tmp / "lower.txt", Pattern(4, 6));
  testsupport::WriteFile(tmp / "ECOLE.TXT", Pattern(5, 7));
  testsupport::WriteFile(tmp / "DEL.TXT", Pattern(5, 8));
  // A hole before B.TXT that ZOV.EXE's first clusters fill: its chain is not one run.
  bool made = testsupport::MakeFolder(image, "::/FILES") &&
              testsupport::PutFile(image, tmp / "A.TMP", "::/FILES/A.TMP") &&
              testsupport::PutFile(image, tmp / "B.TXT", "::/B.TXT") &&
              testsupport::DeleteFile(image, "::/FILES/A.TMP") &&
              testsupport::PutFile(image, tmp / "ZOV.EXE", "::/FILES/ZOV.EXE");
  for (const char* name :
       {"README.TXT", "Long File Name.txt", "lower.txt", "ECOLE.TXT", "DEL.TXT"}) {
    made = made && testsupport::PutFile(image, tmp / name, std::string("::/") + name);
  }
  made = made && testsupport::DeleteFile(image, "::/DEL.TXT");
  EXPECT_TRUE(made);
  // É in CP437 (90h), written into the entry as a DOS with that code page would.
  const uint64_t ecole = testsupport::EntryOffset(image.path, "ECOLE   TXT");
  EXPECT_NE(ecole, 0u);
  // Opened for reading and writing both, as writing alone would truncate the image. The stream's
  // destructor closes it on return, before a caller opens the image.
  std::fstream file(image.path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(static_cast<std::streamoff>(ecole));
  file.put(static_cast<char>(0x90));
  return image;
}

dos::FatMount MountOf(const FatImage& image) {
  dos::FatMount mount;
  mount.partitioned = image.partitioned;
  return mount;
}

// Reports the fault and returns null when the image does not open.
std::unique_ptr<dos::ImageVolume> Open(const FatImage& image) {
  auto volume = dos::OpenFatImage(image.path, MountOf(image));
  EXPECT_TRUE(volume.ok()) << (volume.ok() ? "" : volume.fault().cause);
  return volume.ok() ? std::move(*volume) : nullptr;
}

// The pointer is into the given vector and lives no longer than it; null when the name is not
// there.
const VolumeEntry* Named(const std::vector<VolumeEntry>& entries, const std::string& name) {
  for (const VolumeEntry& entry : entries) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

std::vector<std::string> Names(const std::vector<VolumeEntry>& entries) {
  std::vector<std::string> names;
  for (const VolumeEntry& entry : entries) names.push_back(entry.name);
  return names;
}

struct KindCase {
  FatKind kind;
  const char* described;
};

class FatImages : public ::testing::TestWithParam<KindCase> {
 protected:
  // The image must be complete before the volume opens it. A fatal failure here keeps the test
  // body from running, so the tests may use volume unchecked.
  void SetUp() override {
    image = MakeBbsImage(tmp, GetParam().kind);
    volume = Open(image);
    ASSERT_NE(volume, nullptr);
  }
  // Declared before volume, so the volume is gone before the directory that holds its image is.
  TempDir tmp;
  FatImage image;
  std::unique_ptr<dos::ImageVolume> volume;
};

INSTANTIATE_TEST_SUITE_P(EachKind, FatImages,
                         ::testing::Values(KindCase{FatKind::Floppy12, "FAT12 floppy"},
                                           KindCase{FatKind::Disk16, "FAT16 hard disk"},
                                           KindCase{FatKind::Disk32, "FAT32 hard disk"}),
                         [](const ::testing::TestParamInfo<KindCase>& test) {
                           std::string name = test.param.described;
                           // Test names may not hold blanks: "FAT12 floppy" becomes "FAT12floppy".
                           name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                           return name;
                         });

// The byte 90h stands in a literal of its own below because the C of COLE is a hex digit and would
// be read into the escape.
TEST_P(FatImages, ListsTheEightThreeEntriesAsDosSeesThem) {
  EXPECT_EQ(volume->Describe(), GetParam().described);
  auto root = volume->List({});
  ASSERT_TRUE(root.ok()) << root.fault().cause;
  // No label, no deleted DEL.TXT, no long name: its 8.3 entry only; lower.txt in capitals.
  EXPECT_EQ(Names(*root),
            (std::vector<std::string>{"FILES", "B.TXT", "README.TXT", "LONGFI~1.TXT", "LOWER.TXT",
                                      "\x90"
                                      "COLE.TXT"}));
  const VolumeEntry* files = Named(*root, "FILES");
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(files->attributes & 0x10, 0x10);
  EXPECT_EQ(files->size, 0u);
  EXPECT_EQ(Named(*root, "README.TXT")->size, 6u);
  auto folder = volume->List({"FILES"});
  ASSERT_TRUE(folder.ok()) << folder.fault().cause;
  // Neither the . and .. entries that a folder holds nor the deleted A.TMP.
  EXPECT_EQ(Names(*folder), (std::vector<std::string>{"ZOV.EXE"}));
  auto missing = volume->List({"NOPE"});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.fault().kind, failure::Kind::PathNotFound);
  EXPECT_EQ(missing.fault().dosCode, 3);
}

TEST_P(FatImages, ReadsAFragmentedChainAsMtoolsDoes) {
  auto folder = volume->List({"FILES"});
  ASSERT_TRUE(folder.ok());
  const VolumeEntry zov = folder->front();
  EXPECT_EQ(zov.size, ZovSize);
  const Bytes expected = testsupport::FileOfImage(image, "::/FILES/ZOV.EXE");
  // Settles first that the tool reads what was put in, so a difference below is the volume's.
  ASSERT_EQ(expected, Pattern(ZovSize, 4));
  struct Span {
    uint64_t offset, count, got;
  };
  // The whole file; a span from the last byte of sector 0 to byte 2010 in sector 3, at 512 bytes
  // each; one with only 10 of its 100 bytes left in the file; and one at the very end, which gives
  // 0 and no fault.
  for (const Span span : {Span{0, ZovSize, ZovSize}, Span{511, 1500, 1500}, Span{19990, 100, 10},
                          Span{ZovSize, 5, 0}}) {
    Bytes buffer(span.count, 0xCC);
    auto got = volume->Read(zov, span.offset, buffer.data(), span.count);
    ASSERT_TRUE(got.ok()) << got.fault().cause;
    ASSERT_EQ(*got, span.got) << span.offset;
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + span.got,
                           expected.begin() + static_cast<long>(span.offset)))
        << span.offset;
  }
}

TEST_P(FatImages, StoresInPlaceAndChangesNothingElse) {
  auto folder = volume->List({"FILES"});
  ASSERT_TRUE(folder.ok());
  const VolumeEntry zov = folder->front();
  const Bytes before = testsupport::ReadFile(image.path);
  // Stored at offset 4000, the 700 bytes run to 4699, over the sector borders at 4096 and 4608.
  const Bytes block = Pattern(700, 99);
  // 2021-02-03 04:05:06
  const uint32_t stamp = (uint32_t{(41 << 9) | (2 << 5) | 3} << 16) | ((4 << 11) | (5 << 5) | 3);
  auto stored = volume->Write(zov, 4000, block.data(), block.size(), stamp);
  ASSERT_TRUE(stored.ok()) << stored.fault().cause;
  Bytes expected = Pattern(ZovSize, 4);
  std::copy(block.begin(), block.end(), expected.begin() + 4000);
  EXPECT_EQ(testsupport::FileOfImage(image, "::/FILES/ZOV.EXE"), expected);
  std::string report;
  EXPECT_EQ(testsupport::CheckVolume(image, report), 0) << report;
  std::string listing;
  testsupport::RunTool("mdir -i " + testsupport::ShellQuote(image.Mtools()) + " ::/FILES",
                       &listing);
  EXPECT_NE(listing.find("2021-02-03   4:05"), std::string::npos) << listing;
  // Outside the block's bytes only the four bytes of the entry's time and date differ.
  const Bytes after = testsupport::ReadFile(image.path);
  ASSERT_EQ(after.size(), before.size());
  const uint64_t entry = testsupport::EntryOffset(image.path, "ZOV     EXE");
  size_t changed = 0;
  for (size_t i = 0; i < after.size(); ++i) {
    if (after[i] == before[i]) continue;
    ++changed;
    const bool inStamp = i >= entry + 22 && i < entry + 26;
    EXPECT_TRUE(inStamp || std::find(block.begin(), block.end(), after[i]) != block.end())
        << "byte " << i;
  }
  // At most 700 + 4 = 704 bytes may differ. The lower bound shows that the block was stored; bytes
  // that already had their new value are not counted.
  EXPECT_LE(changed, block.size() + 4);
  EXPECT_GT(changed, block.size() / 2);
}

TEST_P(FatImages, RefusesAStoreIntoAnEntryThatChanged) {
  auto root = volume->List({});
  ASSERT_TRUE(root.ok());
  // A copy of the entry as it was, 6 bytes long; by the time of the store the name belongs to a
  // file of 9 bytes.
  const VolumeEntry readme = *Named(*root, "README.TXT");
  testsupport::WriteFile(tmp / "NEW.TXT", Pattern(9, 10));
  ASSERT_TRUE(testsupport::DeleteFile(image, "::/README.TXT"));
  ASSERT_TRUE(testsupport::PutFile(image, tmp / "NEW.TXT", "::/README.TXT"));
  const Bytes before = testsupport::ReadFile(image.path);
  // One byte at offset 0 fits both files, so the refusal cannot come from the range.
  const uint8_t byte = 'x';
  auto stored = volume->Write(readme, 0, &byte, 1, 0);
  ASSERT_FALSE(stored.ok());
  EXPECT_EQ(stored.fault().kind, failure::Kind::Changed);
  EXPECT_EQ(testsupport::ReadFile(image.path), before);
}

// The disk cannot keep the store: the flush fails, the old bytes and stamp go back, flushed
// the other way, and the image is as it was, byte for byte.
TEST(FatImage, AFailedFlushPutsTheOldBytesBack) {
  if (testsupport::FilterArch == 0) GTEST_SKIP() << "no system-call filter for this processor";
  TempDir tmp;
  const FatImage image = MakeBbsImage(tmp, FatKind::Disk16);
  const Bytes before = testsupport::ReadFile(image.path);
  // A system-call filter cannot be taken off again, so it is put on in a child process and the
  // parent stays able to flush.
  const std::string told = testsupport::InChild([&]() -> std::string {
    auto volume = Open(image);
    auto folder = volume->List({"FILES"});
    if (!folder) return "no listing";
    // Set after the listing and just before the store: from here on fdatasync fails with EIO.
    if (!testsupport::FilterSystemCall(SYS_fdatasync,
                                       {BPF_STMT(BPF_RET | BPF_K, testsupport::FilterFailWithEio)}))
      return "no filter";
    const Bytes block = Pattern(3000, 42);
    auto stored = volume->Write(folder->front(), 100, block.data(), block.size(), 0x12345678);
    return stored ? "stored" : stored.fault().cause;
  });
  EXPECT_EQ(told, "Input/output error; the old bytes are back");
  EXPECT_EQ(testsupport::ReadFile(image.path), before);
}

TEST(FatImage, GivesTheStampAndAttributesOfTheEntry) {
  TempDir tmp;
  std::string error;
  FatImage image = testsupport::MakeFatImage(tmp / "fl.img", FatKind::Floppy12, error);
  ASSERT_FALSE(image.path.empty()) << error;
  testsupport::WriteFile(tmp / "ZOV.EXE", Pattern(10, 1));
  ASSERT_EQ(testsupport::RunTool("touch -d '2020-05-17 10:20:30' " +
                                 testsupport::ShellQuote(tmp / "ZOV.EXE")),
            0);
  ASSERT_TRUE(testsupport::PutFile(image, tmp / "ZOV.EXE", "::/ZOV.EXE"));
  ASSERT_EQ(testsupport::RunTool("mattrib -i " + testsupport::ShellQuote(image.path) +
                                 " +r +h ::/ZOV.EXE"),
            0);
  auto volume = Open(image);
  ASSERT_NE(volume, nullptr);
  auto root = volume->List({});
  ASSERT_TRUE(root.ok());
  ASSERT_EQ(root->size(), 1u);
  EXPECT_EQ(root->front().attributes, 0x20 | 0x02 | 0x01);
  // 2020-05-17 is 50B1h, and 10:20:30, with its seconds stored as 15, is 528Fh: together
  // 50B1528Fh.
  const uint32_t packed =
      (uint32_t{(40 << 9) | (5 << 5) | 17} << 16) | ((10 << 11) | (20 << 5) | 15);
  EXPECT_EQ(root->front().stamp, packed);
}

TEST(FatImage, FollowsTheVariantOnFat32) {
  TempDir tmp;
  std::string error;
  FatImage image = testsupport::MakeFatImage(tmp / "hd.img", FatKind::Disk32, error);
  ASSERT_FALSE(image.path.empty()) << error;
  dos::FatMount mount = MountOf(image);
  // The image itself is good and only the mount turns FAT32 down, so the kind is NotMounted and
  // not BadImage.
  mount.mountsFat32 = false;
  auto refused = dos::OpenFatImage(image.path, mount);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.fault().kind, failure::Kind::NotMounted);
  EXPECT_EQ(refused.fault().hostPath, image.path);
}

TEST(FatImage, LocksAgainstASecondInstaller) {
  TempDir tmp;
  std::string error;
  FatImage image = testsupport::MakeFatImage(tmp / "fl.img", FatKind::Floppy12, error);
  ASSERT_FALSE(image.path.empty()) << error;
  auto first = Open(image);
  auto second = Open(image);
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(first->Lock(true).ok());
  // Even the lock asked for with false is refused while the first volume holds its own; 32 is
  // DOS's sharing violation.
  auto refused = second->Lock(false);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.fault().kind, failure::Kind::Locked);
  EXPECT_EQ(refused.fault().dosCode, 32);
  // Destroying the volume is what lets go of its lock.
  first.reset();
  EXPECT_TRUE(second->Lock(false).ok());
}

// While another program has the image open, as an emulator that has it mounted does, a store
// is refused, at the lock and again at the write, and nothing is written.
TEST(FatImage, StoresOnlyWhileNoOtherProgramHasTheImageOpen) {
  TempDir tmp;
  const FatImage image = MakeBbsImage(tmp, FatKind::Floppy12);
  auto volume = Open(image);
  auto folder = volume->List({"FILES"});
  ASSERT_TRUE(folder.ok());
  const Bytes before = testsupport::ReadFile(image.path);
  const Bytes block = Pattern(100, 7);
  {
    testsupport::ImageHolder emulator(image.path);
    auto locked = volume->Lock(true);
    ASSERT_FALSE(locked.ok());
    EXPECT_EQ(locked.fault().kind, failure::Kind::Locked);
    EXPECT_NE(locked.fault().cause.find("process " + std::to_string(emulator.Pid())),
              std::string::npos)
        << locked.fault().cause;
    EXPECT_TRUE(volume->Lock(false).ok()) << "reading goes on beside it";
  }
  ASSERT_TRUE(volume->Lock(true).ok());
  {
    // Opened after the lock was granted, so the lock alone does not keep it out and the write has
    // to look again.
    testsupport::ImageHolder emulator(image.path);
    auto stored = volume->Write(folder->front(), 10, block.data(), block.size(), 0);
    ASSERT_FALSE(stored.ok());
    EXPECT_EQ(stored.fault().kind, failure::Kind::Locked);
    EXPECT_NE(stored.fault().cause.find("nothing written"), std::string::npos);
  }
  EXPECT_EQ(testsupport::ReadFile(image.path), before);
  // The refusal leaves the volume and its lock usable: the same store goes through once the holder
  // is gone.
  EXPECT_TRUE(volume->Write(folder->front(), 10, block.data(), block.size(), 0).ok());
}

}  // namespace
