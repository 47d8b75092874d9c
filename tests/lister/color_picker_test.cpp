// The colour picker in whole ZOVCFG runs: the last pick stays on screen after the run, so
// its sample, prompt and Blink entry can be read there.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/lister_run.h"

namespace listertest {
namespace {

using textkit::Extended;
namespace scan = textkit::scan;

struct Pick {
  const char* name;
  uint8_t start;
  Script keys;  // while cycling and at the Blink entry
  uint8_t stored;
};
void PrintTo(const Pick& c, std::ostream* os) { *os << c.name; }

const std::string LastName = "Color for tagged file char ";

class LastColourPick : public testing::TestWithParam<Pick> {};

TEST_P(LastColourPick, StoresThePickedByte) {
  const Pick& pick = GetParam();
  ListerRun run;
  run.record[TaggedFileCharColor] = pick.start;
  run.Type(KeepQuestions(11) + KeepColors(20) + pick.keys);

  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.session.kit.KeysLeft(), 0u);
  EXPECT_EQ(int(run.StoredRecord()[TaggedFileCharColor]), int(pick.stored));

  // The pick's prompt line is row 19, its help line row 20.
  const testsupport::ScriptedKit& kit = run.session.kit;
  std::string prompt = LastName + std::string(49 - LastName.size(), ' ') + ": <TEST>";
  EXPECT_EQ(kit.TextAt(19, 3, 57), prompt);
  EXPECT_EQ(kit.AttrAt(19, 3), 3);
  EXPECT_EQ(kit.AttrAt(19, 54), 3);
  for (int col = 55; col <= 58; ++col) {
    EXPECT_EQ(int(kit.AttrAt(19, col)), pick.stored & 0x7F) << "the sample never blinks";
  }
  EXPECT_EQ(kit.TextAt(19, 67, 8), std::string("Blink: ") + ((pick.stored & 0x80) ? "Y" : "N"));
  EXPECT_EQ(kit.TextAt(20, 3, 50), "[N]ext, [P]revious, [T]op or [ENTER] to select   !");
  EXPECT_EQ(kit.AttrAt(20, 3), 15);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LastColourPick,
    testing::Values(
        Pick{"YellowOnBlueKept", 30, Keys("\r\r"), 30},
        Pick{"BlinkingKept", 158, Keys("\r\r"), 158},
        Pick{"BlackBlinkingKept", 128, Keys("\r\r"), 128},
        Pick{"NextAfter127IsZero", 127, Keys("N\r\r"), 0},
        Pick{"PreviousBeforeZeroIs127", 0, Keys("P\r\r"), 127},
        Pick{"TopGivesZero", 0x45, Keys("NNT\r\r"), 0},
        Pick{"LowerCaseKeysAct", 10, Keys("nnpt n\r\r"), 1},
        Pick{"BlinkYesAddsTheBit", 5, Keys("\ry\r"), 133},
        Pick{"BlinkNoTakesItOff", 133, Keys("\rn\r"), 5},
        // The empty answer is asked again with an empty field, so ENTER is refused again.
        Pick{"EmptyBlinkAskedAgain", 5, Keys("\r \r\ry\r"), 133},
        Pick{"BlinkOtherThanYNAskedAgain", 5, Keys("\rX\r\r") + Keys("n\r"), 5},
        Pick{"EscIgnoredWhileCycling", 10, Keys("\x1bN\r\r"), 11},
        // Down arrow (scan code 50h, 'P') and Ctrl-Right (74h, 't') are no picker keys.
        Pick{"KeysWithoutCharacterIgnored", 10,
             Script{Extended(scan::Down), Extended(scan::CtrlRight), Extended(scan::F1)} +
                 Keys("\r\r"),
             10}),
    [](const auto& param) { return std::string(param.param.name); });

// Each pick takes its prompt line and help line, with one empty row before the next pick;
// nothing of a finished pick is erased.
TEST(ColourLayout, PicksStandOneEmptyRowApart) {
  ListerRun run;
  run.record[TagOptionLetterColor] = 0x9E;
  run.Type(KeepQuestions(11) + KeepColors(21));
  ASSERT_EQ(run.Run(), 0);

  const testsupport::ScriptedKit& kit = run.session.kit;
  const std::string blank(78, ' ');
  const std::string previous = ColorNames[19];
  EXPECT_EQ(kit.TextAt(15, 2, 78), blank);
  EXPECT_EQ(kit.TextAt(16, 3, 57), previous + std::string(49 - previous.size(), ' ') + ": <TEST>");
  EXPECT_EQ(int(kit.AttrAt(16, 55)), 0x1E) << "the finished sample stays, without blink";
  EXPECT_EQ(kit.TextAt(16, 67, 8), "Blink: Y");
  EXPECT_EQ(kit.TextAt(17, 3, 50), ColorHelp);
  EXPECT_EQ(kit.TextAt(18, 2, 78), blank);
  EXPECT_EQ(kit.TextAt(19, 3, 27), ColorNames[20]);
}

TEST(ColourOrder, NewFilesComeBeforeErrorMessagesAndSeparators) {
  ListerRun run;
  for (size_t i = 0; i < 21; ++i) run.record[FirstColor + i] = 0;
  // Pick n steps n times, so each byte tells when it was asked.
  Script keys = KeepQuestions(11);
  for (int n = 1; n <= 21; ++n) keys = keys + Repeat(Keys("N"), n) + Keys("\r\r");
  run.Type(keys);

  ASSERT_EQ(run.Run(), 0);
  Bytes expected = run.record;
  const int places[21] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                          12, 13, 14, 16, 17, 15, 18, 19, 20, 21};
  for (size_t i = 0; i < 21; ++i) expected[FirstColor + i] = uint8_t(places[i]);
  run.ExpectStored(expected);
}

}  // namespace
}  // namespace listertest
