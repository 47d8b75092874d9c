// The console kit checked by reading the console's buffer back (ReadConsoleOutputW), cell by
// cell: wine shows many colours wrong on its terminal, the buffer it keeps is exact. Run in a
// terminal (tools/wine-in-tmux.sh), since only there wine gives a console; the report goes to
// the file named by the last argument, the exit code says whether all was as expected.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/cp437/codepage.h"
#include "platform/textkit/terminal_kit.h"

namespace {

using textkit::ScreenCols;
using textkit::ScreenRows;

FILE* gReport = nullptr;
int gFaults = 0;

void Fault(const std::string& what) {
  std::fprintf(gReport, "%s\n", what.c_str());
  if (++gFaults > 40) std::exit(1);
}

struct Console {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  SMALL_RECT Screen() const {
    CONSOLE_SCREEN_BUFFER_INFO info;
    GetConsoleScreenBufferInfo(out, &info);
    return {info.srWindow.Left, info.srWindow.Top, static_cast<SHORT>(info.srWindow.Left + 79),
            static_cast<SHORT>(info.srWindow.Top + 24)};
  }
  std::vector<CHAR_INFO> Read() const {
    std::vector<CHAR_INFO> cells(ScreenRows * ScreenCols);
    SMALL_RECT area = Screen();
    if (!ReadConsoleOutputW(out, cells.data(), {ScreenCols, ScreenRows}, {0, 0}, &area)) {
      Fault("ReadConsoleOutputW failed");
    }
    return cells;
  }
  void Write(std::vector<CHAR_INFO> cells) const {
    SMALL_RECT area = Screen();
    WriteConsoleOutputW(out, cells.data(), {ScreenCols, ScreenRows}, {0, 0}, &area);
  }
};

// The cell the kit is given at each place: every byte as a character, every attribute,
// the last cell of the last row included.
uint8_t CharAt(int i) { return static_cast<uint8_t>(i); }
uint8_t AttrAt(int i) { return static_cast<uint8_t>(i / 256 * 29 + i); }

}  // namespace

int main(int argc, char** argv) {
  gReport = std::fopen(argv[argc - 1], "w");
  if (!gReport) return 2;
  const Console console;

  // What stood on the console before: it must be there again when the kit is gone.
  std::vector<CHAR_INFO> before(ScreenRows * ScreenCols);
  for (size_t i = 0; i < before.size(); ++i) {
    before[i].Char.UnicodeChar = static_cast<WCHAR>('a' + i % 26);
    before[i].Attributes = static_cast<WORD>(i % 16);
  }
  console.Write(before);
  DWORD inModeBefore = 0;
  GetConsoleMode(console.in, &inModeBefore);
  CONSOLE_CURSOR_INFO cursorBefore{};
  GetConsoleCursorInfo(console.out, &cursorBefore);

  std::string error;
  auto kit = textkit::StartTerminal(error);
  if (!kit) {
    Fault("no kit: " + error);
    return 1;
  }
  for (int i = 0; i < ScreenRows * ScreenCols; ++i) {
    kit->Put(i / ScreenCols + 1, i % ScreenCols + 1, CharAt(i), AttrAt(i));
  }
  kit->SetCursor(12, 40);
  kit->SetCursorShape(textkit::CursorShape::Block);
  kit->ShowCursor(true);
  kit->KeyWaiting();  // shows the screen

  const std::vector<CHAR_INFO> shown = console.Read();
  for (int i = 0; i < ScreenRows * ScreenCols; ++i) {
    const WCHAR glyph = static_cast<WCHAR>(cp437::Glyph(CharAt(i)));
    // The console cannot blink: blinking text keeps its colours without the blink bit.
    const WORD attr = AttrAt(i) & 0x7F;
    if (shown[i].Char.UnicodeChar != glyph || shown[i].Attributes != attr) {
      Fault("row " + std::to_string(i / ScreenCols + 1) + " column " +
            std::to_string(i % ScreenCols + 1) + ": U+" +
            std::to_string(shown[i].Char.UnicodeChar) + " attribute " +
            std::to_string(shown[i].Attributes) + ", wanted U+" + std::to_string(glyph) +
            " attribute " + std::to_string(attr));
    }
  }
  CONSOLE_SCREEN_BUFFER_INFO info;
  GetConsoleScreenBufferInfo(console.out, &info);
  const SMALL_RECT screen = console.Screen();
  if (info.dwCursorPosition.X != screen.Left + 39 || info.dwCursorPosition.Y != screen.Top + 11) {
    Fault("the cursor is not at row 12, column 40");
  }
  CONSOLE_CURSOR_INFO cursor{};
  GetConsoleCursorInfo(console.out, &cursor);
  if (!cursor.bVisible || cursor.dwSize != 100) Fault("the insert cursor is no visible block");
  DWORD inMode = 0;
  GetConsoleMode(console.in, &inMode);
  if (inMode & (ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT)) {
    Fault("the console still edits lines, echoes or makes an event of Ctrl-C");
  }

  kit.reset();
  const std::vector<CHAR_INFO> after = console.Read();
  for (size_t i = 0; i < after.size(); ++i) {
    if (after[i].Char.UnicodeChar != before[i].Char.UnicodeChar ||
        after[i].Attributes != before[i].Attributes) {
      Fault("the console's contents are not given back at cell " + std::to_string(i));
      break;
    }
  }
  GetConsoleMode(console.in, &inMode);
  if (inMode != inModeBefore) Fault("the console's input mode is not given back");
  GetConsoleCursorInfo(console.out, &cursor);
  if (cursor.dwSize != cursorBefore.dwSize || cursor.bVisible != cursorBefore.bVisible) {
    Fault("the cursor's shape is not given back");
  }
  std::fprintf(gReport, "%s\n", gFaults == 0 ? "console read back: every cell as drawn" : "");
  return gFaults == 0 ? 0 : 1;
}
