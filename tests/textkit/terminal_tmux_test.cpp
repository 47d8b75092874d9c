// The terminal kit on a real terminal emulator: the small demo program on the kit runs in
// tmux at 80 x 25, is typed at, read back cell by cell, stopped, resized and killed.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace {

using testsupport::ShellQuote;
using testsupport::TmuxSession;

const std::string kDemo = TEXTKIT_DEMO;
const std::string kUtf8 = "LANG=C.UTF-8";

#define REQUIRE_TMUX() \
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed"

// A shell that waits for Enter (so that the terminal's settings can be read before the
// demo takes it), runs the demo and prints its exit status where the prompt would come.
// With job control (set -m) the demo has a process group of its own that a stop really
// stops; the shell then says so, waits for Enter and puts it in the foreground again.
std::string Wrapped(const std::string& pidFile) {
  const std::string demo = ShellQuote(kDemo) + " --pidfile " + ShellQuote(pidFile);
  return "exec bash -c " +
         ShellQuote("set -m; ulimit -c 0; echo ready; read x; " + demo +
                    "; s=$?; while [ $s = 148 ]; do echo stopped; read x; fg; s=$?; done; "
                    "echo status=$s; exec sleep 600");
}

pid_t ReadPid(const std::string& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(path);
    int pid = 0;
    if (in >> pid && pid > 0) return pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

// Polls until the pane's terminal settings are (or are not) the given ones.
bool WaitForStty(TmuxSession& tmux, const std::string& state, bool equal) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    if ((tmux.SttyState() == state) == equal) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// The demo, started in its wrapper, with the settings from before it took the terminal.
struct Running {
  testsupport::TempDir dir;
  std::string pidFile = dir / "pid";
  TmuxSession tmux{Wrapped(pidFile), 80, 25, {kUtf8}};
  std::string before;
  pid_t pid = 0;

  Running() {
    EXPECT_TRUE(tmux.WaitForText("ready"));
    before = tmux.SttyState();
    tmux.SendKeys({"Enter"});
    EXPECT_TRUE(tmux.WaitForText("Press keys")) << tmux.Screen();
    pid = ReadPid(pidFile);
  }

  // The terminal as the demo left it: the settings of before, autowrap on, cursor shown.
  void ExpectRestored() {
    EXPECT_EQ(tmux.SttyState(), before);
    EXPECT_EQ(tmux.Format("#{wrap_flag} #{cursor_flag}"), "1 1");
  }
};

TEST(TerminalInTmux, DrawsGlyphsAndAttributesInEachDisplayMode) {
  REQUIRE_TMUX();
  struct Expect {
    int row, col;
    std::string glyph;
    uint8_t attr;
    bool bold = false, reverse = false;
  };
  const struct {
    const char* what;
    std::vector<std::string> env;
    std::vector<Expect> cells;
  } modes[] = {
      {"colour",
       {kUtf8},
       {{1, 1, "╒", 0x03},
        {1, 2, "═", 0x03},
        {2, 1, "│", 0x03},
        {2, 3, "░", 0x03},
        {2, 6, "█", 0x03},
        {2, 10, "D", 0x1E},
        {3, 10, "☺", 0x8F},
        {3, 11, "⌂", 0x07},
        {3, 12, " ", 0x70},
        {25, 80, "╛", 0x03}}},
      {"24-bit colour",
       {kUtf8, "COLORTERM=truecolor"},
       {{1, 1, "╒", 0x03}, {2, 10, "D", 0x1E}, {3, 10, "☺", 0x8F}, {3, 12, " ", 0x70}}},
      {"monochrome",
       {kUtf8, "NO_COLOR=1"},
       {{1, 1, "╒", 0x07},
        {2, 10, "D", 0x07, true, true},
        {3, 10, "☺", 0x87, true, false},
        {3, 12, " ", 0x07, false, true},
        {3, 14, "m", 0x07, true, false}}},
      {"ASCII locale",
       {"LANG=C"},
       {{1, 1, "+", 0x03},
        {1, 2, "=", 0x03},
        {2, 1, "|", 0x03},
        {2, 3, "#", 0x03},
        {3, 10, "?", 0x8F},
        {3, 11, "?", 0x07},
        {25, 80, "+", 0x03}}},
  };
  for (const auto& mode : modes) {
    TmuxSession tmux(ShellQuote(kDemo), 80, 25, mode.env);
    ASSERT_TRUE(tmux.WaitForText("Press keys")) << mode.what << "\n" << tmux.Screen();
    const auto cells = tmux.Cells();
    ASSERT_GE(cells.size(), 25u) << mode.what;
    for (const Expect& e : mode.cells) {
      ASSERT_GE(cells[e.row - 1].size(), static_cast<size_t>(e.col)) << mode.what;
      const auto& cell = cells[e.row - 1][e.col - 1];
      EXPECT_EQ(cell.glyph, e.glyph) << mode.what << " row " << e.row << " col " << e.col;
      EXPECT_EQ(int(cell.attr), int(e.attr)) << mode.what << " row " << e.row << " col " << e.col;
      EXPECT_EQ(cell.bold, e.bold) << mode.what << " row " << e.row << " col " << e.col;
      EXPECT_EQ(cell.reverse, e.reverse) << mode.what << " row " << e.row << " col " << e.col;
    }
  }
}

TEST(TerminalInTmux, KeysAsTmuxSendsThem) {
  REQUIRE_TMUX();
  TmuxSession tmux(ShellQuote(kDemo), 80, 25, {kUtf8});
  ASSERT_TRUE(tmux.WaitForText("Press keys"));
  const struct {
    std::string key;  // a tmux key name, or literal text after "="
    const char* code;
  } keys[] = {
      {"Home", "00 47"},   {"End", "00 4F"},     {"Left", "00 4B"},   {"Right", "00 4D"},
      {"C-Left", "00 73"}, {"C-Right", "00 74"}, {"BSpace", "08 00"}, {"DC", "00 53"},
      {"IC", "00 52"},     {"C-r", "12 00"},     {"Escape", "1B 00"}, {"Enter", "0D 00"},
      {"C-j", "0A 00"},    {"Up", "00 48"},      {"F1", "00 3B"},     {"Tab", "09 00"},
      {"=é", "82 00"},     {"=Ä", "8E 00"},      {"=€", "00 FF"},     {"=x", "78 00"},
  };
  int count = 0;
  for (const auto& k : keys) {
    if (k.key[0] == '=') {
      tmux.SendText(k.key.substr(1));
    } else {
      tmux.SendKeys({k.key});
    }
    const std::string want = "key " + std::to_string(++count) + ": " + k.code;
    ASSERT_TRUE(tmux.WaitForText(want)) << k.key << " should give " << k.code << "\n"
                                        << tmux.Screen();
  }
}

// Every way out gives the terminal back; a normal end leaves the screen and puts the
// shell's next line on row 22.
TEST(TerminalInTmux, EndsGiveTheTerminalBack) {
  REQUIRE_TMUX();
  const struct {
    const char* key;
    const char* status;
  } ends[] = {{"q", "status=7"}, {"C-c", "status=255"}};
  for (const auto& end : ends) {
    Running run;
    EXPECT_NE(run.tmux.SttyState(), run.before) << "the demo should have made it raw";
    EXPECT_EQ(run.tmux.Format("#{wrap_flag} #{cursor_flag}"), "0 0");
    run.tmux.SendKeys({end.key});
    ASSERT_TRUE(run.tmux.WaitForText(end.status)) << run.tmux.Screen();
    const auto lines = run.tmux.Lines();
    EXPECT_EQ(lines.at(21).rfind(end.status, 0), 0u) << run.tmux.Screen();
    EXPECT_EQ(lines.at(0).rfind("╒═", 0), 0u) << "the screen stays, as on DOS";
    run.ExpectRestored();
  }
}

TEST(TerminalInTmux, FatalSignalsRestoreAndKillAsTheSignalDoes) {
  REQUIRE_TMUX();
  // (SIGINT takes the same way; it is left out here because bash ends itself when its
  // foreground job dies of SIGINT, so the wrapper could not report it.)
  const struct {
    int sig;
    const char* status;
  } signals[] = {{SIGTERM, "status=143"},
                 {SIGHUP, "status=129"},
                 {SIGQUIT, "status=131"},
                 {SIGPIPE, "status=141"}};
  for (const auto& s : signals) {
    Running run;
    ASSERT_GT(run.pid, 0);
    kill(run.pid, s.sig);
    ASSERT_TRUE(run.tmux.WaitForText(s.status)) << s.sig << "\n" << run.tmux.Screen();
    run.ExpectRestored();
  }
}

TEST(TerminalInTmux, HeldSignalWaitsUntilReleased) {
  REQUIRE_TMUX();
  Running run;
  ASSERT_GT(run.pid, 0);
  run.tmux.SendKeys({"w"});
  ASSERT_TRUE(run.tmux.WaitForText("held"));
  kill(run.pid, SIGTERM);
  run.tmux.SendKeys({"x"});
  ASSERT_TRUE(run.tmux.WaitForText("key 2: 78 00")) << "still running while held";
  run.tmux.SendKeys({"r"});
  ASSERT_TRUE(run.tmux.WaitForText("status=143")) << run.tmux.Screen();
  run.ExpectRestored();
}

TEST(TerminalInTmux, StopGivesTheTerminalBackAndContinueTakesItAgain) {
  REQUIRE_TMUX();
  Running run;
  ASSERT_GT(run.pid, 0);
  const std::string raw = run.tmux.SttyState();
  kill(run.pid, SIGTSTP);
  ASSERT_TRUE(run.tmux.WaitForText("stopped")) << run.tmux.Screen();
  EXPECT_EQ(run.tmux.Format("#{wrap_flag} #{cursor_flag}"), "1 1");
  EXPECT_TRUE(WaitForStty(run.tmux, run.before, true)) << "stopped: the settings of before";
  run.tmux.SendKeys({"Enter"});  // the shell continues it in the foreground
  EXPECT_TRUE(WaitForStty(run.tmux, raw, true)) << "continued: raw again";
  run.tmux.SendKeys({"Home"});
  ASSERT_TRUE(run.tmux.WaitForText("key 1: 00 47")) << run.tmux.Screen();
  EXPECT_TRUE(run.tmux.WaitForText("Demo"));
  run.tmux.SendKeys({"q"});
  ASSERT_TRUE(run.tmux.WaitForText("status=7"));
  run.ExpectRestored();
}

TEST(TerminalInTmux, TooSmallWhileRunningShowsANoticeUntilLargeEnough) {
  REQUIRE_TMUX();
  TmuxSession tmux(ShellQuote(kDemo), 80, 25, {kUtf8});
  ASSERT_TRUE(tmux.WaitForText("Press keys"));
  tmux.Resize(70, 20);
  ASSERT_TRUE(tmux.WaitForText("Terminal too small")) << tmux.Screen();
  tmux.Resize(80, 25);
  ASSERT_TRUE(tmux.WaitForText("Press keys")) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("too small"), std::string::npos);
  tmux.SendKeys({"End"});
  ASSERT_TRUE(tmux.WaitForText("key 1: 00 4F")) << tmux.Screen();
  const auto cells = tmux.Cells();
  EXPECT_EQ(cells.at(24).at(79).glyph, "╛") << "drawn again in full";
}

TEST(TerminalInTmux, RefusesATerminalSmallerThanTheScreen) {
  REQUIRE_TMUX();
  TmuxSession tmux(ShellQuote(kDemo) + "; echo status=$?; exec sleep 600", 70, 20, {kUtf8});
  ASSERT_TRUE(tmux.WaitForText("status=16")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("80x25 is needed"), std::string::npos) << tmux.Screen();
}

TEST(TerminalWithoutTty, RefusesWithOneLineAndExitCode16) {
  testsupport::TempDir dir;
  const std::string err = dir / "err";
  const struct {
    const char* what;
    std::string redirect;
  } cases[] = {
      {"no terminal at all", " < /dev/null > /dev/null 2> "},
      {"output to a file", " > " + ShellQuote(dir / "out") + " 2> "},
  };
  for (const auto& c : cases) {
    const int rc = std::system((ShellQuote(kDemo) + c.redirect + ShellQuote(err)).c_str());
    ASSERT_TRUE(WIFEXITED(rc)) << c.what;
    EXPECT_EQ(WEXITSTATUS(rc), 16) << c.what;
    std::ifstream in(err);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "terminal_demo: standard input and output must be a terminal\n") << c.what;
  }
}

}  // namespace
