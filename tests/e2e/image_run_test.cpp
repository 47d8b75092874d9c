// zovcfg in tmux on a BBS kept inside a FAT hard-disk image that the emulator's configuration
// mounts: the whole dialog, and the store into ZOV.EXE in the image's own clusters, which
// fsck.fat finds clean and which changes nothing else of the image but the entry's stamp.
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/installer_pane.h"
#include "tests/e2e/sample_targets.h"
#include "tests/support/fat_image.h"
#include "tools/stand_in_exe.h"

namespace e2e {
namespace {

using testsupport::FatImage;
using testsupport::FatKind;

TEST(ImageDriveInTmux, TheDialogStoresIntoZovExeInsideAHardDiskImage) {
  E2E_REQUIRE_TMUX();
  InstallerPane pane(Lister());
  // Start writes no ZOV.EXE to the pane's own C: folder, so the copy put into the image below is
  // the one the run has to find.
  pane.NoTarget();
  zov::PrepareSample(pane);
  testsupport::TempDir elsewhere;
  std::string error;
  const FatImage image = testsupport::MakeFatImage(elsewhere / "bbs.img", FatKind::Disk16, error);
  ASSERT_FALSE(image.path.empty()) << error;
  const Bytes exe =
      sample::MakeExe(InstallerPane::ExeSize, InstallerPane::PatchOffset, pane.record);
  testsupport::WriteFile(elsewhere / "host/ZOV.EXE", exe);
  for (const char* folder : {"::/BBS", "::/BBS/TAG", "::/CDROM", "::/CDROM/FILES"})
    ASSERT_TRUE(testsupport::MakeFolder(image, folder));
  ASSERT_TRUE(testsupport::PutFile(image, pane.Host('C', "BBS/HELP.ASC"), "::/BBS/HELP.ASC") &&
              testsupport::PutFile(image, elsewhere / "host/ZOV.EXE", "::/BBS/ZOV.EXE"));
  // Taken after the last folder and file go in and before the program starts, so the later
  // comparison sees the program's own writes and not the setup's.
  const Bytes before = testsupport::ReadFile(image.path);
  testsupport::MakeDirs(elsewhere / "outside");
  // The closing c: leaves the root of the drive current, where no ZOV.EXE lies; it is the path
  // line that leads to C:\BBS.
  testsupport::WriteText(elsewhere / "dosbox.conf", "[autoexec]\r\nimgmount c " + image.path +
                                                        " -t hdd\r\npath C:\\BBS\r\nc:\r\n");
  PaneOptions options;
  // Without DOSDRIVE_C and DOSPATH, drive C: can come from nothing but the configuration's
  // imgmount line.
  options.dosVariables = false;
  options.startIn = elsewhere / "outside";
  options.env = {"DOSBOX_CONF=" + elsewhere / "dosbox.conf", "DOSBOX_VARIANT=0.74"};
  pane.Start(options);

  ASSERT_TRUE(pane.WaitFor(zov::BbsPrompt));
  // Enter keeps the stored BBS type and the answers to Prompts[0] to Prompts[3], which leaves the
  // dialog at Prompts[4].
  for (int question = 0; question < 1 + 4; ++question) pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor(zov::Prompts[4]));
  pane.Text("c:\\cdrom\\files");
  pane.Keys({"Enter"});
  for (int question = 5; question < 10; ++question) pane.Keys({"Enter"});
  // Each of the 21 colours takes two Enters, one for the colour and one for its blink, and keeps
  // both.
  for (int pick = 0; pick < 21; ++pick) pane.Keys({"Enter", "Enter"});
  int status = -1;
  ASSERT_TRUE(pane.WaitForEnd(status));
  EXPECT_EQ(status, 0) << pane.Stderr();
  EXPECT_NE(pane.Stderr().find("settings written into C:\\BBS\\ZOV.EXE (" + image.path + ")"),
            std::string::npos)
      << pane.Stderr();
  pane.ExpectTerminalRestored();

  Bytes expected = exe;
  Bytes record = pane.record;
  // The path typed in lower case is stored in capitals; every other byte of the record stays as it
  // was.
  PutString(record, zov::TagPath, "C:\\CDROM\\FILES");
  std::copy(record.begin(), record.end(), expected.begin() + InstallerPane::PatchOffset);
  EXPECT_EQ(testsupport::StoreFaults(image, before, exe, expected, "::/BBS/ZOV.EXE", "ZOV     EXE"),
            "");
}

}  // namespace
}  // namespace e2e
