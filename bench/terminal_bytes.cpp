// How many bytes the terminal presenter writes: the first full screen of an installer's
// layout, one typed character in an entry field, one step of the message bar, one sample
// repaint of the colour picker and one scroll of the dialog area, beside the cost of
// drawing the whole screen again. The bytes go through a real pseudo-terminal. Figures
// printed, nothing timed.
#if defined(__APPLE__)
#include <util.h>
#else
#include <pty.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/textkit/ansi_writer.h"
#include "platform/textkit/terminal_modes.h"

namespace {

using textkit::AnsiWriter;
using textkit::Cell;
using textkit::CursorState;
using textkit::ScreenCells;

struct Screen {
  ScreenCells cells;
  CursorState cursor{1, 1, textkit::CursorShape::Normal, false};
  void Put(int row, int col, uint8_t ch, uint8_t attr) {
    if (row >= 1 && row <= 25 && col >= 1 && col <= 80) cells[row - 1][col - 1] = Cell{ch, attr};
  }
  void Write(int row, int col, const std::string& text, uint8_t attr) {
    for (char c : text) Put(row, col++, static_cast<uint8_t>(c), attr);
  }
  void Frame(int top, int bottom) {
    Put(top, 1, 0xD5, 3);
    Put(top, 80, 0xB8, 3);
    Put(bottom, 1, 0xD4, 3);
    Put(bottom, 80, 0xBE, 3);
    for (int c = 2; c < 80; ++c) {
      Put(top, c, 0xCD, 3);
      Put(bottom, c, 0xCD, 3);
    }
    for (int r = top + 1; r < bottom; ++r) {
      Put(r, 1, 0xB3, 3);
      Put(r, 80, 0xB3, 3);
    }
  }
};

// The installer's layout: banner, dialog area and message area with their texts.
void DrawLayout(Screen& s) {
  for (auto& row : s.cells)
    for (auto& cell : row) cell = Cell{' ', 7};
  s.Frame(1, 4);
  s.Frame(5, 21);
  s.Frame(22, 25);
  for (int r = 2; r <= 3; ++r) {
    s.Write(r, 2, "\xB0\xB0\xB0\xB1\xB1\xB1\xB2\xB2\xB2", 3);
    s.Write(r, 71, "\xB2\xB2\xB2\xB1\xB1\xB1\xB0\xB0\xB0", 3);
  }
  std::string title = "ZOVCFG V  1.10  Installation";
  title.resize(59, ' ');
  s.Write(2, 12, title, 11);
  s.Write(3, 12, std::string(58, ' '), 3);
  s.Write(23, 3, "Related message : ", 3);
  for (int r = 6; r <= 20; ++r) s.Write(r, 3, "Explanation line of the dialog area, row " + std::to_string(r), 7);
}

// Drains the pseudo-terminal's other side, so that writes never block, and counts.
struct Pty {
  int master = -1, slave = -1;
  std::atomic<long> received{0};
  std::thread reader;
  Pty() {
    winsize ws{25, 80, 0, 0};
    if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) {
      std::perror("openpty");
      std::exit(1);
    }
    reader = std::thread([this] {
      char buffer[65536];
      ssize_t n;
      while ((n = read(master, buffer, sizeof buffer)) > 0) received += n;
    });
  }
  ~Pty() {
    close(slave);
    reader.join();
    close(master);
  }
};

struct Figures {
  std::vector<size_t> sizes;
  void Add(size_t n) { sizes.push_back(n); }
  size_t Median() {
    std::sort(sizes.begin(), sizes.end());
    return sizes.empty() ? 0 : sizes[sizes.size() / 2];
  }
  size_t Max() const { return sizes.empty() ? 0 : *std::max_element(sizes.begin(), sizes.end()); }
};

}  // namespace

int main() {
  Pty pty;
  AnsiWriter writer(textkit::DisplayMode{textkit::ColourMode::Standard, true});
  long sent = 0;
  auto present = [&](const Screen& s) {
    const std::string bytes = writer.Present(s.cells, s.cursor);
    textkit::WriteAll(pty.slave, bytes);
    sent += static_cast<long>(bytes.size());
    return bytes.size();
  };

  Screen screen;
  DrawLayout(screen);
  const size_t first = present(screen);

  // An entry field: prompt at row 8, a 25-column field for 68 characters that scrolls
  // sideways once the text is longer, the cursor visible after the text.
  Figures typed;
  {
    const std::string prompt = "Path to the tag file : ";
    screen.Write(8, 3, prompt, 3);
    const int fieldCol = 3 + static_cast<int>(prompt.size());
    std::string text;
    screen.Write(8, fieldCol, std::string(25, ' '), 0x70);
    screen.cursor = CursorState{8, fieldCol, textkit::CursorShape::Underline, true};
    present(screen);
    const std::string typing = "C:\\BBS\\FILES\\TAGS\\LISTER\\AREAS\\UPLOADS\\NEW";
    for (char c : typing) {
      text += c;
      const int offset = std::max(0, static_cast<int>(text.size()) - 24);
      for (int i = 0; i < 25; ++i) {
        const size_t at = static_cast<size_t>(offset + i);
        screen.Put(8, fieldCol + i, at < text.size() ? static_cast<uint8_t>(text[at]) : ' ', 0x70);
      }
      screen.cursor.col = fieldCol + static_cast<int>(text.size()) - offset;
      typed.Add(present(screen));
    }
    screen.cursor.visible = false;
    present(screen);
  }

  // The message bar: a block runs along row 24 in the message's colour.
  Figures bar;
  {
    const std::string message = "Directory does not exist";
    screen.Write(23, 21, message, 12);
    present(screen);
    for (int pass = 0; pass < 2; ++pass) {
      for (int col = 21; col < 21 + static_cast<int>(message.size()); ++col) {
        screen.Put(24, col, 0xDB, 12);
        bar.Add(present(screen));
        screen.Put(24, col, ' ', 12);
      }
    }
    screen.Write(23, 21, std::string(50, ' '), 7);
    screen.Write(24, 21, std::string(50, ' '), 7);
    present(screen);
  }

  // The colour picker: "TEST" between the brackets in each of the 128 colours in turn.
  Figures picker;
  {
    std::string name = "Headers, low intensity";
    name.resize(49, ' ');
    screen.Write(18, 3, name + ": <    >", 3);
    screen.Write(19, 3, "[N]ext, [P]revious, [T]op or [ENTER] to select   !", 15);
    present(screen);
    for (int colour = 0; colour < 128; ++colour) {
      screen.Write(18, 55, "TEST", static_cast<uint8_t>(colour));
      picker.Add(present(screen));
    }
  }

  // One line of the dialog area scrolls away: rows 6-20 move up.
  Figures scroll;
  for (int step = 0; step < 5; ++step) {
    for (int r = 6; r < 20; ++r)
      for (int c = 2; c <= 79; ++c) screen.cells[r - 1][c - 1] = screen.cells[r][c - 1];
    for (int c = 2; c <= 79; ++c) screen.cells[19][c - 1] = Cell{' ', 7};
    screen.Write(20, 3, "New line " + std::to_string(step), 7);
    scroll.Add(present(screen));
  }

  writer.Invalidate();
  const size_t full = present(screen);

  std::printf("terminal presenter, bytes written (UTF-8, 16 colours)\n");
  std::printf("  first full screen (clear + layout):        %6zu\n", first);
  std::printf("  full repaint of the same screen:           %6zu\n", full);
  std::printf("  typed character in an entry field:  median %6zu  max %6zu  (%zu keys)\n",
              typed.Median(), typed.Max(), typed.sizes.size());
  std::printf("  message bar step:                   median %6zu  max %6zu  (%zu steps)\n",
              bar.Median(), bar.Max(), bar.sizes.size());
  std::printf("  colour picker sample repaint:       median %6zu  max %6zu  (%zu colours)\n",
              picker.Median(), picker.Max(), picker.sizes.size());
  std::printf("  dialog area scroll by one line:     median %6zu  max %6zu\n", scroll.Median(),
              scroll.Max());
  std::fflush(stdout);
  // Everything written came out of the other side of the pseudo-terminal.
  for (int i = 0; i < 200 && pty.received < sent; ++i) usleep(10000);
  std::printf("  through the pseudo-terminal: %ld of %ld bytes\n", pty.received.load(), sent);
  return pty.received >= sent ? 0 : 1;
}
