// The editing keys as tmux sends them, in zovcfg's entry fields: what the field shows, and
// what the block holds after the run.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/installer_pane.h"
#include "tests/e2e/presses.h"
#include "tests/e2e/sample_targets.h"

namespace e2e {
namespace {

constexpr int FirstColorPick = 10;

struct Edit {
  std::string name;
  int question;                // 0 to 9, or the first colour pick
  std::vector<Press> presses;  // at a question, Enter follows
  std::string shown;           // the field before Enter; empty: not looked at
  std::function<void(Bytes&)> expect;
};
void PrintTo(const Edit& c, std::ostream* os) { *os << c.name; }

std::function<void(Bytes&)> Compiled(std::string value) {
  return [value](Bytes& b) { PutString(b, zov::CompiledFile, value); };
}

std::vector<Edit> Edits() {
  return {
      {"HomeThenCharacterOverwritesTheFirst",
       0,
       {K("Home"), T("D")},
       "D:\\BBS\\LIST.CMP",
       Compiled("D:\\BBS\\LIST.CMP")},
      {"EndThenCharactersAppend",
       0,
       {K("End"), T(".old")},
       "C:\\BBS\\LIST.CMP.OLD",
       Compiled("C:\\BBS\\LIST.CMP.OLD")},
      {"LeftBackspaceRight",
       0,
       {K("Left"), K("Left"), K("BSpace"), K("Right"), T("x")},
       "C:\\BBS\\LIST.MX",
       Compiled("C:\\BBS\\LIST.MX")},
      {"WordKeysInsertAndDelete",
       0,
       {K("End"), K("C-Left"), K("C-Left"), K("IC"), T("old\\"), K("Home"), K("C-Right"), K("DC"),
        K("DC"), K("DC"), T("x")},
       "C:\\X\\OLD\\LIST.CMP",
       Compiled("C:\\X\\OLD\\LIST.CMP")},
      {"CtrlRPutsTheStartingValueBack",
       0,
       {T("xyz"), K("C-r"), K("Home"), T("d")},
       "D:\\BBS\\LIST.CMP",
       Compiled("D:\\BBS\\LIST.CMP")},
      {"CtrlKDeletesToTheEnd",
       0,
       {K("Home"), K("C-Right"), K("C-k"), T("new")},
       "C:\\NEW",
       Compiled("C:\\NEW")},
      {"CtrlYDeletesTheWholeText", 0, {K("C-y"), T("e:\\a")}, "E:\\A", Compiled("E:\\A")},
      {"UpDownAndF1ChangeNothing",
       0,
       {K("Up"), K("Down"), K("F1"), K("Home"), T("d")},
       "D:\\BBS\\LIST.CMP",
       Compiled("D:\\BBS\\LIST.CMP")},
      {"CharacterFirstReplacesTheValue", 0, {T("e:\\new")}, "E:\\NEW", Compiled("E:\\NEW")},
      {"Utf8LetterArrivesAsItsCapital",
       0,
       {K("Home"), K("Right"), K("Right"), K("Right"), T("é")},
       "C:\\ÉBS\\LIST.CMP",
       Compiled("C:\\\x90"
                "BS\\LIST.CMP")},
      {"Utf8LetterKeepsItsCaseInTheDateFormat",
       9,
       {T("é-dd")},
       "é-dd",
       [](Bytes& b) { PutString(b, zov::DateFormat, "\x82-dd    "); }},
      // What a terminal sends of its own is no key: Home stays the entry's first key.
      {"OscTitleIsNoKey",
       0,
       {B("\x1b]0;hello\x07"), K("Home"), T("D")},
       "D:\\BBS\\LIST.CMP",
       Compiled("D:\\BBS\\LIST.CMP")},
      {"ControlStringsEndedByStAreNoKeys",
       0,
       {B("\x1bP1$r0m\x1b\\\x1b_Gi=1;OK\x1b\\\x1b^pm\x1b\\\x1bXsos\x1b\\"), K("Home"), T("D")},
       "D:\\BBS\\LIST.CMP",
       Compiled("D:\\BBS\\LIST.CMP")},
      {"MouseReportsAreNoKeys",
       0,
       {B("\x1b[M !!\x1b[<0;10;5M\x1b[<0;10;5m\x1b[32;10;5M"), K("Home"), T("D")},
       "D:\\BBS\\LIST.CMP",
       Compiled("D:\\BBS\\LIST.CMP")},
      {"FocusReportsAreNoKeys",
       0,
       {B("\x1b[I\x1b[O"), K("Home"), T("D")},
       "D:\\BBS\\LIST.CMP",
       Compiled("D:\\BBS\\LIST.CMP")},
      {"PasteMarkersGoAndTheTextBetweenIsTyped",
       0,
       {B("\x1b[200~e:\\new\x1b[201~")},
       "E:\\NEW",
       Compiled("E:\\NEW")},
      {"LoneEscapeWhileColoursCycleIsIgnored",
       FirstColorPick,
       {K("Escape"), EscWait(), T("n"), K("Enter"), K("Enter")},
       "",
       [](Bytes& b) {
         uint8_t& c = b[zov::AskedColors[0]];
         c = static_cast<uint8_t>((c & 0x80) | ((c + 1) & 0x7F));
       }},
  };
}

class EditingKeysInTmux : public testing::TestWithParam<Edit> {};

TEST_P(EditingKeysInTmux, ChangeTheFieldAsTheyShould) {
  E2E_REQUIRE_TMUX();
  const Edit& edit = GetParam();
  InstallerPane pane(Lister());
  zov::PrepareSample(pane);
  Bytes expected = pane.record;
  edit.expect(expected);
  pane.Start();

  for (int i = 0; i <= edit.question; ++i) pane.Keys({"Enter"});
  const bool pick = edit.question == FirstColorPick;
  ASSERT_TRUE(pane.WaitFor(pick ? zov::ColorNames[0] : zov::Prompts[edit.question]));
  Apply(pane, edit.presses);
  if (!edit.shown.empty()) {
    // The first question stands on row 18; from the help files on the dialog area is full.
    const int row = edit.question == 0 ? 18 : 20;
    ASSERT_TRUE(pane.WaitForAt(row, 54, edit.shown));
  }
  if (!pick) pane.Keys({"Enter"});
  // Enter keeps the rest: the questions after this one, and both entries of every pick.
  const int rest = pick ? 40 : 9 - edit.question + 42;
  pane.Keys(std::vector<std::string>(static_cast<size_t>(rest), "Enter"));

  pane.ExpectEndedStoring(expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, EditingKeysInTmux, testing::ValuesIn(Edits()),
                         [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace e2e
