// zokcfg in tmux: a whole run for Remote Access 1.xx, which also asks the alternate path.
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/installer_pane.h"
#include "tests/e2e/sample_targets.h"
#include "tests/e2e/screen_checks.h"

namespace e2e {
namespace {

TEST(CompilerInTmux, RemoteAccessOneRunStoresEveryFieldAndNothingElse) {
  E2E_REQUIRE_TMUX();
  InstallerPane pane(Compiler());
  zok::PrepareSample(pane);
  Bytes expected = pane.record;
  expected[zok::BbsType] = 3;
  // Shorter than the twelve dollars it replaces: the last one stays behind the length.
  PutString(expected, zok::AlternateFilesPath, "D:\\CDROM\\FILES\\");
  PutString(expected, zok::CompiledFile, "C:\\OUT\\NEW.CMP");
  expected[zok::ShortMoment] = 1;
  pane.Start();

  ASSERT_TRUE(pane.WaitFor(zok::BbsPrompt));
  {
    const Shot shot = pane.Snap();
    ExpectLayout(shot, Compiler());
    EXPECT_EQ(shot.RowOf(zok::BbsPrompt), 16);
  }
  pane.Text("3");
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor(zok::AreaPrompt));
  ASSERT_TRUE(pane.WaitForAt(18, 54, "C:\\BBS\\FILES.RA"));
  pane.Keys({"Enter"});

  // A directory that is not there is refused in yellow; the field offers the stored value
  // again, and the next answer is taken.
  ASSERT_TRUE(pane.WaitFor(zok::AlternatePrompt));
  EXPECT_EQ(pane.Snap().RowOf(zok::AlternatePrompt), 19);
  pane.Text("d:\\cdrom\\none");
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.CutMessage("Path not found", 14));
  ASSERT_TRUE(pane.WaitForAt(19, 54, "$$$$$$$$.$$$"));
  pane.Text("d:\\cdrom\\files");
  pane.Keys({"Enter"});

  ASSERT_TRUE(pane.WaitFor(zok::CompiledPrompt));
  EXPECT_EQ(pane.Snap().RowOf(zok::CompiledPrompt), 20);
  pane.Text("c:\\out\\new.cmp");
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor(zok::CompiledAreaPrompt));
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor(zok::ShortMomentPrompt));
  ASSERT_TRUE(pane.WaitForAt(20, 54, "N"));
  pane.Text("y");
  pane.Keys({"Enter"});

  pane.ExpectEndedStoring(expected);
}

}  // namespace
}  // namespace e2e
