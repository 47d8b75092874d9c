// A failure is told as one line per line of it, after the program's name; what came from
// outside is quoted so that no byte of it can work on the terminal, and still names the thing.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "failure/exit_codes.h"
#include "failure/failure.h"

namespace {

using failure::Outside;
using failure::Say;

// No byte the terminal would obey: C0 (the newline too), DEL, C1 in UTF-8, and no byte that
// is no UTF-8 (a terminal may take a lone C1 byte as the control itself).
bool HoldsNoControl(const std::string& told) {
  for (size_t i = 0; i < told.size(); ++i) {
    const auto byte = static_cast<unsigned char>(told[i]);
    if (byte < 0x20 || byte == 0x7F) return false;
    if (byte == 0xC2 && i + 1 < told.size()) {
      const auto next = static_cast<unsigned char>(told[i + 1]);
      if (next >= 0x80 && next < 0xA0) return false;
    }
  }
  return true;
}

struct HostileName {
  const char* why;
  std::string name;
  std::string told;  // how the line quotes it
};

TEST(TellingAFailure, QuotesEveryHostileNameAndStillNamesIt) {
  const HostileName cases[] = {
      {"CSI that colours the rest of the terminal red", "/srv/\x1B[41mred", "/srv/\\x1B[41mred"},
      {"OSC with BEL that sets the window title", "/srv/\x1B]0;PWNED\x07x",
       "/srv/\\x1B]0;PWNED\\x07x"},
      {"a newline that forges a line of its own", "a\nzovcfg: fake success",
       "a\\x0Azovcfg: fake success"},
      {"C1 CSI in UTF-8 (C2 9B)",
       "a\xC2\x9B"
       "31mb",
       "a\\xC2\\x9B31mb"},
      {"a lone C1 byte, no UTF-8",
       "a\x9B"
       "31mb",
       "a\\x9B31mb"},
      {"bytes that are no UTF-8 (CP437 of a DOS name)", "C:\\\x80\x9A\x90.EXE",
       "C:\\\\x80\\x9A\\x90.EXE"},
      {"DEL",
       "a\x7F"
       "b",
       "a\\x7Fb"},
      {"non-ASCII UTF-8 stays as it is", "C:\\HI\\\xC3\x87\xC3\x9C.EXE",
       "C:\\HI\\\xC3\x87\xC3\x9C.EXE"},
  };
  for (const HostileName& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string told = failure::Told("zovcfg", Say(Outside{c.name}, ": Permission denied"));
    EXPECT_EQ(told, "zovcfg: " + c.told + ": Permission denied");
    EXPECT_TRUE(HoldsNoControl(told));
  }
}

TEST(TellingAFailure, CutsALongNameWithAMarkAndKeepsTheCause) {
  const std::string name = "/srv/" + std::string(10000, 'x');
  const std::string told = failure::Told("zovcfg", Say(Outside{name}, ": Permission denied"));
  EXPECT_EQ(told, "zovcfg: " + name.substr(0, failure::NameLength) + "...: Permission denied");

  // A value inside a sentence is cut sooner; characters are counted, not bytes.
  const std::string value(100, '\xE9');  // no UTF-8: each byte one character, four shown
  const std::string cut = Say("unknown option '", Outside{value, failure::ValueLength}, "'").Told();
  std::string expected;
  for (size_t i = 0; i < failure::ValueLength; ++i) expected += "\\xE9";
  EXPECT_EQ(cut, "unknown option '" + expected + "...'");
}

// The line below a message: a host path too long to show whole keeps its start and the name
// at its end, and the cause after it comes whole, however long the path.
TEST(TellingAFailure, AHostLineCutsThePathInItsMiddleAndKeepsTheCause) {
  const struct {
    const char* what;
    std::string path;
    std::string shown;
  } cases[] = {
      {"short, whole", "/srv/bbs/ZOV.EXE", "/srv/bbs/ZOV.EXE"},
      {"exactly as long as a name may be", std::string(failure::NameLength, 'p'),
       std::string(failure::NameLength, 'p')},
      {"one more", "/" + std::string(failure::NameLength, 'p'),
       "/" + std::string(failure::NameLength / 2 - 1, 'p') + "..." +
           std::string(failure::NameLength - failure::NameLength / 2, 'p')},
      {"deep, with its file at the end", "/deep" + std::string(5000, 'd') + "/ZOV.EXE",
       "/deep" + std::string(failure::NameLength / 2 - 5, 'd') + "..." +
           std::string(failure::NameLength - failure::NameLength / 2 - 8, 'd') + "/ZOV.EXE"},
      {"controls quoted on both sides of the cut, each one character",
       "\x1B" + std::string(300, 'q') + "\x07",
       "\\x1B" + std::string(failure::NameLength / 2 - 1, 'q') + "..." +
           std::string(failure::NameLength - failure::NameLength / 2 - 1, 'q') + "\\x07"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    failure::Fault fault;
    fault.hostPath = c.path;
    fault.cause = "File name too long; " + std::string(2000, 'c');
    EXPECT_EQ(failure::HostLine(fault).Told(), c.shown + ": " + fault.cause);
  }
  // A fault that names no file has no such line; one with a DOS name only names that.
  failure::Fault slip;
  slip.cause = "no id to search for";
  EXPECT_TRUE(failure::HostLine(slip).Empty());
  slip.dosName = "C:\\BBS\\ZOV.EXE";
  EXPECT_EQ(failure::HostLine(slip).Told(), "C:\\BBS\\ZOV.EXE: no id to search for");
}

TEST(TellingAFailure, OwnWordsAreQuotedAndCutOnlyFarOut) {
  // A lower layer's text that carries a name inside is still made safe.
  const std::string own = "DOSBOX_CONF /x/\x1B]0;T\x07.conf: line 3: " + std::string(400, 'y');
  const std::string told = failure::Told("zokcfg", Say(own));
  EXPECT_EQ(told, "zokcfg: DOSBOX_CONF /x/\\x1B]0;T\\x07.conf: line 3: " + std::string(400, 'y'));
  // With a name of 10,000 characters in it, it ends after OwnLength of them.
  const std::string huge = "mount c " + std::string(10000, 'z') + ": not there";
  EXPECT_EQ(Say(huge).Told(), huge.substr(0, failure::OwnLength) + "...");
}

TEST(TellingAFailure, EveryLineAfterTheNameEachOnItsOwnLine) {
  const failure::Failure failed{failure::ExitWrittenThenFailed,
                                {Say("I/O error while closing ZOV.EXE"),
                                 Say(Outside{"/srv/ZOV.EXE"}, ": the new settings are written")}};
  EXPECT_EQ(failure::Told("zovcfg", failed),
            "zovcfg: I/O error while closing ZOV.EXE\n"
            "zovcfg: /srv/ZOV.EXE: the new settings are written\n");
}

// The table that --help, the README and the manual page are written from: one meaning for
// each code, every code the programs end with among them.
TEST(ExitCodes, EachCodeOnceWithAMeaning) {
  std::set<int> codes;
  for (const failure::ExitCode& row : failure::ExitCodes) {
    EXPECT_TRUE(codes.insert(row.code).second) << row.code;
    EXPECT_FALSE(row.meaning.empty()) << row.code;
  }
  for (const int code :
       {failure::ExitSuccess, failure::ExitUsage, failure::ExitFailure,
        failure::ExitWrittenThenFailed, failure::ExitWrittenElsewhere, failure::ExitCtrlBreak}) {
    EXPECT_TRUE(codes.contains(code)) << code;
  }
}

// The command line's code is chosen by the fault's kind alone: only a usage error and the two
// kinds that say the new settings are in the file end otherwise than every other failure.
TEST(ExitCodes, EachKindEndsTheCommandLineWithItsCode) {
  using failure::Kind;
  const struct {
    Kind kind;
    int code;
  } cases[] = {
      {Kind::NotFound, failure::ExitFailure},
      {Kind::PathNotFound, failure::ExitFailure},
      {Kind::TooManyOpen, failure::ExitFailure},
      {Kind::AccessDenied, failure::ExitFailure},
      {Kind::ReadOnly, failure::ExitFailure},
      {Kind::Locked, failure::ExitFailure},
      {Kind::NoMemory, failure::ExitFailure},
      {Kind::Unreadable, failure::ExitFailure},
      {Kind::TooLong, failure::ExitFailure},
      {Kind::Cut, failure::ExitFailure},
      {Kind::DiskFull, failure::ExitFailure},
      {Kind::Changed, failure::ExitFailure},
      {Kind::BadImage, failure::ExitFailure},
      {Kind::NotMounted, failure::ExitFailure},
      {Kind::General, failure::ExitFailure},
      {Kind::Usage, failure::ExitUsage},
      {Kind::Refused, failure::ExitFailure},
      {Kind::TwoFiles, failure::ExitFailure},
      {Kind::WrittenThenFailed, failure::ExitWrittenThenFailed},
      {Kind::WrittenElsewhere, failure::ExitWrittenElsewhere},
  };
  std::set<int> listed;
  for (const failure::ExitCode& row : failure::ExitCodes) listed.insert(row.code);
  for (const auto& row : cases) {
    const int code = failure::ExitCodeOf(row.kind);
    EXPECT_EQ(code, row.code) << "kind " << static_cast<int>(row.kind);
    EXPECT_TRUE(listed.contains(code)) << code;
  }
}

}  // namespace

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Each code of the table, with its meaning word for word, in the README's table, in the
// manual page's EXIT STATUS and in the Windows README's list, so that none drifts from what
// the programs do.
TEST(ExitCodes, TheReadmeAndTheManualPageListEveryCode) {
  const std::string readme = ReadText(ZCFG_SOURCE_DIR "/README.md");
  const std::string manual = ReadText(ZCFG_SOURCE_DIR "/man/installer.1.in");
  const std::string windows = ReadText(ZCFG_SOURCE_DIR "/packaging/README-windows.txt");
  ASSERT_FALSE(readme.empty());
  ASSERT_FALSE(manual.empty());
  ASSERT_FALSE(windows.empty());
  for (const failure::ExitCode& row : failure::ExitCodes) {
    const std::string code = std::to_string(row.code);
    const std::string meaning(row.meaning);
    EXPECT_NE(readme.find("| " + code + " | " + meaning + " |\n"), std::string::npos) << code;
    EXPECT_NE(manual.find(".B " + code + "\n" + meaning + "\n"), std::string::npos) << code;
    const std::string listed = "\n  " + code + std::string(5 - code.size(), ' ') + meaning + "\n";
    EXPECT_NE(windows.find(listed), std::string::npos) << code;
  }
}

}  // namespace
