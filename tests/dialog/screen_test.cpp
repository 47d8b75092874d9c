#include "dialog/screen.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/dos_machine.h"
#include "tests/support/scripted_session.h"
#include "tests/support/step_codes.h"

namespace {

using dialog::Screen;
using testsupport::ScriptedSession;

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.Drive('C');
    session.Drive('D');
    testsupport::MakeDirs(session.Host('C', "BBS"));
    testsupport::MakeDirs(session.Host('C', "OTHER"));
    // The start directory has to be set before MakeSetup is called; the EndInstall test expects to
    // be brought back to this C:\BBS.
    session.StartIn(session.Host('C', "BBS"));
    dos = testsupport::StartDos(session.MakeSetup());
    screen = std::make_unique<Screen>(kit(), *dos, "TITLE", "SUB");
    screen->InitScreen();
    screen->DrawScreen();
  }

  testsupport::ScriptedKit& kit() { return session.kit; }

  int EndWith(std::string_view text) { return screen->EndInstall(text).exitCode; }

  // Members are destroyed in reverse order: the screen goes first, while the machine and the
  // session's kit it was built with still exist.
  ScriptedSession session;
  std::unique_ptr<dos::Dos> dos;
  std::unique_ptr<Screen> screen;
};

TEST_F(ScreenTest, LayoutHasThreeFramesShadesTitleAndLabel) {
  struct Expect {
    int row, col;
    uint8_t ch, attr;
  };
  // Rows and columns count from 1. The frames take rows 1 to 4, 5 to 21 and 22 to 25. The title is
  // padded in attribute 11 through column 70, the subtitle in attribute 3 only through column 69.
  const Expect cells[] = {
      {1, 1, 0xD5, 3},  {1, 80, 0xB8, 3},  {4, 1, 0xD4, 3},  {4, 80, 0xBE, 3},  {1, 40, 0xCD, 3},
      {2, 1, 0xB3, 3},  {3, 80, 0xB3, 3},  {5, 1, 0xD5, 3},  {21, 80, 0xBE, 3}, {12, 1, 0xB3, 3},
      {22, 1, 0xD5, 3}, {25, 80, 0xBE, 3}, {25, 2, 0xCD, 3}, {2, 2, 0xB0, 3},   {2, 5, 0xB1, 3},
      {3, 10, 0xB2, 3}, {2, 71, 0xB2, 3},  {3, 79, 0xB0, 3}, {2, 12, 'T', 11},  {2, 70, ' ', 11},
      {3, 12, 'S', 3},  {3, 69, ' ', 3},   {3, 70, ' ', 7},  {10, 40, ' ', 7},
  };
  for (const auto& c : cells) {
    EXPECT_EQ(kit().At(c.row, c.col).ch, c.ch) << "row " << c.row << " col " << c.col;
    EXPECT_EQ(kit().At(c.row, c.col).attr, c.attr) << "row " << c.row << " col " << c.col;
  }
  // The label's 18 characters fill columns 3 to 20, which is why messages start at column 21.
  EXPECT_EQ(kit().TextAt(23, 3, 18), "Related message : ");
  EXPECT_EQ(kit().AttrAt(23, 3), 3);
  EXPECT_EQ(screen->DialogRow(), 4);
  EXPECT_FALSE(kit().CursorVisible());
}

TEST_F(ScreenTest, NextDialogRowMovesAndScrollsInsideTheFrame) {
  EXPECT_EQ(screen->NextDialogRow(0), 4);
  // The row starts at 4, above the dialog frame's top line on 5, so a step of 2 lands on 6, the
  // first inner row.
  EXPECT_EQ(screen->NextDialogRow(2), 6);
  // Fill the inner rows with their own numbers to see them move.
  for (int row = 6; row <= 20; ++row) screen->WriteAt(std::to_string(row), row, 2, 7);
  EXPECT_EQ(screen->NextDialogRow(13), 19);
  EXPECT_EQ(kit().TextAt(6, 2, 1), "6");
  // 19 + 2 = 21 would be the frame's bottom line, one row too far, so the inner rows 6 to 20 move
  // up by one and the result stays at 20.
  EXPECT_EQ(screen->NextDialogRow(2), 20);  // one scroll
  EXPECT_EQ(kit().TextAt(6, 2, 1), "7");
  EXPECT_EQ(kit().TextAt(19, 2, 2), "20");
  EXPECT_EQ(kit().TextAt(20, 2, 2), "  ");
  EXPECT_EQ(screen->NextDialogRow(1), 20);  // and one more
  EXPECT_EQ(kit().TextAt(6, 2, 1), "8");
  EXPECT_EQ(kit().TextAt(18, 2, 2), "20");
  EXPECT_EQ(screen->NextDialogRow(0), 20);
  // The frame lines and sides never move.
  EXPECT_EQ(kit().At(5, 1).ch, 0xD5);
  EXPECT_EQ(kit().At(5, 40).ch, 0xCD);
  EXPECT_EQ(kit().At(21, 40).ch, 0xCD);
  EXPECT_EQ(kit().At(20, 1).ch, 0xB3);
  EXPECT_EQ(kit().At(20, 80).ch, 0xB3);
}

TEST_F(ScreenTest, MessageShowsFiftyCharactersWithItsBarAndGoes) {
  const std::string text = std::string(50, 'a') + "0123456789";
  std::string shownText;
  uint8_t shownAttr = 0;
  int barCellsSeen = 0;
  int lastBarColumn = 0;
  kit().onTime = [&](const testsupport::ScriptedKit& k) {
    if (shownText.empty()) {
      shownText = k.TextAt(23, 21, 59);
      shownAttr = k.AttrAt(23, 21);
    }
    for (int col = 1; col <= 80; ++col) {
      if (k.At(24, col).ch == 0xDB) {
        ++barCellsSeen;
        lastBarColumn = std::max(lastBarColumn, col);
        EXPECT_EQ(k.AttrAt(24, col), 14);
      }
    }
  };
  EXPECT_FALSE(screen->ShowMessage(text, 14).Ended());
  kit().onTime = nullptr;

  EXPECT_EQ(shownText, std::string(50, 'a') + std::string(9, ' '));
  EXPECT_EQ(shownAttr, 14);
  EXPECT_EQ(lastBarColumn, 70);
  EXPECT_EQ(barCellsSeen, 20 * 50);
  // One beep, then 20 passes of 50 steps of 20 ms.
  ASSERT_EQ(kit().Tones().size(), 1u);
  EXPECT_EQ(kit().Tones()[0], (testsupport::ToneEvent{0, 200, 300}));
  EXPECT_EQ(kit().NowMs(), 300u + 20u * 50u * 20u);
  EXPECT_EQ(kit().TextAt(23, 21, 50), std::string(50, ' '));
  EXPECT_EQ(kit().TextAt(24, 21, 50), std::string(50, ' '));
  EXPECT_EQ(kit().AttrAt(23, 21), 7);
  EXPECT_EQ(kit().TextAt(23, 3, 18), "Related message : ");
}

TEST_F(ScreenTest, KeyDuringTheBarEndsItAfterThePassAndIsSwallowed) {
  kit().TypeAfter(100, textkit::Char('x'));
  kit().TypeAfter(0, textkit::Extended(textkit::scan::Down));
  EXPECT_FALSE(screen->ShowMessage("File not found", 14).Ended());  // 14 columns: 280 ms a pass
  EXPECT_EQ(kit().NowMs(), 300u + 280u);
  EXPECT_EQ(kit().KeysLeft(), 0u);
  // The extended key is swallowed whole.
  kit().Type("y");
  auto key = screen->ReadKey();
  ASSERT_FALSE(key.Ended());
  EXPECT_EQ(*key, textkit::Char('y'));
}

TEST_F(ScreenTest, CtrlBreakDuringTheBarEndsTheProgramAfterThePass) {
  kit().TypeAfter(50, textkit::CtrlBreak);
  dialog::Going shown = screen->ShowMessage("Path not found", 12);
  ASSERT_TRUE(shown.Ended()) << "Ctrl-Break did not end the program";
  EXPECT_EQ(shown.TakeEnd().exitCode, 255);
  EXPECT_EQ(kit().NowMs(), 300u + 14u * 20u);
  // Nothing is tidied up: the message stays as it stood.
  EXPECT_EQ(kit().TextAt(23, 21, 14), "Path not found");
}

TEST_F(ScreenTest, EmptyMessageOnlyBeeps) {
  EXPECT_FALSE(screen->ShowMessage("", 14).Ended());
  EXPECT_EQ(kit().Tones().size(), 1u);
  EXPECT_EQ(kit().NowMs(), 300u);
}

TEST_F(ScreenTest, ReadKeyGivesWholeKeysAndEndsOnCtrlBreak) {
  kit().Type(textkit::Extended(textkit::scan::Up));
  kit().Type("n");
  kit().Type(textkit::CtrlBreak);
  for (const textkit::Key expected : {textkit::Extended(textkit::scan::Up), textkit::Char('n')}) {
    auto key = screen->ReadKey();
    ASSERT_FALSE(key.Ended());
    EXPECT_EQ(*key, expected);
  }
  auto key = screen->ReadKey();
  ASSERT_TRUE(key.Ended()) << "Ctrl-Break did not end the program";
  EXPECT_EQ(key.TakeEnd().exitCode, 255);
  // Nothing follows it: the cursor goes below the dialog area, where every end leaves it.
  EXPECT_EQ(kit().CursorRow(), 21);
  EXPECT_EQ(kit().CursorCol(), 1);
}

struct EndCase {
  std::string text;
  int exitCode;
  size_t beeps;
};

class EndInstallTest : public ScreenTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndInstallTest, ClearsMessageAreaRestoresDirectoryAndCursor) {
  const EndCase& c = GetParam();
  ASSERT_EQ(testsupport::CodeOf(dos->ChangeDirectory("C:\\OTHER")), 0);
  ASSERT_TRUE(dos->SelectDrive(3));
  screen->WriteAt("left over", 23, 21, 12);
  kit().SetCursor(10, 10);
  kit().SetCursorShape(textkit::CursorShape::Block);
  kit().ShowCursor(true);

  std::string shown;
  uint8_t shownAttr = 0;
  kit().onTime = [&](const testsupport::ScriptedKit& k) {
    if (shown.empty() && k.TextAt(23, 21, 9) != "left over") {
      shown = k.TextAt(23, 21, static_cast<int>(c.text.size()));
      shownAttr = k.AttrAt(23, 21);
    }
  };
  EXPECT_EQ(EndWith(c.text), c.exitCode);
  kit().onTime = nullptr;
  EXPECT_EQ(kit().CountTones(200), c.beeps);
  if (!c.text.empty()) {
    EXPECT_EQ(shown, c.text);
    EXPECT_EQ(shownAttr, 12);
    // The second beep comes once the bar has run its 20 passes.
    ASSERT_EQ(kit().Tones().size(), 2u);
    EXPECT_EQ(kit().Tones()[1].atMs, 300u + 20u * c.text.size() * 20u);
  }
  for (int row = 22; row <= 25; ++row) {
    EXPECT_EQ(kit().RowText(row), std::string(80, ' ')) << "row " << row;
    EXPECT_EQ(kit().AttrAt(row, 1), 7);
  }
  EXPECT_EQ(kit().CursorRow(), 21);
  EXPECT_EQ(kit().CursorCol(), 1);
  EXPECT_EQ(kit().GetCursorShape(), textkit::CursorShape::Normal);
  EXPECT_TRUE(kit().CursorVisible());
  std::string directory;
  ASSERT_EQ(testsupport::CodeInto(dos->CurrentDirectoryOf(dos->CurrentDrive()), directory), 0);
  EXPECT_EQ(dos->CurrentDrive(), 2);
  EXPECT_EQ(directory, "BBS");
  // Banner and dialog stay.
  EXPECT_EQ(kit().At(1, 1).ch, 0xD5);
  EXPECT_EQ(kit().At(21, 1).ch, 0xD4);
}

INSTANTIATE_TEST_SUITE_P(Ends, EndInstallTest,
                         ::testing::Values(EndCase{"", 0, 0},
                                           EndCase{"ZOV.EXE not found on DOS path", 16, 2}));

}  // namespace
