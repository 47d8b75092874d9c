// Whole ZOKCFG runs: the answers typed and what ZOK.EXE holds afterwards.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/compiler_run.h"
#include "tests/support/question_texts.h"

namespace compilertest {
namespace {

using testsupport::Bytes;
using testsupport::Keys;
using testsupport::MakeDirs;
using testsupport::PutString;
using testsupport::Script;
using testsupport::WriteText;
using testsupport::operator+;

using namespace testsupport::zok;

// One whole run as data: prepare changes the fixture before the run, keys are typed, and expect
// edits the block as prepare left it into the block ZOK.EXE must hold afterwards. An empty expect
// therefore says that ENTER kept every field, as in RemoteAccess1KeepsEverything.
struct AnswerSet {
  const char* name;
  std::function<void(CompilerRun&)> prepare;
  // A run with BBS type 3 asks six questions, the other types five, because the alternate path is
  // skipped. A key string with one ENTER too many or too few shifts all later answers to the wrong
  // question.
  Script keys;  // from the BBS type to the last question
  std::function<void(Bytes&)> expect;
  std::vector<std::string> messages;  // shown on the way
};
void PrintTo(const AnswerSet& c, std::ostream* os) { *os << c.name; }

// The text the alternate path holds for any BBS type but 3. The dialog doesn't ask for the path
// then, yet the field still changes, so the expectation of a type 1, 2 or 4 run has to include it.
void NoAlternatePath(Bytes& b) { PutString(b, AlternateFilesPath, "$$$$$$$$.$$$"); }

std::vector<AnswerSet> AnswerSets() {
  auto none = [](CompilerRun&) {};
  // Builds a case for the third question: two ENTERs keep the BBS type and the area file, the path
  // is typed, and three more pass the compiled file, the compiled area file and the switch. The
  // stored text is captured by value because the lambda outlives this call. The name stays empty
  // until the loop below fills it in.
  auto alternate = [](std::string typed, std::string stored) {
    return AnswerSet{"",
                     [](CompilerRun&) {},
                     Keys("\r\r") + Keys(typed + "\r") + Keys("\r\r\r"),
                     [stored](Bytes& b) { PutString(b, AlternateFilesPath, stored); },
                     {}};
  };
  std::vector<AnswerSet> sets = {
      {"RemoteAccess1KeepsEverything", none, Keys("\r\r\r\r\r\r"), [](Bytes&) {}, {}},
      {"QuickBbsHasNoAlternatePath",
       none,
       Keys("1\r\r\r\r\r"),
       [](Bytes& b) {
         b[BbsType] = 1;
         NoAlternatePath(b);
       },
       {}},
      {"RemoteAccess0HasNoAlternatePath",
       none,
       Keys("2\r\r\r\r\r"),
       [](Bytes& b) {
         b[BbsType] = 2;
         NoAlternatePath(b);
       },
       {}},
      {"SbbsHasNoAlternatePath",
       none,
       Keys("4\r\r\r\r\r"),
       [](Bytes& b) {
         b[BbsType] = 4;
         NoAlternatePath(b);
       },
       {}},
      {"EverythingChanged",
       [](CompilerRun& run) { WriteText(run.session.Host('C', "RA/FILES.RA"), "x"); },
       Keys("3\rc:\\ra\\files.ra\rD:\\\r?:X\rE:\\OUT.ARE\rn\r"),
       [](Bytes& b) {
         // Small letters are stored as capitals. The area file has to exist, which is why prepare
         // creates it. The two output files do not: ?:X is taken as typed, and nothing was created
         // on E:.
         PutString(b, AreaFile, "C:\\RA\\FILES.RA");
         PutString(b, AlternateFilesPath, "D:\\");
         PutString(b, CompiledFile, "?:X");
         PutString(b, CompiledAreaFile, "E:\\OUT.ARE");
         b[ShortMoment] = 0;
       },
       {}},
      {"EmptyAreaFileOffersTheDefaultWithoutDrive",
       [](CompilerRun& run) { PutString(run.record, AreaFile, ""); },
       Keys("4\r\rC:\\BBS\\FLSEARCH.CTL\r\r\r\r"),
       [](Bytes& b) {
         // The ENTER after the type takes the offered default, which is refused because it has no
         // drive. The full path then typed replaces the offered text instead of being added to it,
         // and the last three ENTERs answer the remaining questions.
         b[BbsType] = 4;
         PutString(b, AreaFile, "C:\\BBS\\FLSEARCH.CTL");
         NoAlternatePath(b);
       },
       {"No drive or path supplied"}},
      // The area file is only read: its attributes do not matter.
      {"HiddenAreaFileAccepted",
       [](CompilerRun& run) { WriteText(run.session.Host('C', "BBS/.areas"), "areas"); },
       Keys("\rC:\\BBS\\AREAS~1\r\r\r\r\r"),  // .areas, seen by its short name
       [](Bytes& b) { PutString(b, AreaFile, "C:\\BBS\\AREAS~1"); },
       {}},
      {"ReadOnlyAreaFileAccepted",
       [](CompilerRun& run) {
         // The file is written before its mode is changed; once it is read-only, an ordinary user
         // could no longer open it to write the text.
         WriteText(run.session.Host('C', "BBS/LOCKED.RA"), "areas");
         testsupport::SetMode(run.session.Host('C', "BBS/LOCKED.RA"), 0444);
       },
       Keys("\rC:\\BBS\\LOCKED.RA\r\r\r\r\r"),
       [](Bytes& b) { PutString(b, AreaFile, "C:\\BBS\\LOCKED.RA"); },
       {}},
      {"CompiledFileShortenedKeepsBytesBehind",
       [](CompilerRun& run) {
         // Three characters and 27 make 30. The new C:\NEW.CMP has 10, so the last 20 of the old
         // ones, bytes 169 to 188, must survive. By the same count the length byte is 158 and the
         // new characters are 159 to 168. PutString in expect writes just the length and the
         // characters, which is why the tail needs no line of its own.
         PutString(run.record, CompiledFile, "C:\\" + std::string(27, 'L'));  // 30
       },
       Keys("\r\r\rC:\\NEW.CMP\r\r\r"),
       [](Bytes& b) { PutString(b, CompiledFile, "C:\\NEW.CMP"); },  // bytes 169-188 stay
       {}},
      {"ShortMomentYes",
       [](CompilerRun& run) { run.record[ShortMoment] = 0; },
       Keys("\r\r\r\r\ry\r"),
       [](Bytes& b) { b[ShortMoment] = 1; },
       {}},
      {"ShortMomentNo", none, Keys("\r\r\r\r\rn\r"), [](Bytes& b) { b[ShortMoment] = 0; }, {}},
      // No default for a flag of 7: ENTER on the empty field is asked again, silently.
      {"ShortMomentOfSevenHasNoDefault",
       [](CompilerRun& run) { run.record[ShortMoment] = 7; },
       Keys("\r\r\r\r\r\ry\r"),
       [](Bytes& b) { b[ShortMoment] = 1; },
       {}},
  };
  const std::pair<const char*, AnswerSet> paths[] = {
      {"AlternatePathGetsItsBackslash", alternate("D:\\CDFILES", "D:\\CDFILES\\")},
      {"AlternatePathWithBackslashKept", alternate("D:\\CDFILES\\", "D:\\CDFILES\\")},
      {"AlternateRootKept", alternate("D:\\", "D:\\")},
      {"LongestDosDirectoryFitsWithBackslash", alternate("D:\\" + Dir63, "D:\\" + Dir63 + "\\")},
      {"LongestDosDirectoryTypedWithBackslash",
       alternate("D:\\" + Dir63 + "\\", "D:\\" + Dir63 + "\\")},
  };
  // The pair is copied, not bound by reference: the array is const, and the copy's empty name has
  // to be set before it joins the list.
  for (auto [name, set] : paths) {
    set.name = name;
    sets.push_back(set);
  }
  return sets;
}

class CompilerAnswers : public testing::TestWithParam<AnswerSet> {};

TEST_P(CompilerAnswers, StoresEveryFieldAndNothingElse) {
  const AnswerSet& set = GetParam();
  // The helper creates the CompilerRun itself, so each case starts from a fresh fixture and
  // prepare must do all the setup the case needs.
  testsupport::ExpectAnswersStored<CompilerRun>(set.prepare, set.keys, set.expect, set.messages);
}

// The name becomes part of the test's name. GoogleTest accepts only letters, digits and
// underscores there and no name twice within the suite, so a new case needs a unique name without
// blanks.
INSTANTIATE_TEST_SUITE_P(Sets, CompilerAnswers, testing::ValuesIn(AnswerSets()),
                         [](const auto& param) { return std::string(param.param.name); });

// An old ZOK.CFG shorter than the block is laid over its beginning, and the bytes past its end
// keep what ZOK.EXE held. With 170 bytes the cut falls inside the compiled file's field, whose
// length byte is 158.
TEST(OldConfiguration, ShortFileReplacesOnlyItsOwnBytes) {
  CompilerRun run;
  Bytes old = testsupport::MakeRecord(testsupport::ZokId, 170, 99);
  old[BbsType] = 1;
  // Must name a file the fixture creates, since the area file question is answered with ENTER and
  // a missing file would be refused.
  PutString(old, AreaFile, "C:\\BBS\\FILES.RA");
  PutString(old, CompiledFile, "C:\\AB");  // its length and characters lie in the old file
  testsupport::WriteFile(run.session.Host('C', "ZOK.CFG"), old);
  // Y at the import, then ENTER everywhere.
  run.Type(Keys("\r\r\r\r\r\r"));

  ASSERT_EQ(run.Run(), 0);
  // The order matters: first the block of ZOK.EXE, then the 170 old bytes over its start, and last
  // the alternate path. That field lies within the copied bytes, so setting it earlier would let
  // the copy overwrite it. It changes because the old file brings BBS type 1.
  Bytes expected = run.record;
  std::copy(old.begin(), old.end(), expected.begin());
  NoAlternatePath(expected);
  run.ExpectStored(expected);
  run.ExpectRestOfFileKept();
}

// A rejected answer: the message (or none), then the same row shows the stored value again.
struct Rejection {
  const char* name;
  std::function<void(CompilerRun&)> prepare;
  Script keys;  // up to and with the rejected answer
  // An empty string, not null, stands for a refusal without a message; the test reads the first
  // character.
  const char* message;
  // The row at the moment of asking, not the one the question ends on. The area file is asked on
  // row 18, the alternate path on 19 and the compiled file on 20. From there the dialog scrolls,
  // so the compiled area file and the switch are asked on row 20 too.
  int row;
  const char* prompt;
  // Usually the stored value or the default, not the refused text. The exception is a switch with
  // neither Y nor N stored: with nothing to go back to, the refused X stays.
  std::string shownAgain;
};
void PrintTo(const Rejection& c, std::ostream* os) { *os << c.name; }

std::vector<Rejection> Rejections() {
  auto none = [](CompilerRun&) {};
  // With no stored area file the dialog offers a default that depends on the BBS type:
  // FLSEARCH.CTL for type 1, FILES.RA for types 2 and 3. Neither has a drive, so accepting it with
  // ENTER is refused.
  auto emptyArea = [](CompilerRun& run) { PutString(run.record, AreaFile, ""); };
  const std::string dotted = "D:\\CDFILES" + std::string() +
                             "\\.\\.\\.\\.\\.\\.\\.\\.\\.\\.\\.\\.\\.\\.\\.\\.\\.\\.\\.\\.\\."
                             "\\.\\.\\.\\.\\.\\.\\.\\.";  // 68 characters
  // D:\CDFILES has 10 characters and each "\." adds two without leaving the directory, so that
  // alone gives even lengths. Going up and back in with "\..\CDFILES" adds 11, which makes 21, and
  // 23 times two more gives 67. That fills the field and leaves no place for the backslash.
  std::string fills = "D:\\CDFILES\\..\\CDFILES";
  for (int i = 0; i < 23; ++i) fills += "\\.";  // 67 characters
  return {
      {"DefaultFilesRaHasNoDrive", emptyArea, Keys("2\r\r"), "No drive or path supplied", 18,
       AreaPrompt, "FILES.RA"},
      {"DefaultFlsearchHasNoDrive", emptyArea, Keys("1\rC:\r"), "No drive or path supplied", 18,
       AreaPrompt, "FLSEARCH.CTL"},
      {"DefaultForRemoteAccess1HasNoDrive", emptyArea, Keys("3\r\r"), "No drive or path supplied",
       18, AreaPrompt, "FILES.RA"},
      // A missing file is replaced by the default again, not by the text just refused.
      {"MissingAreaFileOffersTheDefaultAgain", emptyArea, Keys("1\rC:\\BBS\\NONE.CTL\r"),
       "File not found", 18, AreaPrompt, "FLSEARCH.CTL"},
      {"AreaFileOfTwoCharacters", none, Keys("\rC:\r"), "No drive or path supplied", 18, AreaPrompt,
       "C:\\BBS\\FILES.RA"},
      {"AreaFileIsADirectory", none, Keys("\rC:\\BBS\r"), "File not found", 18, AreaPrompt,
       "C:\\BBS\\FILES.RA"},
      {"AreaFileMissing", none, Keys("\rC:\\BBS\\NONE.RA\r"), "File not found", 18, AreaPrompt,
       "C:\\BBS\\FILES.RA"},
      {"AlternatePathMissing", none, Keys("\r\rD:\\NONE\r"), "Path not found", 19, AlternatePrompt,
       "D:\\CDFILES\\"},
      {"AlternatePathWithoutDrive", none, Keys("\r\r\\CDFILES\r"), "No drive or path supplied", 19,
       AlternatePrompt, "D:\\CDFILES\\"},
      {"AlternatePathLongerThanDosAllows", none, Keys("\r\rD:\\" + Dir64 + "\r"), "Path not found",
       19, AlternatePrompt, "D:\\CDFILES\\"},
      // Names D:\CDFILES, but with its backslash it would not fit the field.
      {"AlternatePathTooLongForItsField", none, Keys("\r\r" + dotted + "\r"), "Path not found", 19,
       AlternatePrompt, "D:\\CDFILES\\"},
      // 67 characters naming D:\CDFILES: the answer fits the field, but not with its backslash.
      {"AlternatePathWhoseBackslashWouldNotFit", none, Keys("\r\r" + fills + "\r"),
       "Path not found", 19, AlternatePrompt, "D:\\CDFILES\\"},
      {"CompiledFileWithoutDrive", none, Keys("\r\r\rZOK.CMP\r"), "No drive or path supplied", 20,
       CompiledPrompt, "C:\\BBS\\ZOK.CMP"},
      // Without the alternate path the compiled file takes the row below the area file.
      {"CompiledFileRowForQuickBbs", none, Keys("1\r\rC:\r"), "No drive or path supplied", 19,
       CompiledPrompt, "C:\\BBS\\ZOK.CMP"},
      {"CompiledAreaFileWithoutDrive", none, Keys("\r\r\r\rC\r"), "No drive or path supplied", 20,
       CompiledAreaPrompt, "C:\\BBS\\ZOK.ARE"},
      {"ShortMomentAnsweredX", none, Keys("\r\r\r\r\rX\r"), "", 20, ShortMomentPrompt, "Y"},
      {"ShortMomentOfSevenKeepsTheRejectedAnswer",
       [](CompilerRun& run) { run.record[ShortMoment] = 7; }, Keys("\r\r\r\r\rX\r"), "", 20,
       ShortMomentPrompt, "X"},
  };
}

class CompilerRejections : public testing::TestWithParam<Rejection> {};

TEST_P(CompilerRejections, AsksAgainOnTheSameRowWithTheStoredValue) {
  const Rejection& rejection = GetParam();
  CompilerRun run;
  rejection.prepare(run);
  // ESC directly after the refused answer stops the run while the repeated question is still on
  // the screen, so its row and field can be examined afterwards.
  run.Type(rejection.keys + Keys("\x1b"));

  // 16 is the exit code of a run left with ESC. Any other code means the keys did not end at the
  // repeated question.
  ASSERT_EQ(run.Run(), 16);
  std::vector<std::string> expected;
  if (*rejection.message != '\0') expected.push_back(rejection.message);
  expected.push_back("ZOKCFG aborted, no changes made !");
  // Comparing the whole list also catches a message too many, such as one shown for a refusal that
  // should be silent. As an ASSERT it also guarantees that front() below exists and is the
  // refusal.
  ASSERT_EQ(run.MessageTexts(), expected);
  if (*rejection.message != '\0') {
    EXPECT_EQ(run.messages.front().attr, 14);
  }
  run.ExpectAskedOnRow(rejection.row, rejection.prompt, rejection.shownAgain, 25);
  run.ExpectFileUntouched();
}

INSTANTIATE_TEST_SUITE_P(Answers, CompilerRejections, testing::ValuesIn(Rejections()),
                         [](const auto& param) { return std::string(param.param.name); });

// Where each question stands once all have been asked, as ESC at the short-moment question
// leaves the dialog area: one empty row before the area file and before the switch, none
// between the paths, and no alternate-path row at all unless the BBS is Remote Access 1.xx.
struct Placed {
  const char* prompt;  // null: a row left empty
  int row;
  int fieldColumns;  // the field's painted span from column 54
};

// Within this file the plain name Layout means this struct and hides the function of that name in
// testsupport::zok; the block's field table needs its qualified name here.
struct Layout {
  const char* name;
  // Answers for all questions but the switch. The test adds the ESC itself.
  Script keys;
  std::vector<Placed> placed;
};
void PrintTo(const Layout& c, std::ostream* os) { *os << c.name; }

class CompilerLayout : public testing::TestWithParam<Layout> {};

TEST_P(CompilerLayout, EachQuestionOnItsRowWithItsFieldWidth) {
  CompilerRun run;
  run.Type(GetParam().keys + Keys("\x1b"));
  ASSERT_EQ(run.Run(), 16);
  // No other message may appear: a refused answer would use up a key and leave the ESC at an
  // earlier question, with the rows not yet in their final places.
  ASSERT_EQ(run.MessageTexts(), std::vector<std::string>{"ZOKCFG aborted, no changes made !"});

  const testsupport::ScriptedKit& kit = run.session.kit;
  for (const Placed& p : GetParam().placed) {
    SCOPED_TRACE("row " + std::to_string(p.row));
    if (p.prompt == nullptr) {
      // The comparison expects all 78 blanks back, so the text is not trimmed. A prompt compared
      // below must likewise match with its fill, 51 characters from column 3 to 53, right up to
      // the field at 54.
      EXPECT_EQ(kit.TextAt(p.row, 2, 78), std::string(78, ' '));
      continue;
    }
    EXPECT_EQ(kit.TextAt(p.row, 3, 51), p.prompt);
    // With 25 columns this covers 54 to 78, and column 79 must already have another attribute. A
    // width of 0, as for the BBS type, leaves the field unchecked.
    for (int col = 54; col < 54 + p.fieldColumns; ++col) {
      EXPECT_EQ(int(kit.AttrAt(p.row, col)), 0x70) << "column " << col;
    }
    if (p.fieldColumns > 0) {
      EXPECT_NE(int(kit.AttrAt(p.row, 54 + p.fieldColumns)), 0x70) << "field too wide";
    }
  }
}

// The switch ends on row 20 for both. Remote Access 1.xx fills eight rows above and including it
// and so begins on 13; QuickBBS, without the alternate path, fills seven and begins on 14. A
// question added to the dialog moves all rows above it.
INSTANTIATE_TEST_SUITE_P(BbsTypes, CompilerLayout,
                         testing::Values(Layout{"RemoteAccess1",
                                                Keys("\r\r\r\r\r"),
                                                {{BbsPrompt, 13, 0},
                                                 {nullptr, 14, 0},
                                                 {AreaPrompt, 15, 25},
                                                 {AlternatePrompt, 16, 25},
                                                 {CompiledPrompt, 17, 25},
                                                 {CompiledAreaPrompt, 18, 25},
                                                 {nullptr, 19, 0},
                                                 {ShortMomentPrompt, 20, 2}}},
                                         Layout{"QuickBbs",
                                                Keys("1\r\r\r\r"),
                                                {{BbsPrompt, 14, 0},
                                                 {nullptr, 15, 0},
                                                 {AreaPrompt, 16, 25},
                                                 {CompiledPrompt, 17, 25},
                                                 {CompiledAreaPrompt, 18, 25},
                                                 {nullptr, 19, 0},
                                                 {ShortMomentPrompt, 20, 2}}}),
                         [](const auto& param) { return std::string(param.param.name); });

// ESC at any of the five leaves ZOK.EXE as it was, bytes and stamp.
class CompilerAborts : public testing::TestWithParam<int> {};

TEST_P(CompilerAborts, LeaveTheExecutableUntouched) {
  CompilerRun run;
  // The first ENTER accepts the BBS type, so parameter 0 sends ESC at the area file, and parameter
  // 4, after five ENTERs, at the switch.
  run.Type(testsupport::Repeat(Keys("\r"), 1 + GetParam()) + Keys("\x1b"));
  EXPECT_EQ(run.Run(), 16);
  // No key left over shows that the run got as far as the ESC and did not end before it.
  EXPECT_EQ(run.session.kit.KeysLeft(), 0u);
  ASSERT_FALSE(run.messages.empty());
  EXPECT_EQ(run.messages.back().text, "ZOKCFG aborted, no changes made !");
  // The closing message has attribute 12, while a refusal is shown with 14.
  EXPECT_EQ(run.messages.back().attr, 12);
  run.ExpectFileUntouched();
}

// The end of the range is excluded: the parameters are 0 to 4, one for each question after the BBS
// type. A new question needs a higher end.
INSTANTIATE_TEST_SUITE_P(AtQuestion, CompilerAborts, testing::Range(0, 5));

}  // namespace
}  // namespace compilertest
