/*
 * Feeds terminal byte strings to a KeyDecoder and compares the keys that come out with the PC keys
 * expected. Most tests walk a table of Case rows through Decode, which feeds the bytes, ends the
 * escape wait and drains the finished keys. Tests about timing and splitting drive the decoder
 * directly, because they must look at it between two calls. The tables from FamilyCases and
 * ReplyCases serve twice more: joined into one long stream that is cut at each position, and as
 * input for the check that each decoded key is one a PC keyboard can give.
 */
#include "platform/textkit/key_decoder.h"

#include <gtest/gtest.h>

#include "tests/support/pc_keys.h"

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace textkit {
// GoogleTest finds this printer by argument-dependent lookup, so it must stand in the namespace of
// Key itself; inside the unnamed namespace below it would not be found. It shows the character
// byte, then the scan code, both in hex.
void PrintTo(const Key& key, std::ostream* os) {
  char text[16];
  std::snprintf(text, sizeof text, "{%02X,%02X}", key.ch, key.scan);
  *os << text;
}
}  // namespace textkit

namespace textkit {
namespace {

using Keys = std::vector<Key>;

// The bytes as C escapes, so that a failing case shows what was fed.
std::string Visible(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    // Where char is signed, a byte such as C3h would be negative and print as FFFFFFC3; the cast
    // keeps it at two digits.
    const auto b = static_cast<uint8_t>(c);
    // ESC gets a short form because nearly every sequence starts with it: the bytes of Ctrl-Left
    // read \e[1;5D.
    if (b == 0x1B) {
      out += "\\e";
    } else if (b < 0x20 || b >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

// Takes only finished keys. Bytes still held stay in the decoder, so a test can drain, feed more
// and drain again.
Keys Drain(KeyDecoder& decoder) {
  Keys keys;
  while (decoder.HasKey()) keys.push_back(decoder.TakeKey());
  return keys;
}

// Feeds the bytes, then lets the escape wait run out, as the kit does when no more come.
Keys Decode(std::string_view bytes) {
  // A new decoder for each call, so that nothing held from one case can leak into the next.
  KeyDecoder decoder;
  decoder.Feed(bytes);
  // Without this a trailing ESC would stay held: of the two keys expected for "ESC twice", the
  // last would be missing.
  decoder.Timeout();
  return Drain(decoder);
}

// One row of a table: bytes fed and keys expected. The terminal name is filled in only by
// FamilyCases; other tables leave it empty and their messages omit it.
struct Case {
  const char* terminal;
  const char* what;
  // A std::string and not a C string, since the Ctrl-@ row holds a zero byte, which would end a C
  // string at once.
  std::string bytes;
  // Empty when the bytes must vanish without giving a key.
  Keys keys;
};

constexpr Key Ext(uint8_t scan) { return Extended(scan); }

// What each terminal family sends for the keys an entry field uses, with the PC keys they are.
const std::vector<Case>& FamilyCases() {
  // In the xterm style the second parameter is the modifier plus one, with Shift 1, Alt 2 and Ctrl
  // 4: in ESC [1;5D the 5 means Ctrl and D means Left, so CtrlLeft comes out. Shift is dropped on
  // the arrows, so 1;2D is plain Left. The rxvt rows mark modifiers by the final byte instead: 7^
  // is Ctrl-Home, 3$ is Shift-Del. Each row must be complete without a timeout, because
  // AnySplitGivesTheSameKeys joins the rows, and bytes left held would run into the next row.
  static const std::vector<Case> cases = {
      {"xterm-256color", "Home", "\x1b[H", {Ext(scan::Home)}},
      {"xterm-256color", "End", "\x1b[F", {Ext(scan::End)}},
      {"xterm-256color", "Home (application mode)", "\x1bOH", {Ext(scan::Home)}},
      {"xterm-256color", "End (application mode)", "\x1bOF", {Ext(scan::End)}},
      {"xterm-256color", "Ins", "\x1b[2~", {Ext(scan::Ins)}},
      {"xterm-256color", "Del", "\x1b[3~", {Ext(scan::Del)}},
      {"xterm-256color", "Left", "\x1b[D", {Ext(scan::Left)}},
      {"xterm-256color", "Right", "\x1b[C", {Ext(scan::Right)}},
      {"xterm-256color", "Up (application mode)", "\x1bOA", {Ext(scan::Up)}},
      {"xterm-256color", "Down", "\x1b[B", {Ext(scan::Down)}},
      {"xterm-256color", "Ctrl-Left", "\x1b[1;5D", {Ext(scan::CtrlLeft)}},
      {"xterm-256color", "Ctrl-Right", "\x1b[1;5C", {Ext(scan::CtrlRight)}},
      {"xterm-256color", "Ctrl-Home", "\x1b[1;5H", {Ext(scan::CtrlHome)}},
      {"xterm-256color", "Ctrl-End", "\x1b[1;5F", {Ext(scan::CtrlEnd)}},
      {"xterm-256color", "Shift-Left", "\x1b[1;2D", {Ext(scan::Left)}},
      {"xterm-256color", "Alt-Left", "\x1b[1;3D", {Ext(0x9B)}},
      {"xterm-256color", "Ctrl-Del", "\x1b[3;5~", {Ext(0x93)}},
      {"xterm-256color", "PgUp", "\x1b[5~", {Ext(scan::PgUp)}},
      {"xterm-256color", "Ctrl-PgDn", "\x1b[6;5~", {Ext(scan::CtrlPgDn)}},
      {"xterm-256color", "F1", "\x1bOP", {Ext(scan::F1)}},
      {"xterm-256color", "F4", "\x1bOS", {Ext(scan::F4)}},
      {"xterm-256color", "Ctrl-F1", "\x1b[1;5P", {Ext(0x5E)}},
      {"xterm-256color", "F5", "\x1b[15~", {Ext(scan::F5)}},
      {"xterm-256color", "F10", "\x1b[21~", {Ext(scan::F10)}},
      {"xterm-256color", "F12", "\x1b[24~", {Ext(scan::F12)}},
      {"xterm-256color", "Shift-Tab", "\x1b[Z", {Ext(scan::ShiftTab)}},
      {"xterm-256color", "keypad 7 (application mode)", "\x1bOw", {Char('7')}},
      {"xterm-256color", "keypad Enter (application mode)", "\x1bOM", {Char(0x0D)}},
      {"xterm-256color", "old Ctrl-Left", "\x1bO5D", {Ext(scan::CtrlLeft)}},
      {"screen", "Home", "\x1b[1~", {Ext(scan::Home)}},
      {"screen", "End", "\x1b[4~", {Ext(scan::End)}},
      {"screen", "Ins", "\x1b[2~", {Ext(scan::Ins)}},
      {"screen", "Del", "\x1b[3~", {Ext(scan::Del)}},
      {"screen", "Left", "\x1bOD", {Ext(scan::Left)}},
      {"screen", "Right", "\x1bOC", {Ext(scan::Right)}},
      {"screen", "Ctrl-Left", "\x1b[1;5D", {Ext(scan::CtrlLeft)}},
      {"screen", "Ctrl-Right", "\x1b[1;5C", {Ext(scan::CtrlRight)}},
      {"screen", "F1", "\x1bOP", {Ext(scan::F1)}},
      {"tmux-256color", "Home", "\x1b[1~", {Ext(scan::Home)}},
      {"tmux-256color", "End", "\x1b[4~", {Ext(scan::End)}},
      {"tmux-256color", "Ins", "\x1b[2~", {Ext(scan::Ins)}},
      {"tmux-256color", "Del", "\x1b[3~", {Ext(scan::Del)}},
      {"tmux-256color", "Left", "\x1b[D", {Ext(scan::Left)}},
      {"tmux-256color", "Right", "\x1b[C", {Ext(scan::Right)}},
      {"tmux-256color", "Ctrl-Left", "\x1b[1;5D", {Ext(scan::CtrlLeft)}},
      {"tmux-256color", "Ctrl-Right", "\x1b[1;5C", {Ext(scan::CtrlRight)}},
      {"tmux-256color", "F1", "\x1bOP", {Ext(scan::F1)}},
      {"linux", "Home", "\x1b[1~", {Ext(scan::Home)}},
      {"linux", "End", "\x1b[4~", {Ext(scan::End)}},
      {"linux", "Ins", "\x1b[2~", {Ext(scan::Ins)}},
      {"linux", "Del", "\x1b[3~", {Ext(scan::Del)}},
      {"linux", "Left", "\x1b[D", {Ext(scan::Left)}},
      {"linux", "Right", "\x1b[C", {Ext(scan::Right)}},
      {"linux", "F1", "\x1b[[A", {Ext(scan::F1)}},
      {"linux", "F5", "\x1b[[E", {Ext(scan::F5)}},
      {"linux", "F6", "\x1b[17~", {Ext(scan::F6)}},
      {"rxvt-unicode", "Home", "\x1b[7~", {Ext(scan::Home)}},
      {"rxvt-unicode", "End", "\x1b[8~", {Ext(scan::End)}},
      {"rxvt-unicode", "Ins", "\x1b[2~", {Ext(scan::Ins)}},
      {"rxvt-unicode", "Del", "\x1b[3~", {Ext(scan::Del)}},
      {"rxvt-unicode", "Left", "\x1b[D", {Ext(scan::Left)}},
      {"rxvt-unicode", "Right", "\x1b[C", {Ext(scan::Right)}},
      {"rxvt-unicode", "Ctrl-Left", "\x1bOd", {Ext(scan::CtrlLeft)}},
      {"rxvt-unicode", "Ctrl-Right", "\x1bOc", {Ext(scan::CtrlRight)}},
      {"rxvt-unicode", "Shift-Left", "\x1b[d", {Ext(scan::Left)}},
      {"rxvt-unicode", "Ctrl-Home", "\x1b[7^", {Ext(scan::CtrlHome)}},
      {"rxvt-unicode", "Shift-Del", "\x1b[3$", {Ext(scan::Del)}},
      {"rxvt-unicode", "F1", "\x1b[11~", {Ext(scan::F1)}},
  };
  return cases;
}

TEST(KeyDecoder, KeysOfEachTerminalFamily) {
  for (const Case& c : FamilyCases()) {
    // EXPECT and not ASSERT, so that one wrong row does not hide the rows after it.
    EXPECT_EQ(Decode(c.bytes), c.keys) << c.terminal << " " << c.what << ": " << Visible(c.bytes);
  }
}

// Single bytes and what the PC keyboard gives for them.
TEST(KeyDecoder, ControlBytesAndCharacters) {
  // Some literals are written in two pieces because a hex escape takes in each hex digit that
  // follows: "\x1b1" would be one escape with the value 1B1h, not ESC and the digit 1. The last
  // rows show what interrupts an unfinished sequence: its bytes so far are dropped, and the
  // interrupting byte still counts, as Ctrl-Break, as the first byte of a character or as the
  // start of a new sequence.
  const std::vector<Case> cases = {
      {"", "Backspace as DEL", "\x7f", {Char(0x08)}},
      {"", "Backspace as BS", "\x08", {Char(0x08)}},
      {"", "Enter", "\r", {Char(0x0D)}},
      {"", "Ctrl-J stays a line feed", "\n", {Char(0x0A)}},
      {"", "Tab", "\t", {Char(0x09)}},
      {"", "Ctrl-C is Ctrl-Break", "\x03", {CtrlBreak}},
      {"", "Ctrl-R", "\x12", {Char(0x12)}},
      {"", "Ctrl-@ is not Ctrl-Break", std::string(1, '\0'), {Ext(0x03)}},
      {"", "letters", "aZ 9~", {Char('a'), Char('Z'), Char(' '), Char('9'), Char('~')}},
      {"", "Alt-x", "\x1bx", {Ext(0x2D)}},
      {"", "Alt-Q", "\x1bQ", {Ext(0x10)}},
      {"",
       "Alt-1",
       "\x1b"
       "1",
       {Ext(0x78)}},
      {"", "Alt with a sign means nothing", "\x1b!", {Ext(scan::NoMeaning)}},
      {"", "ESC then Enter", "\x1b\r", {Char(0x1B), Char(0x0D)}},
      {"", "ESC then a sequence", "\x1b\x1b[A", {Char(0x1B), Ext(scan::Up)}},
      {"", "ESC twice", "\x1b\x1b", {Char(0x1B), Char(0x1B)}},
      {"", "Ctrl-C breaks off a sequence", "\x1b[1\x03", {CtrlBreak}},
      {"", "a character breaks off a sequence", "\x1b[1\xc3\xa9", {Char(0x82)}},
      {"", "ESC restarts a sequence", "\x1b[1;\x1b[C", {Ext(scan::Right)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(c.bytes), c.keys) << c.what << ": " << Visible(c.bytes);
  }
}

// Complete sequences that are no key here vanish whole: nothing of them is typed.
TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
  // The q after a sequence shows where the swallowing stops: if it ended too early, leftover bytes
  // would come out as extra keys, and if too late, the q would be missing. A familiar final letter
  // is not enough to make a key: 1:5D is not Ctrl-Left, and 300 digits before a D do not give
  // Left. For a paste only the two markers vanish; the text between them is typed.
  const std::vector<Case> cases = {
      {"", "bracketed paste", "\x1b[200~ab\x1b[201~", {Char('a'), Char('b')}},
      {"", "device attributes reply", "\x1b[?1;2cq", {Char('q')}},
      {"", "focus in and out", "\x1b[I\x1b[Oq", {Char('q')}},
      {"", "SGR mouse report", "\x1b[<0;10;5Mq", {Char('q')}},
      {"", "modifyOtherKeys", "\x1b[27;5;13~q", {Char('q')}},
      {"", "unknown number", "\x1b[99~q", {Char('q')}},
      {"", "intermediate byte", "\x1b[1 qq", {Char('q')}},
      {"", "sub-parameters", "\x1b[1:5Dq", {Char('q')}},
      {"", "unknown SS3", "\x1bOEq", {Char('q')}},
      {"", "unknown Linux console key", "\x1b[[Zq", {Char('q')}},
      {"", "parameters past any limit", "\x1b[" + std::string(300, '1') + "Dq", {Char('q')}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(c.bytes), c.keys) << c.what << ": " << Visible(c.bytes);
  }
}

// What a terminal sends of its own accord, or in reply to a program before this one, is no
// key: it vanishes whole, and the key after it is still seen.
const std::vector<Case>& ReplyCases() {
  // Control strings run to BEL or to ESC \, at whatever length: 100000 bytes of title still give
  // no key. ESC followed by something else abandons the string and starts a key, as in the row
  // that ends in Up. ESC [M without parameters is followed by exactly three bytes of whatever
  // value, so FFh is not reported as a bad character there and [[A is not read as a function key.
  // With parameters, as in 32;10;5M, the M itself is the end and the next byte is a key again.
  static const std::vector<Case> cases = {
      {"", "OSC title ended by BEL", "\x1b]0;hello\x07q", {Char('q')}},
      {"", "OSC ended by ST", "\x1b]2;hello\x1b\\q", {Char('q')}},
      {"", "OSC with a UTF-8 title", "\x1b]0;caf\xc3\xa9 \xe2\x82\xac\x07q", {Char('q')}},
      {"", "OSC colour reply", "\x1b]11;rgb:0000/0000/0000\x1b\\q", {Char('q')}},
      {"", "OSC with tabs and line ends", "\x1b]0;a\tb\r\n\x07q", {Char('q')}},
      {"", "DCS status reply", "\x1bP1$r0m\x1b\\q", {Char('q')}},
      {"", "APC reply", "\x1b_Gi=1;OK\x1b\\q", {Char('q')}},
      {"", "PM", "\x1b^private\x1b\\q", {Char('q')}},
      {"", "SOS", "\x1bXstring\x07q", {Char('q')}},
      {"", "long OSC", "\x1b]0;" + std::string(100000, 'x') + "\x07q", {Char('q')}},
      {"", "two replies in a row", "\x1b]0;a\x07\x1bP0$r\x1b\\q", {Char('q')}},
      {"", "X10 mouse report", "\x1b[M !!q", {Char('q')}},
      {"", "X10 mouse report far right", "\x1b[M#\xff\xc8q", {Char('q')}},
      {"", "X10 report bytes that look like a key", "\x1b[M[[Aq", {Char('q')}},
      {"", "SGR mouse press and release", "\x1b[<0;10;5M\x1b[<0;10;5mq", {Char('q')}},
      {"", "SGR mouse wheel", "\x1b[<65;200;50Mq", {Char('q')}},
      {"", "urxvt mouse report", "\x1b[32;10;5Mq", {Char('q')}},
      {"", "focus in", "\x1b[Iq", {Char('q')}},
      {"", "focus out", "\x1b[Oq", {Char('q')}},
      {"",
       "paste markers: the text between is typed",
       "\x1b[200~C:\\X\x1b[201~q",
       {Char('C'), Char(':'), Char('\\'), Char('X'), Char('q')}},
      {"", "ESC inside a string starts a key", "\x1b]0;ti\x1b[A", {Ext(scan::Up)}},
      {"", "Ctrl-C breaks off a string", "\x1b]0;ti\x03q", {CtrlBreak, Char('q')}},
      {"", "Ctrl-C breaks off a mouse report", "\x1b[M \x03q", {CtrlBreak, Char('q')}},
  };
  return cases;
}

TEST(KeyDecoder, TerminalRepliesAreNoKeys) {
  for (const Case& c : ReplyCases()) {
    EXPECT_EQ(Decode(c.bytes), c.keys) << c.what << ": " << Visible(c.bytes);
  }
}

TEST(KeyDecoder, TypedCharactersBecomeCodePageBytes) {
  // Unlike an unknown sequence, a character that cannot be shown still gives a key, NoMeaning. A
  // character cut short gives one such key for all its held bytes, and the byte that cut it off is
  // then read afresh: E2 82 followed by ESC OP gives NoMeaning and F1. The three bytes of the
  // surrogate give two keys.
  const std::vector<Case> cases = {
      {"", "e acute", "\xc3\xa9", {Char(0x82)}},
      {"", "A umlaut", "\xc3\x84", {Char(0x8E)}},
      {"", "shade", "\xe2\x96\x91", {Char(0xB0)}},
      {"", "euro sign, which the code page lacks", "\xe2\x82\xac", {Ext(scan::NoMeaning)}},
      {"", "emoji", "\xf0\x9f\x98\x80", {Ext(scan::NoMeaning)}},
      {"",
       "stray continuation byte",
       "\x80"
       "a",
       {Ext(scan::NoMeaning), Char('a')}},
      {"",
       "byte never in UTF-8",
       "\xff"
       "a",
       {Ext(scan::NoMeaning), Char('a')}},
      {"",
       "lead byte cut off by a letter",
       "\xc3"
       "a",
       {Ext(scan::NoMeaning), Char('a')}},
      {"", "lead byte cut off by ESC", "\xe2\x82\x1bOP", {Ext(scan::NoMeaning), Ext(scan::F1)}},
      {"", "surrogate", "\xed\xa0\x80", {Ext(scan::NoMeaning), Ext(scan::NoMeaning)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(c.bytes), c.keys) << c.what << ": " << Visible(c.bytes);
  }
}

// Until the escape wait runs out nothing is decided; then a lone ESC is the ESC key.
TEST(KeyDecoder, HeldBytesWaitForTheTimeout) {
  // An introducer with nothing after it is taken as Alt with that character, so ESC O becomes
  // Alt-O. Once more bytes have followed, the unfinished sequence or string is dropped without a
  // key. A cut-off character differs again: it gives NoMeaning.
  const std::vector<Case> cases = {
      {"", "lone ESC", "\x1b", {Char(0x1B)}},
      {"", "ESC [ alone is Alt-[", "\x1b[", {Ext(scan::NoMeaning)}},
      {"", "ESC O alone is Alt-O", "\x1bO", {Ext(0x18)}},
      {"", "unfinished sequence", "\x1b[1;5", {}},
      {"", "unfinished character", "\xc3", {Ext(scan::NoMeaning)}},
      {"", "ESC P alone is Alt-P", "\x1bP", {Ext(0x19)}},
      {"", "ESC X alone is Alt-X", "\x1bX", {Ext(0x2D)}},
      {"", "ESC ] alone is Alt-]", "\x1b]", {Ext(scan::NoMeaning)}},
      {"", "a control string cut off is dropped", "\x1b]0;tit", {}},
      {"", "a control string cut off, then ESC", "\x1b]0;tit\x1b", {Char(0x1B)}},
      {"", "a mouse report cut off is dropped", "\x1b[M !", {}},
  };
  for (const Case& c : cases) {
    // Decode is no use here, as the state between Feed and Timeout is what matters.
    KeyDecoder decoder;
    decoder.Feed(c.bytes);
    // Both must hold: the decoder asks for the wait, and no key has slipped out before it is over.
    EXPECT_TRUE(decoder.Waiting()) << c.what;
    EXPECT_FALSE(decoder.HasKey()) << c.what;
    decoder.Timeout();
    // Also true of the rows that give no key: dropped bytes must not linger and join with the next
    // key typed.
    EXPECT_FALSE(decoder.Waiting()) << c.what;
    EXPECT_EQ(Drain(decoder), c.keys) << c.what << ": " << Visible(c.bytes);
  }
}

TEST(KeyDecoder, SequenceCompletedBeforeTimeoutIsOneKey) {
  KeyDecoder decoder;
  decoder.Feed("\x1b");
  decoder.Feed("[1;5");
  // The caller has to keep waiting here, because a timeout at this point would drop the sequence,
  // as the "unfinished sequence" row above shows.
  EXPECT_TRUE(decoder.Waiting());
  decoder.Feed("D");
  // The final letter settles the key by itself, with no timeout needed.
  EXPECT_FALSE(decoder.Waiting());
  decoder.Timeout();  // nothing held any more: the wait changes nothing
  EXPECT_EQ(Drain(decoder), Keys{Ext(scan::CtrlLeft)});
}

// Every family's sequences and a mix of the rest, one after another, cut at every point and
// fed in two parts, byte by byte, and whole: the same keys each time.
TEST(KeyDecoder, AnySplitGivesTheSameKeys) {
  // Bytes and keys are appended in the same order, row by row, so expected lists the keys of the
  // whole stream.
  std::string stream;
  Keys expected;
  for (const Case& c : FamilyCases()) {
    stream += c.bytes;
    expected.insert(expected.end(), c.keys.begin(), c.keys.end());
  }
  for (const Case& c : ReplyCases()) {
    // The work grows with the square of the length, since each cut decodes the whole stream again.
    if (c.bytes.size() > 100) continue;  // every cut of a long one would take minutes
    stream += c.bytes;
    expected.insert(expected.end(), c.keys.begin(), c.keys.end());
  }
  // The stream must end with nothing held, because the loops below do not call Timeout. The
  // closing FFh is settled at once, as it can never begin a character.
  stream += "a\xc3\xa9\x1b[200~\x03\x7f\x1bx\xe2\x82\xac\x1b[?1;2cZ\xff";
  // In step with the bytes above: a, C3 A9 as 82h, the paste marker as nothing, 03h as Ctrl-Break,
  // 7Fh as 08h, Alt-x, the euro sign as NoMeaning, the device reply as nothing, Z, and FFh as
  // NoMeaning.
  const Keys tail = {Char('a'), Char(0x82),           CtrlBreak, Char(0x08),
                     Ext(0x2D), Ext(scan::NoMeaning), Char('Z'), Ext(scan::NoMeaning)};
  expected.insert(expected.end(), tail.begin(), tail.end());

  EXPECT_EQ(Decode(stream), expected);
  {
    KeyDecoder decoder;
    // Nothing is drained until the end, so the decoder must also queue all the keys of the stream
    // without losing one.
    for (char c : stream) decoder.Feed(static_cast<uint8_t>(c));
    EXPECT_EQ(Drain(decoder), expected);
  }
  // Cuts at 0 and at the full length are included, so feeding an empty part is covered too.
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    KeyDecoder decoder;
    decoder.Feed(std::string_view(stream).substr(0, cut));
    // Drained before the second part arrives, so a key decided too early shows up: for ESC [H cut
    // after the ESC, a hasty decoder would give the ESC key here.
    Keys keys = Drain(decoder);
    decoder.Feed(std::string_view(stream).substr(cut));
    const Keys rest = Drain(decoder);
    keys.insert(keys.end(), rest.begin(), rest.end());
    // ASSERT stops at the first bad cut; one fault would otherwise fail at many cuts, each
    // printing the whole stream.
    ASSERT_EQ(keys, expected) << "cut at " << cut << ": " << Visible(stream.substr(0, cut)) << " | "
                              << Visible(stream.substr(cut));
  }
}

// The fuzzer's oracle says no to what no PC key is, and every key of these tables passes it.
TEST(KeyDecoder, EveryKeyGivenIsAPcKey) {
  using testsupport::IsPcKey;
  EXPECT_TRUE(IsPcKey(Char('a')));
  EXPECT_TRUE(IsPcKey(CtrlBreak));
  EXPECT_TRUE(IsPcKey(Ext(scan::CtrlRight)));
  EXPECT_TRUE(IsPcKey(Ext(scan::NoMeaning)));
  EXPECT_TRUE(IsPcKey(Ext(0x32)));   // Alt-M, the last of its row
  // Without some refusals, an oracle that says yes to everything would pass the loop below.
  EXPECT_FALSE(IsPcKey(Ext(0x33)));  // Alt with the comma: the decoder gives it no code
  EXPECT_FALSE(IsPcKey(Ext(0x01)));
  EXPECT_FALSE(IsPcKey(Ext(0xE0)));
  // Pointers, because a braced list of the tables themselves would copy them.
  for (const auto* table : {&FamilyCases(), &ReplyCases()}) {
    for (const Case& c : *table) {
      // Only membership is checked here; whether each is the right key for its bytes is left to
      // the table tests above.
      for (const Key& key : Decode(c.bytes)) EXPECT_TRUE(IsPcKey(key)) << c.what;
    }
  }
}

}  // namespace
}  // namespace textkit
