// The old configuration import and the BBS-type question on the scripted kit, with real
// temporary directories as drives, for both installers' tables: direct calls on a run that
// has drawn its screen, and whole runs for what ends up in the executable.
#include "dialog/old_config.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "dialog/bbs_type.h"
#include "dialog/run.h"
#include "settings/bbs_type.h"
#include "tests/support/bare_installers.h"
#include "tests/support/dos_machine.h"
#include "tests/support/fixture_exe.h"
#include "tests/support/scripted_session.h"

namespace {

using namespace testsupport;

const settings::InstallerTable& kZov = BareZov;
const settings::InstallerTable& kZok = BareZok;

const std::string kQuestion = "Use this CFG to load old configuration    [Y/N]  : ";
const std::string kUsed = "Old configuration file used for default settings";
const std::string kWarning = "WARNING: New options must be installed";
const std::string kCtrlY = "\x19";
const std::string kEsc = "\x1b";

std::string Pad(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// A run with its screen drawn and its record loaded, on the session's drives; Call turns the
// end a step gives back into its exit code.
class Dialog {
 public:
  Dialog(ScriptedSession& session, const settings::InstallerTable& table) {
    // The order matters: Dos is made first because Run is built on it, and InitScreen comes before
    // DrawScreen.
    dos_ = testsupport::StartDos(session.MakeSetup());
    run = std::make_unique<dialog::Run>(table, session.kit, *dos_);
    run->screen.InitScreen();
    run->entry.InitEntryField();
    run->screen.DrawScreen();
    run->record = MakeRecord(table.patchId, table.recordSize);
    // Overwrites whatever MakeRecord put at this place, so that the question opens on 2, a type it
    // accepts; tests that need another set it after construction.
    run->record[settings::BbsTypeOffset] = 2;
    session.kit.onTime = [this](const testsupport::ScriptedKit& kit) {
      // Samples the message place, row 23 from column 21, whenever the kit calls the hook.
      // Messages that are gone again when the step returns can still be caught that way; the set
      // keeps one copy of a text and colour however often it is seen, and a blank row is not
      // recorded.
      const std::string text = kit.TextAt(23, 21, 50);
      const size_t end = text.find_last_not_of(' ');
      if (end != std::string::npos) messages.insert({text.substr(0, end + 1), kit.AttrAt(23, 21)});
    };
  }

  // -1 when the call returned, else the exit code the run ended with.
  int Call(dialog::Going (*step)(dialog::Run&)) {
    // TakeEnd is asked only when the step ended the run. The ends expected of a single step in
    // these tests have code 16, so -1 cannot be mistaken for one.
    dialog::Going going = step(*run);
    return going.Ended() ? going.TakeEnd().exitCode : -1;
  }

  std::unique_ptr<dialog::Run> run;
  std::set<std::pair<std::string, uint8_t>> messages;

 private:
  std::unique_ptr<dos::Dos> dos_;
};

// The id is the first nine bytes: WrongId overwrites them with X. ReadOnly has the right id but
// cannot be opened by the import, which takes it to the open error.
enum class OldFile { None, RightId, WrongId, ReadOnly };

struct ImportCase {
  const char* what;
  OldFile file;
  int size;  // bytes of the old file; -1: the record's size, -2: 50 more
  std::string keys;
  int exitCode;         // -1: returned
  std::string message;  // shown before the end; "ABORT" for the abort text
  bool used;            // the two rows of a used file...
  bool warning;
  uint16_t dialogRow;  // where the dialog stands afterwards
};

class ImportTest
    : public ::testing::TestWithParam<std::tuple<const settings::InstallerTable*, ImportCase>> {};

TEST_P(ImportTest, ShowsItsRowsAndReadsTheFileOverTheRecord) {
  const auto& [table, c] = GetParam();
  ScriptedSession session;
  const size_t size = c.size == -1   ? table->recordSize
                      : c.size == -2 ? table->recordSize + 50u
                                     : static_cast<size_t>(c.size);
  // At least nine bytes are made and then cut, so that the id has its room before a file of 5 or 0
  // bytes is made from it. The same limit keeps the X fill below inside a short file.
  Bytes old = MakeRecord(table->patchId, std::max<size_t>(size, 9), 99);
  old.resize(size);
  if (c.file == OldFile::WrongId) std::fill_n(old.begin(), std::min<size_t>(size, 9), 'X');
  const std::string cfg = session.Host('C', std::string(table->cfgName));
  if (c.file != OldFile::None) {
    WriteFile(cfg, old);
    if (c.file == OldFile::ReadOnly) SetMode(cfg, 0444);
  }

  Dialog dialog(session, *table);
  const Bytes before = dialog.run->record;
  session.kit.Type(c.keys);
  EXPECT_EQ(dialog.Call(dialog::ImportOldConfig), c.exitCode) << c.what;
  EXPECT_EQ(session.kit.KeysLeft(), 0u) << c.what;
  auto& kit = session.kit;

  if (c.exitCode != -1) {
    const std::string expected =
        c.message == "ABORT" ? std::string(table->programName) + " aborted, no changes made !"
                             : c.message;
    EXPECT_EQ(dialog.messages.count({expected, uint8_t{12}}), 1u) << c.what << ": " << expected;
    // An import that ended the run must not have touched the record, not even in part.
    EXPECT_EQ(dialog.run->record, before) << c.what;
    return;
  }
  EXPECT_EQ(dialog.run->screen.DialogRow(), c.dialogRow) << c.what;
  // No message and no tone in a case that returns, though some hold refused answers: X or an empty
  // field just brings the question back.
  EXPECT_TRUE(dialog.messages.empty()) << c.what;
  EXPECT_EQ(kit.Tones().size(), 0u) << c.what;

  if (c.file == OldFile::None) {
    for (int row = 6; row <= 20; ++row) EXPECT_EQ(kit.TextAt(row, 2, 78), std::string(78, ' '));
    EXPECT_EQ(dialog.run->record, before);
    return;
  }
  EXPECT_EQ(kit.TextAt(6, 3, 8), "Found : ");
  EXPECT_EQ(kit.AttrAt(6, 3), 7);
  const std::string name(table->cfgName);
  EXPECT_EQ(kit.TextAt(6, 11, static_cast<int>(name.size()) + 1), name + " ");
  EXPECT_EQ(kit.AttrAt(6, 11), 15);
  EXPECT_EQ(kit.TextAt(7, 3, 51), kQuestion);
  EXPECT_EQ(kit.AttrAt(7, 3), 3);
  EXPECT_EQ(kit.AttrAt(7, 54), 0x70);  // the one-character field and its extra column
  EXPECT_EQ(kit.AttrAt(7, 55), 0x70);
  EXPECT_EQ(kit.AttrAt(7, 56), 7);
  EXPECT_EQ(kit.TextAt(8, 2, 78), std::string(78, ' ')) << "asked again on the same row";

  EXPECT_EQ(kit.TextAt(9, 3, static_cast<int>(kUsed.size())),
            c.used ? kUsed : Pad("", kUsed.size()));
  if (c.used) {
    EXPECT_EQ(kit.AttrAt(9, 3), 15);
  }
  EXPECT_EQ(kit.TextAt(11, 3, static_cast<int>(kWarning.size())),
            c.warning ? kWarning : Pad("", kWarning.size()));
  if (c.warning) {
    EXPECT_EQ(kit.AttrAt(11, 3), 13);
  }

  // The old bytes replace the record's, up to what was read; the id stays the record's.
  Bytes expected = before;
  // The copy starts at 9, past the id, and stops at the shorter of file and record. With 100
  // bytes, 9 to 99 come from the file and the rest stays; with 5 bytes nothing is copied although
  // the file counts as used; with 50 bytes too many the surplus is dropped.
  if (c.used) {
    for (size_t i = 9; i < std::min<size_t>(size, table->recordSize); ++i) expected[i] = old[i];
  }
  EXPECT_EQ(dialog.run->record, expected) << c.what;
  EXPECT_TRUE(std::equal(table->patchId.begin(), table->patchId.end(), dialog.run->record.begin()));
}

// The dialog row tells which rows were written: 4 with no file, 7 after the question, 9 with the
// used line and 11 with the warning. A warning goes with a file shorter than the record; a longer
// one or a wrong id brings none. In "X kept in the field" X is refused, the second Enter finds the
// X still there and is refused too, then N replaces it and skips the import. In "empty answer
// asked again" Ctrl-Y clears the Y and the empty field is refused twice.
const ImportCase kImportCases[] = {
    {"no old file", OldFile::None, 0, "", -1, "", false, false, 4},
    {"N skips", OldFile::RightId, -1, "N\r", -1, "", false, false, 7},
    {"n arrives as N", OldFile::RightId, -1, "n\r", -1, "", false, false, 7},
    {"X kept in the field for the next round", OldFile::RightId, -1, "X\r\rN\r", -1, "", false,
     false, 7},
    {"empty answer asked again", OldFile::RightId, -1, kCtrlY + "\r\r" + "n\r", -1, "", false,
     false, 7},
    {"Enter takes the Y", OldFile::RightId, -1, "\r", -1, "", true, false, 9},
    {"file of the record's size", OldFile::RightId, -1, "y\r", -1, "", true, false, 9},
    {"short file", OldFile::RightId, 100, "Y\r", -1, "", true, true, 11},
    {"empty file", OldFile::RightId, 0, "Y\r", -1, "", true, true, 11},
    {"long file", OldFile::RightId, -2, "Y\r", -1, "", true, false, 9},
    {"wrong id", OldFile::WrongId, -1, "Y\r", -1, "", true, false, 9},
    {"wrong id, short", OldFile::WrongId, 100, "Y\r", -1, "", true, true, 11},
    {"shorter than the id", OldFile::RightId, 5, "Y\r", -1, "", true, true, 11},
    {"read-only", OldFile::ReadOnly, -1, "Y\r", 16, "Unable to open CFG-file", false, false, 0},
    {"ESC", OldFile::RightId, -1, kEsc, 16, "ABORT", false, false, 0},
    {"ESC after a rejected answer", OldFile::RightId, -1, "X\r" + kEsc, 16, "ABORT", false, false,
     0},
};

INSTANTIATE_TEST_SUITE_P(Both, ImportTest,
                         ::testing::Combine(::testing::Values(&kZov, &kZok),
                                            ::testing::ValuesIn(kImportCases)));

TEST(ImportNameTest, FoundOnThePathShownWithItsFirstSeventyCharacters) {
  for (const settings::InstallerTable* table : {&kZov, &kZok}) {
    ScriptedSession session;
    std::string dosDir = "D:";
    std::string hostDir = session.Drive('D');
    // D: and seven times nine characters make 65; the backslash and a seven-character file name
    // bring it to 73. The name is shown from column 11, so 70 characters end at column 80 and a
    // 71st would go onto the question's row.
    for (int i = 0; i < 7; ++i) {
      dosDir += "\\ABCDEFGH";
      hostDir += "/ABCDEFGH";
    }
    MakeDirs(hostDir);
    WriteFile(hostDir + "/" + std::string(table->cfgName), MakeRecord(table->patchId, 100, 5));
    // The directory stands second on the path, and the file has 100 bytes: the warning for a short
    // file at the end shows that this file was found and read under its full name, not the cut
    // one.
    session.SetDosPath("C:\\BIN;" + dosDir);
    const std::string fullName = dosDir + "\\" + std::string(table->cfgName);
    ASSERT_EQ(fullName.size(), 73u);

    Dialog dialog(session, *table);
    session.kit.Type("Y\r");
    EXPECT_EQ(dialog.Call(dialog::ImportOldConfig), -1);
    EXPECT_EQ(session.kit.TextAt(6, 11, 70), fullName.substr(0, 70));
    EXPECT_EQ(session.kit.TextAt(7, 3, 51), kQuestion) << "nothing wrapped onto the next row";
    EXPECT_EQ(session.kit.TextAt(11, 3, static_cast<int>(kWarning.size())), kWarning)
        << "it was read";
  }
}

// The Ctrl-Break key itself, which the string keys of the table cannot give.
TEST(ImportBreakTest, CtrlBreakAtTheQuestionAborts) {
  ScriptedSession session;
  WriteFile(session.Host('C', "ZOV.CFG"), MakeRecord(ZovId, 432, 5));
  Dialog dialog(session, kZov);
  session.kit.Type("N");
  session.kit.Type(textkit::CtrlBreak);
  EXPECT_EQ(dialog.Call(dialog::ImportOldConfig), 16);
  EXPECT_EQ(dialog.messages.count({"ZOVCFG aborted, no changes made !", uint8_t{12}}), 1u);
}

class BbsTypeTest : public ::testing::TestWithParam<const settings::InstallerTable*> {};

TEST_P(BbsTypeTest, EightLinesThenTheNumberFromOneToFour) {
  const settings::InstallerTable& table = *GetParam();
  ScriptedSession session;
  Dialog dialog(session, table);
  auto& kit = session.kit;
  const std::string product(table.productName);
  // Enter on 5 is only a tone; the 5 stays, and the 4 typed then replaces it.
  kit.Type("5\r4\r");
  EXPECT_EQ(dialog.Call(dialog::AskBbsType), -1);
  EXPECT_EQ(dialog.run->record[settings::BbsTypeOffset], 4);
  EXPECT_EQ(kit.CountTones(dialog::EntryErrorTone.hz), 1u);
  EXPECT_EQ(kit.Tones().size(), 1u);

  // The first type follows 36 characters of text, from column 3 to 38, so the other three are
  // moved by as many blanks and all four numbers stand in column 39.
  const std::string blanks36(36, ' ');
  const struct {
    int row;
    uint8_t attr;
    std::string text;
    // The cells painted in the line's colour, which may go beyond the text: "and SBBS." is nine
    // characters, but 66 cells carry attribute 3.
    size_t width;
  } lines[] = {
      {6, 3, "You can now select the type of BBS you run " + product + " on. Currently there", 66},
      {7, 3, "are four types supported, QuickBBS <tm>, Remote Access 0.xx /1.xx ", 66},
      {8, 3, "and SBBS.", 66},
      {9, 14, "NOTE : Use <ESC> to abort installation and read documentation !!", 67},
      {11, 11, "You can enter the following types:  1 - QuickBBS <tm>", 67},
      {12, 11, blanks36 + "2 - Remote Access <tm> Rel 0.xx", 67},
      {13, 11, blanks36 + "3 - Remote Access <tm> Rel 1.xx", 67},
      {14, 11, blanks36 + "4 - SBBS <tm>", 67},
  };
  for (const auto& line : lines) {
    EXPECT_EQ(kit.TextAt(line.row, 3, static_cast<int>(line.width)), Pad(line.text, line.width))
        << "row " << line.row;
    for (size_t i = 0; i < line.width; ++i) {
      ASSERT_EQ(kit.AttrAt(line.row, 3 + static_cast<int>(i)), line.attr) << "row " << line.row;
    }
    EXPECT_EQ(kit.TextAt(line.row, 3 + static_cast<int>(line.width), 1), " ") << "row " << line.row;
  }
  EXPECT_EQ(kit.TextAt(11, 39, 1), "1");
  EXPECT_EQ(kit.TextAt(14, 39, 1), "4");
  for (int row : {10, 15, 17}) EXPECT_EQ(kit.TextAt(row, 2, 78), std::string(78, ' ')) << row;

  const std::string prompt = "Type of BBS " + product + " will assume                      : ";
  // The checks below count on this length: 51 characters from column 3 put the field at 54 and its
  // extra column at 55.
  ASSERT_EQ(prompt.size(), 51u);
  EXPECT_EQ(kit.TextAt(16, 3, 53), prompt + "4 ");
  EXPECT_EQ(kit.AttrAt(16, 3), 3);
  EXPECT_EQ(kit.AttrAt(16, 54), 0x70);
  EXPECT_EQ(kit.AttrAt(16, 55), 0x70);
  EXPECT_EQ(kit.AttrAt(16, 56), 7);
  EXPECT_EQ(dialog.run->screen.DialogRow(), 16);
}

// The result is the byte the record holds at the end, which is the stored one again after an
// abort; tones counts the numbers refused on the way.
struct BbsCase {
  const char* what;
  uint8_t stored;
  std::string keys;
  int exitCode;  // -1: returned
  uint8_t result;
  size_t tones;
  std::string shownAtStart;  // the field when the entry opens
};

class BbsTypeCases
    : public ::testing::TestWithParam<std::tuple<const settings::InstallerTable*, BbsCase>> {};

TEST_P(BbsTypeCases, StoresTheTypeOrAborts) {
  const auto& [table, c] = GetParam();
  ScriptedSession session;
  {
    // What the field shows when it opens: the script ends right there.
    Dialog look(session, *table);
    look.run->record[settings::BbsTypeOffset] = c.stored;
    // No key is queued, so the first wait throws and the opening display can be read. The real
    // entry below gets a new Dialog, which draws the screen again.
    EXPECT_THROW(look.Call(dialog::AskBbsType), testsupport::ScriptExhausted);
    EXPECT_EQ(session.kit.TextAt(16, 54, 2), c.shownAtStart) << c.what;
  }
  Dialog dialog(session, *table);
  dialog.run->record[settings::BbsTypeOffset] = c.stored;
  const Bytes before = dialog.run->record;
  session.kit.Type(c.keys);
  EXPECT_EQ(dialog.Call(dialog::AskBbsType), c.exitCode) << c.what;
  Bytes expected = before;
  expected[settings::BbsTypeOffset] = c.result;
  EXPECT_EQ(dialog.run->record, expected) << c.what;
  EXPECT_EQ(session.kit.CountTones(dialog::EntryErrorTone.hz), c.tones) << c.what;
  if (c.exitCode == 16) {
    EXPECT_EQ(dialog.messages.count(
                  {std::string(table->programName) + " aborted, no changes made !", uint8_t{12}}),
              1u)
        << c.what;
  }
}

// In "lone minus refused" the minus replaces the 3 and stays in the field, so both Enters are
// refused, 2 tones, before the new 3 replaces it. The field holds one digit: a stored 12 opens
// blank and the first Enter is refused as empty, while a stored 0 can be shown but lies below 1.
const BbsCase kBbsCases[] = {
    {"Enter keeps 2", 2, "\r", -1, 2, 0, "2 "},
    {"0 refused, then 1", 2, "0\r1\r", -1, 1, 1, "2 "},
    {"lone minus refused", 3, "-\r\r3\r", -1, 3, 2, "3 "},
    {"ESC", 2, kEsc, 16, 2, 0, "2 "},
    {"ESC after typing", 2, "4" + kEsc, 16, 2, 0, "2 "},
    {"a stored type of 10 or more starts empty", 12, "\r2\r", -1, 2, 1, "  "},
    {"a stored 0 is shown and refused", 0, "\r4\r", -1, 4, 1, "0 "},
};

INSTANTIATE_TEST_SUITE_P(Both, BbsTypeTest, ::testing::Values(&kZov, &kZok));
INSTANTIATE_TEST_SUITE_P(Both, BbsTypeCases,
                         ::testing::Combine(::testing::Values(&kZov, &kZok),
                                            ::testing::ValuesIn(kBbsCases)));

TEST(BbsTypeBreakTest, CtrlBreakAborts) {
  ScriptedSession session;
  Dialog dialog(session, kZok);
  session.kit.Type("3");
  session.kit.Type(textkit::CtrlBreak);
  EXPECT_EQ(dialog.Call(dialog::AskBbsType), 16);
  EXPECT_EQ(dialog.run->record[settings::BbsTypeOffset], 2);
  EXPECT_EQ(dialog.messages.count({"ZOKCFG aborted, no changes made !", uint8_t{12}}), 1u);
}

// Whole runs: where the BBS lines land after each import, and what is stored.
class ImportRunTest : public ::testing::TestWithParam<const settings::InstallerTable*> {};

TEST_P(ImportRunTest, BbsLinesFollowTheImportRows) {
  const settings::InstallerTable& table = *GetParam();
  const std::string firstBbs = "You can now select the type of BBS you run " +
                               std::string(table.productName) + " on. Currently there";
  const struct {
    const char* what;
    int cfgSize;  // -1: none
    std::string keys;
    // Two rows below where the import leaves the dialog: 4, 7, 9 and 11 in the import table give
    // 6, 9, 11 and 13.
    int firstBbsRow;  // as written, before the dialog area scrolls
  } cases[] = {
      {"no old file", -1, "\r", 6},
      {"N", table.recordSize, "N\r\r", 9},
      {"Y", table.recordSize, "Y\r\r", 11},
      {"Y with the warning", 100, "Y\r\r", 13},
  };
  for (const auto& c : cases) {
    ScriptedSession session;
    WriteFile(session.Host('C', std::string(table.targetName)),
              MakeExe(20000, 5000, MakeRecord(table.patchId, table.recordSize)));
    if (c.cfgSize >= 0) {
      WriteFile(session.Host('C', std::string(table.cfgName)),
                MakeRecord(table.patchId, c.cfgSize, 3));
    }
    session.kit.Type(c.keys);
    // A BBS type that stays valid in either record: the old one's byte 9 might not be.
    session.kit.Type("1\r");
    ASSERT_EQ(session.Run(table), 0) << c.what;
    // Ten rows from the first BBS line to the prompt; past row 20 the dialog area scrolls up.
    const int scrolled = std::max(0, c.firstBbsRow + 10 - 20);
    // From row 11 the prompt would be at 21, so the area scrolls by 1; from row 13 it scrolls by
    // 3. In both cases the first line ends up in row 10 and the prompt in 20. Starting at 6 or 9
    // nothing scrolls.
    EXPECT_EQ(session.kit.TextAt(c.firstBbsRow - scrolled, 3, 66), Pad(firstBbs, 66)) << c.what;
    EXPECT_EQ(
        session.kit.TextAt(c.firstBbsRow - scrolled + 10, 3, 51),
        "Type of BBS " + std::string(table.productName) + " will assume                      : ")
        << c.what;
    // The import's own rows move up with the rest: the warning from 11 by 3, the used line from 9
    // by 1, so both are looked for in row 8.
    if (c.firstBbsRow == 13) {
      EXPECT_EQ(session.kit.TextAt(11 - scrolled, 3, 38), kWarning);
    }
    if (c.firstBbsRow == 11) {
      EXPECT_EQ(session.kit.TextAt(9 - scrolled, 3, 48), kUsed);
    }
  }
}

TEST_P(ImportRunTest, StoredBlockKeepsItsIdSoTheNextRunFindsIt) {
  const settings::InstallerTable& table = *GetParam();
  ScriptedSession session;
  const std::string exe = session.Host('C', std::string(table.targetName));
  const Bytes record = MakeRecord(table.patchId, table.recordSize);
  const Bytes image = MakeExe(20000, 5000, record);
  WriteFile(exe, image);
  // An old file of the right size that does not begin with the id.
  Bytes old = MakeRecord(table.patchId, table.recordSize, 77);
  // Zeros in place of the id. If they were stored along with the rest of the old file, the second
  // run could not find the patch area.
  std::fill_n(old.begin(), 9, 0);
  WriteFile(session.Host('C', std::string(table.cfgName)), old);

  session.kit.Type("Y\r4\r");
  ASSERT_EQ(session.Run(table), 0);
  Bytes expected = image;
  // What the executable must hold at 5000: the old file's bytes with the record's id put over the
  // zeros and the typed 4 over the old type. The comparison covers the whole file, so bytes
  // outside the block must be as before.
  Bytes block = old;
  std::copy(table.patchId.begin(), table.patchId.end(), block.begin());
  block[settings::BbsTypeOffset] = 4;
  Place(expected, 5000, block);
  EXPECT_EQ(ReadFile(exe), expected);

  // The next run finds the patch area again and keeps the type with Enter.
  session.kit.Type("N\r\r");
  // The N passes by the old file, which is still there. The result must be byte for byte the same,
  // as the record is stored unchanged.
  EXPECT_EQ(session.Run(table), 0);
  EXPECT_EQ(ReadFile(exe), expected);
}

TEST_P(ImportRunTest, FileWithTheIdIsTakenWhole) {
  const settings::InstallerTable& table = *GetParam();
  ScriptedSession session;
  const std::string exe = session.Host('C', std::string(table.targetName));
  const Bytes image = MakeExe(20000, 5000, MakeRecord(table.patchId, table.recordSize));
  WriteFile(exe, image);
  Bytes old = MakeRecord(table.patchId, table.recordSize + 20, 55);
  // A type the question accepts, so that the plain Enter below is enough; what MakeRecord puts
  // there might be refused.
  old[settings::BbsTypeOffset] = 3;
  WriteFile(session.Host('C', std::string(table.cfgName)), old);

  // The old file's type is the default now: Enter keeps it.
  session.kit.Type("\r\r");
  ASSERT_EQ(session.Run(table), 0);
  Bytes expected = image;
  // The file is 20 bytes longer than the record; the surplus must not reach the executable, where
  // it would overwrite what follows the block.
  Place(expected, 5000, Bytes(old.begin(), old.begin() + table.recordSize));
  EXPECT_EQ(ReadFile(exe), expected);
}

INSTANTIATE_TEST_SUITE_P(Both, ImportRunTest, ::testing::Values(&kZov, &kZok));

#ifndef _WIN32
// A file that opens but cannot be read: the kernel's view of this process's memory, which
// fails at address 0. Reached through a link named like the old file: a fixture only a POSIX
// host can make, so the Windows build runs every test of this file but this one.
TEST(ImportReadErrorTest, UnreadableFileEndsTheRun) {
  if (!Exists("/proc/self/mem")) GTEST_SKIP() << "no /proc on this system";
  ScriptedSession session;
  // Opening the link works and reading from it fails, which leads to the read error instead of the
  // open error that a read-only file gives.
  std::filesystem::create_symlink("/proc/self/mem", session.Host('C', "ZOV.CFG"));
  Dialog dialog(session, kZov);
  const Bytes before = dialog.run->record;
  session.kit.Type("Y\r");
  EXPECT_EQ(dialog.Call(dialog::ImportOldConfig), 16);
  EXPECT_EQ(dialog.messages.count({"Unable to read CFG-file", uint8_t{12}}), 1u);
  EXPECT_EQ(dialog.run->record, before);
}
#endif

}  // namespace
