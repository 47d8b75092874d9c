// The built programs on a CD-ROM image drive, mounted as the emulator mounts it (imgmount d
// image -t iso): zokcfg takes D:\CDFILES for its alternate FILES.x path, --dir and --drives
// show the drive as each emulator does, a ZOV.EXE on the CD is shown and a store onto it is
// refused with the image left as it was.
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/installer_pane.h"
#include "tests/e2e/sample_targets.h"
#include "tests/e2e/shell_command.h"
#include "tests/support/cd_images.h"
#include "tests/support/fixture_exe.h"

namespace e2e {
namespace {

using testsupport::ShellQuote;

// An image of CDFILES\FILES.RA and ZOV.EXE (a stand-in with the lister's block), made by
// genisoimage with Joliet and Rock Ridge names beside the level-1 ones.
std::string MakeCdImage(const testsupport::TempDir& dir, const Bytes& zovRecord) {
  testsupport::WriteText(dir / "cd/CDFILES/FILES.RA", "FILE1.ZIP  a file\r\n");
  testsupport::WriteFile(dir / "cd/ZOV.EXE", testsupport::MakeExe(6000, 2345, zovRecord));
  testsupport::WriteText(dir / "cd/Read Me First.txt", "long\r\n");
  const std::string image = dir / "files.iso";
  EXPECT_TRUE(testsupport::MakeIso(testsupport::IsoMaker::Genisoimage, dir / "cd", image));
  return image;
}

TEST(CdDriveInTmux, TheAlternatePathOnACdRomImageIsTaken) {
  E2E_REQUIRE_TMUX();
  InstallerPane pane(Compiler());
  testsupport::PutZokSample(pane.record);
  testsupport::MakeZokSampleFiles(pane.Drive('C'));
  testsupport::TempDir cd;
  const std::string image = MakeCdImage(cd, testsupport::MakeRecord(Lister().id, zov::RecordSize));
  testsupport::WriteText(cd / "dosbox.conf", "[autoexec]\r\nmount c \"" + pane.Drive('C') +
                                                 "\"\r\nimgmount d \"" + image +
                                                 "\" -t iso\r\nc:\r\n");
  Bytes expected = pane.record;
  expected[zok::BbsType] = 3;
  PutString(expected, zok::AlternateFilesPath, "D:\\CDFILES\\");
  PaneOptions options;
  options.dosVariables = false;
  options.env = {"DOSBOX_CONF=" + cd / "dosbox.conf"};
  pane.Start(options);

  ASSERT_TRUE(pane.WaitFor(zok::BbsPrompt));
  pane.Text("3");
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor(zok::AreaPrompt));
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor(zok::AlternatePrompt));
  // A folder the CD does not have is refused as on any drive; its level-1 name is taken.
  pane.Text("d:\\read me first");
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.CutMessage("Path not found", 14));
  pane.Text("d:\\cdfiles");
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor(zok::CompiledPrompt));
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor(zok::CompiledAreaPrompt));
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor(zok::ShortMomentPrompt));
  pane.Keys({"Enter"});
  pane.ExpectEndedStoring(expected);
}

// A ZOV.EXE found on the CD through the PATH: the dialog ends at once in light red, as for a
// read-only file, says why below the screen, and the image stays as it was.
TEST(CdDriveInTmux, TheDialogOnATargetOnTheCdEndsAtTheOpen) {
  E2E_REQUIRE_TMUX();
  InstallerPane pane(Lister());
  pane.NoTarget();
  testsupport::TempDir cd;
  const std::string image = MakeCdImage(cd, pane.record);
  const Bytes before = testsupport::ReadFile(image);
  testsupport::WriteText(cd / "dosbox.conf", "[autoexec]\r\nmount c \"" + pane.Drive('C') +
                                                 "\"\r\nimgmount d \"" + image +
                                                 "\" -t cdrom\r\npath D:\\\r\nc:\r\n");
  PaneOptions options;
  options.dosVariables = false;
  options.env = {"DOSBOX_CONF=" + cd / "dosbox.conf", "DOSBOX_VARIANT=staging"};
  pane.Start(options);
  ASSERT_TRUE(pane.CutMessage("I/O error on ZOV.EXE or trashed EXE file", 12));
  int status = -1;
  ASSERT_TRUE(pane.WaitForEnd(status));
  EXPECT_EQ(status, 16);
  EXPECT_EQ(pane.Stderr(), "zovcfg: " + image + ": a CD-ROM image is read-only");
  EXPECT_EQ(testsupport::ReadFile(image), before);
  pane.ExpectTerminalRestored();
}

// Alone and as a CUE/BIN pair of raw MODE1 sectors, under each emulator.
TEST(CdDrive, TheCommandLineOnACdRomImage) {
  testsupport::TempDir dir;
  const Bytes record = testsupport::MakeRecord(Lister().id, zov::RecordSize);
  const std::string iso = MakeCdImage(dir, record);
  testsupport::WriteFile(dir / "files.bin", testsupport::RawSectors(testsupport::ReadFile(iso),
                                                                    testsupport::RawMode::Mode1));
  testsupport::WriteText(
      dir / "files.cue",
      "FILE \"files.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n");
  testsupport::MakeDirs(dir / "bbs");
  const std::string program = ShellQuote(Lister().binary);
  const std::string out = dir / "out", err = dir / "err";
  const std::string redirect = " >" + ShellQuote(out) + " 2>" + ShellQuote(err);
  for (const std::string& image : {iso, dir / "files.cue"}) {
    const Bytes before = testsupport::ReadFile(image);
    testsupport::WriteText(dir / "dosbox.conf", "[autoexec]\nmount c " + dir / "bbs" +
                                                    "\nimgmount d " + image +
                                                    " -t iso\npath D:\\\nc:\n");
    for (const char* variant : {"0.74", "staging", "x"}) {
      SCOPED_TRACE(image + " " + variant);
      const std::string env = "cd " + ShellQuote(dir / "bbs") +
                              " && env -i PATH=/usr/bin:/bin DOSBOX_VARIANT=" + variant +
                              " DOSBOX_CONF=" + ShellQuote(dir / "dosbox.conf") + " ";
      ASSERT_EQ(Shell(env + program + " --dir 'D:\\'" + redirect), 0) << testsupport::ReadText(err);
      // The level-1 names in the order the image records them; the Joliet and Rock Ridge
      // name "Read Me First.txt" never shows.
      EXPECT_EQ(testsupport::ReadText(out),
                "CDFILES      <DIR> \nREAD_ME_.TXT       \nZOV.EXE            \n");
      ASSERT_EQ(Shell(env + program + " --drives" + redirect), 0) << testsupport::ReadText(err);
      EXPECT_NE(testsupport::ReadText(out).find("\nD: " + image + " (ISO 9660 CD-ROM"),
                std::string::npos)
          << testsupport::ReadText(out);
      ASSERT_EQ(Shell(env + program + " --show" + redirect), 0) << testsupport::ReadText(err);
      EXPECT_NE(testsupport::ReadText(out).find("TopRuler = "), std::string::npos);
      // In the emulator the open for writing succeeds and the write fails with whatever error
      // code was left; here the store is refused at the open, before anything is written.
      EXPECT_EQ(Shell(env + program + " --set TopRuler=Y" + redirect), 16);
      EXPECT_EQ(testsupport::ReadText(err), "zovcfg: " + image + ": a CD-ROM image is read-only\n");
      EXPECT_EQ(testsupport::ReadFile(image), before);
    }
  }
}

}  // namespace
}  // namespace e2e
