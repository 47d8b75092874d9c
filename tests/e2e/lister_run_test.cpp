// zovcfg in tmux: a whole run through every question and colour, and the screen it shows.
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/installer_pane.h"
#include "tests/e2e/sample_targets.h"
#include "tests/e2e/screen_checks.h"

namespace e2e {
namespace {

using testsupport::MakeDirs;
using testsupport::WriteText;

// A question, what is typed before Enter (nothing: Enter keeps the stored answer).
struct Step {
  const char* prompt;
  const char* typed;
};

TEST(ListerInTmux, CompleteRunStoresChangedAnswersAndKeepsTheOthers) {
  E2E_REQUIRE_TMUX();
  InstallerPane pane(Lister());
  zov::PrepareSample(pane);
  WriteText(pane.Host('C', "BBS/new.ans"), "ans");
  MakeDirs(pane.Host('C', "TAGS"));
  Bytes expected = pane.record;
  expected[zov::BbsType] = 3;
  PutString(expected, zov::CompiledAreaFile, "D:\\OUT\\LIST.ARE");
  PutString(expected, zov::AnsHelpFile, "C:\\BBS\\NEW.ANS");
  PutString(expected, zov::TagPath, "C:\\TAGS");
  expected[zov::TopRuler] = 1;
  expected[zov::BottomRuler] = 0;
  PutString(expected, zov::DateFormat, "d/M/y   ");
  pane.Start();

  const Step steps[] = {
      {zov::BbsPrompt, "3"},
      {zov::Prompts[0], ""},
      {zov::Prompts[1], "d:\\out\\list.are"},
      {zov::Prompts[2], ""},
      {zov::Prompts[3], "c:\\bbs\\new.ans"},  // the host's new.ans, found in any case
      {zov::Prompts[4], "c:\\tags\\"},
      {zov::Prompts[5], ""},
      {zov::Prompts[6], "y"},
      {zov::Prompts[7], "n"},
      {zov::Prompts[8], ""},
      {zov::Prompts[9], "d/M/y"},
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(pane.WaitFor(step.prompt));
    if (*step.typed) pane.Text(step.typed);
    pane.Keys({"Enter"});
  }

  // Four ways through a pick, in turn: keep; next colour; two back and blink; top, no blink.
  for (int pick = 0; pick < 21; ++pick) {
    SCOPED_TRACE(zov::ColorNames[pick]);
    ASSERT_TRUE(pane.WaitFor(zov::ColorNames[pick]));
    const size_t offset = zov::AskedColors[pick];
    const uint8_t stored = pane.record[offset];
    const uint8_t colour = stored & 0x7F, blink = stored & 0x80;
    if (pick == 1) {
      // The sample shows the colour it stands for, without blink, and follows N at once.
      const int row = pane.Snap().RowOf(zov::ColorNames[pick]);
      ASSERT_TRUE(pane.WaitForAt(row, 55, "TEST"));
      EXPECT_EQ(pane.AttrAt(row, 55), colour);
      EXPECT_EQ(pane.TextAt(row + 1, 3, 50), zov::ColorHelp);
      EXPECT_EQ(pane.AttrAt(row + 1, 3), 15);
      EXPECT_EQ(pane.AttrAt(row, 3), 3);
      pane.Text("n");
      ASSERT_TRUE(pane.WaitUntil(
          [&](const Shot& shot) { return shot.Attr(row, 55) == ((colour + 1) & 0x7F); },
          "the next colour"));
      pane.Keys({"Enter", "Enter"});
      expected[offset] = static_cast<uint8_t>(((colour + 1) & 0x7F) | blink);
      continue;
    }
    switch (pick % 4) {
      case 0: pane.Keys({"Enter", "Enter"}); break;
      case 1:
        pane.Text("n");
        pane.Keys({"Enter", "Enter"});
        expected[offset] = static_cast<uint8_t>(((colour + 1) & 0x7F) | blink);
        break;
      case 2:
        pane.Text("pp");
        pane.Keys({"Enter"});
        pane.Text("y");
        pane.Keys({"Enter"});
        expected[offset] = static_cast<uint8_t>(((colour - 2) & 0x7F) | 0x80);
        break;
      case 3:
        pane.Text("t");
        pane.Keys({"Enter"});
        pane.Text("n");
        pane.Keys({"Enter"});
        expected[offset] = 0;
        break;
    }
  }

  pane.ExpectEndedStoring(expected);
  // The message area is gone; banner and dialog stay, as on DOS.
  const Shot end = pane.Snap();
  for (int row = 22; row <= 25; ++row) EXPECT_EQ(end.Text(row, 1, 80), std::string(80, ' '));
  EXPECT_EQ(end.RowOf(Lister().title), 2);
}

TEST(ListerInTmux, ScreenShowsFramesTitleFieldsAndMessagesInTheirColours) {
  E2E_REQUIRE_TMUX();
  InstallerPane pane(Lister());
  zov::PrepareSample(pane);
  pane.Start();
  ASSERT_TRUE(pane.WaitFor(zov::BbsPrompt));
  ASSERT_TRUE(pane.WaitForAt(16, 54, "1"));
  {
    const Shot shot = pane.Snap();
    ExpectLayout(shot, Lister());
    EXPECT_EQ(shot.Text(6, 3, 66),
              "You can now select the type of BBS you run ZOV on. Currently there");
    EXPECT_EQ(shot.Attr(6, 3), 3);
    EXPECT_EQ(shot.Text(9, 3, 6), "NOTE :");
    EXPECT_EQ(shot.Attr(9, 3), 14);
    EXPECT_EQ(shot.Text(11, 3, 34), "You can enter the following types:");
    EXPECT_EQ(shot.Attr(11, 3), 11);
    EXPECT_EQ(shot.Text(16, 3, 51), zov::BbsPrompt);
    EXPECT_EQ(shot.Attr(16, 3), 3);
    // The one-digit field has a column more for the cursor, both in black on grey.
    EXPECT_EQ(shot.Attr(16, 54), 0x70);
    EXPECT_EQ(shot.Attr(16, 55), 0x70);
    EXPECT_EQ(shot.Attr(16, 56), 7);
  }
  EXPECT_EQ(pane.CursorRow(), 16);
  EXPECT_EQ(pane.CursorCol(), 55);
  EXPECT_EQ(pane.Pane().Format("#{cursor_flag}"), "1");

  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor(zov::Prompts[0]));
  ASSERT_TRUE(pane.WaitForAt(18, 54, "C:\\BBS\\LIST.CMP"));
  for (int col = 54; col < 54 + 25; ++col) EXPECT_EQ(pane.AttrAt(18, col), 0x70) << col;

  // A rejection: yellow, with the bar running under it in yellow, ended by a key; the field
  // on the same row shows the stored value again.
  pane.Text("c:");
  pane.Keys({"Enter"});
  const std::string rejection = "No drive or path supplied";
  ASSERT_TRUE(pane.WaitForAt(23, 21, rejection));
  int barAttr = -1;
  ASSERT_TRUE(pane.WaitUntil(
      [&](const Shot& shot) {
        for (int col = 21; col < 21 + 25; ++col) {
          if (shot.Text(24, col, 1) == "█") barAttr = shot.Attr(24, col);
        }
        return barAttr >= 0;
      },
      "the bar"));
  EXPECT_EQ(barAttr, 14);
  ASSERT_TRUE(pane.CutMessage(rejection, 14));
  ASSERT_TRUE(pane.WaitForAt(18, 54, "C:\\BBS\\LIST.CMP"));
  EXPECT_EQ(pane.Snap().RowOf(zov::Prompts[0]), 18);
  EXPECT_EQ(pane.Snap().RowOf(zov::Prompts[1]), 0);

  // The abort: light red, then the end with the target untouched.
  pane.Keys({"Escape"});
  ASSERT_TRUE(pane.CutMessage(Lister().abortMessage, 12));
  pane.ExpectEndedUntouched(16);
}

}  // namespace
}  // namespace e2e
