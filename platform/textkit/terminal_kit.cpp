#include "platform/textkit/terminal_kit.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>

#include "platform/textkit/ansi_writer.h"
#include "platform/textkit/cursor_addressing.h"
#include "platform/textkit/display_mode.h"
#include "platform/textkit/key_decoder.h"
#include "platform/textkit/signals.h"
#include "platform/textkit/terminal_modes.h"

namespace textkit {
namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;

bool gStarted = false;

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void RestoreAtExit() { RestoreTerminal(); }

class TerminalKit final : public TextKit {
 public:
  explicit TerminalKit(DisplayMode mode) : mode_(mode), writer_(mode) {}
  ~TerminalKit() override {
    RestoreTerminal();
    gStarted = false;
  }

  bool KeyWaiting() override;
  void Sound(Tone tone) override;
  void Delay(int ms) override;
  bool Monochrome() const override { return mode_.colour == ColourMode::Monochrome; }
  void HoldSignals(bool hold) override { HoldFatalSignals(hold); }
  void End() override;

 private:
  Key NextKey() override;
  void WaitForInput(int ms) override { Wait(ms); }
  void RowsScrolledUp(int top, int bottom, int lines) override {
    writer_.NoteScrollUp(top, bottom, lines);
  }

  enum class Woken { Input, Signal, Timeout };

  CursorState Cursor() const {
    return CursorState{cursorRow_, cursorCol_, cursorShape_, cursorVisible_};
  }
  void Present(std::string_view extra = {});
  bool HasKey();
  Woken Wait(int timeoutMs);
  void ReadInput();
  void SettleEscape();
  void HandleSignals();
  void WaitUntilLargeEnough();

  DisplayMode mode_;
  AnsiWriter writer_;
  KeyDecoder decoder_;
  bool gone_ = false;  // the terminal hung up while signals were held
};

// Writes what changed since the last time, after a resize or a stop everything. Since the
// last time another program may have written to the terminal, moved its cursor and set its
// colours: the writer takes neither as known.
void TerminalKit::Present(std::string_view extra) {
  HandleSignals();
  writer_.OthersMayHaveWritten();
  std::string bytes = writer_.Present(cells_, Cursor());
  bytes += extra;
  if (!bytes.empty()) WriteAll(kOut, bytes);
}

void TerminalKit::HandleSignals() {
  const SignalEvents events = TakeSignalEvents();
  if (events.continued) ResumeRawMode();
  if (events.continued || events.resized) {
    writer_.Invalidate();
    WaitUntilLargeEnough();
  }
}

// While the terminal is smaller than the PC screen, a notice says so; the screen is drawn
// again once it is large enough.
void TerminalKit::WaitUntilLargeEnough() {
  while (!LargeEnough(QuerySize(kOut))) {
    WriteAll(kOut, std::string("\x1b[0m\x1b[H\x1b[2J") + (mode_.hidesCursor ? "\x1b[?25l" : "") +
                       "Terminal too small: 80x25 needed");
    writer_.Invalidate();
    pollfd pfd{SignalWakeFd(), POLLIN, 0};
    poll(&pfd, 1, -1);
    const SignalEvents events = TakeSignalEvents();
    if (events.continued) ResumeRawMode();
  }
}

// Ctrl-L has no meaning at a question or in a field: as in every full-screen terminal
// program it draws the whole screen again, from the cells, which it leaves as they are, for
// when another program has written over it. It never reaches the program as a key.
constexpr Key Redraw = Char(0x0C);

// Whether a key is there, after the redraws queued first have been taken. Input already
// there is read first: a paste of Ctrl-Ls draws the screen once, not once for every read.
bool TerminalKit::HasKey() {
  bool redraw = false;
  for (;;) {
    while (decoder_.HasKey() && decoder_.NextKey() == Redraw) {
      decoder_.TakeKey();
      writer_.Invalidate();
      redraw = true;
    }
    if (!redraw || decoder_.HasKey() || gone_ || Wait(0) != Woken::Input) break;
  }
  return decoder_.HasKey();
}

// Waits for input or a noted signal; input is read into the decoder.
TerminalKit::Woken TerminalKit::Wait(int timeoutMs) {
  pollfd fds[2] = {{kIn, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
  const int n = poll(fds, 2, timeoutMs);
  if (n < 0) return Woken::Signal;  // EINTR: a handler ran
  if (n == 0) return Woken::Timeout;
  if (fds[1].revents != 0) {
    Present();  // handles the signal, drawing again if needed
    return Woken::Signal;
  }
  ReadInput();
  return Woken::Input;
}

void TerminalKit::ReadInput() {
  char buffer[256];
  const ssize_t n = read(kIn, buffer, sizeof buffer);
  if (n > 0) {
    decoder_.Feed(std::string_view(buffer, static_cast<size_t>(n)));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    // The terminal is gone: end as on a hang-up. While signals are held that waits, and the
    // keys read meanwhile are Ctrl-Break, so that the program ends its own way.
    raise(SIGHUP);
    gone_ = true;
  }
}

// Bytes that may start a sequence wait for the rest until no byte has come for the escape
// wait; a long control string that keeps arriving is read to its end. Keys decoded meanwhile
// are given out first, so that no more input is read than one read's worth of keys.
void TerminalKit::SettleEscape() {
  int64_t deadline = NowMs() + EscapeWaitMs;
  while (decoder_.Waiting() && !HasKey() && !gone_) {
    const int64_t left = deadline - NowMs();
    if (left <= 0) {
      decoder_.Timeout();
      break;
    }
    const Woken woken = Wait(static_cast<int>(left));
    if (woken == Woken::Timeout) decoder_.Timeout();
    if (woken == Woken::Input) deadline = NowMs() + EscapeWaitMs;
  }
}

Key TerminalKit::NextKey() {
  for (;;) {
    if (HasKey()) return decoder_.TakeKey();
    if (gone_) return CtrlBreak;
    Present();
    if (decoder_.Waiting()) {
      SettleEscape();
    } else {
      Wait(-1);
    }
  }
}

// Cheap while keys are queued: a flood asks this for every key it refuses.
bool TerminalKit::KeyWaiting() {
  if (HasKey()) return true;
  Present();
  while (!HasKey() && !gone_ && Wait(0) != Woken::Timeout) {
  }
  if (decoder_.Waiting()) SettleEscape();
  return HasKey() || gone_;
}

void TerminalKit::Sound(Tone tone) {
  Present(tone.hz > 0 ? "\a" : "");
  Delay(tone.ms);
}

void TerminalKit::Delay(int ms) {
  Present();
  const int64_t deadline = NowMs() + ms;
  for (int64_t left = ms; left > 0; left = deadline - NowMs()) {
    pollfd pfd{SignalWakeFd(), POLLIN, 0};
    if (poll(&pfd, 1, static_cast<int>(left)) > 0) Present();
  }
}

void TerminalKit::End() {
  CursorState cursor = Cursor();
  cursor.visible = true;
  HandleSignals();
  WriteAll(kOut, writer_.Present(cells_, cursor));
  RestoreTerminal();
  // The shell's prompt starts on a new line, as DOS's command interpreter does.
  WriteAll(kOut, "\r\n");
}

}  // namespace

std::unique_ptr<TextKit> StartTerminal(std::string& error) {
  if (!isatty(kIn) || !isatty(kOut)) {
    error = "standard input and output must be a terminal";
    return nullptr;
  }
  const std::vector<std::string> terminfo =
      TerminfoFolders(std::getenv("TERMINFO"), std::getenv("HOME"), std::getenv("TERMINFO_DIRS"));
  const std::string dumb = MissingCursorAddressing(std::getenv("TERM"), terminfo);
  if (!dumb.empty()) {
    error = dumb +
            ": the dialog needs TERM to name a terminal that can place the cursor and show 80x25 "
            "(xterm-256color, screen, linux, ...); --show, --get, --set and --apply need none";
    return nullptr;
  }
  const TerminalSize size = QuerySize(kOut);
  if (!LargeEnough(size)) {
    error = TooSmallReason(size);
    return nullptr;
  }
  if (gStarted) {
    error = "the terminal is already in use";
    return nullptr;
  }
  const char* term = std::getenv("TERM");
  const DisplayMode mode =
      FitToTerminal(DetectDisplayMode(), ReadTerminalAbilities(term, terminfo), term);
  UseTerminalModes(mode.hidesCursor, mode.cursorShapes, mode.setsScrollRegion);
  if (!InstallSignalHandlers(error) || !EnterRawMode(kIn, kOut, error)) return nullptr;
  static const bool registered = std::atexit(RestoreAtExit) == 0;
  (void)registered;
  gStarted = true;
  return std::make_unique<TerminalKit>(mode);
}

}  // namespace textkit
