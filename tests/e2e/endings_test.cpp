// Every way a user or the system ends a run early, in tmux: ESC, Ctrl-C in an entry and while
// the colours cycle, the signals that end a process. Each leaves the target byte for byte and
// in its stamp, the terminal with the settings it had, and the cursor at the start of a line
// of its own for the shell: row 22 after an end of the program's own, the last row after a
// signal (the program cannot know where the screen stood).
#include <signal.h>

#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/installer_pane.h"
#include "tests/e2e/sample_targets.h"

namespace e2e {
namespace {

struct Ending {
  std::string name;
  const Installer& (*installer)();
  int enters;          // Enter presses that keep the answers before the question
  const char* prompt;  // the question then waiting
  std::function<void(InstallerPane&)> act;
  int status;         // as the shell reports it
  bool abortMessage;  // the run says it was aborted
};

// What standard error holds after an end of the program's own, once the screen is given
// back: how the run ended. (After a signal, the shell names the signal there.)
std::string LineAfter(const Ending& ending, const Installer& installer) {
  const std::string command = &installer == &Lister() ? "zovcfg" : "zokcfg";
  if (ending.abortMessage) return command + ": aborted, nothing written";
  return command + ": stopped by Ctrl-C, nothing written";
}
void PrintTo(const Ending& c, std::ostream* os) { *os << c.name; }

void Press(InstallerPane& pane, const std::string& key) { pane.Keys({key}); }
void Signal(InstallerPane& pane, int signal) { ASSERT_EQ(kill(pane.Pid(), signal), 0); }

// At the first path: an answer without a path brings a message up, and while it runs, then.
std::function<void(InstallerPane&)> WhileAMessageRuns(std::function<void(InstallerPane&)> then) {
  return [then](InstallerPane& p) {
    p.Text("c:");
    Press(p, "Enter");
    ASSERT_TRUE(p.WaitForAt(23, 21, "No drive or path supplied"));
    then(p);
  };
}

std::vector<Ending> Endings() {
  return {
      {"ListerEscAtFirstPath", &Lister, 1, zov::Prompts[0],
       [](InstallerPane& p) { Press(p, "Escape"); }, 16, true},
      {"ListerEscAfterEditingTheDateFormat", &Lister, 10, zov::Prompts[9],
       [](InstallerPane& p) {
         p.Text("xx");
         Press(p, "Escape");
       },
       16, true},
      {"ListerEscAtBlink", &Lister, 11, zov::ColorNames[0],
       [](InstallerPane& p) {
         Press(p, "Enter");
         ASSERT_TRUE(p.WaitFor("Blink: "));
         Press(p, "Escape");
       },
       16, true},
      {"ListerCtrlCAtAnEntry", &Lister, 1, zov::Prompts[0],
       [](InstallerPane& p) { Press(p, "C-c"); }, 16, true},
      {"ListerCtrlCWhileColoursCycle", &Lister, 11, zov::ColorNames[0],
       [](InstallerPane& p) { Press(p, "C-c"); }, 255, false},
      {"ListerSigtermAtTagPath", &Lister, 5, zov::Prompts[4],
       [](InstallerPane& p) { Signal(p, SIGTERM); }, 128 + SIGTERM, false},
      {"ListerSighupAtBbsType", &Lister, 0, zov::BbsPrompt,
       [](InstallerPane& p) { Signal(p, SIGHUP); }, 128 + SIGHUP, false},
      {"ListerSigtermWhileAMessageRuns", &Lister, 1, zov::Prompts[0],
       WhileAMessageRuns([](InstallerPane& p) { Signal(p, SIGTERM); }), 128 + SIGTERM, false},
      {"ListerCtrlCWhileAMessageRuns", &Lister, 1, zov::Prompts[0],
       WhileAMessageRuns([](InstallerPane& p) { Press(p, "C-c"); }), 255, false},
      {"CompilerEscAtLastQuestion", &Compiler, 4, zok::ShortMomentPrompt,
       [](InstallerPane& p) { Press(p, "Escape"); }, 16, true},
      {"CompilerCtrlCAtAreaFile", &Compiler, 1, zok::AreaPrompt,
       [](InstallerPane& p) { Press(p, "C-c"); }, 16, true},
      {"CompilerSighupAtCompiledFile", &Compiler, 2, zok::CompiledPrompt,
       [](InstallerPane& p) { Signal(p, SIGHUP); }, 128 + SIGHUP, false},
      {"ListerSigusr1AtFirstPath", &Lister, 1, zov::Prompts[0],
       [](InstallerPane& p) { Signal(p, SIGUSR1); }, 128 + SIGUSR1, false},
      {"ListerSigalrmWhileAMessageRuns", &Lister, 1, zov::Prompts[0],
       WhileAMessageRuns([](InstallerPane& p) { Signal(p, SIGALRM); }), 128 + SIGALRM, false},
      {"ListerSigvtalrmWhileColoursCycle", &Lister, 11, zov::ColorNames[0],
       [](InstallerPane& p) { Signal(p, SIGVTALRM); }, 128 + SIGVTALRM, false},
      {"CompilerSigxcpuAtAreaFile", &Compiler, 1, zok::AreaPrompt,
       [](InstallerPane& p) { Signal(p, SIGXCPU); }, 128 + SIGXCPU, false},
      {"CompilerRealTimeSignalAtBbsType", &Compiler, 0, zok::BbsPrompt,
       [](InstallerPane& p) { Signal(p, SIGRTMIN + 2); }, 128 + SIGRTMIN + 2, false},
  };
}

class EndingInTmux : public testing::TestWithParam<Ending> {};

TEST_P(EndingInTmux, LeavesTargetAndTerminalAsTheyWere) {
  E2E_REQUIRE_TMUX();
  const Ending& ending = GetParam();
  const Installer& installer = ending.installer();
  InstallerPane pane(installer);
  if (&installer == &Lister()) {
    zov::PrepareSample(pane);
  } else {
    zok::PrepareSample(pane);
  }
  pane.Start();
  for (int i = 0; i < ending.enters; ++i) pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor(ending.prompt));
  ASSERT_NO_FATAL_FAILURE(ending.act(pane));
  if (ending.abortMessage) {
    ASSERT_TRUE(pane.CutMessage(installer.abortMessage, 12));
  }

  pane.ExpectEndedUntouched(ending.status);
  const bool bySignal = ending.status > 128 && ending.status != 255;
  if (!bySignal) {
    EXPECT_EQ(pane.Stderr(), LineAfter(ending, installer));
  }
  EXPECT_EQ(pane.CursorRow(), bySignal ? 25 : 22);
  EXPECT_EQ(pane.CursorCol(), 1);
}

INSTANTIATE_TEST_SUITE_P(Ends, EndingInTmux, testing::ValuesIn(Endings()),
                         [](const auto& param) { return param.param.name; });

// A completed dialog ends with a word, as a failure does, once the terminal is given back:
// where the settings went, by the name the target was opened under and its host file.
TEST(CompletedInTmux, SaysWhereTheSettingsWent) {
  E2E_REQUIRE_TMUX();
  for (const bool dosName : {true, false}) {
    SCOPED_TRACE(dosName ? "a DOS name" : "a host path");
    InstallerPane pane(Compiler());
    zok::PrepareSample(pane);
    PaneOptions options;
    options.redirect =
        "--target " + testsupport::ShellQuote(dosName ? "C:\\ZOK.EXE" : pane.TargetPath());
    pane.Start(options);
    for (const char* prompt : {zok::BbsPrompt, zok::AreaPrompt, zok::CompiledPrompt,
                               zok::CompiledAreaPrompt, zok::ShortMomentPrompt}) {
      ASSERT_TRUE(pane.WaitFor(prompt));
      pane.Keys({"Enter"});
    }
    pane.ExpectEndedStoring(pane.record);
    EXPECT_EQ(pane.Stderr(),
              dosName ? "zokcfg: settings written into C:\\ZOK.EXE (" + pane.TargetPath() + ")"
                      : "zokcfg: settings written into " + pane.TargetPath());
  }
}

}  // namespace
}  // namespace e2e
