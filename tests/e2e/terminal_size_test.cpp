// The terminal's size in tmux: too small at start is refused; shrunk below 80x25 while a
// question waits, a notice says so; grown back, the whole screen is drawn again and the
// question still answers.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/installer_pane.h"
#include "tests/e2e/sample_targets.h"
#include "tests/e2e/screen_checks.h"
#include "tests/e2e/shell_command.h"
#include "tests/support/sample_bbs.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace e2e {
namespace {

// The name becomes the suffix of the test's name, so it must be unique in its list and hold only
// characters googletest accepts there.
struct Size {
  std::string name;
  int cols;
  int rows;
};
void PrintTo(const Size& c, std::ostream* os) { *os << c.name; }

// The first two miss 80x25 by one in a single dimension, so a check that ignores either columns or
// rows fails.
const std::vector<Size> TooSmall = {
    {"OneColumnShort", 79, 25}, {"OneRowShort", 80, 24}, {"Tiny", 40, 10}};

class ShrunkInTmux : public testing::TestWithParam<Size> {};

TEST_P(ShrunkInTmux, SaysSoAndDrawsEverythingAgainWhenGrownBack) {
  E2E_REQUIRE_TMUX();
  InstallerPane pane(Lister());
  zov::PrepareSample(pane);
  pane.Start();
  // The sample's answer in its field shows that the question is up before the terminal shrinks.
  ASSERT_TRUE(pane.WaitForAt(16, 54, "1"));

  pane.Pane().Resize(GetParam().cols, GetParam().rows);
  ASSERT_TRUE(pane.WaitFor("Terminal too small"));
  pane.Pane().Resize(80, 25);
  ASSERT_TRUE(pane.WaitForAt(16, 3, zov::BbsPrompt));
  // The last cell of the 80x25 screen; waiting for it as well as the prompt helps keep the
  // snapshot below from catching a half-drawn screen.
  ASSERT_TRUE(pane.WaitForAt(25, 80, "╛"));
  {
    const Shot shot = pane.Snap();
    ExpectLayout(shot, Lister());
    // RowOf gives 0 for text that is nowhere on the screen, so the notice must be gone.
    EXPECT_EQ(shot.RowOf("Terminal too small"), 0);
    EXPECT_EQ(shot.Text(6, 3, 10), "You can no");
    EXPECT_EQ(shot.Attr(16, 54), 0x70);
  }
  // One column past the answer \"1\" in column 54.
  EXPECT_EQ(pane.CursorRow(), 16);
  EXPECT_EQ(pane.CursorCol(), 55);

  pane.Text("4");
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor(zov::Prompts[0]));
  // The answer is now 4 but not stored, so ESC must still leave the target as it was.
  pane.Keys({"Escape"});
  ASSERT_TRUE(pane.CutMessage(Lister().abortMessage, 12));
  pane.ExpectEndedUntouched(16);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShrunkInTmux, testing::ValuesIn(TooSmall),
                         [](const auto& param) { return param.param.name; });

class TooSmallAtStartInTmux : public testing::TestWithParam<Size> {};

TEST_P(TooSmallAtStartInTmux, IsRefusedWithOneLineAnd16) {
  E2E_REQUIRE_TMUX();
  InstallerPane pane(Lister());
  zov::PrepareSample(pane);
  PaneOptions options;
  options.cols = GetParam().cols;
  options.rows = GetParam().rows;
  pane.Start(options);
  pane.ExpectRefusedAtStart("x" + std::to_string(GetParam().rows) +
                            ", 80x25 is needed: make it larger in the terminal's own settings, "
                            "or run 'resize -s 25 80'");
}

INSTANTIATE_TEST_SUITE_P(Sizes, TooSmallAtStartInTmux, testing::ValuesIn(TooSmall),
                         [](const auto& param) { return param.param.name; });

// The sample on a terminal of the size most terminals open at: tools/in-80x25.sh (which
// ./run-sample.sh ends in) runs the dialog in an 80x25 window of its own, and when it ends the
// last screen and the program's lines stay on the terminal, the target as it was.
TEST(SmallTerminal, TheSampleRunsInAWindowOfItsOwn) {
  E2E_REQUIRE_TMUX();
  using testsupport::ShellQuote;
  testsupport::TempDir dir;
  const std::string sample = dir / "sample-bbs";
  testsupport::MakeSampleBbs(sample);
  ASSERT_EQ(Shell(ShellQuote(ZCFG_SOURCE_DIR "/tools/sample-env.sh") + " " + ShellQuote(sample) +
                  " " + ShellQuote(ZCFG_BUILD_DIR)),
            0);
  const auto before = testsupport::ReadFile(sample + "/BBS/ZOV.EXE");
  testsupport::TmuxSession pane("cd " + ShellQuote(sample) + " && . ./env && " +
                                    ShellQuote(ZCFG_SOURCE_DIR "/tools/in-80x25.sh") +
                                    " zovcfg; echo \"status=$?\"; exec sleep 600",
                                80, 24, {"TERM=tmux-256color", "LANG=C.UTF-8"});
  ASSERT_TRUE(pane.WaitForText(zov::BbsPrompt, 10000)) << pane.Screen();
  pane.SendKeys({"Escape"});
  ASSERT_TRUE(pane.WaitForText(Lister().abortMessage, 10000)) << pane.Screen();
  pane.SendText(" ");  // cuts the message short
  ASSERT_TRUE(pane.WaitForText("status=16", 20000)) << pane.Screen();
  const std::string screen = pane.Screen();
  const size_t question = screen.find(zov::BbsPrompt);
  EXPECT_NE(question, std::string::npos) << "the last screen stays: " << screen;
  EXPECT_GT(screen.find("status=16"), question) << screen;
  EXPECT_EQ(testsupport::ReadFile(sample + "/BBS/ZOV.EXE"), before);
}

}  // namespace
}  // namespace e2e
