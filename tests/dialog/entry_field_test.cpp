// The entry field on the scripted kit: key sequences and what they leave behind (the value,
// the last command, the tones and, where the display matters, the screen and the cursor).
#include "dialog/entry_field.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/edit_number.h"
#include "tests/support/scripted_kit.h"

namespace {

using dialog::EntryField;
using textkit::Char;
using textkit::Extended;
using textkit::Key;
namespace scan = textkit::scan;

using Keys = std::vector<Key>;

// A key script: strings of characters and single keys, in order.
struct Stroke {
  // Both constructors are implicit, so character strings and key constants can stand side by side
  // in one braced list. The cast to uint8_t keeps a byte above 7Fh from being widened as a
  // negative number where char is signed.
  Stroke(const char* text) {
    for (const char* p = text; *p != '\0'; ++p) keys.push_back(Char(static_cast<uint8_t>(*p)));
  }
  Stroke(Key key) : keys{key} {}
  Keys keys;
};

// Joins the strokes in list order without separators: Script({"NEW", Left, Esc}) gives five keys,
// N, E, W, Left and Esc. An empty string adds nothing.
Keys Script(std::initializer_list<Stroke> strokes) {
  Keys all;
  for (const Stroke& s : strokes) all.insert(all.end(), s.keys.begin(), s.keys.end());
  return all;
}

const Key Enter = Char(0x0D);
const Key CtrlJ = Char(0x0A);
const Key Esc = Char(0x1B);
const Key Backspace = Char(0x08);
const Key CtrlR = Char(0x12);
const Key CtrlK = Char(0x0B);
const Key CtrlY = Char(0x19);
const Key CtrlU = Char(0x15);
const Key CtrlA = Char(0x01);
const Key Tab = Char(0x09);
const Key Left = Extended(scan::Left);
const Key Right = Extended(scan::Right);
const Key WordLeft = Extended(scan::CtrlLeft);
const Key WordRight = Extended(scan::CtrlRight);
const Key Home = Extended(scan::Home);
const Key End = Extended(scan::End);
const Key Del = Extended(scan::Del);
const Key CtrlEnd = Extended(scan::CtrlEnd);
const Key Ins = Extended(scan::Ins);
const Key Up = Extended(scan::Up);
const Key Down = Extended(scan::Down);
const Key F1 = Extended(scan::F1);
const Key PgUp = Extended(scan::PgUp);
const Key Unmapped = Extended(scan::NoMeaning);  // a key the terminal has and the PC has not

// Each test gets a fresh kit and a fresh field, so options, insert mode, tones and unread keys do
// not carry over from one test or table row to the next. Inside one test they do carry over, which
// the tests with several entries rely on.
class EntryFieldTest : public ::testing::Test {
 protected:
  EntryFieldTest() { field.InitEntryField(); }

  void Type(const Keys& keys) {
    for (Key k : keys) kit.Type(k);
  }
  // Counts tones over the kit's whole life, not since the last call. A tone counts as the error
  // tone only if both pitch and length match; any other makes the two numbers differ and fails the
  // test here, while the count is still returned for the caller's own check.
  size_t ErrorTones() const {
    size_t n = 0;
    for (const auto& t : kit.Tones()) {
      if (t.hz == dialog::EntryErrorTone.hz && t.ms == dialog::EntryErrorTone.ms) ++n;
    }
    EXPECT_EQ(n, kit.Tones().size()) << "a tone other than the error tone";
    return n;
  }

  // The kit must stay declared before the field: members are built in order of declaration, and
  // the field is constructed from the kit.
  testsupport::ScriptedKit kit;
  EntryField field{kit};
};

TEST_F(EntryFieldTest, StartsWithTheInstallersOptionsAndNoCommand) {
  EXPECT_EQ(field.Options(), dialog::EntryDefaultOptions | dialog::EntryInstallerOptions);
  // The literal pins the combined bits. The line above compares against named constants, so it
  // could still pass if one of them changed its value.
  EXPECT_EQ(field.Options(), 0x0305F004u);
  EXPECT_EQ(field.LastEntryCommand(), 0);
}

using testsupport::CaseName;

// One entry: the field opens on start, reads keys, and must leave value, command and tones behind.
// The struct is filled by position, so a new member belongs at the end with a default, as
// optionsOff has; rows that leave it out run with the full installer options.
struct StringCase {
  const char* what;
  std::string start;
  uint8_t maxLength;
  Keys keys;
  std::string value;
  uint16_t command;
  size_t tones;
  uint32_t optionsOff = 0;
};

class EditStringCases : public EntryFieldTest, public ::testing::WithParamInterface<StringCase> {};

// Runs one row. Options are cleared before the entry opens because some, such as StartAtEnd, act
// at the opening. The width argument 0 makes the field as wide as the maximum length.
TEST_P(EditStringCases, GivesItsValueCommandAndTones) {
  const StringCase& c = GetParam();
  field.EntryOptionsOff(c.optionsOff);
  Type(c.keys);
  std::string value = c.start;
  field.EditString("Path : ", 8, 3, c.maxLength, 0, value);
  EXPECT_EQ(value, c.value);
  EXPECT_EQ(field.LastEntryCommand(), c.command);
  EXPECT_EQ(ErrorTones(), c.tones);
  // Catches a row whose entry returned before its script was used up. The opposite mistake, a
  // script too short, ends in a ScriptExhausted exception from the kit.
  EXPECT_EQ(kit.KeysLeft(), 0u) << "the entry ended early";
}

constexpr uint16_t Accepted = dialog::EntryAccepted;
constexpr uint16_t Quit = dialog::EntryQuit;

// Two rows traced. "insert into a full text": Ins is an editing key, so ABC stays with the cursor
// after it; D finds three of three characters and gives the tone, Home moves, and E is refused in
// the same way, hence 2 tones. "word left twice, delete a directory": from the end of C:\BBS\FILES
// the cursor goes to the F, then to the first B, and four Dels take out B, B, S and the backslash,
// leaving C:\FILES.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditStringCases,
    ::testing::Values(
        // The first key decides: a character starts a new text, an editing key edits.
        StringCase{"character first replaces", "C:\\OLD", 68, Script({"X", Enter}), "X", Accepted,
                   0},
        StringCase{"backspace first edits", "C:\\OLD", 68, Script({Backspace, Enter}), "C:\\OL",
                   Accepted, 0},
        StringCase{"home then D overwrites", "C:\\OLD", 68, Script({Home, "D", Enter}), "D:\\OLD",
                   Accepted, 0},
        StringCase{"only the first key replaces", "C:\\OLD", 68, Script({"AB", Enter}), "AB",
                   Accepted, 0},
        StringCase{"without FirstKeyReplaces a character appends", "C:\\OLD", 68,
                   Script({"X", Enter}), "C:\\OLDX", Accepted, 0, dialog::FirstKeyReplaces},
        StringCase{"without StartAtEnd editing starts at the first character", "C:\\OLD", 68,
                   Script({Backspace, "D", Enter}), "D:\\OLD", Accepted, 0,
                   dialog::StartAtEnd | dialog::FirstKeyReplaces},
        StringCase{"blanks stripped", "", 68, Script({"  C:\\NEW  ", Enter}), "C:\\NEW", Accepted,
                   0},
        StringCase{"blanks kept without StripBlanksOnAccept", "", 68, Script({" A ", Enter}), " A ",
                   Accepted, 0, dialog::StripBlanksOnAccept},
        StringCase{"empty text accepted", "C:\\OLD", 68, Script({CtrlY, Enter}), "", Accepted, 0},
        StringCase{"Ctrl-J accepts", "C:\\OLD", 68, Script({"D", CtrlJ}), "D",
                   dialog::EntryLineFeed, 0},
        // Quitting leaves the value as it was, however much was edited.
        StringCase{"ESC after editing", "C:\\OLD", 68, Script({"NEW", Left, Backspace, Esc}),
                   "C:\\OLD", Quit, 0},
        StringCase{"Ctrl-Break after editing", "C:\\OLD", 68, Script({"NEW", textkit::CtrlBreak}),
                   "C:\\OLD", Quit, 0},
        StringCase{"ESC leaves a value longer than the field whole", "ABCDEF", 3, Script({Esc}),
                   "ABCDEF", Quit, 0},
        StringCase{"Ctrl-R puts the starting value back", "C:\\OLD", 68,
                   Script({"NEW", CtrlR, Enter}), "C:\\OLD", Accepted, 0},
        StringCase{"after Ctrl-R a character is entered, not replacing", "C:\\OLD", 68,
                   Script({Backspace, CtrlR, "E", Enter}), "C:\\OLDE", Accepted, 0},
        StringCase{"Ctrl-R as the first key is an editing key", "C:\\OLD", 68,
                   Script({CtrlR, "E", Enter}), "C:\\OLDE", Accepted, 0},
        StringCase{"Ctrl-R after a replacing character", "C:\\OLD", 68,
                   Script({"X", CtrlR, "E", Enter}), "C:\\OLDE", Accepted, 0},
        StringCase{"Up, Down and F1 change nothing", "C:\\OLD", 68, Script({Up, Down, F1, Enter}),
                   "C:\\OLD", Accepted, 0},
        StringCase{"Up and Down are no first key", "C:\\OLD", 68, Script({Up, Down, "X", Enter}),
                   "X", Accepted, 0},
        // Cursor and deleting keys.
        StringCase{"left twice then overwrite", "ABC", 68, Script({Left, Left, "X", Enter}), "AXC",
                   Accepted, 0},
        StringCase{"right stops after the text", "ABC", 68,
                   Script({Home, Right, Right, Right, Right, "D", Enter}), "ABCD", Accepted, 0},
        StringCase{"left stops at the first character", "ABC", 68,
                   Script({Left, Left, Left, Left, "X", Enter}), "XBC", Accepted, 0},
        StringCase{"backspace at the start does nothing", "ABC", 68,
                   Script({Home, Backspace, Enter}), "ABC", Accepted, 0},
        StringCase{"del at the cursor", "ABC", 68, Script({Home, Del, Enter}), "BC", Accepted, 0},
        StringCase{"del after the text does nothing", "ABC", 68, Script({Del, Enter}), "ABC",
                   Accepted, 0},
        StringCase{"word left twice, delete a directory", "C:\\BBS\\FILES", 68,
                   Script({WordLeft, WordLeft, Del, Del, Del, Del, Enter}), "C:\\FILES", Accepted,
                   0},
        StringCase{"word right from the start", "C:\\BBS\\FILES", 68,
                   Script({Home, WordRight, "X", Enter}), "C:\\XBS\\FILES", Accepted, 0},
        StringCase{"word right stops after the text", "AB CD", 68,
                   Script({Home, WordRight, WordRight, WordRight, "E", Enter}), "AB CDE", Accepted,
                   0},
        StringCase{"Ctrl-End deletes to the end", "C:\\BBS\\FILES", 68,
                   Script({Home, Right, Right, Right, CtrlEnd, Enter}), "C:\\", Accepted, 0},
        StringCase{"Ctrl-K deletes to the end", "C:\\BBS\\FILES", 68,
                   Script({WordLeft, CtrlK, Enter}), "C:\\BBS\\", Accepted, 0},
        StringCase{"Ctrl-Y deletes the whole text", "C:\\BBS", 68,
                   Script({Left, CtrlY, "D", Enter}), "D", Accepted, 0},
        StringCase{"Ctrl-U deletes the whole text", "C:\\BBS", 68, Script({Home, CtrlU, Enter}), "",
                   Accepted, 0},
        // Insert and overwrite, and the maximum length.
        StringCase{"insert in the middle", "ACD", 68, Script({Home, Ins, Right, "B", Enter}),
                   "ABCD", Accepted, 0},
        StringCase{"Ins twice is overwrite again", "ACD", 68,
                   Script({Home, Ins, Ins, Right, "B", Enter}), "ABD", Accepted, 0},
        StringCase{"insert into a full text refused with the tone", "ABC", 3,
                   Script({Ins, "D", Home, "E", Enter}), "ABC", Accepted, 2},
        StringCase{"overwrite after a full text ignored", "ABC", 3, Script({End, "DE", Enter}),
                   "ABC", Accepted, 0},
        StringCase{"overwrite after a short text appends", "AB", 3, Script({End, "CD", Enter}),
                   "ABC", Accepted, 0},
        StringCase{"overwrite inside a full text", "ABC", 3, Script({Home, "XY", Enter}), "XYC",
                   Accepted, 0},
        StringCase{"a starting value is cut to the maximum length", "ABCDEF", 3, Script({Enter}),
                   "ABC", Accepted, 0},
        // Keys the field does not take.
        StringCase{"keys without meaning give the tone", "ABC", 68,
                   Script({PgUp, CtrlA, Tab, Unmapped, Char(0x7F), Enter}), "ABC", Accepted, 5},
        StringCase{"keys without meaning are no first key", "ABC", 68, Script({PgUp, "X", Enter}),
                   "X", Accepted, 1},
        StringCase{"keys without meaning silent without BeepOnReject", "ABC", 3,
                   Script({PgUp, CtrlA, Ins, "D", Enter}), "ABC", Accepted, 0,
                   dialog::BeepOnReject},
        // Upper case: ASCII letters, and above 7Fh the country table of code page 437.
        StringCase{"y becomes Y", "N", 1, Script({"y", Enter}), "Y", Accepted, 0},
        StringCase{"lower-case d kept without UpperCaseInput", "", 1, Script({"d", Enter}), "d",
                   Accepted, 0, dialog::UpperCaseInput},
        StringCase{"digits and signs unchanged", "", 10, Script({"1-a.b!", Enter}), "1-A.B!",
                   Accepted, 0},
        StringCase{"u with diaeresis", "", 1, Script({Char(0x81), Enter}), "\x9A", Accepted, 0},
        StringCase{"a with diaeresis", "", 1, Script({Char(0x84), Enter}), "\x8E", Accepted, 0},
        StringCase{"c with cedilla", "", 1, Script({Char(0x87), Enter}), "\x80", Accepted, 0},
        StringCase{"o with diaeresis", "", 1, Script({Char(0x94), Enter}), "\x99", Accepted, 0},
        StringCase{"n with tilde", "", 1, Script({Char(0xA4), Enter}), "\xA5", Accepted, 0},
        StringCase{"box drawing unchanged", "", 1, Script({Char(0xB3), Enter}), "\xB3", Accepted,
                   0},
        StringCase{"country letters kept without UpperCaseInput", "", 1,
                   Script({Char(0x81), Enter}), "\x81", Accepted, 0, dialog::UpperCaseInput}),
    CaseName<StringCase>);

// One number entry. The keys may hold several attempts, since a refused number leaves the entry
// open; tones then counts the refusals together with the keys the field did not take. After a
// quit, value must be the starting number again.
struct NumberCase {
  const char* what;
  uint8_t width;
  uint16_t low;
  uint16_t high;
  uint16_t start;
  Keys keys;
  uint16_t value;
  uint16_t command;
  size_t tones;
};

class EditNumberCases : public EntryFieldTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(EditNumberCases, GivesItsValueCommandAndTones) {
  const NumberCase& c = GetParam();
  Type(c.keys);
  uint16_t value = c.start;
  testsupport::EditNumber(field, "Number : ", 10, 3, c.width, c.low, c.high, value);
  EXPECT_EQ(value, c.value);
  EXPECT_EQ(field.LastEntryCommand(), c.command);
  EXPECT_EQ(ErrorTones(), c.tones);
  EXPECT_EQ(kit.KeysLeft(), 0u) << "the entry ended early";
}

// Refusing a number makes the next key a first key again. In the second row 5 replaces the 2 and
// is above 4 (tone 1), 0 replaces the 5 and is below 1 (tone 2), the lone minus is no number (tone
// 3), Backspace edits the minus away and the empty field is refused (tone 4), then 3 is taken. In
// the last row 4294967299 is 2 to the 32nd plus 3: arithmetic that wrapped at 32 bits would read
// it as 3 and accept it within 0 to 100.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditNumberCases,
    ::testing::Values(
        NumberCase{"Enter keeps the starting value", 1, 1, 4, 2, Script({Enter}), 2, Accepted, 0},
        NumberCase{"refuses 5, 0, lone minus and empty, then takes 3", 1, 1, 4, 2,
                   Script({"5", Enter, "0", Enter, "-", Enter, Backspace, Enter, "3", Enter}), 3,
                   Accepted, 4},
        NumberCase{"lone point is no number", 1, 1, 4, 2, Script({".", Enter, "4", Enter}), 4,
                   Accepted, 1},
        NumberCase{"letters and other signs refused", 1, 1, 4, 2, Script({"a", "+", Enter}), 2,
                   Accepted, 2},
        NumberCase{"ESC after typing keeps the value", 1, 1, 4, 2, Script({"4", Esc}), 2, Quit, 0},
        NumberCase{"ESC after a refused number keeps the value", 1, 1, 4, 2,
                   Script({"9", Enter, Esc}), 2, Quit, 1},
        NumberCase{"Ctrl-J accepts", 1, 1, 4, 2, Script({"1", CtrlJ}), 1, dialog::EntryLineFeed, 0},
        NumberCase{"a refused number is edited by an editing key", 2, 1, 40, 3,
                   Script({"5", "0", Enter, Backspace, Enter}), 5, Accepted, 1},
        NumberCase{"more digits than the field holds start it empty", 1, 1, 4, 10,
                   Script({Enter, "4", Enter}), 4, Accepted, 1},
        NumberCase{"blanks around a number stripped", 5, 0, 65535, 300, Script({" 12  ", Enter}),
                   12, Accepted, 0},
        NumberCase{"blank inside a number refused", 5, 0, 65535, 300,
                   Script({"1 2", Enter, "7", Enter}), 7, Accepted, 1},
        NumberCase{"a point makes no whole number", 5, 0, 65535, 300,
                   Script({"12.5", Enter, "12", Enter}), 12, Accepted, 1},
        NumberCase{"negative below low refused", 5, 0, 65535, 300,
                   Script({"-5", Enter, "-0", Enter}), 0, Accepted, 1},
        NumberCase{"above high refused", 5, 0, 65535, 300, Script({"70000", Enter, "65535", Enter}),
                   65535, Accepted, 1},
        NumberCase{"the whole 16-bit range", 5, 0, 65535, 65535, Script({Enter}), 65535, Accepted,
                   0},
        NumberCase{"more digits than 32 bits refused", 12, 0, 100, 5,
                   Script({"4294967299", Enter, "99999999999", Enter, "100", Enter}), 100, Accepted,
                   2}),
    CaseName<NumberCase>);

// The screen while the field waits for a key: the script ends there and the test looks.
void EditUntilScriptEnds(EntryField& field, std::string_view prompt, uint8_t maxLength,
                         uint8_t width, std::string value) {
  // The kit throws when the field asks for a key the script does not have, which leaves the screen
  // as it stood at that moment. The value is this function's own copy, so edits are lost and the
  // next call opens on the caller's unchanged text.
  EXPECT_THROW(field.EditString(prompt, 8, 3, maxLength, width, value),
               testsupport::ScriptExhausted);
}

// Attributes of a run of cells, as a string of hex pairs, so a failure shows them all.
std::string Attrs(const testsupport::ScriptedKit& kit, int row, int col, int length) {
  std::string out;
  // Room for two hex digits, the blank and the closing zero. %02X keeps the leading zero, so
  // attribute 7 comes out as "07 " and the strings line up cell by cell.
  char buf[4];
  for (int i = 0; i < length; ++i) {
    std::snprintf(buf, sizeof buf, "%02X ", kit.AttrAt(row, col + i));
    out += buf;
  }
  return out;
}

std::string Repeat(const char* attr, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += std::string(attr) + " ";
  return out;
}

TEST_F(EntryFieldTest, PromptThenFieldWithOneColumnMoreForTheCursor) {
  // The y is the first key, so it replaces the N, and it is taken in upper case. The prompt's nine
  // characters fill columns 3 to 11, which puts the field at 12 and the cursor, after the Y, in
  // the extra column 13.
  kit.Type("y");
  EditUntilScriptEnds(field, "Use it : ", 1, 1, "N");
  EXPECT_EQ(kit.TextAt(8, 3, 9), "Use it : ");
  EXPECT_EQ(Attrs(kit, 8, 3, 9), Repeat("03", 9));
  // Field at column 12: the character and the extra column, both in the field colour.
  EXPECT_EQ(kit.TextAt(8, 12, 2), "Y ");
  EXPECT_EQ(Attrs(kit, 8, 12, 3), "70 70 07 ");
  EXPECT_EQ(kit.CursorRow(), 8);
  EXPECT_EQ(kit.CursorCol(), 13);
}

TEST_F(EntryFieldTest, WithoutExtraCursorColumnTheFieldIsItsWidth) {
  field.EntryOptionsOff(dialog::ExtraCursorColumn);
  EditUntilScriptEnds(field, "A: ", 4, 0, "AB");
  EXPECT_EQ(Attrs(kit, 8, 6, 5), "70 70 70 70 07 ");
  EXPECT_EQ(kit.TextAt(8, 6, 4), "AB  ");
}

TEST_F(EntryFieldTest, LongTextScrollsSidewaysToKeepTheCursorInView) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += static_cast<char>('A' + i % 26);
  // Starting at the end of 40 characters in 25 columns: the last 24 and the cursor after them.
  EditUntilScriptEnds(field, "P: ", 68, 25, text);
  EXPECT_EQ(kit.TextAt(8, 6, 25), text.substr(16) + " ");
  EXPECT_EQ(Attrs(kit, 8, 6, 26), Repeat("70", 25) + "07 ");
  EXPECT_EQ(kit.CursorCol(), 6 + 24);

  // Home shows the start again, with the cursor in the first column.
  kit.Type(Home);
  // This call opens the field anew on all 40 characters with the cursor at the end, and the Home
  // queued before it then does its work. The calls below start over in the same way.
  EditUntilScriptEnds(field, "P: ", 68, 25, text);
  EXPECT_EQ(kit.TextAt(8, 6, 25), text.substr(0, 25));
  EXPECT_EQ(kit.CursorCol(), 6);

  // Moving right past the last column scrolls by one.
  for (int i = 0; i < 25; ++i) kit.Type(Right);
  // The 25 Rights before this key find the cursor after the text already and change nothing. From
  // Home, 25 more bring it to character 25, one past the window of 0 to 24, so the window moves to
  // 1 to 25.
  kit.Type(Home);
  for (int i = 0; i < 25; ++i) kit.Type(Right);
  EditUntilScriptEnds(field, "P: ", 68, 25, text);
  EXPECT_EQ(kit.TextAt(8, 6, 25), text.substr(1, 25));
  EXPECT_EQ(kit.CursorCol(), 6 + 24);

  // Deleting from the end scrolls back: once the rest fits, all of it is shown.
  for (int i = 0; i < 10; ++i) kit.Type(Backspace);
  EditUntilScriptEnds(field, "P: ", 68, 25, text);
  EXPECT_EQ(kit.TextAt(8, 6, 25), text.substr(6, 24) + " ");
  EXPECT_EQ(kit.CursorCol(), 6 + 24);
  // Twenty counted from the full 40 again, not from the 30 above: 20 characters are left, they fit
  // into 25 columns, and the window goes back to the first.
  for (int i = 0; i < 20; ++i) kit.Type(Backspace);
  EditUntilScriptEnds(field, "P: ", 68, 25, text);
  EXPECT_EQ(kit.TextAt(8, 6, 25), text.substr(0, 20) + std::string(5, ' '));
  EXPECT_EQ(kit.CursorCol(), 6 + 20);
  // So does Ctrl-K in the middle of a long text.
  for (int i = 0; i < 5; ++i) kit.Type(Left);
  // Five Lefts put the cursor on character 35, so Ctrl-K leaves 0 to 34. The window then starts at
  // 11 and the cursor again stands in the last column.
  kit.Type(CtrlK);
  EditUntilScriptEnds(field, "P: ", 68, 25, text);
  EXPECT_EQ(kit.TextAt(8, 6, 25), text.substr(11, 24) + " ");
  EXPECT_EQ(kit.CursorCol(), 6 + 24);
}

TEST_F(EntryFieldTest, AfterTheEntryTheFieldShowsTheAnswerFromItsStart) {
  // Forty characters in a 25-column field open scrolled to the end, so the check on the screen
  // below would fail if the window or old characters were left as they were.
  std::string value(40, 'Q');
  Type(Script({"  NEW  ", Enter}));
  field.EditString("P: ", 8, 3, 68, 25, value);
  EXPECT_EQ(value, "NEW");
  EXPECT_EQ(kit.TextAt(8, 6, 25), "NEW" + std::string(22, ' '));
  EXPECT_EQ(Attrs(kit, 8, 6, 25), Repeat("70", 25));

  std::string kept = "OLD";
  Type(Script({"XYZ", Esc}));
  field.EditString("P: ", 9, 3, 10, 0, kept);
  EXPECT_EQ(kit.TextAt(9, 6, 4), "OLD ");
}

TEST_F(EntryFieldTest, ControlCharactersShowAsLettersInTheControlColour) {
  // The literal is split because a hex escape takes in all hex digits that follow: "\x01B" would
  // be the single character 1Bh. On the screen 01h shows as A and 1Ah as Z, each code plus 40h,
  // and attribute 74 tells them from the real A and B.
  EditUntilScriptEnds(field, "P: ", 10, 0,
                      "A\x01"
                      "B\x1A");
  EXPECT_EQ(kit.TextAt(8, 6, 5), "AABZ ");
  EXPECT_EQ(Attrs(kit, 8, 6, 5), "70 74 70 74 70 ");

  field.EntryOptionsOff(dialog::ShowControlsAsLetters);
  EditUntilScriptEnds(field, "P: ", 10, 0, "A\x01");
  EXPECT_EQ(kit.TextAt(8, 6, 2), "A\x01");
  EXPECT_EQ(Attrs(kit, 8, 6, 2), "70 70 ");
}

TEST_F(EntryFieldTest, MonochromeColours) {
  kit.SetMonochrome(true);
  // The fixture has already set the field up for a colour screen, so the setup is repeated after
  // the switch to monochrome. Here the control character gets the field's own 70, not the 74 of a
  // colour screen.
  field.InitEntryField();
  EditUntilScriptEnds(field, "P: ", 10, 0, "A\x01");
  EXPECT_EQ(Attrs(kit, 8, 3, 3), "07 07 07 ");
  EXPECT_EQ(Attrs(kit, 8, 6, 3), "70 70 70 ");
}

TEST_F(EntryFieldTest, CursorShowsTheModeWhileEditingAndIsPutBackAfter) {
  // A position, shape and visibility that an entry in progress does not have, so that a cursor
  // left as it was while editing, or not put back, would show in the checks below.
  kit.SetCursor(21, 1);
  kit.SetCursorShape(textkit::CursorShape::Normal);
  kit.ShowCursor(false);

  EditUntilScriptEnds(field, "P: ", 10, 0, "AB");
  EXPECT_TRUE(kit.CursorVisible());
  EXPECT_EQ(kit.GetCursorShape(), textkit::CursorShape::Underline);

  kit.Type(Ins);
  EditUntilScriptEnds(field, "P: ", 10, 0, "AB");
  EXPECT_EQ(kit.GetCursorShape(), textkit::CursorShape::Block);

  kit.SetCursor(21, 1);
  kit.SetCursorShape(textkit::CursorShape::Normal);
  kit.ShowCursor(false);
  std::string value = "AB";
  Type(Script({Ins, "C", Enter}));
  field.EditString("P: ", 8, 3, 10, 0, value);
  EXPECT_EQ(kit.CursorRow(), 21);
  EXPECT_EQ(kit.CursorCol(), 1);
  EXPECT_EQ(kit.GetCursorShape(), textkit::CursorShape::Normal);
  EXPECT_FALSE(kit.CursorVisible());
}

// Entries one after the other on "AB": the mode each starts in, and what it leaves.
struct ModeEntry {
  Keys keys;
  std::string value;
  bool insertAfter;  // the field's mode once the entry is over
};
struct ModeCase {
  const char* what;
  uint32_t optionsOff;
  std::vector<ModeEntry> entries;
};

class StartModeCases : public EntryFieldTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(StartModeCases, EachEntryStartsInItsMode) {
  const ModeCase& c = GetParam();
  field.EntryOptionsOff(c.optionsOff);
  for (size_t i = 0; i < c.entries.size(); ++i) {
    const ModeEntry& entry = c.entries[i];
    // Starts over with AB for each entry, so only the field's own mode passes between them. Home
    // and then Z tells the mode: ZB for overwrite, ZAB for insert.
    std::string value = "AB";
    Type(entry.keys);
    field.EditString("P: ", 8, 3, 10, 0, value);
    EXPECT_EQ(value, entry.value) << "entry " << i;
    EXPECT_EQ(field.InsertMode(), entry.insertAfter) << "entry " << i;
  }
}

// InsertMode() must read false after the first row's Ins and after the last row's entries,
// although they were inserting when they ended: with FixedStartMode on, the mode of a finished
// entry is not kept. With it off, Ins in the first entry leaves true and turns the second entry's
// Z into an insertion, ZAB.
INSTANTIATE_TEST_SUITE_P(
    Modes, StartModeCases,
    ::testing::Values(
        // Ins switches for the rest of one entry only: the next overwrites again.
        ModeCase{"every entry starts in overwrite mode",
                 0,
                 {{Script({Ins, Enter}), "AB", false}, {Script({Home, "Z", Enter}), "ZB", false}}},
        // Without FixedStartMode the mode an entry ends in is the next one's.
        ModeCase{"without FixedStartMode the mode carries on",
                 dialog::FixedStartMode,
                 {{Script({Ins, Enter}), "AB", true}, {Script({Home, "Z", Enter}), "ZAB", true}}},
        // FixedStartMode without StartOverwrite: every entry inserts.
        ModeCase{"without StartOverwrite every entry inserts",
                 dialog::StartOverwrite,
                 {{Script({Home, "Z", Enter}), "ZAB", false},
                  {Script({Home, "Y", Enter}), "YAB", false}}}),
    CaseName<ModeCase>);

TEST_F(EntryFieldTest, RefusedNumberStaysInTheFieldWithoutAMessage) {
  Type(Script({"5", Enter}));
  uint16_t value = 2;
  EXPECT_THROW(testsupport::EditNumber(field, "N: ", 12, 3, 1, 1, 4, value),
               testsupport::ScriptExhausted);
  EXPECT_EQ(kit.TextAt(12, 6, 2), "5 ");
  EXPECT_EQ(ErrorTones(), 1u);
  // Nothing else on the screen changed: the prompt and the field are the only non-blanks.
  for (int row = 1; row <= 25; ++row) {
    // Two blanks come before column 3, then "N: " and the 5: six characters, and 74 blanks make up
    // the 80 columns.
    const std::string expected = row == 12 ? "  N: 5" + std::string(74, ' ') : std::string(80, ' ');
    EXPECT_EQ(kit.RowText(row), expected) << "row " << row;
  }
}

TEST_F(EntryFieldTest, NumberShowsItsStartingValue) {
  uint16_t value = 2;
  EXPECT_THROW(testsupport::EditNumber(field, "Type : ", 12, 3, 1, 1, 4, value),
               testsupport::ScriptExhausted);
  EXPECT_EQ(kit.TextAt(12, 10, 2), "2 ");
  EXPECT_EQ(Attrs(kit, 12, 10, 3), "70 70 07 ");

  // Two digits do not fit a field one digit wide, so it opens blank instead of showing a cut-off 1
  // that Enter would accept. Row 13 is used because row 12 still shows the 2.
  value = 12;
  EXPECT_THROW(testsupport::EditNumber(field, "Type : ", 13, 3, 1, 1, 4, value),
               testsupport::ScriptExhausted);
  EXPECT_EQ(kit.TextAt(13, 10, 2), "  ");
}

}  // namespace
