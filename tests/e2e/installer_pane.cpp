/*
 * Runs one installer inside a tmux pane against a fixture target in a temporary directory, then
 * judges the result from files and the captured screen. Setup calls fill the record, drives and
 * target options; Start writes the target, two small shell scripts and the environment, and opens
 * the pane. The scripts leave the pid, stderr, terminal settings and exit status in the run
 * directory, and the waiting methods poll those files or fresh screen captures. The final checks
 * compare the target with the bytes and time stamp remembered by Start, so they need Start first
 * and the program's end before them.
 */
#include "tests/e2e/installer_pane.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/fixture_exe.h"

namespace e2e {
namespace {

using testsupport::ShellQuote;

// The steady clock keeps a timeout from stretching or shrinking when the system time is changed.
bool Expired(std::chrono::steady_clock::time_point deadline) {
  return std::chrono::steady_clock::now() > deadline;
}

std::chrono::steady_clock::time_point After(int ms) {
  return std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
}

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

// A file that cannot be opened reads as empty, which lets callers poll for files not yet written.
// Trailing line ends are dropped, so a one-line file compares without its newline.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

}  // namespace

// The static lives until the process ends, which matters because InstallerPane keeps only a
// reference to it.
const Installer& Lister() {
  static const Installer installer{ZOVCFG_BINARY,
                                   "ZOV.EXE",
                                   testsupport::ZovId,
                                   &zov::Layout(),
                                   "ZOVCFG V  1.10  Quillomat Installation",
                                   "ZOVCFG aborted, no changes made !"};
  return installer;
}

const Installer& Compiler() {
  static const Installer installer{ZOKCFG_BINARY,
                                   "ZOK.EXE",
                                   testsupport::ZokId,
                                   &zok::Layout(),
                                   "ZOKCFG V  1.10  Lister/Compiler (ZOK) Installation",
                                   "ZOKCFG aborted, no changes made !"};
  return installer;
}

// The block ends where the layout's last field ends, so the layout must be non-empty with its
// furthest field last: offset 100 and size 5 give a record of 105 bytes. The record is built from
// the parameter because installer_ is declared after it and is not yet bound.
InstallerPane::InstallerPane(const Installer& installer)
    : record(testsupport::MakeRecord(
          installer.id, installer.layout->back().offset + installer.layout->back().size)),
      installer_(installer),
      run_(dir_ / "run") {
  testsupport::MakeDirs(run_);
  Drive('C');
}

InstallerPane::~InstallerPane() = default;

// The letter must be 'A' to 'Z', since it indexes mapped_ directly: 'C' marks entry 2.
void InstallerPane::MapDrive(char letter) {
  testsupport::MakeDirs(dir_ / std::string(1, letter));
  mapped_[static_cast<size_t>(letter - 'A')] = true;
}

// A drive first used after Start still gets its directory, but the running program has no variable
// for it, because Start reads mapped_ once.
std::string InstallerPane::Drive(char letter) {
  if (!mapped_[static_cast<size_t>(letter - 'A')]) MapDrive(letter);
  return dir_ / std::string(1, letter);
}

void InstallerPane::Start(const PaneOptions& options) {
  if (!noTarget_) {
    // Kept in before_ as the reference for the later comparisons, so changes to record must be
    // made before this point.
    before_ = image_.empty() ? testsupport::MakeExe(ExeSize, PatchOffset, record) : image_;
    testsupport::WriteFile(TargetPath(), before_);
    // Must follow the write, which would itself set a current time stamp. The old stamp makes even
    // a rewrite with identical bytes visible.
    testsupport::SetMtime(TargetPath(), OldStamp);
    testsupport::SetMode(TargetPath(), mode_);
    stampBefore_ = testsupport::MtimeNs(TargetPath());
  }
  const std::string run = ShellQuote(run_);
  // The shell writes its own process id and then execs, so the program takes over that id as long
  // as any launcher execs it in turn.
  testsupport::WriteText(RunFile("program.sh"),
                         "echo $$ > " + ShellQuote(RunFile("pid")) + "\nexec " + options.launcher +
                             " " + ShellQuote(installer_.binary) + " " + options.redirect + "\n");
  // The status is written under a temporary name and renamed last. Once "status" exists, it is
  // complete and stty.after has been written too. The closing sleep keeps the pane open for
  // reading the final screen.
  testsupport::WriteText(
      RunFile("run.sh"),
      "stty -g > " + ShellQuote(RunFile("stty.before")) + "\n" + "sh " +
          ShellQuote(RunFile("program.sh")) + " 2> " + ShellQuote(RunFile("stderr")) + "\n" +
          "echo $? > " + ShellQuote(RunFile("status.tmp")) + "\n" + "stty -g > " +
          ShellQuote(RunFile("stty.after")) + "\n" + "mv " + ShellQuote(RunFile("status.tmp")) +
          " " + ShellQuote(RunFile("status")) + "\n" + "exec sleep 600\n");

  std::vector<std::string> env = {"LANG=C.UTF-8", "TERM=tmux-256color"};
  if (options.dosVariables) env.push_back("DOSPATH=");
  for (int i = 0; i < 26 && options.dosVariables; ++i) {
    if (mapped_[static_cast<size_t>(i)]) {
      const char letter = static_cast<char>('A' + i);
      env.push_back(std::string("DOSDRIVE_") + letter + "=" + (dir_ / std::string(1, letter)));
    }
  }
  // Appended last so that a test's own values win over the defaults above.
  env.insert(env.end(), options.env.begin(), options.env.end());
  pane_ = std::make_unique<testsupport::TmuxSession>(
      "cd " + ShellQuote(options.startIn.empty() ? Drive('C') : options.startIn) + " && exec sh " +
          ShellQuote(RunFile("run.sh")),
      options.cols, options.rows, env);
}

testing::AssertionResult InstallerPane::WaitFor(const std::string& text, int timeoutMs) {
  if (pane_->WaitForText(text, timeoutMs)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "\"" << text << "\" never showed; the screen:\n"
                                     << Screen() << "stderr: " << Stderr();
}

testing::AssertionResult InstallerPane::WaitForAt(int row, int col, const std::string& text,
                                                  int timeoutMs) {
  int count = 0;  // characters, not bytes
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "█" is three bytes but counts
  // as one.
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return WaitUntil([&](const Shot& shot) { return shot.Text(row, col, count) == text; },
                   "\"" + text + "\" at " + std::to_string(row) + "," + std::to_string(col),
                   timeoutMs);
}

testing::AssertionResult InstallerPane::CutMessage(const std::string& text, int attr) {
  auto shown = WaitForAt(23, 21, text);
  if (!shown) return shown;
  // Read before the key is sent, because the key removes the message and its colour with it.
  const uint8_t seen = AttrAt(23, 21);
  Keys({"Space"});
  // The message area is blank again once the key has ended it.
  auto gone = WaitForAt(23, 21, std::string(text.size(), ' '));
  if (!gone) return gone;
  if (attr >= 0 && seen != attr) {
    return testing::AssertionFailure()
           << "\"" << text << "\" shown in attribute " << int(seen) << ", not " << int(attr);
  }
  return testing::AssertionSuccess();
}

testsupport::ShownCell Shot::Cell(int row, int col) const {
  // A cell the capture does not reach shows as a blank in an attribute no program writes.
  if (row < 1 || static_cast<size_t>(row) > cells_.size()) return {" ", 0xFF};
  const auto& line = cells_[static_cast<size_t>(row - 1)];
  if (col < 1 || static_cast<size_t>(col) > line.size()) return {" ", 0xFF};
  return line[static_cast<size_t>(col - 1)];
}

// Columns beyond the captured line come back as blanks, so a short line still compares equal to a
// padded one.
std::string Shot::Text(int row, int col, int count) const {
  std::string text;
  for (int c = col; c < col + count; ++c) text += Cell(row, c).glyph;
  return text;
}

// Rows are searched one at a time, so text wrapped across two rows is not found.
int Shot::RowOf(const std::string& text) const {
  for (int row = 1; row <= static_cast<int>(cells_.size()); ++row) {
    if (Text(row, 1, static_cast<int>(cells_[static_cast<size_t>(row - 1)].size())).find(text) !=
        std::string::npos) {
      return row;
    }
  }
  return 0;
}

// The condition is tested before the deadline, so it runs at least once even with a timeout of 0.
// Each attempt takes a new capture, and one attempt sees a single consistent Shot.
testing::AssertionResult InstallerPane::WaitUntil(const std::function<bool(const Shot&)>& condition,
                                                  const std::string& what, int timeoutMs) {
  const auto deadline = After(timeoutMs);
  for (;;) {
    if (condition(Snap())) return testing::AssertionSuccess();
    if (Expired(deadline)) break;
    Pause();
  }
  return testing::AssertionFailure() << what << " never came; the screen:\n" << Screen();
}

// tmux counts cursor positions from 0, while the screen methods here count from 1.
int InstallerPane::CursorRow() { return std::stoi(pane_->Format("#{cursor_y}")) + 1; }
int InstallerPane::CursorCol() { return std::stoi(pane_->Format("#{cursor_x}")) + 1; }

testing::AssertionResult InstallerPane::WaitForEnd(int& status, int timeoutMs) {
  const auto deadline = After(timeoutMs);
  while (!testsupport::Exists(RunFile("status"))) {
    if (Expired(deadline)) {
      return testing::AssertionFailure() << "the program did not end; the screen:\n" << Screen();
    }
    Pause();
  }
  status = std::stoi(ReadText(RunFile("status")));
  return testing::AssertionSuccess();
}

// Polls for content and not for existence, since the shell's redirection creates the file before
// echo fills it.
int InstallerPane::Pid() {
  const auto deadline = After(10000);
  while (ReadText(RunFile("pid")).empty() && !Expired(deadline)) Pause();
  return std::stoi(ReadText(RunFile("pid")));
}

std::string InstallerPane::Stderr() { return ReadText(RunFile("stderr")); }

void InstallerPane::ExpectTerminalRestored() {
  const std::string before = ReadText(RunFile("stty.before"));
  // Without this, two missing files would both read as empty and pass as equal.
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(ReadText(RunFile("stty.after")), before) << "terminal settings not put back";
  EXPECT_EQ(pane_->Format("#{wrap_flag}"), "1") << "autowrap left off";
  EXPECT_EQ(pane_->Format("#{cursor_flag}"), "1") << "cursor left hidden";
}

Bytes InstallerPane::FileAfter() { return testsupport::ReadFile(TargetPath()); }

Bytes InstallerPane::StoredBlock() {
  const Bytes after = FileAfter();
  // A target too short to hold the block is returned whole, which keeps the iterators below in
  // range.
  if (after.size() < PatchOffset + record.size()) return after;
  return Bytes(after.begin() + PatchOffset, after.begin() + PatchOffset + record.size());
}

void InstallerPane::ExpectUntouched() {
  if (noTarget_) {
    EXPECT_FALSE(testsupport::Exists(TargetPath())) << "a target was made";
    return;
  }
  EXPECT_TRUE(FileAfter() == before_) << "the target was written";
  EXPECT_EQ(testsupport::MtimeNs(TargetPath()), stampBefore_) << "the target's stamp changed";
}

void InstallerPane::ExpectEndedUntouched(int expectedStatus) {
  int status = -1;
  // A failed ASSERT leaves only this method; the calling test goes on unless it checks for fatal
  // failures.
  ASSERT_TRUE(WaitForEnd(status));
  EXPECT_EQ(status, expectedStatus) << Stderr();
  ExpectUntouched();
  ExpectTerminalRestored();
}

void InstallerPane::ExpectRefusedAtStart(const std::string& reason) {
  int status = -1;
  ASSERT_TRUE(WaitForEnd(status));
  EXPECT_EQ(status, 16);
  const std::string error = Stderr();
  EXPECT_NE(error.find(reason), std::string::npos) << error;
  // ReadText has already removed the final newline, so one found here means a second line.
  EXPECT_EQ(error.find('\n'), std::string::npos) << "more than one line: " << error;
  EXPECT_EQ(Snap().RowOf(installer_.title), 0) << "the screen was taken";
  ExpectUntouched();
  ExpectTerminalRestored();
}

void InstallerPane::ExpectEndedStoring(const Bytes& expected) {
  int status = -1;
  ASSERT_TRUE(WaitForEnd(status));
  EXPECT_EQ(status, 0) << Stderr();
  // The last line says where the settings went, the host file among it.
  const std::string error = Stderr();
  // Takes what follows the last newline, or everything if there is none: in "a\nb" the newline is
  // at 1, so the text from 2, "b", is used.
  const std::string last =
      error.substr(error.rfind('\n') == std::string::npos ? 0 : error.rfind('\n') + 1);
  const std::string command = std::filesystem::path(installer_.binary).filename();
  EXPECT_TRUE(last.starts_with(command + ": settings written into ") &&
              last.find(TargetPath()) != std::string::npos)
      << error;
  ExpectStored(expected);
  ExpectTerminalRestored();
}

void InstallerPane::ExpectStored(const Bytes& expected) {
  const Bytes stored = StoredBlock();
  ASSERT_EQ(stored.size(), expected.size());
  // Comparing by field lets a failure name the setting. The break limits the output to the first
  // wrong byte of a field, and bytes that no field covers are not compared.
  for (const FieldSpan& field : *installer_.layout) {
    for (size_t i = field.offset; i < field.offset + field.size; ++i) {
      if (stored[i] != expected[i]) {
        ADD_FAILURE() << field.name << ": byte " << i << " is " << int(stored[i]) << ", expected "
                      << int(expected[i]);
        break;
      }
    }
  }
  Bytes rest = FileAfter();
  ASSERT_EQ(rest.size(), before_.size());
  // Puts the original block back over the stored one, so any remaining difference lies outside it.
  // With a target image set by the test, this needs the image to hold record at PatchOffset.
  testsupport::Place(rest, PatchOffset, record);
  EXPECT_TRUE(rest == before_) << "bytes outside the block changed";
  EXPECT_NE(testsupport::MtimeNs(TargetPath()), stampBefore_) << "the target was not stamped";
}

}  // namespace e2e
