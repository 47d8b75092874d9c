// CD-ROM image drives on images made by the real tools: the names, attributes, order and
// stamps each emulator shows, the bytes of a file, CUE/BIN pairs made from the same image,
// the refused store, and images that lie.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos/cd_image.h"
#include "platform/dos/iso_volume.h"
#include "tests/support/cd_images.h"
#include "tests/support/temp_dir.h"

namespace {

using dos::Variant;
using testsupport::Bytes;
using testsupport::IsoMaker;
using testsupport::RawMode;
using testsupport::TempDir;

// What each emulator answered with the image of CdImage below mounted as D: (imgmount d
// image.iso -t iso), from a small DOS program that lists D:\*.* with attributes 37h, opens
// D:\README.TXT for reading and writing, writes a byte, sets its date and time, opens
// D:\README.TXT;1 and creates D:\NEW.TXT.
struct EmulatorAnswer {
  const char* emulator;
  Variant variant;
  uint8_t file;        // a file's attributes in the find
  uint8_t folder;      // a folder's
  uint8_t hiddenFile;  // a file the image flags hidden
  // The write fails in all three without setting an error: the code is what the last failed
  // call left (12h after the find ran out, 08h straight after the program's start).
  uint16_t staleWriteCode;
  bool setStampRefused;  // 5701h: refused with 5 (staging), or taken and never written
  // The name parser's and the drive interface's answers, for them to follow: README.TXT;1
  // opens README.TXT in the forks (their parser cuts the extension to three characters),
  // 0.74 answers 3; a create (3Ch) onto the CD is refused with this code.
  bool versionedOpens;
  uint16_t createRefusal;
};
constexpr EmulatorAnswer Answers[] = {
    {"DOSBox 0.74-3", Variant::Dosbox074, 0x20, 0x10, 0x22, 0x12, false, false, 2},
    {"dosbox-staging 0.82.2", Variant::Staging, 0x01, 0x11, 0x03, 0x12, true, true, 5},
    {"DOSBox-X 2026.08.02", Variant::X, 0x21, 0x31, 0x23, 0x12, false, true, 5},
};

// The level-1 names the makers give the tree below, in the order both record them; the
// Joliet and Rock Ridge names ("Long File Name.txt", "lower.txt") are never shown.
const std::vector<std::string> RootNames = {"CDFILES",    "LONG_FIL.TXT", "LOWER.TXT",
                                            "README.TXT", "SECRET.DAT",   "ZOV.EXE"};

Bytes Pattern(size_t size) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
  return bytes;
}

class CdImage : public ::testing::Test {
 protected:
  // Makes the tree and its image with the maker; ZOV.EXE spans three sectors.
  std::string Make(IsoMaker maker = IsoMaker::Genisoimage) {
    const std::string source = dir_ / "src";
    testsupport::WriteText(source + "/README.TXT", "hello\n");
    testsupport::WriteText(source + "/Long File Name.txt", "long\n");
    testsupport::WriteText(source + "/lower.txt", "low\n");
    testsupport::WriteText(source + "/SECRET.DAT", "s\n");
    testsupport::WriteText(source + "/CDFILES/FILES.BBS", "files\n");
    testsupport::WriteFile(source + "/ZOV.EXE", Pattern(5000));
    // 1999-12-31 23:59:58 UTC
    for (const char* name : {"README.TXT", "ZOV.EXE", "CDFILES/FILES.BBS"}) {
      testsupport::SetMtime(source + "/" + name, 946684798);
    }
    const std::string image = dir_ / "image.iso";
    std::vector<std::string> hidden;
    if (maker == IsoMaker::Genisoimage) hidden.push_back("SECRET.DAT");
    if (!testsupport::MakeIso(maker, source, image, hidden)) {
      ADD_FAILURE() << IsoMakerName(maker) << " could not make the image";
    }
    return image;
  }

  static std::unique_ptr<dos::ImageVolume> Open(const std::string& path,
                                                Variant variant = Variant::Dosbox074) {
    auto volume = dos::OpenCdImage(path, variant);
    if (!volume) {
      ADD_FAILURE() << path << ": " << volume.fault().cause;
      return nullptr;
    }
    return std::move(*volume);
  }

  static dos::VolumeEntry Find(dos::ImageVolume& volume, const std::vector<std::string>& folder,
                               const std::string& name) {
    auto entries = volume.List(folder);
    EXPECT_TRUE(entries.ok()) << (entries.ok() ? "" : entries.fault().cause);
    if (entries.ok()) {
      for (const dos::VolumeEntry& entry : *entries) {
        if (entry.name == name) return entry;
      }
    }
    ADD_FAILURE() << name << " not listed";
    return {};
  }

  static Bytes ReadAll(dos::ImageVolume& volume, const dos::VolumeEntry& file) {
    Bytes bytes(file.size + 10);
    auto read = volume.Read(file, 0, bytes.data(), bytes.size());
    EXPECT_TRUE(read.ok()) << (read.ok() ? "" : read.fault().cause);
    bytes.resize(read.ok() ? *read : 0);
    return bytes;
  }

  TempDir dir_;
};

TEST_F(CdImage, EachEmulatorListsTheLevelOneNamesWithItsAttributes) {
  const std::string image = Make();
  for (const EmulatorAnswer& answer : Answers) {
    SCOPED_TRACE(answer.emulator);
    auto volume = Open(image, answer.variant);
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->Describe(), "ISO 9660 CD-ROM");
    EXPECT_FALSE(volume->Writable());
    auto root = volume->List({});
    ASSERT_TRUE(root.ok()) << root.fault().cause;
    std::vector<std::string> names;
    for (const dos::VolumeEntry& entry : *root) {
      names.push_back(entry.name);
      const uint8_t expected = entry.name == "CDFILES"      ? answer.folder
                               : entry.name == "SECRET.DAT" ? answer.hiddenFile
                                                            : answer.file;
      EXPECT_EQ(entry.attributes, expected) << entry.name;
    }
    EXPECT_EQ(names, RootNames);
    EXPECT_EQ(Find(*volume, {}, "CDFILES").size, 0u);
    // 1999-12-31 23:59:58 packed, as recorded (in UTC here) without its zone.
    EXPECT_EQ(Find(*volume, {}, "ZOV.EXE").stamp,
              (19u << 25 | 12u << 21 | 31u << 16) | (23u << 11 | 59u << 5 | 29u));
  }
}

TEST_F(CdImage, BothMakersGiveTheSameView) {
  const std::string image = Make(IsoMaker::Xorriso);
  auto volume = Open(image);
  ASSERT_TRUE(volume);
  auto root = volume->List({});
  ASSERT_TRUE(root.ok()) << root.fault().cause;
  std::vector<std::string> names;
  for (const dos::VolumeEntry& entry : *root) names.push_back(entry.name);
  EXPECT_EQ(names, RootNames);
  EXPECT_EQ(ReadAll(*volume, Find(*volume, {}, "ZOV.EXE")), Pattern(5000));
}

TEST_F(CdImage, FoldersAreFoundWithoutRegardToCaseAndFilesAreNoFolders) {
  auto volume = Open(Make());
  ASSERT_TRUE(volume);
  for (const std::vector<std::string>& folder :
       {std::vector<std::string>{"CDFILES"}, {"cdfiles"}, {"CDFILES."}}) {
    auto entries = volume->List(folder);
    ASSERT_TRUE(entries.ok()) << folder[0] << ": " << entries.fault().cause;
    ASSERT_EQ(entries->size(), 1u) << folder[0];
    EXPECT_EQ((*entries)[0].name, "FILES.BBS");
  }
  for (const std::vector<std::string>& folder :
       {std::vector<std::string>{"README.TXT"}, {"NOWHERE"}, {"CDFILES", "FILES.BBS"}}) {
    auto entries = volume->List(folder);
    ASSERT_FALSE(entries.ok()) << folder.back();
    EXPECT_EQ(entries.fault().kind, failure::Kind::PathNotFound);
    EXPECT_EQ(entries.fault().dosCode, dos::ErrPathNotFound);
    EXPECT_EQ(entries.fault().hostPath, dir_ / "image.iso");
  }
}

TEST_F(CdImage, ReadsGiveTheFileBytesAcrossSectorsAndStopAtItsEnd) {
  auto volume = Open(Make());
  ASSERT_TRUE(volume);
  const dos::VolumeEntry exe = Find(*volume, {}, "ZOV.EXE");
  const Bytes expected = Pattern(5000);
  struct Case {
    uint64_t offset, count, got;
  };
  for (const Case& c : {Case{0, 5000, 5000}, Case{2040, 20, 20}, Case{4095, 2, 2},
                        Case{4990, 100, 10}, Case{5000, 1, 0}, Case{9000, 1, 0}}) {
    Bytes buffer(c.count, 0xee);
    auto read = volume->Read(exe, c.offset, buffer.data(), c.count);
    ASSERT_TRUE(read.ok()) << c.offset << ": " << read.fault().cause;
    ASSERT_EQ(*read, c.got) << c.offset;
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + c.got, expected.begin() + c.offset))
        << c.offset;
  }
  EXPECT_EQ(ReadAll(*volume, Find(*volume, {"CDFILES"}, "FILES.BBS")),
            Bytes({'f', 'i', 'l', 'e', 's', '\n'}));
}

TEST_F(CdImage, AStoreIsRefusedAndTheImageStaysAsItWas) {
  const std::string image = Make();
  const Bytes before = testsupport::ReadFile(image);
  auto volume = Open(image);
  ASSERT_TRUE(volume);
  const dos::VolumeEntry exe = Find(*volume, {}, "ZOV.EXE");
  const uint8_t data[4] = {1, 2, 3, 4};
  for (const failure::Status& refused : {volume->Write(exe, 0, data, sizeof data, 0x5e230000),
                                         volume->SetStamp(exe, 0x5e230000), volume->Lock(true)}) {
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.fault().kind, failure::Kind::AccessDenied);
    EXPECT_EQ(refused.fault().dosCode, dos::CdWriteRefusal);
    EXPECT_EQ(refused.fault().hostPath, image);
  }
  EXPECT_TRUE(volume->Lock(false).ok());
  auto second = Open(image);
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->Lock(false).ok()) << "two readers share the image";
  EXPECT_EQ(testsupport::ReadFile(image), before);
}

// The same sectors as a CUE/BIN pair, in each layout the emulators read, a second (audio)
// track after the data one; and the raw sectors alone as an .iso file.
TEST_F(CdImage, CueSheetsAndRawImagesShowTheSameFiles) {
  const Bytes iso = testsupport::ReadFile(Make());
  struct Layout {
    const char* type;
    Bytes bin;
  };
  const Layout layouts[] = {{"MODE1/2048", iso},
                            {"MODE1/2352", testsupport::RawSectors(iso, RawMode::Mode1)},
                            {"MODE2/2352", testsupport::RawSectors(iso, RawMode::Mode2)}};
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.type);
    testsupport::WriteFile(dir_ / "disc.bin", layout.bin);
    testsupport::WriteFile(dir_ / "track2.bin", Bytes(2352 * 10, 0x55));
    testsupport::WriteText(dir_ / "disc.cue",
                           std::string("REM made by the test\r\n") +
                               "FILE \"disc.bin\" BINARY\r\n  TRACK 01 " + layout.type +
                               "\r\n    INDEX 01 00:00:00\r\n"
                               "FILE track2.bin BINARY\r\n  TRACK 02 AUDIO\r\n"
                               "    PREGAP 00:02:00\r\n    INDEX 01 00:00:00\r\n");
    testsupport::WriteFile(dir_ / "raw.iso", layout.bin);
    for (const char* name : {"disc.cue", "raw.iso"}) {
      auto volume = Open(dir_ / name, Variant::Staging);
      ASSERT_TRUE(volume) << name;
      EXPECT_EQ(volume->Describe(), std::string(name) == "disc.cue" ? "ISO 9660 CD-ROM (CUE sheet)"
                                                                    : "ISO 9660 CD-ROM");
      EXPECT_EQ(ReadAll(*volume, Find(*volume, {}, "ZOV.EXE")), Pattern(5000)) << name;
      EXPECT_EQ(Find(*volume, {"CDFILES"}, "FILES.BBS").size, 6u) << name;
    }
  }
}

// A sheet written on Windows names its BIN in another letter case: mounted as D: beside
// disc.bin, "DISC.BIN" is found by staging alone; the others mount nothing.
TEST_F(CdImage, ASheetNamesItsBinInAnotherCaseForStagingAlone) {
  testsupport::WriteFile(dir_ / "disc.bin", testsupport::ReadFile(Make()));
  testsupport::WriteText(dir_ / "disc.cue",
                         "FILE \"DISC.BIN\" BINARY\r\n  TRACK 01 MODE1/2048\r\n"
                         "    INDEX 01 00:00:00\r\n");
  struct Answer {
    const char* emulator;
    Variant variant;
    bool mounts;
  };
  for (const Answer& answer : {Answer{"DOSBox 0.74-3", Variant::Dosbox074, false},
                               Answer{"dosbox-staging 0.82.2", Variant::Staging, true},
                               Answer{"DOSBox-X 2026.08.02", Variant::X, false}}) {
    SCOPED_TRACE(answer.emulator);
    auto volume = dos::OpenCdImage(dir_ / "disc.cue", answer.variant);
    ASSERT_EQ(volume.ok(), answer.mounts);
    if (!answer.mounts) {
      EXPECT_EQ(volume.fault().kind, failure::Kind::NotFound);
      continue;
    }
    EXPECT_EQ(ReadAll(**volume, Find(**volume, {}, "ZOV.EXE")), Pattern(5000));
  }
}

// Images that lie, each a one-line fault naming the image, in bounded time.
class BadCdImage : public CdImage {
 protected:
  void SetUp() override {
    iso_ = testsupport::ReadFile(Make());
    root_ = testsupport::RootExtent(iso_);
  }
  // The fault of opening the image, or of listing the folder when it opens.
  failure::Fault FaultOf(const std::string& path, const std::vector<std::string>& folder) {
    auto volume = dos::OpenCdImage(path, Variant::X);
    if (!volume) return volume.fault();
    auto listed = (*volume)->List(folder);
    if (!listed) return listed.fault();
    for (const dos::VolumeEntry& entry : *listed) {
      Bytes buffer(entry.size);
      auto read = (*volume)->Read(entry, 0, buffer.data(), buffer.size());
      if (!read) return read.fault();
    }
    ADD_FAILURE() << "no fault";
    return {};
  }
  Bytes iso_;
  uint32_t root_ = 0;
};

TEST_F(BadCdImage, AnImageThatLiesIsAFaultNamingIt) {
  struct Case {
    const char* what;
    void (*change)(Bytes& iso, uint32_t root);
    std::vector<std::string> folder = {};
  };
  const Case cases[] = {
      {"cut before its volume descriptor", [](Bytes& iso, uint32_t) { iso.resize(10 * 2048); }},
      {"cut inside its root folder",
       [](Bytes& iso, uint32_t root) { iso.resize(root * 2048 + 100); }},
      {"cut inside a file",
       [](Bytes& iso, uint32_t root) {
         const size_t record = testsupport::RecordOffset(iso, root, "ZOV.EXE");
         iso.resize(testsupport::Le32At(iso, record + 2) * 2048 + 3000);
       }},
      {"no volume descriptor", [](Bytes& iso, uint32_t) { iso[16 * 2048 + 1] = 'X'; }},
      {"a root record shorter than its name",
       [](Bytes& iso, uint32_t) { iso[16 * 2048 + 156] = 20; }},
      {"a record shorter than its name",
       [](Bytes& iso, uint32_t root) { iso[testsupport::RecordOffset(iso, root, "README")] = 34; }},
      {"a root folder larger than the image",
       [](Bytes& iso, uint32_t) { testsupport::PutLe32(iso, 16 * 2048 + 156 + 10, 0xfffff800); }},
      {"a folder outside the image",
       [](Bytes& iso, uint32_t root) {
         testsupport::PutLe32(iso, testsupport::RecordOffset(iso, root, "CDFILES") + 2, 0x7fffffff);
       },
       {"CDFILES"}},
      {"a file outside the image",
       [](Bytes& iso, uint32_t root) {
         testsupport::PutLe32(iso, testsupport::RecordOffset(iso, root, "ZOV.EXE") + 2, 0xfffffffe);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes iso = iso_;
    c.change(iso, root_);
    const std::string path = dir_ / "bad.iso";
    testsupport::WriteFile(path, iso);
    const failure::Fault fault = FaultOf(path, c.folder);
    EXPECT_EQ(fault.kind, failure::Kind::BadImage) << fault.cause;
    EXPECT_EQ(fault.hostPath, path);
    EXPECT_FALSE(fault.cause.empty());
    EXPECT_EQ(fault.cause.find('\n'), std::string::npos);
  }
}

// The emulators walk the folders from the root and never read the path table: one that lies
// changes nothing.
TEST_F(BadCdImage, APathTableThatLiesChangesNothing) {
  Bytes iso = iso_;
  testsupport::PutLe32(iso, 16 * 2048 + 132, 0x7ffffff0);  // where the table stands
  testsupport::PutLe32(iso, 16 * 2048 + 140, 0x7ffffff0);
  testsupport::WriteFile(dir_ / "table.iso", iso);
  auto volume = Open(dir_ / "table.iso");
  ASSERT_TRUE(volume);
  EXPECT_EQ(Find(*volume, {"CDFILES"}, "FILES.BBS").size, 6u);
}

TEST_F(BadCdImage, ASheetThatCannotBeReadIsAFaultNamingIt) {
  testsupport::WriteFile(dir_ / "disc.bin", iso_);
  struct Case {
    const char* what;
    const char* sheet;
    failure::Kind kind;
  };
  const Case cases[] = {
      {"a missing BIN", "FILE \"gone.bin\" BINARY\nTRACK 01 MODE1/2048\nINDEX 01 00:00:00\n",
       failure::Kind::NotFound},
      {"no data track", "FILE disc.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
       failure::Kind::BadImage},
      {"an audio track first",
       "FILE disc.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
       "TRACK 02 MODE1/2048\nINDEX 01 00:10:00\n",
       failure::Kind::BadImage},
      {"no track at all", "REM nothing\n", failure::Kind::BadImage},
      {"a command no emulator knows", "FILE disc.bin BINARY\nTRACK 01 MODE1/2048\nSPIN 3\n",
       failure::Kind::BadImage},
      {"a mode no emulator reads", "FILE disc.bin BINARY\nTRACK 01 MODE3/2048\n",
       failure::Kind::BadImage},
      {"tracks out of order",
       "FILE disc.bin BINARY\nTRACK 01 MODE1/2048\nINDEX 01 00:00:00\n"
       "TRACK 03 AUDIO\nINDEX 01 00:10:00\n",
       failure::Kind::BadImage},
      {"a BIN outside its folder", "FILE \"../disc.bin\" BINARY\nTRACK 01 MODE1/2048\n",
       failure::Kind::BadImage},
      {"a BIN by an absolute path", "FILE /etc/passwd BINARY\nTRACK 01 MODE1/2048\n",
       failure::Kind::BadImage},
      {"a data track that starts late",
       "FILE disc.bin BINARY\nTRACK 01 MODE1/2048\nINDEX 01 00:02:00\n", failure::Kind::BadImage},
      {"sectors of 2048 bytes named MODE1/2448",
       "FILE disc.bin BINARY\nTRACK 01 MODE1/2448\nINDEX 01 00:00:00\n", failure::Kind::BadImage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir_ / "disc.cue";
    testsupport::WriteText(path, c.sheet);
    const failure::Fault fault = FaultOf(path, {});
    EXPECT_EQ(fault.kind, c.kind) << fault.cause;
    EXPECT_EQ(fault.hostPath, path);
    EXPECT_EQ(fault.cause.find('\n'), std::string::npos);
  }
}

TEST_F(BadCdImage, AnImageThatIsNotThereIsNotFound) {
  auto volume = dos::OpenCdImage(dir_ / "gone.iso", Variant::Dosbox074);
  ASSERT_FALSE(volume.ok());
  EXPECT_EQ(volume.fault().kind, failure::Kind::NotFound);
  EXPECT_EQ(volume.fault().hostPath, dir_ / "gone.iso");
}

}  // namespace
