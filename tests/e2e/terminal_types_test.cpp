// zovcfg under the TERM values of the usual terminals: it runs, the keys tmux sends by name
// work, and so do the raw sequences that each of those terminals sends for the editing keys.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/installer_pane.h"
#include "tests/e2e/presses.h"
#include "tests/e2e/sample_targets.h"

namespace e2e {
namespace {

// The bytes a terminal sends; empty Ctrl-arrows: the terminal has none of its own.
struct TerminalKeys {
  std::string name;
  std::string term;
  std::string home, end, ins, del, left, right, ctrlLeft, ctrlRight;
};
void PrintTo(const TerminalKeys& c, std::ostream* os) { *os << c.name; }

const std::vector<TerminalKeys> Terminals = {
    {"Xterm", "xterm-256color", "\x1b[H", "\x1b[F", "\x1b[2~", "\x1b[3~", "\x1b[D", "\x1b[C",
     "\x1b[1;5D", "\x1b[1;5C"},
    {"XtermApplicationCursor", "xterm-256color", "\x1bOH", "\x1bOF", "\x1b[2~", "\x1b[3~", "\x1bOD",
     "\x1bOC", "\x1b[1;5D", "\x1b[1;5C"},
    {"Screen", "screen", "\x1b[1~", "\x1b[4~", "\x1b[2~", "\x1b[3~", "\x1bOD", "\x1bOC",
     "\x1b[1;5D", "\x1b[1;5C"},
    {"Tmux", "tmux-256color", "\x1b[1~", "\x1b[4~", "\x1b[2~", "\x1b[3~", "\x1b[D", "\x1b[C",
     "\x1b[1;5D", "\x1b[1;5C"},
    {"LinuxConsole", "linux", "\x1b[1~", "\x1b[4~", "\x1b[2~", "\x1b[3~", "\x1b[D", "\x1b[C", "",
     ""},
    {"RxvtUnicode", "rxvt-unicode", "\x1b[7~", "\x1b[8~", "\x1b[2~", "\x1b[3~", "\x1b[D", "\x1b[C",
     "\x1bOd", "\x1bOc"},
};

std::string Times(const std::string& bytes, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += bytes;
  return out;
}

// On C:\BBS\LIST.xxx: to the last word and one back, insert OLD\ there, then over the
// second word from the start type X after deleting it: C:\X\OLD\LIST.xxx. Without
// Ctrl-arrows the same cursor moves are made with plain arrows.
std::vector<Press> RawScript(const TerminalKeys& t) {
  const auto wordLeft = [&](int arrows) {
    return B(t.ctrlLeft.empty() ? Times(t.left, arrows) : t.ctrlLeft);
  };
  return {B(t.end),
          wordLeft(3),
          wordLeft(5),
          B(t.ins),
          T("old\\"),
          B(t.home),
          B(t.ctrlRight.empty() ? Times(t.right, 3) : t.ctrlRight),
          B(t.del + t.del + t.del),
          T("x")};
}

const std::vector<Press> NamedScript = {K("End"),   K("C-Left"), K("C-Left"),  K("IC"),
                                        T("old\\"), K("Home"),   K("C-Right"), K("DC"),
                                        K("DC"),    K("DC"),     T("x")};

class TerminalTypesInTmux : public testing::TestWithParam<TerminalKeys> {};

TEST_P(TerminalTypesInTmux, NamedKeysAndTheTerminalsOwnSequencesEdit) {
  E2E_REQUIRE_TMUX();
  const TerminalKeys& terminal = GetParam();
  InstallerPane pane(Lister());
  zov::PrepareSample(pane);
  Bytes expected = pane.record;
  PutString(expected, zov::CompiledFile, "C:\\X\\OLD\\LIST.CMP");
  PutString(expected, zov::CompiledAreaFile, "C:\\X\\OLD\\LIST.ARE");
  PaneOptions options;
  options.env = {"TERM=" + terminal.term};
  pane.Start(options);

  ASSERT_TRUE(pane.WaitFor(zov::BbsPrompt));
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor(zov::Prompts[0]));
  Apply(pane, NamedScript);
  ASSERT_TRUE(pane.WaitForAt(18, 54, "C:\\X\\OLD\\LIST.CMP"));
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor(zov::Prompts[1]));
  Apply(pane, RawScript(terminal));
  ASSERT_TRUE(pane.WaitForAt(19, 54, "C:\\X\\OLD\\LIST.ARE"));
  pane.Keys(std::vector<std::string>(1 + 8 + 42, "Enter"));

  pane.ExpectEndedStoring(expected);
}

INSTANTIATE_TEST_SUITE_P(Terms, TerminalTypesInTmux, testing::ValuesIn(Terminals),
                         [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace e2e
