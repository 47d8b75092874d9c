// One of the built installers running in a real terminal emulator (tmux, its own server),
// against a fixture executable on a temporary drive C:. A small wrapper shell in the pane
// records the terminal's settings before and after the program, and the exit status as the
// shell reports it (128 + n after signal n); it stays alive afterwards so that the screen
// the program left can still be read.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/block_layouts.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace e2e {

using testsupport::Bytes;

struct Installer {
  const char* binary;      // the built program
  const char* targetName;  // "ZOV.EXE"
  std::array<uint8_t, 9> id;
  const std::vector<FieldSpan>* layout;
  const char* title;
  const char* abortMessage;
};
const Installer& Lister();
const Installer& Compiler();

// The screen at one moment, cell by cell, rows and columns from 1.
class Shot {
 public:
  explicit Shot(std::vector<std::vector<testsupport::ShownCell>> cells)
      : cells_(std::move(cells)) {}
  std::string Text(int row, int col, int count) const;  // UTF-8
  uint8_t Attr(int row, int col) const { return Cell(row, col).attr; }
  bool Bold(int row, int col) const { return Cell(row, col).bold; }
  bool Reverse(int row, int col) const { return Cell(row, col).reverse; }
  // The first row that holds the text, 0 when none does.
  int RowOf(const std::string& text) const;

 private:
  testsupport::ShownCell Cell(int row, int col) const;
  std::vector<std::vector<testsupport::ShownCell>> cells_;
};

struct PaneOptions {
  std::vector<std::string> env;  // "NAME=value", after the defaults, so they win
  int cols = 80;
  int rows = 25;
  std::string redirect;      // shell redirections of the program ("</dev/null")
  std::string launcher;      // words before the program ("prlimit --fsize=2365 --")
  std::string startIn;       // the host directory the program starts in; empty: the root of C:
  bool dosVariables = true;  // DOSDRIVE_x of the drives and an empty DOSPATH; off: env alone
};

class InstallerPane {
 public:
  static constexpr size_t ExeSize = 6000;
  static constexpr size_t PatchOffset = 2345;
  static constexpr std::time_t OldStamp = 946684800;  // 2000-01-01: a rewrite shows

  explicit InstallerPane(const Installer& installer);
  ~InstallerPane();

  // Before Start. The block the target holds, a random filler behind its id at first.
  Bytes record;
  // The host directory of a drive, made and mapped on first use (C: always is).
  std::string Drive(char letter);
  std::string Host(char letter, const std::string& relative) {
    return Drive(letter) + "/" + relative;
  }
  // The whole target file, instead of one made from the record at PatchOffset.
  void SetTargetImage(const Bytes& image) { image_ = image; }
  void NoTarget() { noTarget_ = true; }
  void SetTargetMode(unsigned mode) { mode_ = mode; }

  // Writes the target and starts the program in C:\ of a pane of the given size.
  void Start(const PaneOptions& options = {});

  testsupport::TmuxSession& Pane() { return *pane_; }
  void Keys(const std::vector<std::string>& names) { pane_->SendKeys(names); }
  void Text(const std::string& literal) { pane_->SendText(literal); }
  // Polls the screen for the text; the failure shows the screen.
  testing::AssertionResult WaitFor(const std::string& text, int timeoutMs = 10000);
  // Polls until the text stands at row, column (from 1).
  testing::AssertionResult WaitForAt(int row, int col, const std::string& text,
                                     int timeoutMs = 10000);
  // Waits for a message in the message area, checks its attribute (-1: any), and presses a
  // key, which ends it at once.
  testing::AssertionResult CutMessage(const std::string& text, int attr);

  // The screen now.
  Shot Snap() { return Shot(pane_->Cells()); }
  std::string TextAt(int row, int col, int count) { return Snap().Text(row, col, count); }
  uint8_t AttrAt(int row, int col) { return Snap().Attr(row, col); }
  // Polls until the condition on the screen holds; the failure names what and shows it.
  testing::AssertionResult WaitUntil(const std::function<bool(const Shot&)>& condition,
                                     const std::string& what, int timeoutMs = 10000);
  // The cursor's row and column (from 1) and whether it shows.
  int CursorRow();
  int CursorCol();
  std::string Screen() { return pane_->Screen(); }

  // Polls until the program has ended and gives its exit status as the shell saw it.
  testing::AssertionResult WaitForEnd(int& status, int timeoutMs = 10000);
  int Pid();  // the program's process id
  std::string Stderr();
  // The terminal as the program found it: the same stty settings, autowrap on, cursor on.
  void ExpectTerminalRestored();

  std::string TargetPath() { return Host('C', installer_.targetName); }
  Bytes FileAfter();
  Bytes StoredBlock();
  // The target is as it was, bytes and time stamp.
  void ExpectUntouched();
  // The block is expected field by field, and nothing else in the file changed.
  void ExpectStored(const Bytes& expected);
  // The program ends with status and leaves the target and the terminal as they were.
  void ExpectEndedUntouched(int expectedStatus);
  // The program ends with 0, having stored the expected block, the terminal as it was.
  void ExpectEndedStoring(const Bytes& expected);
  // The program refuses to start: 16 and one line on standard error that holds reason,
  // the screen never taken, target and terminal as they were.
  void ExpectRefusedAtStart(const std::string& reason);

 private:
  std::string RunFile(const std::string& name) { return run_ + "/" + name; }
  void MapDrive(char letter);

  const Installer& installer_;
  testsupport::TempDir dir_;
  std::string run_;
  std::array<bool, 26> mapped_{};
  Bytes image_;
  Bytes before_;
  int64_t stampBefore_ = 0;
  bool noTarget_ = false;
  unsigned mode_ = 0644;
  std::unique_ptr<testsupport::TmuxSession> pane_;
};

// Skips the test when tmux is missing.
#define E2E_REQUIRE_TMUX()                                                 \
  do {                                                                     \
    if (!testsupport::TmuxSession::Available()) GTEST_SKIP() << "no tmux"; \
  } while (0)

}  // namespace e2e
