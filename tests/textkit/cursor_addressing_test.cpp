// A terminal that cannot place the cursor is told from TERM and its terminfo entry, read as
// ncurses writes it: entries made by the machine's own tic, and hand-made ones for the
// corners of the format.
#include "platform/textkit/cursor_addressing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/in_child.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::Bytes;
using textkit::MissingCursorAddressing;
using textkit::TerminfoFolders;

void Put16(Bytes& bytes, unsigned value) {
  bytes.push_back(static_cast<uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}

// A compiled entry: header, names (odd length, so that the numbers need their pad byte),
// one boolean, two numbers, the string offsets given, a small string table.
Bytes Entry(unsigned magic, const std::vector<unsigned>& offsets) {
  const std::string names = "t|tes";  // 6 bytes with its NUL, and one boolean: odd
  Bytes bytes;
  for (unsigned value : {magic, unsigned(names.size() + 1), 1u, 2u, unsigned(offsets.size()), 8u})
    Put16(bytes, value);
  bytes.insert(bytes.end(), names.begin(), names.end());
  bytes.push_back(0);
  bytes.push_back(1);  // the boolean
  bytes.push_back(0);  // the pad byte that puts the numbers on an even offset
  for (int i = 0; i < 2; ++i) {
    Put16(bytes, 80);
    if (magic == 01036) Put16(bytes, 0);  // 32-bit numbers
  }
  for (unsigned offset : offsets) Put16(bytes, offset);
  const std::string table = "\x1b[%p1%dH";
  bytes.insert(bytes.end(), table.begin(), table.end());
  return bytes;
}

std::vector<unsigned> Strings(unsigned cup) {
  std::vector<unsigned> offsets(12, 0xFFFF);
  offsets[10] = cup;
  return offsets;
}

struct EntryCase {
  const char* why;
  Bytes entry;
  bool refused;
};

TEST(CursorAddressing, HandMadeEntries) {
  Bytes truncated = Entry(0432, Strings(0));
  truncated.resize(20);
  const EntryCase cases[] = {
      {"a cursor address", Entry(0432, Strings(0)), false},
      {"none", Entry(0432, Strings(0xFFFF)), true},
      {"one cancelled (0xFFFE)", Entry(0432, Strings(0xFFFE)), true},
      {"too few strings to have one", Entry(0432, std::vector<unsigned>(5, 0)), true},
      {"ncurses 6's 32-bit numbers, with one", Entry(01036, Strings(0)), false},
      {"ncurses 6's 32-bit numbers, without", Entry(01036, Strings(0xFFFF)), true},
      {"cut short: no entry we can read, given the benefit of the doubt", truncated, false},
      {"another magic: the same", Entry(0x1234, Strings(0xFFFF)), false},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.why);
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "t/tterm", c.entry);
    EXPECT_EQ(MissingCursorAddressing("tterm", {dir.path()}).empty(), !c.refused);
  }
}

// What stands under an entry's name and is no regular file is no entry: the search goes on
// to the next folder at once. A FIFO would hold the open (and a device the read) for ever,
// before the screen is drawn: the child is killed by its alarm should it wait.
TEST(CursorAddressing, OnlyRegularFilesAreEntries) {
  const struct {
    const char* what;
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }},
      {"a terminal device",
       [](const std::string& path) { ASSERT_EQ(symlink("/dev/tty", path.c_str()), 0); }},
      {"an endless device",
       [](const std::string& path) { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); }},
      {"a folder", [](const std::string& path) { testsupport::MakeDirs(path); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir odd, plain;
    testsupport::MakeDirs(odd / "t");
    c.make(odd / "t/tterm");
    testsupport::WriteFile(plain / "t/tterm", Entry(0432, Strings(0xFFFF)));
    const std::string said = testsupport::InChild([&] {
      alarm(5);
      return MissingCursorAddressing("tterm", {odd.path(), plain.path()}) + "|" +
             MissingCursorAddressing("tterm", {odd.path()});
    });
    EXPECT_EQ(said, "TERM=tterm cannot place the cursor|");
  }
}

TEST(CursorAddressing, TermItself) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "74/tterm", Entry(0432, Strings(0xFFFF)));  // macOS: hex folder
  const struct {
    const char* term;
    const char* said;
  } cases[] = {
      {nullptr, "TERM is not set"},
      {"", "TERM is empty"},
      {"dumb", "TERM=dumb cannot place the cursor"},
      {"tterm", "TERM=tterm cannot place the cursor"},
      {"no-such-terminal", ""},  // not in terminfo: newer than the machine, say
      {"../t/tterm", ""},        // a path is no terminal's name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term ? c.term : "(unset)");
    EXPECT_EQ(MissingCursorAddressing(c.term, {dir.path()}), c.said);
  }
}

// Compiles the terminfo source into dir/db with the machine's tic (-x: with extended
// capabilities); false when that fails.
bool Compile(const testsupport::TempDir& dir, const std::string& source) {
  testsupport::WriteText(dir / "src", source);
  return std::system(("tic -x -o " + testsupport::ShellQuote(dir / "db") + " " +
                      testsupport::ShellQuote(dir / "src") + " 2>/dev/null")
                         .c_str()) == 0;
}

TEST(CursorAddressing, EntriesOfTheMachinesTic) {
  if (std::system("command -v tic >/dev/null 2>&1") != 0) GTEST_SKIP() << "no tic";
  testsupport::TempDir dir;
  ASSERT_TRUE(Compile(dir,
                      "printer|no cursor address, am, cols#80, lines#25, bel=^G,\n"
                      "screenlike|a cursor address, am, cols#80, lines#25, bel=^G, "
                      "clear=\\E[H\\E[2J, cup=\\E[%i%p1%d;%p2%dH,\n"));
  EXPECT_EQ(MissingCursorAddressing("printer", {dir / "db"}),
            "TERM=printer cannot place the cursor");
  EXPECT_EQ(MissingCursorAddressing("screenlike", {dir / "db"}), "");
  // The machine's own entries of the terminals the tests run in.
  for (const char* term : {"xterm-256color", "tmux-256color", "linux"}) {
    EXPECT_EQ(MissingCursorAddressing(term, TerminfoFolders(nullptr, nullptr, nullptr)), "")
        << term;
  }
}

// An entry with these booleans and nothing else.
Bytes WithBooleans(unsigned magic, const std::vector<uint8_t>& booleans) {
  const std::string names = "t";
  Bytes bytes;
  for (unsigned value : {magic, unsigned(names.size() + 1), unsigned(booleans.size()), 0u, 0u, 0u})
    Put16(bytes, value);
  bytes.insert(bytes.end(), names.begin(), names.end());
  bytes.push_back(0);
  bytes.insert(bytes.end(), booleans.begin(), booleans.end());
  return bytes;
}

// Whether the terminal erases in the colour in force: boolean 28, "bce", of its entry; when
// it is not known, it does not.
TEST(CursorAddressing, BackgroundColourErase) {
  std::vector<uint8_t> with(29, 0), without(29, 0), cancelled(29, 0);
  with[28] = 1;
  cancelled[28] = 0xFE;  // a boolean cancelled in the source
  Bytes cut = WithBooleans(0432, with);
  cut.resize(cut.size() - 1);
  const struct {
    const char* why;
    Bytes entry;
    bool erases;
  } cases[] = {
      {"bce set", WithBooleans(0432, with), true},
      {"bce set, ncurses 6's 32-bit numbers", WithBooleans(01036, with), true},
      {"bce not set", WithBooleans(0432, without), false},
      {"bce cancelled", WithBooleans(0432, cancelled), false},
      {"too few booleans to have it", WithBooleans(0432, std::vector<uint8_t>(28, 1)), false},
      {"cut short before it", cut, false},
      {"another magic", WithBooleans(0x1234, with), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "t/tterm", c.entry);
    EXPECT_EQ(textkit::ErasesInBackgroundColour("tterm", {dir.path()}), c.erases);
  }
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "t/tterm", WithBooleans(0432, with));
  for (const char* term :
       {static_cast<const char*>(nullptr), "", "no-such-terminal", "../t/tterm"}) {
    EXPECT_FALSE(textkit::ErasesInBackgroundColour(term, {dir.path()}))
        << (term ? term : "(unset)");
  }
  // The machine's own entries: xterm erases in colour, tmux says it does not.
  if (textkit::ErasesInBackgroundColour("xterm-256color",
                                        TerminfoFolders(nullptr, nullptr, nullptr)) == false) {
    GTEST_SKIP() << "no xterm-256color entry here";
  }
  EXPECT_FALSE(textkit::ErasesInBackgroundColour("tmux-256color",
                                                 TerminfoFolders(nullptr, nullptr, nullptr)));
}

// An entry with no booleans or numbers and strings up to index, all absent but that one,
// whose offset is given (0: the text, with its NUL, which is the whole string table).
Bytes WithString(unsigned magic, size_t index, const std::string& text, unsigned offset = 0) {
  const std::string names = "t";
  Bytes bytes;
  for (unsigned value :
       {magic, unsigned(names.size() + 1), 0u, 0u, unsigned(index + 1), unsigned(text.size() + 1)})
    Put16(bytes, value);
  bytes.insert(bytes.end(), names.begin(), names.end());
  bytes.push_back(0);
  for (size_t i = 0; i < index; ++i) Put16(bytes, 0xFFFF);
  Put16(bytes, offset);
  bytes.insert(bytes.end(), text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

// Whether the region scrolls up by n lines on CSI n S: string 109, "indn", in exactly that
// form; any other form, or none, and the writer deletes lines instead.
TEST(CursorAddressing, ScrollUpByLines) {
  const std::string csiS = "\x1b[%p1%dS";
  Bytes cut = WithString(0432, 109, csiS);
  cut.pop_back();  // the string's NUL
  const struct {
    const char* why;
    Bytes entry;
    bool scrolls;
  } cases[] = {
      {"indn as CSI n S", WithString(0432, 109, csiS), true},
      {"indn as CSI n S, ncurses 6's 32-bit numbers", WithString(01036, 109, csiS), true},
      {"indn absent", WithString(0432, 109, csiS, 0xFFFF), false},
      {"indn cancelled", WithString(0432, 109, csiS, 0xFFFE), false},
      {"indn with a delay: not the form sent", WithString(0432, 109, csiS + "$<5>"), false},
      {"another sequence at 109", WithString(0432, 109, "\x1b[%p1%dM"), false},
      {"the form one string early: not indn", WithString(0432, 108, csiS), false},
      {"an offset past the table", WithString(0432, 109, csiS, 40), false},
      {"cut short in its text", cut, false},
      {"another magic", WithString(0x1234, 109, csiS), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "t/tterm", c.entry);
    EXPECT_EQ(textkit::ScrollsUpByLines("tterm", {dir.path()}), c.scrolls);
  }
  for (const char* term : {static_cast<const char*>(nullptr), "", "no-such-terminal"}) {
    EXPECT_FALSE(textkit::ScrollsUpByLines(term, {}));
  }
  // The machine's own entries of the terminals the tests and the benchmark run in have it;
  // the Linux console's has not.
  const auto system = TerminfoFolders(nullptr, nullptr, nullptr);
  if (!textkit::ErasesInBackgroundColour("xterm-256color", system)) {
    GTEST_SKIP() << "no xterm-256color entry here";
  }
  for (const char* term : {"xterm-256color", "tmux-256color", "screen"}) {
    EXPECT_TRUE(textkit::ScrollsUpByLines(term, system)) << term;
  }
  EXPECT_FALSE(textkit::ScrollsUpByLines("linux", system));
}

}  // namespace

namespace textkit {
void PrintTo(const TerminalAbilities& can, std::ostream* os) {
  *os << "{known " << can.known << ", colours " << can.colours << ", bce " << can.erasesInColour
      << ", csr " << can.setsScrollRegion << ", dl " << can.deletesLines << ", indn "
      << can.scrollsUpByLines << ", hpa " << can.columnAddress << ", cuf/cub " << can.stepsColumns
      << ", Ss " << can.cursorShapes << ", civis " << can.hidesCursor << "}";
}
}  // namespace textkit

namespace {

// What an entry offers the writer, from entries the machine's tic makes (the extended
// capability Ss with -x) and from the machine's own entries of the usual terminals: each
// capability counts only in exactly the form that is sent.
TEST(CursorAddressing, AbilitiesOfAnEntry) {
  if (std::system("command -v tic >/dev/null 2>&1") != 0) GTEST_SKIP() << "no tic";
  using Can = textkit::TerminalAbilities;
  auto can = [](int colours, bool bce, bool region, bool dl, bool indn, bool hpa, bool steps,
                bool shapes, bool hides) {
    return Can{true, colours, bce, region, dl, indn, hpa, steps, shapes, hides};
  };
  testsupport::TempDir dir;
  ASSERT_TRUE(Compile(
      dir,
      "bare|cursor address only, cup=\\E[%i%p1%d;%p2%dH,\n"
      "full|all of it, bce, colors#256, cup=\\E[%i%p1%d;%p2%dH, csr=\\E[%i%p1%d;%p2%dr, "
      "dl=\\E[%p1%dM, indn=\\E[%p1%dS, hpa=\\E[%i%p1%dG, cuf=\\E[%p1%dC, cub=\\E[%p1%dD, "
      "civis=\\E[?25l, cnorm=\\E[?12l\\E[?25h, setaf=\\E[38;5;%p1%dm, setab=\\E[48;5;%p1%dm, "
      "Ss=\\E[%p1%d q, Se=\\E[2 q,\n"
      "other|other forms, colors#8, cup=\\E[%i%p1%d;%p2%dH, csr=\\E[%i%p1%d;%p2%dr$<5>, "
      "dl=\\E[%p1%dM$<2>, hpa=\\E[%p1%{1}%+%dG, cuf=\\E[%p1%dC, civis=\\E[?1c, "
      "cnorm=\\E[?0c, setaf=\\E[3%p1%dm, Ss=\\E]50;%p1%d\\007,\n"
      "colours|colours without setab, colors#8, cup=\\E[%i%p1%d;%p2%dH, setaf=\\E[3%p1%dm,\n"));
  const auto system = TerminfoFolders(nullptr, nullptr, nullptr);
  const struct {
    const char* term;
    std::vector<std::string> folders;
    Can can;
  } cases[] = {
      {"bare", {dir / "db"}, can(0, false, false, false, false, false, false, false, false)},
      {"full", {dir / "db"}, can(256, true, true, true, true, true, true, true, true)},
      {"other", {dir / "db"}, can(0, false, false, false, false, false, false, false, false)},
      {"colours", {dir / "db"}, can(0, false, false, false, false, false, false, false, false)},
      {"no-such-terminal", {dir / "db"}, Can{}},
      {"vt100", system, can(0, false, true, false, false, false, true, false, false)},
      {"linux", system, can(8, true, true, true, false, true, true, false, true)},
      {"screen", system, can(8, false, true, true, true, true, true, false, true)},
      {"xterm-256color", system, can(256, true, true, true, true, true, true, true, true)},
      {"tmux-256color", system, can(256, false, true, true, true, true, true, true, true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    EXPECT_EQ(textkit::ReadTerminalAbilities(c.term, c.folders), c.can);
  }
}

TEST(CursorAddressing, FoldersInTheOrderOfNcurses) {
  const std::vector<std::string> system = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
  auto with = [](std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  EXPECT_EQ(TerminfoFolders(nullptr, nullptr, nullptr), system);
  EXPECT_EQ(TerminfoFolders("/t", "/home/u", nullptr), with({"/t", "/home/u/.terminfo"}, system));
  // An empty entry of TERMINFO_DIRS stands for the system's folders, there.
  EXPECT_EQ(TerminfoFolders("", "", "/a::/b"), with(with({"/a"}, system), {"/b"}));
  EXPECT_EQ(TerminfoFolders(nullptr, nullptr, "/a"), with({"/a"}, system));
}

}  // namespace
