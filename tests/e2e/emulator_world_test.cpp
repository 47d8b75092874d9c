// zovcfg in tmux with nothing but the emulator's configuration: started from a folder that lies
// on no drive, it finds its drives, PATH and current directory there, and takes a folder by
// the short name the emulator shows for it.
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/installer_pane.h"
#include "tests/e2e/sample_targets.h"

namespace e2e {
namespace {

using testsupport::MakeDirs;
using testsupport::WriteText;

TEST(EmulatorWorldInTmux, OnlyDosboxConfFromOutsideEveryDrive) {
  E2E_REQUIRE_TMUX();
  InstallerPane pane(Lister());
  zov::PrepareSample(pane);
  MakeDirs(pane.Host('C', "Long Tag Folder"));
  Bytes expected = pane.record;
  PutString(expected, zov::TagPath, "C:\\LONGTA~1");

  testsupport::TempDir elsewhere;
  MakeDirs(elsewhere / "outside");
  // ZOV.EXE stands in C:\, reached only through the PATH of the configuration, since the
  // configuration leaves DOS in C:\BBS.
  WriteText(elsewhere / "dosbox.conf",
            "[sdl]\r\nfullscreen=false\r\n\r\n[autoexec]\r\n# the BBS\r\n@echo off\r\n"
            "mount c \"" +
                pane.Drive('C') +
                "\"\r\nimgmount d cd.iso -t iso\r\n"
                "path C:\\BBS;C:\\\r\nc:\r\ncd \\bbs\r\n");
  PaneOptions options;
  options.dosVariables = false;
  options.startIn = elsewhere / "outside";
  options.env = {"DOSBOX_CONF=" + elsewhere / "dosbox.conf"};
  pane.Start(options);

  ASSERT_TRUE(pane.WaitFor(zov::BbsPrompt));
  for (int question = 0; question < 1 + 4; ++question) pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor(zov::Prompts[4]));
  pane.Text("c:\\longta~1");
  pane.Keys({"Enter"});
  for (int question = 5; question < 10; ++question) pane.Keys({"Enter"});
  for (int pick = 0; pick < 21; ++pick) pane.Keys({"Enter", "Enter"});

  pane.ExpectEndedStoring(expected);
  EXPECT_EQ(pane.Stderr(),
            "zovcfg: " + elsewhere / "dosbox.conf" + ":8: imgmount D: " + elsewhere / "cd.iso" +
                ": No such file or directory; the emulator mounts no drive D: there\n"
                "zovcfg: settings written into C:\\ZOV.EXE (" +
                pane.TargetPath() + ")");
}

TEST(EmulatorWorldInTmux, ABrokenConfigurationEndsBeforeTheScreen) {
  E2E_REQUIRE_TMUX();
  InstallerPane pane(Lister());
  testsupport::TempDir elsewhere;
  // A folder given as the configuration file, by mistake.
  MakeDirs(elsewhere / "dosbox.conf");
  PaneOptions options;
  options.dosVariables = false;
  options.env = {"DOSBOX_CONF=" + elsewhere / "dosbox.conf"};
  pane.Start(options);
  int status = 0;
  ASSERT_TRUE(pane.WaitForEnd(status));
  EXPECT_EQ(status, 16);
  EXPECT_EQ(pane.Stderr(), "zovcfg: " + elsewhere / "dosbox.conf" + ": Is a directory");
  pane.ExpectUntouched();
  EXPECT_EQ(pane.Snap().RowOf(Lister().title), 0) << "the screen was drawn";
}

}  // namespace
}  // namespace e2e
