// Whole ZOVCFG runs: the answers typed and what ZOV.EXE holds afterwards.
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/dos_machine.h"
#include "tests/support/lister_run.h"

namespace listertest {
namespace {

using testsupport::MakeDirs;
using testsupport::WriteText;

struct AnswerSet {
  const char* name;
  std::function<void(ListerRun&)> prepare;  // files, directories and the starting block
  Script keys;                              // from the BBS type to the last Blink entry
  std::function<void(Bytes&)> expect;       // the block as it should be stored
};
void PrintTo(const AnswerSet& c, std::ostream* os) { *os << c.name; }

const std::string LongCompiled = "C:\\" + std::string(57, 'A');  // 60 characters

std::vector<AnswerSet> AnswerSets() {
  return {
      {"DefaultsKept", [](ListerRun&) {}, KeepQuestions(11) + KeepColors(21), [](Bytes&) {}},
      {"EverythingChanged",
       [](ListerRun& run) {
         WriteText(run.session.Host('C', "BBS/NEW.ASC"), "a");
         WriteText(run.session.Host('C', "BBS/new.ans"), "b");
         MakeDirs(run.session.Host('C', "TAGS"));
       },
       Keys("3\r") + Keys("D:\\OUT\\NEW.CMP\r") + Keys("x:y\r") + Keys("C:\\BBS\\NEW.ASC\r") +
           Keys("c:\\bbs\\new.ans\r") + Keys("C:\\TAGS\\\r") + Keys("n\ry\rn\ry\r") +
           Keys("d/m/y\r") + Repeat(Keys("T\ry\r"), 21),
       [](Bytes& b) {
         b[BbsType] = 3;
         PutString(b, CompiledFile, "D:\\OUT\\NEW.CMP");
         PutString(b, CompiledAreaFile, "X:Y");
         PutString(b, AscHelpFile, "C:\\BBS\\NEW.ASC");
         PutString(b, AnsHelpFile, "C:\\BBS\\NEW.ANS");
         PutString(b, TagPath, "C:\\TAGS");
         b[ScrollNoClear] = 0;
         b[TopRuler] = 1;
         b[BottomRuler] = 0;
         b[OnlySpecifiedA] = 1;
         PutString(b, DateFormat, "d/m/y   ");
         for (size_t i = 0; i < 21; ++i) b[FirstColor + i] = 0x80;
       }},
      {"StringsShortenedKeepBytesBehind",
       [](ListerRun& run) {
         PutString(run.record, CompiledFile, LongCompiled);
         PutString(run.record, CompiledAreaFile, LongCompiled);
         PutString(run.record, AscHelpFile, "C:\\BBS\\A\\LONGER\\PATH\\TO\\THE\\HELP.ASC");
         PutString(run.record, TagPath, "C:\\SOME\\MUCH\\LONGER\\TAG\\PATH");
         PutString(run.record, DateFormat, "dd.mm.yy");
         WriteText(run.session.Host('C', "H.ASC"), "a");
         MakeDirs(run.session.Host('C', "T"));
       },
       Keys("\r") + Keys("C:\\S\r") + Keys("C:AB\r") + Keys("C:\\H.ASC\r") + Keys("\r") +
           Keys("C:\\T\r") + Repeat(Keys("\r"), 4) + Keys(" d/M/y\r") + KeepColors(21),
       [](Bytes& b) {
         PutString(b, CompiledFile, "C:\\S");
         PutString(b, CompiledAreaFile, "C:AB");
         PutString(b, AscHelpFile, "C:\\H.ASC");
         PutString(b, TagPath, "C:\\T");
         PutString(b, DateFormat, "d/M/y   ");  // case kept, blanks dropped, padded
       }},
      {"OverlongLengthByteShowsTheFieldCut",
       [](ListerRun& run) {
         PutString(run.record, CompiledFile, "C:\\" + std::string(76, 'Q'));
         run.record[CompiledFile] = 255;
       },
       KeepQuestions(11) + KeepColors(21),
       [](Bytes& b) { b[CompiledFile] = 68; }},  // the entry field holds 68 characters
      {"FlagsOfSevenAndBlinkingColours",
       [](ListerRun& run) {
         for (size_t f = ScrollNoClear; f <= OnlySpecifiedA; ++f) run.record[f] = 7;
         for (size_t i = 0; i < 21; ++i) run.record[FirstColor + i] = uint8_t(0x80 | (i * 5));
       },
       // A flag of 7 gives no default: ENTER on the empty field is asked again.
       KeepQuestions(6) + Keys("\ry\r") + Keys("\rn\r") + Keys("\rn\r") + Keys("\ry\r") +
           Keys("\r") + KeepColors(21),
       [](Bytes& b) {
         b[ScrollNoClear] = 1;
         b[TopRuler] = 0;
         b[BottomRuler] = 0;
         b[OnlySpecifiedA] = 1;
       }},
      {"EmptyTagPathAsksNineteenColoursAndClearsTheTagColours",
       [](ListerRun& run) {
         run.record[TagOptionLetterColor] = 0x1E;
         run.record[TaggedFileCharColor] = 0x9F;
       },
       KeepQuestions(3) + Keys(" \r") + Keys("\r") + Keys("  \r") + KeepQuestions(5) +
           KeepColors(19),
       [](Bytes& b) {
         PutString(b, AscHelpFile, "");
         PutString(b, TagPath, "");
         b[TagOptionLetterColor] = 0;
         b[TaggedFileCharColor] = 0;
       }},
  };
}

class ListerAnswers : public testing::TestWithParam<AnswerSet> {};

TEST_P(ListerAnswers, StoresEveryFieldAndNothingElse) {
  const AnswerSet& set = GetParam();
  testsupport::ExpectAnswersStored<ListerRun>(set.prepare, set.keys, set.expect, {});
}

INSTANTIATE_TEST_SUITE_P(Sets, ListerAnswers, testing::ValuesIn(AnswerSets()),
                         [](const auto& param) { return std::string(param.param.name); });

std::string RepeatText(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

const std::string FillsTheField = "C:\\BBS\\TAG\\..\\TAG" + RepeatText("\\.", 25);

// What the tag-file path question keeps of an accepted answer.
struct TagAnswer {
  const char* name;
  std::string typed;
  std::string stored;
};
void PrintTo(const TagAnswer& c, std::ostream* os) { *os << c.name; }

const std::string Dir63 = testsupport::DosPath63();  // C:\ and 63 characters: 66, DOS's longest

class TagPathAnswers : public testing::TestWithParam<TagAnswer> {};

TEST_P(TagPathAnswers, StoresThePathWithoutItsTrailingBackslash) {
  ListerRun run;
  MakeDirs(run.session.Host('C', "BBS"));
  MakeDirs(run.session.Host('C', testsupport::HostPathOf(Dir63)));
  Bytes expected = run.record;
  PutString(expected, TagPath, GetParam().stored);
  run.Type(KeepQuestions(5) + Keys(GetParam().typed + "\r") + KeepQuestions(5) + KeepColors(21));

  ASSERT_EQ(run.Run(), 0);
  EXPECT_TRUE(run.messages.empty()) << run.messages.front().text;
  run.ExpectStored(expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, TagPathAnswers,
    testing::Values(TagAnswer{"TrailingBackslashDropped", "C:\\BBS\\", "C:\\BBS"},
                    TagAnswer{"DriveRootKept", "C:\\", "C:\\"},
                    TagAnswer{"LoneBackslashKept", "\\", "\\"},
                    TagAnswer{"TypedLowerCaseArrivesUpper", "c:\\bbs\\tag", "C:\\BBS\\TAG"},
                    TagAnswer{"LongestDosDirectoryFits", "C:\\" + Dir63, "C:\\" + Dir63},
                    TagAnswer{"LongestWithBackslash", "C:\\" + Dir63 + "\\", "C:\\" + Dir63},
                    // 67 characters, the field's capacity, naming C:\BBS\TAG: kept as typed.
                    TagAnswer{"AnswerFillingTheField", FillsTheField, FillsTheField}),
    [](const auto& param) { return std::string(param.param.name); });

// A rejected answer: the message (or none), then the same row shows the stored value again.
struct Rejection {
  const char* name;
  std::function<void(ListerRun&)> prepare;
  int question;  // 0: compiled file ... 9: date format
  std::string typed;
  const char* message;  // empty: asked again without one
  std::string shownAgain;
};
void PrintTo(const Rejection& c, std::ostream* os) { *os << c.name; }

// The BBS prompt stands on row 16; the compiled files follow on 18 and 19, and from the help
// files on the dialog area is full and every question takes its last row.
const int Rows[] = {18, 19, 20, 20, 20, 20, 20, 20, 20, 20};

const std::string Dir64 = testsupport::DosPath64();  // one character too long for DOS

std::vector<Rejection> Rejections() {
  auto none = [](ListerRun&) {};
  return {
      {"CompiledFileOfTwoCharacters", none, 0, "C:", "No drive or path supplied",
       "C:\\BBS\\LIST.CMP"},
      {"CompiledFileWithoutDrive", none, 0, "\\BBS\\LIST.CMP", "No drive or path supplied",
       "C:\\BBS\\LIST.CMP"},
      {"CompiledAreaFileWithoutDrive", none, 1, "LIST.ARE", "No drive or path supplied",
       "C:\\BBS\\LIST.ARE"},
      {"HelpFileThatIsADirectory", none, 2, "C:\\BBS", "File does not exist", "C:\\BBS\\HELP.ASC"},
      {"StoredHelpFileGone",
       [](ListerRun& run) { PutString(run.record, AnsHelpFile, "C:\\BBS\\GONE.ANS"); }, 3, "",
       "File does not exist", "C:\\BBS\\GONE.ANS"},
      {"TagPathMissing", none, 4, "C:\\NOWHERE", "Path does not exist", "C:\\BBS\\TAG"},
      {"TagPathLongerThanDosAllows",
       [](ListerRun& run) { MakeDirs(run.session.Host('C', testsupport::HostPathOf(Dir64))); }, 4,
       "C:\\" + Dir64, "Path does not exist", "C:\\BBS\\TAG"},
      // 68 characters naming C:\BBS\TAG: cut to the field's 67 it would name C:\BBS\TAG\.
      // or worse, so it is refused.
      {"TagPathTooLongForItsField", none, 4, "C:\\BBS\\TAG" + RepeatText("\\.", 29),
       "Path does not exist", "C:\\BBS\\TAG"},
      {"SwitchAnsweredX", none, 5, "X", "", "Y"},
      {"SwitchAnsweredEmpty", none, 7, " ", "", "Y"},
      {"TopRulerAnsweredX", none, 6, "X", "", "N"},
      {"OnlySpecifiedAAnsweredX", none, 8, "X", "", "N"},
      // A flag of neither 0 nor 1 gives no default: the rejected answer stays in the field.
      {"SwitchOfSevenKeepsTheRejectedAnswer", [](ListerRun& run) { run.record[TopRuler] = 7; }, 6,
       "X", "", "X"},
      {"DateFormatEmpty", none, 9, "  ", "", "dd-mm-yy"},
  };
}

class ListerRejections : public testing::TestWithParam<Rejection> {};

TEST_P(ListerRejections, AsksAgainOnTheSameRowWithTheStoredValue) {
  const Rejection& rejection = GetParam();
  ListerRun run;
  rejection.prepare(run);
  // The answer, then ESC at the next attempt: the abort message shows the screen as the
  // second attempt left it.
  run.Type(KeepQuestions(1 + rejection.question) + Keys(rejection.typed + "\r") + Keys(Esc));

  ASSERT_EQ(run.Run(), 16);
  std::vector<std::string> expected;
  if (*rejection.message != '\0') expected.push_back(rejection.message);
  expected.push_back("ZOVCFG aborted, no changes made !");
  ASSERT_EQ(run.MessageTexts(), expected);
  if (*rejection.message != '\0') {
    EXPECT_EQ(run.messages.front().attr, 14);
  }

  const size_t width = rejection.question >= 5 ? 8 : 25;
  run.ExpectAskedOnRow(Rows[rejection.question], Prompts[rejection.question], rejection.shownAgain,
                       width);
  run.ExpectFileUntouched();
}

INSTANTIATE_TEST_SUITE_P(Answers, ListerRejections, testing::ValuesIn(Rejections()),
                         [](const auto& param) { return std::string(param.param.name); });

// Where each question stands once the ten have been asked: the first advances (one empty
// row before a new group) and the width of each field, read off the dialog area as ESC at the
// date format leaves it. The area is full by then, so it holds rows 6 to 20 of the dialog.
struct Placed {
  int question;  // -1: a row left empty
  int row;
  int fieldColumns;  // the field's painted span from column 54
};

TEST(ListerLayout, EachQuestionOnItsRowWithItsFieldWidth) {
  const Placed placed[] = {
      {0, 6, 25},  {1, 7, 25},  {-1, 8, 0},  {2, 9, 25},  {3, 10, 25},
      {-1, 11, 0}, {4, 12, 25}, {-1, 13, 0}, {5, 14, 2},  {-1, 15, 0},
      {6, 16, 2},  {7, 17, 2},  {8, 18, 2},  {-1, 19, 0}, {9, 20, 9},
  };
  ListerRun run;
  run.Type(KeepQuestions(10) + Keys(Esc));
  ASSERT_EQ(run.Run(), 16);

  const testsupport::ScriptedKit& kit = run.session.kit;
  for (const Placed& p : placed) {
    SCOPED_TRACE("row " + std::to_string(p.row));
    if (p.question < 0) {
      EXPECT_EQ(kit.TextAt(p.row, 2, 78), std::string(78, ' '));
      continue;
    }
    EXPECT_EQ(kit.TextAt(p.row, 3, 51), Prompts[p.question]);
    EXPECT_EQ(int(kit.AttrAt(p.row, 3)), 3);
    for (int col = 54; col < 54 + p.fieldColumns; ++col) {
      EXPECT_EQ(int(kit.AttrAt(p.row, col)), 0x70) << "column " << col;
    }
    EXPECT_NE(int(kit.AttrAt(p.row, 54 + p.fieldColumns)), 0x70) << "field too wide";
  }
}

// ESC or Ctrl-Break anywhere leaves ZOV.EXE as it was, bytes and stamp.
struct Abort {
  const char* name;
  Script keys;
  int exitCode;
};
void PrintTo(const Abort& c, std::ostream* os) { *os << c.name; }

class ListerAborts : public testing::TestWithParam<Abort> {};

TEST_P(ListerAborts, LeaveTheExecutableUntouched) {
  ListerRun run;
  run.Type(GetParam().keys);
  EXPECT_EQ(run.Run(), GetParam().exitCode);
  EXPECT_EQ(run.session.kit.KeysLeft(), 0u);
  if (GetParam().exitCode == 16) {
    ASSERT_FALSE(run.messages.empty());
    EXPECT_EQ(run.messages.back().text, "ZOVCFG aborted, no changes made !");
    EXPECT_EQ(run.messages.back().attr, 12);
  }
  run.ExpectFileUntouched();
}

INSTANTIATE_TEST_SUITE_P(
    Where, ListerAborts,
    testing::Values(
        Abort{"EscAtTheFirstQuestion", Keys("\r") + Keys(Esc), 16},
        Abort{"EscAtTheTagPathAfterEditing", KeepQuestions(5) + Keys("C:\\X") + Keys(Esc), 16},
        Abort{"EscAtTheDateFormat", KeepQuestions(10) + Keys(Esc), 16},
        Abort{"EscAtTheLastBlinkEntry", KeepQuestions(11) + KeepColors(20) + Keys("\r") + Keys(Esc),
              16},
        // Inside an entry Ctrl-C is a quit like ESC, not the immediate end of cycling.
        Abort{"CtrlBreakAtTheDateFormat", KeepQuestions(10) + Script{textkit::CtrlBreak}, 16},
        Abort{"CtrlBreakAtABlinkEntry", KeepQuestions(11) + Keys("\r") + Script{textkit::CtrlBreak},
              16},
        Abort{"CtrlBreakWhileCycling",
              KeepQuestions(11) + KeepColors(3) + Keys("N") + Script{textkit::CtrlBreak}, 255}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace listertest
