// A CD-ROM image read through each host's own file calls: an image written byte by byte (no
// tool is needed, so the Windows build runs it too), alone and through a CUE sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/cd_image.h"
#include "tests/support/cd_images.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::Bytes;

TEST(CdImageOnThisHost, AHandMadeImageIsListedAndReadAloneAndThroughASheet) {
  testsupport::TempDir dir;
  Bytes big(3000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i % 253);
  testsupport::WriteFile(
      dir / "hand.iso",
      testsupport::HandMadeIso(
          {{"README.TXT;1", {'h', 'i'}}, {"ZOV.EXE;1", big}, {"FILES.BBS;1", {'f'}, true}}));
  testsupport::WriteText(dir / "hand.cue",
                         "FILE \"hand.iso\" BINARY\n  TRACK 01 MODE1/2048\n"
                         "    INDEX 01 00:00:00\n");
  for (const char* name : {"hand.iso", "hand.cue"}) {
    SCOPED_TRACE(name);
    auto volume = dos::OpenCdImage(dir / name, dos::Variant::X);
    ASSERT_TRUE(volume.ok()) << volume.fault().cause;
    EXPECT_TRUE((*volume)->Lock(false).ok());
    auto root = (*volume)->List({});
    ASSERT_TRUE(root.ok()) << root.fault().cause;
    std::vector<std::string> names;
    for (const dos::VolumeEntry& entry : *root) names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"CDFILES", "README.TXT", "ZOV.EXE"}));
    // 2001-02-03 04:05:06
    EXPECT_EQ((*root)[1].stamp, (21u << 25 | 2u << 21 | 3u << 16) | (4u << 11 | 5u << 5 | 3u));
    Bytes read(4000);
    auto got = (*volume)->Read((*root)[2], 0, read.data(), read.size());
    ASSERT_TRUE(got.ok()) << got.fault().cause;
    read.resize(*got);
    EXPECT_EQ(read, big);
    auto folder = (*volume)->List({"cdfiles"});
    ASSERT_TRUE(folder.ok()) << folder.fault().cause;
    ASSERT_EQ(folder->size(), 1u);
    EXPECT_EQ((*folder)[0].name, "FILES.BBS");
    EXPECT_EQ((*folder)[0].attributes, 0x21);
  }
}

// A High Sierra disc, the format before ISO 9660, as early shareware CD-ROMs have it: the
// forks read it (their descriptor check takes "CDROM" at byte 9, the flags a byte earlier);
// 0.74 mounts nothing.
TEST(CdImageOnThisHost, AHighSierraDiscIsReadByTheForksAlone) {
  testsupport::TempDir dir;
  testsupport::WriteFile(
      dir / "sierra.iso",
      testsupport::HandMadeIso({{"README.TXT;1", {'h', 'i'}}, {"FILES.BBS;1", {'f'}, true}}, true));
  struct Answer {
    dos::Variant variant;
    bool mounts;
  };
  for (const Answer& answer :
       {Answer{dos::Variant::Dosbox074, false}, Answer{dos::Variant::Staging, true},
        Answer{dos::Variant::X, true}}) {
    SCOPED_TRACE(dos::VariantName(answer.variant));
    auto volume = dos::OpenCdImage(dir / "sierra.iso", answer.variant);
    ASSERT_EQ(volume.ok(), answer.mounts);
    if (!answer.mounts) {
      EXPECT_EQ(volume.fault().kind, failure::Kind::BadImage);
      continue;
    }
    auto folder = (*volume)->List({"CDFILES"});
    ASSERT_TRUE(folder.ok()) << folder.fault().cause;
    ASSERT_EQ(folder->size(), 1u);
    EXPECT_EQ((*folder)[0].name, "FILES.BBS");
    EXPECT_EQ((*folder)[0].attributes & 0x10, 0);
  }
}

}  // namespace
