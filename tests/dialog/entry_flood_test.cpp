// Floods into an entry field on the scripted kit: keys that arrive all at once (a paste, a
// stuck key, a terminal's chatter) get one error tone for the whole burst, so that the keys
// behind them, ESC among them, are never held up by tones; keys typed one at a time still get
// a tone each.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "dialog/entry_field.h"
#include "tests/support/edit_number.h"
#include "tests/support/scripted_kit.h"

namespace {

using dialog::EntryField;
using textkit::Char;

struct FloodCase {
  const char* what;
  std::string pasted;  // arrives all at once
  std::string typed;   // then typed, one key at a time
  int low, high;       // of the number asked for, one digit wide
  size_t tones;
  uint16_t value;  // given back
  uint16_t command;
};

void PrintTo(const FloodCase& c, std::ostream* os) { *os << c.what; }

const std::string kEsc = "\x1b";

const FloodCase kFloods[] = {
    {"ten thousand letters pasted, then ESC", std::string(10000, 'x'), kEsc, 1, 4, 1, 2,
     dialog::EntryQuit},
    {"the same letters typed one at a time", "", std::string(300, 'x') + kEsc, 1, 4, 300, 2,
     dialog::EntryQuit},
    {"a paste that ends on a refused key", "1xyz", "\r", 1, 4, 1, 1, dialog::EntryAccepted},
    {"refused keys between accepted ones keep their order", "x3y", "\r", 1, 4, 1, 3,
     dialog::EntryAccepted},
    {"pasted lines of numbers out of range", "9\r9\r9\r", kEsc, 1, 4, 1, 2, dialog::EntryQuit},
    {"one paste, then a second one", "xx", "3" + kEsc, 1, 4, 1, 2, dialog::EntryQuit},
};

class EntryFlood : public testing::TestWithParam<FloodCase> {};

TEST_P(EntryFlood, OneToneForABurstAndNoWaitForTheKeysBehindIt) {
  const FloodCase& c = GetParam();
  testsupport::ScriptedKit kit;
  EntryField field(kit);
  field.InitEntryField();
  kit.Paste(c.pasted);
  kit.Type(c.typed);
  uint16_t value = 2;
  testsupport::EditNumber(field, "Type: ", 10, 3, 1, static_cast<uint16_t>(c.low),
                          static_cast<uint16_t>(c.high), value);
  EXPECT_EQ(kit.KeysLeft(), 0u);
  EXPECT_EQ(field.LastEntryCommand(), c.command);
  EXPECT_EQ(value, c.value);
  EXPECT_EQ(kit.CountTones(dialog::EntryErrorTone.hz), c.tones);
  // Only the tones take time: the keys themselves cost nothing.
  EXPECT_EQ(kit.NowMs(), c.tones * static_cast<uint64_t>(dialog::EntryErrorTone.ms));
}

INSTANTIATE_TEST_SUITE_P(Floods, EntryFlood, testing::ValuesIn(kFloods), [](const auto& param) {
  // "a paste that ends" -> "APasteThatEnds"
  std::string name;
  bool upper = true;
  for (const char* p = param.param.what; *p != '\0'; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (std::isalnum(c)) {
      name += static_cast<char>(upper ? std::toupper(c) : c);
    }
    upper = c == ' ';
  }
  return name;
});

// Bursts apart from each other, with a key typed between them, get a tone each.
TEST(EntryFloodTest, EachBurstGetsItsTone) {
  testsupport::ScriptedKit kit;
  EntryField field(kit);
  field.InitEntryField();
  kit.Paste("xx");
  kit.Type("3");  // typed after the first burst: the program waits for it
  kit.Paste("yy");
  kit.Type(kEsc);
  uint16_t value = 2;
  testsupport::EditNumber(field, "Type: ", 10, 3, 1, 1, 4, value);
  const auto& tones = kit.Tones();
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0].atMs, 0u);
  EXPECT_EQ(tones[1].atMs, static_cast<uint64_t>(dialog::EntryErrorTone.ms));
  for (const auto& tone : tones) EXPECT_EQ(tone.hz, dialog::EntryErrorTone.hz);
}

// A paste reaches the program in pieces: a key that comes within the burst gap still belongs
// to the burst, one that comes later starts a new one.
TEST(EntryFloodTest, KeysLessThanTheGapApartAreOneBurst) {
  const struct {
    int64_t gapMs;
    size_t tones;
  } cases[] = {{0, 1},
               {10, 1},
               {textkit::TextKit::BurstGapMs, 1},
               {textkit::TextKit::BurstGapMs + 1, 2},
               {300, 2}};
  for (const auto& c : cases) {
    testsupport::ScriptedKit kit;
    EntryField field(kit);
    field.InitEntryField();
    kit.Type("x");
    kit.TypeAfter(c.gapMs, Char('y'));
    kit.Type(kEsc);
    uint16_t value = 2;
    testsupport::EditNumber(field, "Type: ", 10, 3, 1, 1, 4, value);
    EXPECT_EQ(kit.CountTones(dialog::EntryErrorTone.hz), c.tones) << "gap " << c.gapMs << " ms";
  }
}

}  // namespace
