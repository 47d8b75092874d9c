// Images whose structures lie: each ends in one Kind::BadImage fault naming the image, at the
// step that first meets the lie, and a refused store leaves every byte of the image as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "platform/dos/fat_volume.h"
#include "tests/support/fat_image.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::Bytes;
using testsupport::FatImage;
using testsupport::FatKind;
using testsupport::TempDir;

// Makes a good FAT16 image, overwrites a few of its bytes so that one structure lies, and walks it
// through opening, listing, reading and storing until a step refuses. Each lie is a row of a table
// with the change, the step expected to fail and a piece of the expected cause, and it runs on a
// fresh image. The changes are made in memory, at offsets worked out from the boot sector while it
// is still honest. Separate tests cover the untouched image, one cut short, and how little is read
// from a large FAT32 volume.
uint32_t Le(const Bytes& bytes, uint64_t at, int width) {
  uint32_t value = 0;
  // Highest byte first: the bytes 00 02 give 2, then 2 << 8 | 0, which is 512.
  for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
  return value;
}

// The image as bytes, changed in place by a case and written back.
struct Image {
  Bytes bytes;
  uint64_t fatStart = 0, dataStart = 0, clusterBytes = 0;

  // Believes the boot sector, so it needs an image that does not lie yet; the offsets stay as they
  // are when a case changes those fields later. The order on disk is reserved sectors, FATs, root
  // directory at 32 bytes an entry, clusters.
  explicit Image(Bytes from) : bytes(std::move(from)) {
    const uint32_t sector = Le(bytes, 11, 2);
    clusterBytes = uint64_t{sector} * bytes[13];
    fatStart = uint64_t{Le(bytes, 14, 2)} * sector;
    const uint64_t rootStart = fatStart + uint64_t{bytes[16]} * Le(bytes, 22, 2) * sector;
    dataStart = rootStart + uint64_t{Le(bytes, 17, 2)} * 32;
  }
  void Put(uint64_t at, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
  }
  // FAT16: the first FAT, the one DOS reads.
  void Link(uint32_t cluster, uint32_t next) { Put(fatStart + 2ull * cluster, next, 2); }
  uint32_t Next(uint32_t cluster) const { return Le(bytes, fatStart + 2ull * cluster, 2); }
  // Steps through the whole image, not only the root, which is how INNER.TXT inside FILES is
  // found. The name is the raw one, padded to 8 and 3 characters without a dot, and the first
  // match wins.
  uint64_t Entry(const std::string& eleven) const {
    for (uint64_t at = 0; at + 32 <= bytes.size(); at += 32) {
      if (std::equal(eleven.begin(), eleven.end(), bytes.begin() + static_cast<long>(at)))
        return at;
    }
    ADD_FAILURE() << "no entry " << eleven;
    return 0;
  }
  uint32_t First(const std::string& eleven) const { return Le(bytes, Entry(eleven) + 26, 2); }
  // Clusters are numbered from 2: cluster 4 starts two clusters after dataStart.
  uint64_t ClusterAt(uint32_t cluster) const { return dataStart + (cluster - 2) * clusterBytes; }
};

// Where the lie is first met.
enum class Step { Open, ListRoot, ListFolder, Read, Write };

struct Case {
  const char* name;
  std::function<void(Image&)> lie;
  Step failsAt;
  const char* saying;  // a piece of the cause
};

const Case kCases[] = {
    {"BytesPerSector", [](Image& i) { i.Put(11, 100, 2); }, Step::Open, "bytes per sector"},
    {"NoSectorsPerCluster", [](Image& i) { i.bytes[13] = 0; }, Step::Open, "sectors per cluster"},
    {"NoFat", [](Image& i) { i.bytes[16] = 0; }, Step::Open, "no FAT"},
    {"MoreSectorsThanTheImage",
     [](Image& i) {
       // The 32-bit count at offset 32 holds only when this 16-bit one is zero. At 512 bytes a
       // sector, 00FFFFFFh sectors are nearly 8 GiB.
       i.Put(19, 0, 2);
       i.Put(32, 0x00FFFFFF, 4);
     },
     Step::Open, "cut short"},
    {"FolderOutsideTheClusters", [](Image& i) { i.Put(i.Entry("FILES      ") + 26, 0xFFF0, 2); },
     Step::ListFolder, "outside its clusters"},
    {"FolderThatNeverEnds",
     [](Image& i) {
       const uint32_t folder = i.First("FILES      ");
       // Deleted entries throughout, since a zero first byte would end the listing; with the
       // cluster then linked to itself, no end can be reached.
       for (uint64_t at = 0; at < i.clusterBytes; at += 32)
         i.bytes[i.ClusterAt(folder) + at] = 0xE5;
       i.Link(folder, folder);
     },
     Step::ListFolder, "never ends"},
    {"ChainThatLoops",
     [](Image& i) {
       const uint32_t first = i.First("ZOV     EXE");
       i.Link(i.Next(first), first);
     },
     Step::Read, "loops"},
    {"ChainOutOfTheImage", [](Image& i) { i.Link(i.First("ZOV     EXE"), 0xFFF0); }, Step::Read,
     "leads to cluster 65520"},
    {"ChainIntoAFreeCluster", [](Image& i) { i.Link(i.First("ZOV     EXE"), 0); }, Step::Read,
     "free cluster"},
    {"EntryLargerThanItsChain", [](Image& i) { i.Put(i.Entry("ZOV     EXE") + 28, 30000, 4); },
     Step::Read, "ends after"},
    {"EntryLargerThanTheVolume",
     [](Image& i) { i.Put(i.Entry("ZOV     EXE") + 28, 0xFFFFFFFF, 4); }, Step::Read,
     "cannot hold"},
    {"ChainRunningIntoAnother",
     [](Image& i) {
       // ZOV.EXE's own chain stays sound, so reading it works. The store's bytes 100 to 109 lie in
       // its first cluster and the second is the one shared, yet the store must be refused.
       uint32_t last = i.First("OTHER   TXT");
       while (i.Next(last) < 0xFFF8) last = i.Next(last);
       i.Link(last, i.Next(i.First("ZOV     EXE")));
     },
     Step::Write, "cross-linked"},
    {"EntryStartingInsideAnother",
     [](Image& i) {
       // Takes ZOV.EXE's third cluster, so its 3000 bytes must span at least three; clusters of
       // 1500 bytes or more would break this case.
       i.Put(i.Entry("INNER   TXT") + 26, i.Next(i.Next(i.First("ZOV     EXE"))), 2);
     },
     Step::Write, "cross-linked"},
};

class HostileFat : public ::testing::TestWithParam<Case> {};

INSTANTIATE_TEST_SUITE_P(EachLie, HostileFat, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& test) {
                           // GoogleTest takes only letters, digits and underscores here, and no
                           // name twice, so a new case needs a name that fits.
                           return std::string(test.param.name);
                         });

FatImage MakeImage(const TempDir& tmp) {
  std::string error;
  FatImage image = testsupport::MakeFatImage(tmp / "lies.img", FatKind::Super16, error);
  EXPECT_FALSE(image.path.empty()) << error;
  testsupport::WriteFile(tmp / "ZOV.EXE", Bytes(3000, 'z'));
  testsupport::WriteFile(tmp / "OTHER.TXT", Bytes(1500, 'o'));
  testsupport::WriteFile(tmp / "INNER.TXT", Bytes(10, 'i'));
  EXPECT_TRUE(testsupport::PutFile(image, tmp / "ZOV.EXE", "::/ZOV.EXE") &&
              testsupport::PutFile(image, tmp / "OTHER.TXT", "::/OTHER.TXT") &&
              testsupport::MakeFolder(image, "::/FILES") &&
              testsupport::PutFile(image, tmp / "INNER.TXT", "::/FILES/INNER.TXT"));
  return image;
}

// The step that failed and its fault; Step::Write and no fault when all went through.
std::pair<Step, std::optional<failure::Fault>> Walk(const std::string& path) {
  // A fault ends the walk at once, so the step given back is where the lie was met and the later
  // steps have not run.
  auto volume = dos::OpenFatImage(path, dos::FatMount{});
  if (!volume) return {Step::Open, volume.fault()};
  auto root = (*volume)->List({});
  if (!root) return {Step::ListRoot, root.fault()};
  if (auto folder = (*volume)->List({"FILES"}); !folder) return {Step::ListFolder, folder.fault()};
  dos::VolumeEntry zov;
  for (const auto& entry : *root) {
    if (entry.name == "ZOV.EXE") zov = entry;
  }
  // More than ZOV.EXE's 3000 bytes, so an entry that claims 30000 asks the chain for more than it
  // has.
  uint8_t buffer[4096];
  if (auto read = (*volume)->Read(zov, 0, buffer, sizeof buffer); !read)
    return {Step::Read, read.fault()};
  // The ten bytes are the z's already there, so a store that went through would change only the
  // entry's time and date, to zero.
  if (auto written = (*volume)->Write(zov, 100, buffer, 10, 0); !written)
    return {Step::Write, written.fault()};
  return {Step::Write, std::nullopt};
}

TEST_P(HostileFat, EndsInOneFaultNamingTheImage) {
  TempDir tmp;
  const FatImage made = MakeImage(tmp);
  Image image(testsupport::ReadFile(made.path));
  GetParam().lie(image);
  testsupport::WriteFile(made.path, image.bytes);
  const auto [step, fault] = Walk(made.path);
  ASSERT_TRUE(fault.has_value()) << "no fault";
  EXPECT_EQ(step, GetParam().failsAt) << fault->cause;
  EXPECT_EQ(fault->kind, failure::Kind::BadImage) << fault->cause;
  EXPECT_EQ(fault->hostPath, made.path);
  EXPECT_NE(fault->cause.find(GetParam().saying), std::string::npos) << fault->cause;
  EXPECT_EQ(fault->cause.find('\n'), std::string::npos);
  EXPECT_EQ(testsupport::ReadFile(made.path), image.bytes) << "the image was written";
}

TEST(HostileFatImage, UntouchedImageGoesThroughEveryStep) {
  TempDir tmp;
  const FatImage made = MakeImage(tmp);
  const auto [step, fault] = Walk(made.path);
  EXPECT_FALSE(fault.has_value()) << fault->cause;
}

TEST(HostileFatImage, CutShortImageIsRefusedAtOnce) {
  TempDir tmp;
  const FatImage made = MakeImage(tmp);
  // 2 MiB, less than the boot sector claims, which itself stays whole.
  ASSERT_EQ(truncate(made.path.c_str(), 2 << 20), 0);
  const auto [step, fault] = Walk(made.path);
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(step, Step::Open);
  EXPECT_EQ(fault->kind, failure::Kind::BadImage);
  EXPECT_NE(fault->cause.find("cut short"), std::string::npos) << fault->cause;
}

// Bytes this process has read through system calls so far.
uint64_t BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  // rchar counts what read calls return, from the page cache too, so a warm cache does not lower
  // it.
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return 0;
}

TEST(HostileFatImage, LookupOnAFourGibibyteFat32ReadsOnlyWhatItNeeds) {
  TempDir tmp;
  const std::string path = tmp / "big.img";
  // A sparse file: 4 GiB long, yet taking next to no disk space.
  ASSERT_EQ(testsupport::RunTool("truncate -s 4G " + testsupport::ShellQuote(path)), 0);
  std::string output;
  ASSERT_EQ(testsupport::RunTool("mkfs.fat -F 32 " + testsupport::ShellQuote(path), &output), 0)
      << output;
  FatImage image{path, FatKind::Disk32, 0, false};
  testsupport::WriteFile(tmp / "ZOV.EXE", Bytes(70000, 'z'));
  ASSERT_TRUE(testsupport::MakeFolder(image, "::/FILES") &&
              testsupport::PutFile(image, tmp / "ZOV.EXE", "::/FILES/ZOV.EXE"));
  // Taken after the tools have run and the files are made, so the difference is the volume's own
  // reading.
  const uint64_t before = BytesRead();
  auto volume = dos::OpenFatImage(path, dos::FatMount{});
  ASSERT_TRUE(volume.ok()) << volume.fault().cause;
  EXPECT_EQ((*volume)->Describe(), "FAT32 floppy");
  auto folder = (*volume)->List({"FILES"});
  ASSERT_TRUE(folder.ok() && folder->size() == 1);
  // These 70000 bytes count towards the limit of 262144 below, leaving 192144 for everything else.
  Bytes buffer(70000);
  auto read = (*volume)->Read(folder->front(), 0, buffer.data(), buffer.size());
  ASSERT_TRUE(read.ok() && *read == 70000);
  EXPECT_EQ(buffer, Bytes(70000, 'z'));
  // The file, its folders and a few blocks of the FAT: far less than the FAT's megabytes.
  EXPECT_LT(BytesRead() - before, 256u << 10);
}

}  // namespace
