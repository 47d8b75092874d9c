// The built programs in tmux where the world works against the store: a file-size limit that
// cuts the write short, the signal of such a limit sent by hand, a second installer on a
// target the first holds, and the line on standard error that names the host file and the
// cause below the screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "tests/e2e/installer_pane.h"
#include "tests/e2e/sample_targets.h"

namespace e2e {
namespace {

ino_t InodeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Under a limit 20 bytes into the block the kernel takes those 20 and refuses the rest: the
// old bytes go back, the stamp too, the terminal is given back, and standard error says so.
TEST(StoreSafetyInTmux, FileSizeLimitInsideTheBlockLeavesTheTargetAsItWas) {
  E2E_REQUIRE_TMUX();
  InstallerPane pane(Compiler());
  zok::PrepareSample(pane);
  PaneOptions options;
  options.launcher = "prlimit --fsize=" + std::to_string(InstallerPane::PatchOffset + 20) + " --";
  pane.Start(options);
  const ino_t inode = InodeOf(pane.TargetPath());

  ASSERT_TRUE(pane.WaitFor(zok::BbsPrompt));
  pane.Text("2");  // a byte of the first 20 that the store changes
  pane.Keys({"Enter", "Enter", "Enter", "Enter", "Enter"});
  ASSERT_TRUE(pane.CutMessage("I/O error while writing ZOK.EXE", 12));
  pane.ExpectEndedUntouched(16);
  EXPECT_EQ(InodeOf(pane.TargetPath()), inode);
  EXPECT_EQ(pane.Stderr(),
            "zokcfg: " + pane.TargetPath() + ": File too large; the old bytes are back");
}

// The file-size signal, sent while a question waits, neither ends the program nor takes the
// terminal from it.
TEST(StoreSafetyInTmux, FileSizeSignalKillsNothing) {
  E2E_REQUIRE_TMUX();
  InstallerPane pane(Lister());
  pane.Start();
  ASSERT_TRUE(pane.WaitFor(zov::BbsPrompt));
  ASSERT_EQ(kill(pane.Pid(), SIGXFSZ), 0);
  pane.Keys({"Escape"});
  ASSERT_TRUE(pane.CutMessage(Lister().abortMessage, 12));
  pane.ExpectEndedUntouched(16);
  // Nothing but the abort's own line: the signal went by unseen.
  EXPECT_EQ(pane.Stderr(), "zovcfg: aborted, nothing written");
}

// While one installer waits at a question, a second on the same target stops at its start
// and says who holds it; the first goes on undisturbed.
TEST(StoreSafetyInTmux, SecondInstallerOnTheSameTargetStopsAtItsStart) {
  E2E_REQUIRE_TMUX();
  InstallerPane first(Lister());
  first.Start();
  ASSERT_TRUE(first.WaitFor(zov::BbsPrompt));

  InstallerPane second(Lister());
  second.NoTarget();
  PaneOptions options;
  // The first one's drive as C:, the second's own directory as D:, where it starts.
  options.env = {"DOSDRIVE_C=" + first.Drive('C'), "DOSDRIVE_D=" + second.Drive('C'),
                 "DOSPATH=C:\\"};
  second.Start(options);
  ASSERT_TRUE(second.CutMessage("I/O error on ZOV.EXE or trashed EXE file", 12));
  int status = -1;
  ASSERT_TRUE(second.WaitForEnd(status));
  EXPECT_EQ(status, 16);
  second.ExpectTerminalRestored();
  EXPECT_EQ(second.Stderr(), "zovcfg: " + first.TargetPath() +
                                 ": in use by another program (it holds a lock on it)");

  EXPECT_EQ(first.Snap().RowOf(zov::BbsPrompt), 16);
  first.Keys({"Escape"});
  ASSERT_TRUE(first.CutMessage(Lister().abortMessage, 12));
  first.ExpectEndedUntouched(16);
}

// With standard error on the terminal, the line stands where the shell's prompt would, right
// below the screen the program leaves.
TEST(StoreSafetyInTmux, StandardErrorLineStandsBelowTheScreen) {
  E2E_REQUIRE_TMUX();
  InstallerPane pane(Lister());
  pane.SetTargetMode(0444);
  PaneOptions options;
  options.redirect = "2>&1";
  pane.Start(options);
  ASSERT_TRUE(pane.CutMessage("I/O error on ZOV.EXE or trashed EXE file", 12));
  pane.ExpectEndedUntouched(16);
  const std::string line =
      "zovcfg: " + pane.TargetPath() + ": read-only (its owner has no write permission)";
  const Shot end = pane.Snap();
  // A line longer than the terminal goes on at the start of row 23.
  const int length = static_cast<int>(line.size());
  EXPECT_EQ(end.Text(22, 1, std::min(length, 80)) + end.Text(23, 1, std::max(length - 80, 0)),
            line);
  EXPECT_EQ(end.RowOf(Lister().title), 2);
  EXPECT_EQ(end.RowOf("Related message"), 0) << "the message area is cleared";
}

}  // namespace
}  // namespace e2e
