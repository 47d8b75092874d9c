// The text kit in the Windows console: the 80 x 25 cells drawn with WriteConsoleOutputW at the
// window's top-left corner, keys read with ReadConsoleInputW, and the console's modes, cursor
// and the contents under the screen given back on every way out.
#include "platform/textkit/terminal_kit.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <vector>

#include "platform/cp437/codepage.h"
#include "platform/textkit/console_events_windows.h"
#include "platform/textkit/console_keys_windows.h"
#include "platform/textkit/signals.h"

namespace textkit {
namespace {

// What the console had before the kit took it.
struct Saved {
  HANDLE in = INVALID_HANDLE_VALUE;
  HANDLE out = INVALID_HANDLE_VALUE;
  DWORD inMode = 0;
  DWORD outMode = 0;
  CONSOLE_CURSOR_INFO cursor{};
  COORD cursorAt{};
  SMALL_RECT area{};  // the 80 x 25 cells under the screen, in buffer coordinates
  std::vector<CHAR_INFO> contents;
};

Saved gSaved;
std::atomic<bool> gHeld{false};

void Restore() {
  if (!gHeld.exchange(false)) return;
  SMALL_RECT area = gSaved.area;
  WriteConsoleOutputW(gSaved.out, gSaved.contents.data(), COORD{ScreenCols, ScreenRows},
                      COORD{0, 0}, &area);
  SetConsoleCursorInfo(gSaved.out, &gSaved.cursor);
  SetConsoleCursorPosition(gSaved.out, gSaved.cursorAt);
  SetConsoleMode(gSaved.in, gSaved.inMode);
  SetConsoleMode(gSaved.out, gSaved.outMode);
}

void RestoreAtExit() { Restore(); }

// A crash gives the console back before Windows reports it.
LONG WINAPI OnCrash(EXCEPTION_POINTERS*) {
  Restore();
  return EXCEPTION_CONTINUE_SEARCH;
}

// The console has no blinking: the blink bit would show as a bright background, so it is
// dropped and blinking text stands still in its colours. Otherwise the console's attribute
// bits are the PC's.
WORD ConsoleAttribute(uint8_t attr) { return static_cast<WORD>(attr & 0x7F); }

class ConsoleKit final : public TextKit {
 public:
  ~ConsoleKit() override {
    SetConsoleRestore(nullptr);
    Restore();
  }

  bool KeyWaiting() override;
  void Sound(Tone tone) override;
  void Delay(int ms) override;
  bool Monochrome() const override { return false; }
  void HoldSignals(bool hold) override { HoldFatalSignals(hold); }
  void End() override;

 private:
  Key NextKey() override;
  void WaitForInput(int ms) override { Wait(ms); }
  void Present();
  // Waits up to ms (-1: for ever) for input or a Ctrl-Break and queues the keys; false when
  // nothing came.
  bool Wait(int ms);

  std::deque<Key> keys_;
};

void ConsoleKit::Present() {
  CHAR_INFO cells[ScreenRows * ScreenCols];
  for (int r = 0; r < ScreenRows; ++r) {
    for (int c = 0; c < ScreenCols; ++c) {
      CHAR_INFO& out = cells[r * ScreenCols + c];
      out.Char.UnicodeChar = static_cast<WCHAR>(cp437::Glyph(cells_[r][c].ch));
      out.Attributes = ConsoleAttribute(cells_[r][c].attr);
    }
  }
  SMALL_RECT area = gSaved.area;
  WriteConsoleOutputW(gSaved.out, cells, COORD{ScreenCols, ScreenRows}, COORD{0, 0}, &area);
  CONSOLE_CURSOR_INFO cursor = gSaved.cursor;
  if (cursorShape_ == CursorShape::Underline) cursor.dwSize = 25;
  if (cursorShape_ == CursorShape::Block) cursor.dwSize = 100;
  cursor.bVisible = cursorVisible_;
  SetConsoleCursorInfo(gSaved.out, &cursor);
  SetConsoleCursorPosition(gSaved.out, COORD{static_cast<SHORT>(gSaved.area.Left + cursorCol_ - 1),
                                             static_cast<SHORT>(gSaved.area.Top + cursorRow_ - 1)});
}

bool ConsoleKit::Wait(int ms) {
  HANDLE handles[2] = {gSaved.in, static_cast<HANDLE>(BreakEvent())};
  const DWORD woken =
      WaitForMultipleObjects(2, handles, FALSE, ms < 0 ? INFINITE : static_cast<DWORD>(ms));
  if (TakeBreak()) keys_.push_back(CtrlBreak);
  if (woken != WAIT_OBJECT_0) return !keys_.empty();
  INPUT_RECORD records[64];
  DWORD count = 0;
  if (!ReadConsoleInputW(gSaved.in, records, 64, &count)) {
    // The console is gone: the program ends its own way, as after Ctrl-Break.
    keys_.push_back(CtrlBreak);
    return true;
  }
  for (DWORD i = 0; i < count; ++i) {
    if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) Present();
    if (records[i].EventType != KEY_EVENT) continue;
    const KEY_EVENT_RECORD& event = records[i].Event.KeyEvent;
    if (!event.bKeyDown) continue;
    const auto key =
        ConsoleKey({event.wVirtualKeyCode, static_cast<char16_t>(event.uChar.UnicodeChar),
                    event.dwControlKeyState});
    if (!key) continue;
    // Ctrl-L has no meaning at a question or in a field: it draws the whole screen again, for
    // when another program has written over it, and never reaches the program as a key. (Every
    // drawing here is of the whole screen, at absolute places.)
    if (*key == Char(0x0C)) {
      Present();
      continue;
    }
    for (WORD n = 0; n < (event.wRepeatCount ? event.wRepeatCount : 1); ++n) keys_.push_back(*key);
  }
  return !keys_.empty();
}

Key ConsoleKit::NextKey() {
  Present();
  while (keys_.empty()) Wait(-1);
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

bool ConsoleKit::KeyWaiting() {
  if (!keys_.empty()) return true;
  Present();
  while (keys_.empty() && Wait(0)) {
  }
  return !keys_.empty();
}

// The console's bell, as the terminal's: it sounds as the user set the console's bell up
// (a sound, a flash or nothing), where Beep would force a raw tone through the speakers of a
// machine the user may share; the tone's length is kept by the delay.
void ConsoleKit::Sound(Tone tone) {
  Present();
  if (tone.hz > 0) {
    DWORD written = 0;
    WriteConsoleW(gSaved.out, L"\a", 1, &written, nullptr);
  }
  Delay(tone.ms);
}

void ConsoleKit::Delay(int ms) {
  Present();
  if (ms > 0) Sleep(static_cast<DWORD>(ms));
}

void ConsoleKit::End() {
  Present();
  SetConsoleRestore(nullptr);
  Restore();
}

}  // namespace

std::unique_ptr<TextKit> StartTerminal(std::string& error) {
  Saved saved;
  saved.in = GetStdHandle(STD_INPUT_HANDLE);
  saved.out = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleMode(saved.in, &saved.inMode) || !GetConsoleMode(saved.out, &saved.outMode) ||
      !GetConsoleScreenBufferInfo(saved.out, &info)) {
    error = "standard input and output must be a console";
    return nullptr;
  }
  const int cols = info.srWindow.Right - info.srWindow.Left + 1;
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  if (cols < ScreenCols || rows < ScreenRows) {
    // The window of the classic console follows its buffer's size; Windows Terminal's is
    // set in its own settings.
    error = "the console is " + std::to_string(cols) + "x" + std::to_string(rows) +
            ", 80x25 is needed: make the window larger, or run 'mode con cols=80 lines=25'";
    return nullptr;
  }
  if (gHeld) {
    error = "the terminal is already in use";
    return nullptr;
  }
  GetConsoleCursorInfo(saved.out, &saved.cursor);
  saved.cursorAt = info.dwCursorPosition;
  saved.area = SMALL_RECT{info.srWindow.Left, info.srWindow.Top,
                          static_cast<SHORT>(info.srWindow.Left + ScreenCols - 1),
                          static_cast<SHORT>(info.srWindow.Top + ScreenRows - 1)};
  saved.contents.resize(ScreenRows * ScreenCols);
  SMALL_RECT area = saved.area;
  ReadConsoleOutputW(saved.out, saved.contents.data(), COORD{ScreenCols, ScreenRows}, COORD{0, 0},
                     &area);
  if (!InstallConsoleEvents()) {
    error = "cannot watch the console's Ctrl-Break";
    return nullptr;
  }
  // Raw keys: no line editing or echo, and Ctrl-C as a key, not an event.
  if (!SetConsoleMode(saved.in, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS)) {
    error = "cannot set the console's input mode";
    return nullptr;
  }
  gSaved = std::move(saved);
  gHeld = true;
  SetConsoleRestore(Restore);
  SetUnhandledExceptionFilter(OnCrash);
  static const bool registered = std::atexit(RestoreAtExit) == 0;
  (void)registered;
  return std::make_unique<ConsoleKit>();
}

}  // namespace textkit
