// A program running in a real terminal emulator: tmux, on a server of its own, one pane of
// a given size. Keys are sent as tmux names them ("Home", "C-Left", "Escape") or as literal
// text; the screen is read back as text or cell by cell with the PC attribute each cell
// shows. The pane stays after its command ends, so that its exit status can be read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace testsupport {

struct ShownCell {
  std::string glyph = " ";  // UTF-8
  uint8_t attr = 7;         // PC attribute: foreground, background << 4, blink << 7
  bool bold = false;
  bool reverse = false;
};

class TmuxSession {
 public:
  // Runs command through sh -c. env entries are "NAME=value" to set and "-NAME" to unset;
  // NO_COLOR, COLORTERM, DOSBOX_CONF and the locale variables of the test's own environment
  // are unset unless given, so that the pane does not depend on who runs the tests.
  TmuxSession(const std::string& command, int cols, int rows,
              const std::vector<std::string>& env = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  static bool Available();

  void SendKeys(const std::vector<std::string>& names);
  void SendText(const std::string& literal);
  // The bytes exactly as given, as a terminal would send them (send-keys -H).
  void SendBytes(const std::string& bytes);
  // The bytes as one paste of the terminal, however many (paste-buffer, no LF replaced).
  void Paste(const std::string& bytes);
  void Resize(int cols, int rows);

  // Polls the screen until the text appears anywhere on it; false after the deadline.
  bool WaitForText(const std::string& text, int timeoutMs = 5000);
  // Polls until the pane's command has ended; false after the deadline.
  bool WaitForExit(int& status, int timeoutMs = 5000);

  std::vector<std::string> Lines();  // the rows as UTF-8 text
  std::string Screen();              // the rows joined with '\n'
  std::vector<std::vector<ShownCell>> Cells();
  // The screen as "capture-pane -e" gives it: the text with the SGR sequences of its cells.
  std::string Capture();

  // A tmux format of the pane ("#{cursor_flag}", "#{wrap_flag}", "#{cursor_y}" ...).
  std::string Format(const std::string& format);
  // The settings of the pane's terminal, as "stty -g" gives them.
  std::string SttyState();

 private:
  std::string Run(const std::string& args, int* status = nullptr);

  std::string socket_;
  std::string configPath_;
};

// SGR output of "capture-pane -e" turned into cells with PC attributes; exposed for tests.
std::vector<std::vector<ShownCell>> ParseCapture(const std::string& capture);

}  // namespace testsupport
