// Another program writes to the terminal while zovcfg waits at a question (a write to the
// terminal, a wall message): its text stays on the screen until Ctrl-L draws the whole
// screen again, and the keys typed meanwhile still land in the field in the field's colours,
// not where that output left the terminal's cursor nor in the colours it left set. Ctrl-L is no key
// of the dialog: it types nothing, cuts no message short, and the block holds only what was typed.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/installer_pane.h"
#include "tests/e2e/sample_targets.h"
#include "tests/e2e/screen_checks.h"

namespace e2e {
namespace {

// Writes to the pane's terminal as another program on it would, its cursor moved first.
void WriteToTerminal(InstallerPane& pane, const std::string& bytes) {
  std::ofstream tty(pane.Pane().Format("#{pane_tty}"), std::ios::binary);
  tty << bytes;
}

TEST(ForeignOutputInTmux, StaysUntilCtrlLAndKeysStillLandInTheField) {
  E2E_REQUIRE_TMUX();
  InstallerPane pane(Lister());
  zov::PrepareSample(pane);
  Bytes expected = pane.record;
  PutString(expected, zov::CompiledFile, "C:\\BBS\\LIST.CMPX");
  pane.Start();
  ASSERT_TRUE(pane.WaitFor(zov::BbsPrompt));
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitForAt(18, 54, "C:\\BBS\\LIST.CMP"));
  pane.Keys({"End"});
  ASSERT_TRUE(
      pane.WaitUntil([&](const Shot&) { return pane.CursorCol() == 69; }, "the cursor at the end"));

  WriteToTerminal(pane, "\x1b[8;5H\x1b[31;7mMessage from root: going down");
  ASSERT_TRUE(pane.WaitForAt(8, 5, "Message from root"));
  pane.Text("x");
  ASSERT_TRUE(pane.WaitForAt(18, 54, "C:\\BBS\\LIST.CMPX"));
  EXPECT_EQ(pane.TextAt(8, 5, 29), "Message from root: going down") << "not drawn over yet";
  EXPECT_EQ(pane.TextAt(8, 34, 1), " ") << "the key landed where the other output ended";
  EXPECT_EQ(pane.AttrAt(18, 69), 0x70) << "in the colours the other output left";
  EXPECT_FALSE(pane.Snap().Reverse(18, 69)) << "in the reverse video the other output left";
  EXPECT_EQ(pane.CursorRow(), 18);
  EXPECT_EQ(pane.CursorCol(), 70);

  pane.Keys({"C-l"});
  ASSERT_TRUE(pane.WaitForAt(8, 3, "and SBBS.                     "));
  {
    const Shot shot = pane.Snap();
    ExpectLayout(shot, Lister());
    EXPECT_EQ(shot.RowOf("Message from root"), 0);
    EXPECT_EQ(shot.Text(18, 54, 17), "C:\\BBS\\LIST.CMPX ") << "Ctrl-L typed nothing";
    EXPECT_EQ(shot.Attr(18, 54), 0x70);
    EXPECT_EQ(shot.Attr(8, 5), 3) << "in the dialog's colour again";
  }
  EXPECT_EQ(pane.CursorRow(), 18);
  EXPECT_EQ(pane.CursorCol(), 70);

  // A message runs its course with Ctrl-L pressed during it: a key would have cut it short.
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor(zov::Prompts[1]));
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor(zov::Prompts[2]));
  pane.Text("x:\\nowhere");
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitForAt(23, 21, "File does not exist"));
  WriteToTerminal(pane, "\x1b[12;5Hnoise");
  ASSERT_TRUE(pane.WaitForAt(12, 5, "noise"));
  pane.Keys({"C-l"});
  ASSERT_TRUE(pane.WaitUntil([](const Shot& shot) { return shot.RowOf("noise") == 0; },
                             "the noise drawn over"));
  EXPECT_EQ(pane.TextAt(23, 21, 19), "File does not exist") << "the message still runs";
  ASSERT_TRUE(pane.CutMessage("File does not exist", 14));
  // Asked again from the stored value: kept, and so is every answer after it.
  pane.Keys(std::vector<std::string>(1 + 7 + 42, "Enter"));
  pane.ExpectEndedStoring(expected);
}

}  // namespace
}  // namespace e2e
