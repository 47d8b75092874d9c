// Names the user or the world supplies reach standard error in messages: arguments, the
// environment, the emulator's configuration, host folders and files, and the line the dialog
// leaves below its screen. A name made to work on the terminal (an escape sequence that
// colours it, an OSC that sets the window title, a newline that forges a line of its own, C1
// controls, bytes that are no UTF-8, a name of pages) must arrive as text, and still name
// the thing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/installer_pane.h"
#include "tests/e2e/shell_command.h"
#include "tests/support/fixture_exe.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace e2e {
namespace {

using testsupport::ShellQuote;

struct HostileName {
  const char* why;
  std::string name;  // each holds "Nm", which the message must still show
  bool fitsAFolder;  // a host folder can have this name (not too long for the file system)
};

const std::vector<HostileName>& HostileNames() {
  static const std::vector<HostileName> names = {
      {"a CSI that colours the terminal", "Nm\x1B[41mred", true},
      {"an OSC with BEL that sets the window title", "Nm\x1B]0;PWNED\x07", true},
      {"a newline that forges a line", "Nm\nzovcfg: fake success", true},
      {"C1 controls in UTF-8",
       "Nm\xC2\x9B"
       "31m\xC2\x9D"
       "0;x",
       true},
      {"bytes that are no UTF-8",
       "Nm\xFF\x9B"
       "31m\xC0",
       true},
      {"10,000 characters", "Nm" + std::string(10000, 'n'), false},
  };
  return names;
}

// What no byte of standard error may be: a C0 control but the newline that ends each line,
// DEL, a C1 control, a byte that is no UTF-8; and no line is the one a name forges.
testing::AssertionResult SafeOnATerminal(const std::string& err) {
  if (err.starts_with("zovcfg: fake") || err.find("\nzovcfg: fake") != std::string::npos) {
    return testing::AssertionFailure() << "a forged line";
  }
  for (size_t i = 0; i < err.size();) {
    const auto byte = static_cast<unsigned char>(err[i]);
    if (byte == '\n') {
      ++i;
      continue;
    }
    if (byte < 0x20 || byte == 0x7F) {
      return testing::AssertionFailure() << "control byte " << int(byte) << " at " << i;
    }
    size_t length = byte < 0x80             ? 1
                    : (byte & 0xE0) == 0xC0 ? 2
                    : (byte & 0xF0) == 0xE0 ? 3
                    : (byte & 0xF8) == 0xF0 ? 4
                                            : 0;
    if (length == 0 || byte == 0xC0 || byte == 0xC1 || i + length > err.size()) {
      return testing::AssertionFailure() << "no UTF-8 at " << i;
    }
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(err[i + k]) & 0xC0) != 0x80) {
        return testing::AssertionFailure() << "no UTF-8 at " << i;
      }
    }
    if (byte == 0xC2 && static_cast<unsigned char>(err[i + 1]) < 0xA0) {
      return testing::AssertionFailure() << "C1 control at " << i;
    }
    i += length;
  }
  return testing::AssertionSuccess();
}

// Where a name can stand, as sh words that run zovcfg in dir with the name in that place;
// NAME stands for the name's path in dir (a file or folder there), WORD for the name itself.
struct Place {
  const char* what;
  bool needsAFolder;  // the name must be a host folder's or file's
  std::string command;
};

std::string Filled(std::string text, const std::string& word, const std::string& path) {
  for (const auto& [mark, value] : {std::pair<std::string, std::string>{"NAME", path},
                                    std::pair<std::string, std::string>{"WORD", word}}) {
    for (size_t at; (at = text.find(mark)) != std::string::npos;) {
      text.replace(at, mark.size(), ShellQuote(value));
    }
  }
  return text;
}

TEST(HostileNames, ReachStandardErrorAsTextInEveryMessage) {
  const std::string zov = ShellQuote(Lister().binary);
  const std::string plain = "cd C && DOSDRIVE_C=\"$PWD\" DOSPATH= " + zov;
  const Place places[] = {
      {"an unknown option", false, plain + " --WORD"},
      {"an argument where none is taken", false, plain + " WORD"},
      {"a --set without '='", false, plain + " --set TopRuler=Y WORD"},
      {"an unknown setting", false, plain + " --set WORD=1"},
      {"a file to apply that is not there", false, plain + " --apply NAME"},
      {"a --target host path that is not there", false, plain + " --show --target NAME"},
      {"a --target DOS name that is not there", false, plain + " --show --target C:WORD"},
      {"a file to apply that is a folder", true, "mkdir NAME && " + plain + " --apply NAME"},
      {"a current folder on no drive", true,
       "mkdir NAME && cd NAME && DOSDRIVE_C=\"$OLDPWD/C\" DOSPATH= " + zov + " --show"},
      {"a drive's folder holding a target without patch area", true,
       "mkdir NAME && printf MZ > NAME/ZOV.EXE && cd NAME && DOSDRIVE_C=\"$PWD\" DOSPATH= " + zov +
           " --show"},
      {"a DOSBOX_CONF that is not there", false,
       "cd C && DOSDRIVE_C=\"$PWD\" DOSBOX_CONF=NAME " + zov + " --show"},
      {"a mount folder of the configuration that is not there", false,
       "printf '[autoexec]\\nmount d %s\\nmount c .\\n' WORD > conf && DOSBOX_CONF=\"$PWD/conf\" " +
           zov + " --show"},
  };
  for (const Place& place : places) {
    for (const HostileName& name : HostileNames()) {
      if (place.needsAFolder && !name.fitsAFolder) continue;
      SCOPED_TRACE(std::string(place.what) + ", " + name.why);
      testsupport::TempDir dir;
      testsupport::MakeDirs(dir / "C");
      const std::string err = dir / "err";
      const int status = Shell("cd " + ShellQuote(dir.path()) + " && { " +
                               Filled(place.command, name.name, dir / name.name) +
                               "; } </dev/null >/dev/null 2>" + ShellQuote(err));
      const std::string told = testsupport::ReadText(err);
      EXPECT_NE(status, 0);
      EXPECT_NE(told.find("Nm"), std::string::npos) << told;
      EXPECT_TRUE(SafeOnATerminal(told)) << told;
    }
  }
}

// The dialog's own line below its screen, on the terminal itself: the window title stays, and
// the name is on the screen as text. The first pane shows that the name, printed raw, does
// set the title, so that the check could fail.
TEST(HostileNames, TheDialogsLineBelowItsScreenLeavesTheTerminalAsItWas) {
  E2E_REQUIRE_TMUX();
  const std::string name = "Nm\x1B]0;PWNED\x07\x1B[41m";
  testsupport::TempDir dir;
  const std::string drive = dir / name;
  testsupport::MakeDirs(drive);
  testsupport::WriteText(drive + "/ZOV.EXE", "MZ holds no patch area");
  {
    testsupport::TmuxSession raw("printf '%s\\n' " + ShellQuote(name) + "; exec sleep 600", 80, 25);
    ASSERT_TRUE(raw.WaitForText("Nm"));
    EXPECT_EQ(raw.Format("#{pane_title}"), "PWNED");
  }
  testsupport::TmuxSession pane("cd " + ShellQuote(drive) + " && DOSDRIVE_C=\"$PWD\" DOSPATH= " +
                                    ShellQuote(Lister().binary) +
                                    "; echo \"status=$?\"; exec sleep 600",
                                80, 30, {"LANG=C.UTF-8", "TERM=tmux-256color"});
  const std::string titleBefore = pane.Format("#{pane_title}");
  ASSERT_TRUE(pane.WaitForText("I/O error on ZOV.EXE or trashed EXE file"));
  pane.SendText(" ");  // cuts the message short
  ASSERT_TRUE(pane.WaitForText("status=16", 15000)) << pane.Screen();
  EXPECT_EQ(pane.Format("#{pane_title}"), titleBefore);
  EXPECT_NE(pane.Screen().find("zovcfg: " + dir.path() +
                               "/Nm\\x1B]0;PWNED\\x07\\x1B[41m/ZOV.EXE: "
                               "holds no"),
            std::string::npos)
      << pane.Screen();
  // Nothing from the line on took the colour the name asked for.
  const std::vector<std::string> lines = pane.Lines();
  const auto cells = pane.Cells();
  bool below = false;
  for (size_t row = 0; row < cells.size() && row < lines.size(); ++row) {
    below = below || lines[row].starts_with("zovcfg: ");
    for (const auto& cell : cells[row]) {
      if (below) {
        EXPECT_NE(cell.attr >> 4 & 7, 4) << "a red background in row " << row + 1;
      }
    }
  }
  EXPECT_TRUE(below);
}

}  // namespace
}  // namespace e2e
