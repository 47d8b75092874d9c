// Without a terminal the installers refuse to start: one line on standard error, exit 16,
// the target untouched. Outside tmux with standard input from /dev/null, as in a script, and
// in a tmux pane with either standard input or standard output redirected.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/installer_pane.h"
#include "tests/e2e/sample_targets.h"
#include "tests/support/fixture_exe.h"

namespace e2e {
namespace {

using testsupport::ShellQuote;

struct Program {
  std::string name;
  const Installer& (*installer)();
};
void PrintTo(const Program& c, std::ostream* os) { *os << c.name; }

class NoTerminal : public testing::TestWithParam<Program> {};

TEST_P(NoTerminal, OutsideAnyTerminalIsRefusedWithOneLineAnd16) {
  const Installer& installer = GetParam().installer();
  testsupport::TempDir dir;
  const std::string target = dir / ("C/" + std::string(installer.targetName));
  const Bytes image = testsupport::MakeExe(
      6000, 2345,
      testsupport::MakeRecord(installer.id,
                              installer.layout->back().offset + installer.layout->back().size));
  testsupport::WriteFile(target, image);
  const int64_t stamp = testsupport::MtimeNs(target);

  const std::string command =
      "cd " + ShellQuote(dir / "C") + " && env DOSDRIVE_C=" + ShellQuote(dir / "C") +
      " DOSPATH= TERM=xterm " + ShellQuote(installer.binary) + " </dev/null >" +
      ShellQuote(dir / "out") + " 2>" + ShellQuote(dir / "err");
  const int rc = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 16);
  const std::string error = testsupport::ReadText(dir / "err");
  ASSERT_FALSE(error.empty());
  EXPECT_EQ(error.find('\n'), error.size() - 1) << "not one line: " << error;
  EXPECT_NE(error.find("terminal"), std::string::npos) << error;
  EXPECT_EQ(testsupport::ReadText(dir / "out"), "") << "the screen was drawn into a file";
  EXPECT_TRUE(testsupport::ReadFile(target) == image);
  EXPECT_EQ(testsupport::MtimeNs(target), stamp);
}

INSTANTIATE_TEST_SUITE_P(Both, NoTerminal,
                         testing::Values(Program{"Lister", &Lister},
                                         Program{"Compiler", &Compiler}),
                         [](const auto& param) { return param.param.name; });

// In a tmux pane, a start the terminal cannot serve: a stream that is no terminal, or a
// terminal that cannot place the cursor (it would show the screen's escape sequences as text).
// Each is refused before the screen is drawn, with the reason and what works instead.
struct PaneStart {
  std::string name;
  std::string redirect;  // after the program
  std::string launcher;  // before it
  std::string said;
};
void PrintTo(const PaneStart& c, std::ostream* os) { *os << c.name; }

class RefusedInTmux : public testing::TestWithParam<PaneStart> {};

TEST_P(RefusedInTmux, WithOneLineAnd16) {
  E2E_REQUIRE_TMUX();
  InstallerPane pane(Lister());
  zov::PrepareSample(pane);
  PaneOptions options;
  options.redirect = GetParam().redirect;
  options.launcher = GetParam().launcher;
  pane.Start(options);
  pane.ExpectRefusedAtStart(GetParam().said);
}

constexpr char CannotPlace[] =
    ": the dialog needs TERM to name a terminal that can place the cursor and show 80x25 "
    "(xterm-256color, screen, linux, ...); --show, --get, --set and --apply need none";

INSTANTIATE_TEST_SUITE_P(
    Starts, RefusedInTmux,
    testing::Values(
        PaneStart{"StdinFromDevNull", "</dev/null", "", "terminal"},
        PaneStart{"StdoutToDevNull", ">/dev/null", "", "terminal"},
        PaneStart{"TermUnset", "", "env -u TERM", std::string("TERM is not set") + CannotPlace},
        PaneStart{"TermEmpty", "", "env TERM=", std::string("TERM is empty") + CannotPlace},
        PaneStart{"TermDumb", "", "env TERM=dumb",
                  std::string("TERM=dumb cannot place the cursor") + CannotPlace}),
    [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace e2e
