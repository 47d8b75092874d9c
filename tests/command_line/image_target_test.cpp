// The command line on a BBS kept inside a FAT image, mounted by the emulator's configuration:
// --show, --set, --drives and --dir as on a folder drive, and a store that leaves the image
// clean for fsck.fat and changed only in the block and the entry's stamp.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/command_failure.h"
#include "cli/command_line.h"
#include "cli/dos_world_command.h"
#include "cli/settings_command.h"
#include "tests/command_line/command_fixture.h"
#include "tests/support/fat_image.h"
#include "tests/support/image_holder.h"

namespace {

using commandtest::CommandResult;
using testsupport::Bytes;
using testsupport::FatImage;
using testsupport::FatKind;
using testsupport::TempDir;

constexpr size_t ExeSize = testsupport::TargetFile::ExeSize;
constexpr size_t PatchOffset = testsupport::TargetFile::PatchOffset;

// Every test runs once on a floppy image and once on a hard disk image. SetUp builds the BBS
// inside the image, and Run then plays one command line against it, as often as a test needs.
class ImageTarget : public ::testing::TestWithParam<FatKind> {
 protected:
  void SetUp() override {
    std::string error;
    image = testsupport::MakeFatImage(tmp / "bbs.img", GetParam(), error);
    // An empty path is how a failed build shows itself, with the reason in error. Nothing below
    // makes sense without an image, so the test stops.
    ASSERT_FALSE(image.path.empty()) << error;
    exe = testsupport::MakeExe(ExeSize, PatchOffset, target.record);
    testsupport::WriteFile(tmp / "host/ZOV.EXE", exe);
    testsupport::WriteText(tmp / "host/HELP.ASC", "help");
    // Parents come before their children, since each folder is made inside one that must already
    // exist. CDROM/FILES is there to be a tag path that the image really holds.
    for (const char* folder : {"::/BBS", "::/BBS/TAG", "::/CDROM", "::/CDROM/FILES"})
      ASSERT_TRUE(testsupport::MakeFolder(image, folder));
    ASSERT_TRUE(testsupport::PutFile(image, tmp / "host/ZOV.EXE", "::/BBS/ZOV.EXE") &&
                testsupport::PutFile(image, tmp / "host/HELP.ASC", "::/BBS/HELP.ASC"));
    testsupport::MakeDirs(tmp / "outside");
    // The mount type has to match the kind of image built above. This configuration is where C:
    // comes from, as Setup passes no drives of its own.
    testsupport::WriteText(tmp / "dosbox.conf",
                           "[autoexec]\nimgmount c " + image.path +
                               (GetParam() == FatKind::Floppy12 ? " -t floppy" : " -t hdd") +
                               "\npath C:\\BBS\nc:\n");
    // Taken last, after all the files are in, so that any later difference in the image comes from
    // the command under test.
    before = testsupport::ReadFile(image.path);
  }

  dos::Setup Setup() const {
    dos::Setup setup = testsupport::DosSetup({}, tmp / "outside");
    setup.emulatorConfigs = {tmp / "dosbox.conf"};
    setup.variantName = "staging";
    return setup;
  }

  // Parses and runs one command line in this process and gathers its exit code and both outputs. A
  // line that does not parse is a mistake in the test, so it is recorded as a failure and an empty
  // result is returned.
  CommandResult Run(const std::vector<std::string>& words) {
    CommandResult result;
    const std::vector<std::string_view> views(words.begin(), words.end());
    const auto line = cli::ParseCommandLine(views);
    if (!line) {
      ADD_FAILURE() << line.fault().cause;
      return result;
    }
    // A new DOS is started for each call, so a second Run in the same test mounts the image again
    // instead of reusing what an earlier one held.
    auto dos = testsupport::StartDos(Setup());
    std::istringstream in;
    std::ostringstream out;
    failure::Status ran;
    // The two commands that describe drives need only the DOS side; the others also take the
    // settings table and a standard input, which is empty here.
    if (line->action == cli::CommandLine::Drives || line->action == cli::CommandLine::Dir) {
      ran = cli::RunDosWorldCommand(*line, *dos, out);
    } else {
      ran = cli::RunSettingsCommand(target.table, *line, *dos, {in, out, [](bool) {}});
    }
    // As the program tells it.
    std::optional<failure::Failure> failed;
    if (!ran) failed = cli::CommandFailure(target.table, *dos, ran.fault());
    result.code = failed ? failed->exitCode : failure::ExitSuccess;
    result.out = out.str();
    if (failed) result.err = failure::Told("zovcfg", *failed);
    return result;
  }

  TempDir tmp;
  commandtest::Target target{true};
  FatImage image;
  Bytes exe;
  // The whole image as SetUp left it. Comparing all of it, not just the executable, also catches
  // stray writes to the FAT or to directory entries.
  Bytes before;
};

INSTANTIATE_TEST_SUITE_P(FloppyAndHardDisk, ImageTarget,
                         ::testing::Values(FatKind::Floppy12, FatKind::Disk16),
                         [](const ::testing::TestParamInfo<FatKind>& kind) {
                           return std::string(kind.param == FatKind::Floppy12 ? "Floppy"
                                                                              : "HardDisk");
                         });

TEST_P(ImageTarget, ShowsTheSettingsAndChangesNothing) {
  const CommandResult shown = Run({"--show"});
  ASSERT_EQ(shown.code, 0) << shown.err;
  EXPECT_NE(shown.out.find("TagPath = C:\\BBS\\TAG\n"), std::string::npos) << shown.out;
  EXPECT_EQ(testsupport::ReadFile(image.path), before);
}

// The path is typed in lower case and expected in upper case, so this also covers how the value is
// normalised before it is stored.
TEST_P(ImageTarget, SetsAPathThatTheImageHoldsAndStoresInPlace) {
  const CommandResult set = Run({"--set", "TagPath=c:\\cdrom\\files"});
  ASSERT_EQ(set.code, 0) << set.err;
  // The tag path as a short string: its length, then its characters.
  const std::string value = std::string(1, '\x0e') + "C:\\CDROM\\FILES";
  // Only the tag path's bytes are replaced: 0Eh, which is 14, the length of C:\CDROM\FILES, and
  // then those 14 characters. Everything else must stay as in the original executable, including
  // whatever lies behind the new text in its field.
  Bytes expected = exe;
  std::copy(value.begin(), value.end(), expected.begin() + PatchOffset + testsupport::zov::TagPath);
  // The file is named twice, as a path in the image and as its directory entry spells it: eight
  // characters padded with spaces, then three for the extension. An empty answer means that no
  // fault was found.
  EXPECT_EQ(testsupport::StoreFaults(image, before, exe, expected, "::/BBS/ZOV.EXE", "ZOV     EXE"),
            "");
}

TEST_P(ImageTarget, RefusesAFolderTheImageLacksAndWritesNothing) {
  const CommandResult refused = Run({"--set", "TagPath=C:\\NOWHERE"});
  EXPECT_NE(refused.code, 0);
  EXPECT_NE(refused.err, "");
  EXPECT_EQ(testsupport::ReadFile(image.path), before);
}

// While the emulator has the image mounted (here a program that holds it open), --set stores
// nothing and says why; --show goes on beside it.
TEST_P(ImageTarget, StoresNothingWhileAnotherProgramHoldsTheImage) {
  // The holder has to be running before the command starts, and its process number is expected in
  // the message.
  testsupport::ImageHolder emulator(image.path);
  const CommandResult refused = Run({"--set", "TagPath=C:\\CDROM\\FILES"});
  EXPECT_EQ(refused.code, 16);
  EXPECT_NE(refused.err.find("open in another program as well (process " +
                             std::to_string(emulator.Pid())),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(Run({"--show"}).code, 0);
  EXPECT_EQ(testsupport::ReadFile(image.path), before);
  emulator.Stop();
  // The very same command succeeds once the holder is gone, which shows that the refusal came from
  // the open image and not from the path.
  EXPECT_EQ(Run({"--set", "TagPath=C:\\CDROM\\FILES"}).code, 0);
}

TEST_P(ImageTarget, DrivesAndDirShowTheImage) {
  const CommandResult drives = Run({"--drives"});
  ASSERT_EQ(drives.code, 0) << drives.err;
  // The wording follows the FAT kind of the image, so each parameter checks its own text.
  const std::string kind = GetParam() == FatKind::Floppy12 ? "FAT12 floppy" : "FAT16 hard disk";
  EXPECT_NE(drives.out.find("C: " + image.path + " (" + kind + " image)\n"), std::string::npos)
      << drives.out;
  const CommandResult dir = Run({"--dir", "C:\\BBS"});
  ASSERT_EQ(dir.code, 0) << dir.err;
  EXPECT_NE(dir.out.find("TAG          <DIR>"), std::string::npos) << dir.out;
  EXPECT_NE(dir.out.find("ZOV.EXE"), std::string::npos) << dir.out;
  EXPECT_NE(dir.out.find("HELP.ASC"), std::string::npos) << dir.out;
}

}  // namespace
