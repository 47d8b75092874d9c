#include "platform/textkit/ansi_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/cp437/codepage.h"

namespace textkit {
namespace {

// What SGR puts in force: a colour is its SGR code (30-37, 90-97, 40-47) or, in 24-bit
// form, RgbFlag plus its value; 0 is the terminal's default.
constexpr int RgbFlag = 1 << 24;
constexpr int PaletteFlag = 1 << 25;  // plus the entry of the 256-colour palette
struct Sgr {
  int fg = 0, bg = 0;
  bool bold = false, reverse = false, blink = false;
  friend bool operator==(const Sgr&, const Sgr&) = default;
};
std::ostream& operator<<(std::ostream& os, const Sgr& s) {
  return os << "{fg " << s.fg << " bg " << s.bg << (s.bold ? " bold" : "")
            << (s.reverse ? " reverse" : "") << (s.blink ? " blink" : "") << "}";
}

// A small terminal that understands what the writer may send (cursor moves, erase, SGR,
// cursor shape and visibility, a scroll region, deleting lines in it and scrolling it up,
// UTF-8 text, no autowrap), so that a test sees the screen the bytes really make. Anything
// else it meets is a fault: a control byte, an unknown sequence. Rows that scrolling brings
// in are blank in the background colour in force where the terminal erases in that colour
// (bce); elsewhere they show a glyph no cell has, as the blanks such a terminal makes need
// not have the buffer's colours.
struct Terminal {
  struct Shown {
    std::string glyph = " ";
    Sgr sgr;
  };
  Shown grid[ScreenRows][ScreenCols];
  int row = 1, col = 1;
  int top = 1, bottom = ScreenRows;  // the scroll region
  bool bce = false;
  Sgr sgr;
  bool cursorVisible = true;
  int cursorShape = 0;
  std::vector<std::string> faults;
  std::vector<std::string> sequences;          // every CSI met: its parameters and final byte
  int paints = 0;                              // glyphs drawn so far
  int paintedAt[ScreenRows][ScreenCols] = {};  // when each cell was last drawn

  void Apply(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
      const auto b = static_cast<uint8_t>(bytes[i]);
      if (b == 0x1B) {
        i = Sequence(bytes, i);
      } else if (b < 0x20 || b == 0x7F) {
        faults.push_back("control byte " + std::to_string(b));
        ++i;
      } else {
        char32_t ch;
        const int length = cp437::DecodeUtf8(std::string_view(bytes).substr(i), ch);
        if (length <= 0) {
          faults.push_back("bad UTF-8");
          ++i;
          continue;
        }
        grid[row - 1][col - 1] = Shown{bytes.substr(i, static_cast<size_t>(length)), sgr};
        paintedAt[row - 1][col - 1] = ++paints;
        if (col < ScreenCols) ++col;
        i += static_cast<size_t>(length);
      }
    }
  }

  // Scrolling up by n lines moves the region up wherever the cursor is, and leaves it there.
  void ScrollUp(int n) {
    const int at = row;
    row = top;
    DeleteLines(n);
    row = at;
  }

  // Deleting n lines at the cursor's row moves the rest of the region up.
  void DeleteLines(int n) {
    if (row < top || row > bottom) return;
    for (int r = row; r <= bottom; ++r) {
      if (r + n <= bottom) {
        std::copy(grid[r + n - 1], grid[r + n - 1] + ScreenCols, grid[r - 1]);
      } else {
        for (auto& c : grid[r - 1])
          c = bce ? Shown{" ", Sgr{0, sgr.bg}} : Shown{"(new row)", Sgr{}};
      }
    }
  }

  size_t Sequence(const std::string& bytes, size_t i) {
    if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
      faults.push_back("ESC without CSI");
      return i + 1;
    }
    size_t j = i + 2;
    std::string params;
    while (j < bytes.size() && (bytes[j] < 0x40 || bytes[j] > 0x7E)) params += bytes[j++];
    if (j >= bytes.size()) {
      faults.push_back("unfinished CSI");
      return j;
    }
    const char final = bytes[j];
    sequences.push_back(params + final);
    std::vector<int> n;
    if (params.empty() || params[0] != '?') {
      std::string num;
      for (char c : params + ";") {
        if (c == ';') {
          n.push_back(num.empty() ? -1 : std::stoi(num));
          num.clear();
        } else if (c != ' ') {
          num += c;
        }
      }
    }
    auto arg = [&](size_t k, int def) { return k < n.size() && n[k] >= 0 ? n[k] : def; };
    switch (final) {
      case 'H':
        row = arg(0, 1);
        col = arg(1, 1);
        break;
      case 'G': col = arg(0, 1); break;
      case 'C': col = std::min(ScreenCols, col + arg(0, 1)); break;
      case 'D': col = std::max(1, col - arg(0, 1)); break;
      case 'J':
        if (arg(0, 0) != 2) faults.push_back("partial erase");
        for (auto& r : grid)
          for (auto& c : r) c = Shown{" ", sgr};
        break;
      case 'm':
        for (size_t k = 0; k < n.size(); ++k) {
          const int code = arg(k, 0);
          if (code == 0)
            sgr = Sgr{};
          else if (code == 1)
            sgr.bold = true;
          else if (code == 22)
            sgr.bold = false;
          else if (code == 5)
            sgr.blink = true;
          else if (code == 25)
            sgr.blink = false;
          else if (code == 7)
            sgr.reverse = true;
          else if (code == 27)
            sgr.reverse = false;
          else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97))
            sgr.fg = code;
          else if (code >= 40 && code <= 47)
            sgr.bg = code;
          else if ((code == 38 || code == 48) && arg(k + 1, 0) == 2) {
            const int rgb = RgbFlag | arg(k + 2, 0) << 16 | arg(k + 3, 0) << 8 | arg(k + 4, 0);
            (code == 38 ? sgr.fg : sgr.bg) = rgb;
            k += 4;
          } else if ((code == 38 || code == 48) && arg(k + 1, 0) == 5) {
            (code == 38 ? sgr.fg : sgr.bg) = PaletteFlag | arg(k + 2, 0);
            k += 2;
          } else {
            faults.push_back("SGR " + std::to_string(code));
          }
        }
        break;
      case 'r':
        // As VT100 sets the region, the cursor goes home.
        top = arg(0, 1);
        bottom = arg(1, ScreenRows);
        if (top >= bottom || bottom > ScreenRows) faults.push_back("bad scroll region");
        row = col = 1;
        break;
      case 'M': DeleteLines(arg(0, 1)); break;
      case 'S': ScrollUp(arg(0, 1)); break;
      case 'q': cursorShape = arg(0, 0); break;
      case 'h':
      case 'l':
        if (params == "?25") {
          cursorVisible = final == 'h';
        } else {
          faults.push_back("mode " + params);
        }
        break;
      default: faults.push_back(std::string("unknown final ") + final);
    }
    return j + 1;
  }
};

struct Screen {
  ScreenCells cells;
  Screen(uint8_t ch = ' ', uint8_t attr = 7) {
    for (auto& r : cells)
      for (auto& c : r) c = Cell{ch, attr};
  }
  Cell& at(int row, int col) { return cells[row - 1][col - 1]; }
};

const CursorState kHidden{1, 1, CursorShape::Normal, false};

constexpr DisplayMode kColour{ColourMode::Standard, true};

// Every glyph and every attribute on one screen.
Screen Busy() {
  Screen s;
  for (int i = 0; i < ScreenRows * ScreenCols; ++i) {
    s.cells[i / ScreenCols][i % ScreenCols] =
        Cell{static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i / 3)};
  }
  return s;
}

void ExpectShows(const Terminal& term, const Screen& screen, bool utf8) {
  ASSERT_TRUE(term.faults.empty()) << term.faults.front();
  for (int r = 1; r <= ScreenRows; ++r) {
    for (int c = 1; c <= ScreenCols; ++c) {
      const uint8_t ch = screen.cells[r - 1][c - 1].ch;
      const std::string want =
          utf8 ? std::string(cp437::GlyphUtf8(ch)) : std::string(1, AsciiGlyph(ch));
      ASSERT_EQ(term.grid[r - 1][c - 1].glyph, want) << "row " << r << " col " << c;
    }
  }
}

TEST(AnsiWriter, FirstPresentClearsAndDrawsEveryCell) {
  AnsiWriter writer(kColour);
  const Screen screen = Busy();
  const std::string out = writer.Present(screen.cells, kHidden);
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  Terminal term;
  term.Apply(out);
  ExpectShows(term, screen, true);
  EXPECT_EQ(writer.Present(screen.cells, kHidden), "") << "nothing changed, nothing sent";
}

TEST(AnsiWriter, SendsOnlyChangedCellsWithMovesAndColoursWhereNeeded) {
  AnsiWriter writer(kColour);
  Screen screen;
  writer.Present(screen.cells, kHidden);
  struct Step {
    const char* what;
    std::vector<std::pair<std::pair<int, int>, Cell>> changes;
    std::string bytes;
  };
  const std::vector<Step> steps = {
      {"one cell", {{{5, 10}, {'X', 7}}}, "\x1b[5;10HX"},
      {"the next cell needs no move", {{{5, 11}, {'Y', 7}}}, "Y"},
      {"a new colour", {{{5, 12}, {'Z', 0x1E}}}, "\x1b[93;44mZ"},
      {"same colour, only the foreground", {{{5, 13}, {'W', 0x1A}}}, "\x1b[92mW"},
      {"two apart on a row", {{{7, 1}, {'a', 0x1A}}, {{7, 4}, {'b', 0x1A}}}, "\x1b[7Ha\x1b[4Gb"},
      {"a short unchanged run of the same colour is drawn again",
       {{{8, 1}, {'a', 7}}, {{8, 4}, {'b', 7}}},
       "\x1b[8H\x1b[37;40ma  b"},
      {"last column then the next row's first",
       {{{3, 80}, {'e', 7}}, {{4, 1}, {'f', 7}}},
       "\x1b[3;80He\x1b[4Hf"},
      {"blink on and off",
       {{{9, 1}, {'g', 0x87}}, {{9, 2}, {'h', 0x07}}},
       "\x1b[9H\x1b[5mg\x1b[25mh"},
      {"the bottom-right corner", {{{25, 80}, {0xBE, 3}}}, "\x1b[25;80H\x1b[36m\xe2\x95\x9b"},
      {"a run in another colour",
       {{{10, 2}, {'x', 0x1E}}, {{10, 3}, {'y', 0x1E}}},
       "\x1b[10;2H\x1b[93;44mxy"},
      {"a cell on each side of it: the run is drawn again in the colour of the one after",
       {{{10, 1}, {'a', 7}}, {{10, 4}, {'b', 0x1E}}},
       "\x1b[G\x1b[37;40ma\x1b[93;44mxyb"},
  };
  for (const Step& step : steps) {
    for (const auto& [pos, cell] : step.changes) screen.at(pos.first, pos.second) = cell;
    EXPECT_EQ(writer.Present(screen.cells, kHidden), step.bytes) << step.what;
  }
}

// A writer that lost track of the terminal's cursor or colour draws cells in the wrong
// place or colour: replaying many random changes on the small terminal must show the buffer.
TEST(AnsiWriter, ManyChangesLeaveTheTerminalShowingTheBuffer) {
  AnsiWriter writer(kColour);
  Screen screen = Busy();
  Terminal term;
  term.Apply(writer.Present(screen.cells, kHidden));
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
  for (int round = 0; round < 200; ++round) {
    const int changes = static_cast<int>(next() % 40);
    for (int k = 0; k < changes; ++k) {
      screen.cells[next() % ScreenRows][next() % ScreenCols] =
          Cell{static_cast<uint8_t>(next()), static_cast<uint8_t>(next() % 4 == 0 ? next() : 7)};
    }
    term.Apply(writer.Present(screen.cells, kHidden));
  }
  ExpectShows(term, screen, true);
  for (int r = 1; r <= ScreenRows; ++r) {
    for (int c = 1; c <= ScreenCols; ++c) {
      AnsiWriter fresh(kColour);
      Screen one(' ', screen.cells[r - 1][c - 1].attr);
      Terminal t;
      t.Apply(fresh.Present(one.cells, kHidden));
      ASSERT_EQ(term.grid[r - 1][c - 1].sgr, t.grid[0][0].sgr) << "row " << r << " col " << c;
    }
  }
}

// What a cell drawn alone in an attribute shows.
Sgr CodesOf(DisplayMode mode, uint8_t attr) {
  AnsiWriter writer(mode);
  Screen screen(' ', attr);
  Terminal term;
  term.Apply(writer.Present(screen.cells, kHidden));
  EXPECT_TRUE(term.faults.empty());
  return term.grid[0][0].sgr;
}

TEST(AnsiWriter, PcColoursBecomeAnsiColours) {
  const int fgCodes[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  const int bgCodes[8] = {40, 44, 42, 46, 41, 45, 43, 47};
  for (int attr = 0; attr < 256; ++attr) {
    const Sgr want{fgCodes[attr & 15], bgCodes[(attr >> 4) & 7], false, false, (attr & 0x80) != 0};
    EXPECT_EQ(CodesOf(kColour, static_cast<uint8_t>(attr)), want) << "attribute " << attr;
  }
}

TEST(AnsiWriter, ColourModes) {
  const DisplayMode mono{ColourMode::Monochrome, true};
  const DisplayMode rgb{ColourMode::TrueColour, true};
  const struct {
    DisplayMode mode;
    uint8_t attr;
    Sgr shown;
  } cases[] = {
      {mono, 0x07, {}},
      {mono, 0x03, {}},
      {mono, 0x0F, {0, 0, true, false, false}},
      {mono, 0x70, {0, 0, false, true, false}},
      {mono, 0x74, {0, 0, false, true, false}},
      {mono, 0x1E, {0, 0, true, true, false}},
      {mono, 0x8C, {0, 0, true, false, true}},
      {rgb, 0x1E, {RgbFlag | 0xFFFF55, RgbFlag | 0x0000AA}},
      {rgb, 0x06, {RgbFlag | 0xAA5500, RgbFlag | 0}},
      {rgb, 0xF8, {RgbFlag | 0x555555, RgbFlag | 0xAAAAAA, false, false, true}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CodesOf(c.mode, c.attr), c.shown)
        << "mode " << static_cast<int>(c.mode.colour) << " attribute " << int(c.attr);
  }
}

TEST(AnsiWriter, GlyphsOfTheCodePageAndTheirAsciiLookAlikes) {
  const struct {
    uint8_t ch;
    const char* utf8;
    char ascii;
  } cases[] = {
      {0x00, " ", ' '},      {0x01, "\u263A", '?'}, {0x7F, "\u2302", '?'}, {0xB3, "\u2502", '|'},
      {0xBA, "\u2551", '|'}, {0xC4, "\u2500", '-'}, {0xCD, "\u2550", '='}, {0xD5, "\u2552", '+'},
      {0xC5, "\u253C", '+'}, {0xDB, "\u2588", '#'}, {0xB0, "\u2591", '#'}, {0x82, "\u00E9", '?'},
      {0x0D, "\u266A", '?'}, {0x1B, "\u2190", '?'}, {'A', "A", 'A'},
  };
  for (bool utf8 : {true, false}) {
    AnsiWriter writer(DisplayMode{ColourMode::Standard, utf8});
    Screen screen;
    int col = 1;
    for (const auto& c : cases) screen.at(1, col++) = Cell{c.ch, 7};
    const std::string out = writer.Present(screen.cells, kHidden);
    Terminal term;
    term.Apply(out);
    ASSERT_TRUE(term.faults.empty()) << term.faults.front();
    col = 1;
    for (const auto& c : cases) {
      const std::string want = utf8 ? c.utf8 : std::string(1, c.ascii);
      EXPECT_EQ(term.grid[0][col - 1].glyph, want) << "byte " << int(c.ch) << " utf8 " << utf8;
      ++col;
    }
    if (!utf8) {
      for (char b : out) EXPECT_LT(static_cast<uint8_t>(b), 0x80) << "ASCII only";
    }
  }
}

// Whatever the screen holds, the only byte below 20h sent is ESC.
TEST(AnsiWriter, NoControlByteReachesTheTerminal) {
  for (const DisplayMode mode : {kColour, DisplayMode{ColourMode::Monochrome, false},
                                 DisplayMode{ColourMode::TrueColour, true}}) {
    AnsiWriter writer(mode);
    const Screen screen = Busy();
    const std::string out =
        writer.Present(screen.cells, CursorState{25, 80, CursorShape::Block, true});
    for (char b : out) {
      const auto u = static_cast<uint8_t>(b);
      ASSERT_TRUE(u >= 0x20 || u == 0x1B) << "byte " << int(u);
      ASSERT_NE(u, 0x7F);
    }
  }
}

TEST(AnsiWriter, CursorShapeVisibilityAndPlace) {
  AnsiWriter writer(kColour);
  Screen screen;
  writer.Present(screen.cells, kHidden);
  const struct {
    const char* what;
    CursorState cursor;
    std::string bytes;
  } steps[] = {
      {"shown as underline in an entry",
       {6, 20, CursorShape::Underline, true},
       "\x1b[3 q\x1b[6;20H\x1b[?25h"},
      {"moved along the row", {6, 21, CursorShape::Underline, true}, "\x1b[C"},
      {"block for insert", {6, 21, CursorShape::Block, true}, "\x1b[1 q"},
      {"nothing changed", {6, 21, CursorShape::Block, true}, ""},
      {"hidden again", {6, 21, CursorShape::Block, false}, "\x1b[?25l"},
      {"the terminal's own shape at the end",
       {21, 1, CursorShape::Normal, true},
       "\x1b[0 q\x1b[21H\x1b[?25h"},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(writer.Present(screen.cells, step.cursor), step.bytes) << step.what;
  }
  // After cells are drawn the cursor is put back where it belongs.
  screen.at(3, 3) = Cell{'x', 7};
  EXPECT_EQ(writer.Present(screen.cells, {21, 1, CursorShape::Normal, true}), "\x1b[3;3Hx\x1b[21H");
}

TEST(AnsiWriter, InvalidateDrawsEverythingAgain) {
  AnsiWriter writer(kColour);
  const Screen screen = Busy();
  const std::string first = writer.Present(screen.cells, kHidden);
  writer.Invalidate();
  const std::string again = writer.Present(screen.cells, kHidden);
  EXPECT_EQ(again, first);
}

// The rows of a rectangle up by lines, the freed ones blank in attr, as the text kit scrolls.
void ScrollRectangleUp(Screen& screen, int top, int left, int bottom, int right, int lines,
                       uint8_t attr) {
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col) {
      screen.at(row, col) = row + lines <= bottom ? screen.at(row + lines, col) : Cell{' ', attr};
    }
  }
}

// The dialog's look: a double frame round the screen, a window of lines of text inside.
Screen Dialog() {
  Screen s(' ', 0x07);
  for (int r = 1; r <= ScreenRows; ++r) {
    s.at(r, 1) = s.at(r, ScreenCols) = Cell{0xBA, 0x1F};
  }
  for (int c = 1; c <= ScreenCols; ++c) s.at(1, c) = s.at(ScreenRows, c) = Cell{0xCD, 0x1F};
  for (int r = 5; r <= 20; ++r) {
    const std::string line = "Question " + std::to_string(r) + ": the answer is here";
    for (size_t k = 0; k < line.size(); ++k) {
      s.at(r, 4 + static_cast<int>(k)) = Cell{static_cast<uint8_t>(line[k]), 0x0E};
    }
    s.at(r, 60) = Cell{0xDB, 0x4F};
  }
  return s;
}

// The terminal after bytes shows exactly what a fresh terminal shows once the buffer is drawn
// on it whole: every glyph in its colours, a blank in its background (a blank shows nothing
// of its foreground).
void ExpectShowsAsDrawnWhole(const Terminal& term, const Screen& screen, DisplayMode mode) {
  ASSERT_TRUE(term.faults.empty()) << term.faults.front();
  AnsiWriter fresh(mode);
  Terminal whole;
  whole.Apply(fresh.Present(screen.cells, kHidden));
  for (int r = 1; r <= ScreenRows; ++r) {
    for (int c = 1; c <= ScreenCols; ++c) {
      const Terminal::Shown& shown = term.grid[r - 1][c - 1];
      const Terminal::Shown& want = whole.grid[r - 1][c - 1];
      ASSERT_EQ(shown.glyph, want.glyph) << "row " << r << " col " << c;
      if (want.glyph == " ") {
        ASSERT_EQ(shown.sgr.bg, want.sgr.bg) << "row " << r << " col " << c;
      } else {
        ASSERT_EQ(shown.sgr, want.sgr) << "row " << r << " col " << c;
      }
    }
  }
}

// Rows that moved as a block are scrolled on the terminal when that is shorter, and the
// terminal then shows the buffer exactly; each case is a change between two presents.
TEST(AnsiWriter, ScrolledRowsAreScrolledOnTheTerminalWhereThatIsShorter) {
  struct Move {
    int top, left, bottom, right, lines;
  };
  struct Case {
    const char* what;
    DisplayMode mode;
    std::vector<Move> moves;
    bool newText;          // a new line written at the window's bottom after the moves
    bool repaint;          // every cell of the screen changed as well
    bool scrolls;          // the bytes set a scroll region
    size_t maxBytes;       // at most this many bytes (0: no bound)
    uint8_t blank = 0x07;  // the attribute of the rows that come free
  };
  const DisplayMode bce{ColourMode::Standard, true, true};
  const DisplayMode scrollsUp{ColourMode::Standard, true, false, true};
  const DisplayMode bceScrollsUp{ColourMode::Standard, true, true, true};
  const Case cases[] = {
      {"the window up one line, a new line at its bottom",
       kColour,
       {{5, 2, 20, 79, 1}},
       true,
       false,
       true,
       150},
      {"up two lines at once", kColour, {{5, 2, 20, 79, 2}}, true, false, true, 270},
      {"two scrolls before one present",
       kColour,
       {{5, 2, 20, 79, 1}, {5, 2, 20, 79, 1}},
       true,
       false,
       true,
       270},
      {"the whole screen up one line", kColour, {{1, 1, 25, 80, 1}}, false, false, true, 0},
      {"more lines than the window has", kColour, {{5, 2, 20, 79, 30}}, false, false, false, 0},
      {"a narrow rectangle: the rows beside it do not move",
       kColour,
       {{5, 30, 20, 50, 1}},
       false,
       false,
       false,
       0},
      {"scrolled, then everything changed: drawn",
       kColour,
       {{5, 2, 20, 79, 1}},
       false,
       true,
       false,
       0},
      {"24-bit colour scrolls too",
       {ColourMode::TrueColour, true},
       {{5, 2, 20, 79, 1}},
       true,
       false,
       true,
       0},
      {"monochrome draws",
       {ColourMode::Monochrome, true},
       {{5, 2, 20, 79, 1}},
       true,
       false,
       false,
       0},
      {"ASCII draws", {ColourMode::Standard, false}, {{5, 2, 20, 79, 1}}, true, false, false, 0},
      // A terminal that erases in the colour last set brings blank rows in that colour: only
      // the frame and the text on them are drawn.
      {"erasing in colour: up one line", bce, {{5, 2, 20, 79, 1}}, true, false, true, 90},
      {"erasing in colour: up three lines", bce, {{5, 2, 20, 79, 3}}, true, false, true, 130},
      {"erasing in colour: blanks of another background",
       bce,
       {{5, 2, 20, 79, 2}},
       true,
       false,
       true,
       100,
       0x17},
      {"erasing in colour: more lines than the window has",
       bce,
       {{5, 2, 20, 79, 30}},
       false,
       false,
       true,
       0},
      {"erasing in colour, then everything changed: drawn",
       bce,
       {{5, 2, 20, 79, 1}},
       false,
       true,
       false,
       0},
      // Scrolling the region up (CSI n S) needs no cursor move to its top.
      {"scrolling up by lines: up one line",
       scrollsUp,
       {{5, 2, 20, 79, 1}},
       true,
       false,
       true,
       128},
      {"scrolling up by lines: two scrolls before one present",
       scrollsUp,
       {{5, 2, 20, 79, 1}, {5, 2, 20, 79, 1}},
       true,
       false,
       true,
       234},
      {"scrolling up by lines, erasing in colour: up three lines",
       bceScrollsUp,
       {{5, 2, 20, 79, 3}},
       true,
       false,
       true,
       110},
      {"scrolling up by lines, erasing in colour: more lines than the window has",
       bceScrollsUp,
       {{5, 2, 20, 79, 30}},
       false,
       false,
       true,
       0},
      {"scrolling up by lines, then everything changed: drawn",
       bceScrollsUp,
       {{5, 2, 20, 79, 1}},
       false,
       true,
       false,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnsiWriter writer(c.mode);
    Screen screen = Dialog();
    Terminal term;
    term.bce = c.mode.erasesInColour;
    term.Apply(writer.Present(screen.cells, kHidden));
    // The plain redraw of the same change, for comparison.
    AnsiWriter drawing(c.mode);
    drawing.Present(screen.cells, kHidden);
    for (const Move& m : c.moves) {
      ScrollRectangleUp(screen, m.top, m.left, m.bottom, m.right, m.lines, c.blank);
      writer.NoteScrollUp(m.top, m.bottom, m.lines);
    }
    if (c.newText) {
      const std::string line = "The next question?";
      for (size_t k = 0; k < line.size(); ++k) {
        screen.at(20, 4 + static_cast<int>(k)) = Cell{static_cast<uint8_t>(line[k]), 0x0B};
      }
    }
    if (c.repaint) {
      for (auto& r : screen.cells)
        for (auto& cell : r) cell = Cell{'#', 0x2C};
    }
    const std::string bytes = writer.Present(screen.cells, kHidden);
    const std::string redrawn = drawing.Present(screen.cells, kHidden);
    term.Apply(bytes);
    ExpectShowsAsDrawnWhole(term, screen, c.mode);
    EXPECT_EQ(bytes.find("r\x1b[") != std::string::npos, c.scrolls) << bytes.size() << " bytes";
    EXPECT_LE(bytes.size(), redrawn.size());
    if (c.maxBytes > 0) {
      EXPECT_LE(bytes.size(), c.maxBytes) << testing::PrintToString(bytes);
    }
    EXPECT_EQ(term.top, 1) << "the region is reset";
    EXPECT_EQ(term.bottom, ScreenRows);
    // What follows starts from a terminal and a writer that agree.
    screen.at(12, 40) = Cell{'!', 0x4E};
    term.Apply(writer.Present(screen.cells, kHidden));
    ExpectShowsAsDrawnWhole(term, screen, c.mode);
  }
}

// The installer's window: a frame in cyan at both edges of rows 5 to 20, a line of text in
// each from column 3, blanks in grey on black between; the frame's background is given. A
// glyph in grey ends the screen, so that grey is in force once it is drawn.
Screen Framed(uint8_t frame) {
  Screen s(' ', 0x07);
  for (int r = 5; r <= 20; ++r) {
    s.at(r, 1) = s.at(r, ScreenCols) = Cell{0xB3, frame};
    const std::string line = "Line " + std::to_string(r);
    for (size_t k = 0; k < line.size(); ++k) {
      s.at(r, 3 + static_cast<int>(k)) = Cell{static_cast<uint8_t>(line[k]), 0x03};
    }
  }
  s.at(25, 80) = Cell{'.', 0x07};
  return s;
}

// The window up one line with a new line at its bottom: where the terminal erases in the
// colour in force, the colour set before the scroll is already the frame's, and the blank
// between the frame and the text is drawn as a blank rather than stepped over; exactly these
// bytes, and the terminal shows the buffer.
TEST(AnsiWriter, RowsAScrollBringsInTakeTheFewestBytes) {
  const std::string bar = "\xe2\x94\x82";  // the frame's glyph
  const struct {
    const char* what;
    DisplayMode mode;
    uint8_t frame;
    std::string bytes;
  } cases[] = {
      {"scrolling up by lines",
       {ColourMode::Standard, true, true, true},
       0x03,
       "\x1b[36m\x1b[5;20r\x1b[S\x1b[r\x1b[20H" + bar + " New line\x1b[80G" + bar},
      {"deleting lines",
       {ColourMode::Standard, true, true, false},
       0x03,
       "\x1b[36m\x1b[5;20r\x1b[5H\x1b[M\x1b[r\x1b[20H" + bar + " New line\x1b[80G" + bar},
      // The frame on blue: the blanks come in on black, the frame takes its own colour after,
      // and the blank beside it, on another background than the frame's, is drawn in the
      // text's colour, set before it.
      {"a frame of another background",
       {ColourMode::Standard, true, true, true},
       0x13,
       "\x1b[5;20r\x1b[S\x1b[r\x1b[20H\x1b[36;44m" + bar + "\x1b[40m New line\x1b[80G\x1b[44m" +
           bar},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AnsiWriter writer(c.mode);
    Screen screen = Framed(c.frame);
    Terminal term;
    term.bce = true;
    term.Apply(writer.Present(screen.cells, kHidden));
    ScrollRectangleUp(screen, 5, 1, 20, ScreenCols, 1, 0x07);
    writer.NoteScrollUp(5, 20, 1);
    screen.at(20, 1) = screen.at(20, ScreenCols) = Cell{0xB3, c.frame};
    const std::string line = "New line";
    for (size_t k = 0; k < line.size(); ++k) {
      screen.at(20, 3 + static_cast<int>(k)) = Cell{static_cast<uint8_t>(line[k]), 0x03};
    }
    const std::string bytes = writer.Present(screen.cells, kHidden);
    EXPECT_EQ(bytes, c.bytes);
    term.Apply(bytes);
    ExpectShowsAsDrawnWhole(term, screen, c.mode);
  }
}

// A hidden cursor shows no shape: a change of shape waits until the cursor shows, and one
// that is back to the shape the terminal has by then sends nothing.
TEST(AnsiWriter, CursorShapeWaitsWhileHidden) {
  AnsiWriter writer(kColour);
  Screen screen;
  EXPECT_EQ(writer.Present(screen.cells, kHidden).find(" q"), std::string::npos)
      << "no shape for a cursor that is not shown";
  const struct {
    const char* what;
    CursorState cursor;
    std::string bytes;
  } steps[] = {
      {"hidden, another shape", {1, 1, CursorShape::Underline, false}, ""},
      {"shown: the shape, the place",
       {6, 20, CursorShape::Underline, true},
       "\x1b[3 q\x1b[6;20H\x1b[?25h"},
      {"hidden as the normal shape", {6, 20, CursorShape::Normal, false}, "\x1b[?25l"},
      {"shown again as underline, the shape it kept",
       {6, 20, CursorShape::Underline, true},
       "\x1b[?25h"},
      {"hidden as block", {6, 20, CursorShape::Block, false}, "\x1b[?25l"},
      {"shown as block", {6, 20, CursorShape::Block, true}, "\x1b[1 q\x1b[?25h"},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(writer.Present(screen.cells, step.cursor), step.bytes) << step.what;
  }
}

// Scrolls noted and then the terminal lost (a resize, a stop): all is drawn again, nothing
// scrolled on a screen whose contents are not known.
TEST(AnsiWriter, InvalidateForgetsTheScrolls) {
  AnsiWriter writer(kColour);
  Screen screen = Dialog();
  writer.Present(screen.cells, kHidden);
  ScrollRectangleUp(screen, 5, 2, 20, 79, 1, 0x07);
  writer.NoteScrollUp(5, 20, 1);
  writer.Invalidate();
  const std::string again = writer.Present(screen.cells, kHidden);
  EXPECT_EQ(again.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  EXPECT_EQ(again.find("r\x1b["), std::string::npos);
  Terminal term;
  term.Apply(again);
  ExpectShowsAsDrawnWhole(term, screen, kColour);
}

// On a terminal of 256 colours each PC colour is the entry of the palette's fixed part (the
// cube from 16, the greys from 232) nearest to its VGA value, never one of the first 16,
// which are the user's.
TEST(AnsiWriter, PcColoursBecomeThePaletteEntriesNearestTheVgaColours) {
  const DisplayMode palette{ColourMode::Palette256, true};
  const int nearest[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
  for (int attr = 0; attr < 256; ++attr) {
    const Sgr want{PaletteFlag | nearest[attr & 15], PaletteFlag | nearest[(attr >> 4) & 7], false,
                   false, (attr & 0x80) != 0};
    EXPECT_EQ(CodesOf(palette, static_cast<uint8_t>(attr)), want) << "attribute " << attr;
  }
}

// A terminal whose entry has 8 colours is sent no SGR 90-97: a bright colour is its base
// colour in bold, and bold goes off again for a dark one.
TEST(AnsiWriter, EightColoursShowBrightAsBold) {
  const DisplayMode eight{ColourMode::Ansi8, true};
  const int fgCodes[8] = {30, 34, 32, 36, 31, 35, 33, 37};
  const int bgCodes[8] = {40, 44, 42, 46, 41, 45, 43, 47};
  for (int attr = 0; attr < 256; ++attr) {
    const Sgr want{fgCodes[attr & 7], bgCodes[(attr >> 4) & 7], (attr & 8) != 0, false,
                   (attr & 0x80) != 0};
    EXPECT_EQ(CodesOf(eight, static_cast<uint8_t>(attr)), want) << "attribute " << attr;
  }
  AnsiWriter writer(eight);
  Screen screen = Busy();
  Terminal term;
  term.Apply(writer.Present(screen.cells, kHidden));
  for (int col = 1; col <= ScreenCols; ++col) screen.at(3, col) = Cell{'x', uint8_t(col * 5)};
  term.Apply(writer.Present(screen.cells, kHidden));
  ExpectShowsAsDrawnWhole(term, screen, eight);
}

// What a terminal's entry does not offer is never sent: a scroll, deleting lines, a column
// address, steps along the row, the cursor's shape or its visibility. Each mode goes through
// the same changes (scrolled rows, cells here and there, the cursor shown in both shapes and
// hidden) and its terminal must still show the buffer.
TEST(AnsiWriter, SendsOnlyWhatTheEntryOffers) {
  DisplayMode vt100{ColourMode::Monochrome, true};
  vt100.deletesLines = vt100.columnAddress = vt100.cursorShapes = vt100.hidesCursor = false;
  DisplayMode noRegion = kColour;
  noRegion.setsScrollRegion = false;
  DisplayMode noDelete = kColour;
  noDelete.deletesLines = false;
  DisplayMode noMoves = kColour;
  noMoves.columnAddress = noMoves.stepsColumns = false;
  const struct {
    const char* what;
    DisplayMode mode;
    std::vector<char> finals;            // CSI finals that must not be sent
    std::vector<std::string> sequences;  // nor these
    std::vector<std::string> sgrParams;  // nor an SGR with one of these
  } cases[] = {
      {"VT100", vt100, {'M', 'S', 'G', 'q', 'r'}, {"?25l", "?25h"}, {"22", "27", "25"}},
      {"no scroll region", noRegion, {'M', 'S', 'r'}, {}, {}},
      {"no deleting lines nor scrolling up", noDelete, {'M', 'S', 'r'}, {}, {}},
      {"no column address, no steps", noMoves, {'G', 'C', 'D'}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AnsiWriter writer(c.mode);
    Screen screen = Dialog();
    Terminal term;
    term.Apply(writer.Present(screen.cells, kHidden));
    ScrollRectangleUp(screen, 5, 1, 20, ScreenCols, 2, 0x07);
    writer.NoteScrollUp(5, 20, 2);
    screen.at(20, 4) = Cell{'Q', 0x0F};
    screen.at(20, 9) = Cell{'R', 0x70};
    term.Apply(writer.Present(screen.cells, {20, 12, CursorShape::Underline, true}));
    screen.at(20, 7) = Cell{'S', 0x87};
    term.Apply(writer.Present(screen.cells, {20, 6, CursorShape::Block, true}));
    screen.at(20, 8) = Cell{'T', 0x07};
    term.Apply(writer.Present(screen.cells, {21, 1, CursorShape::Normal, false}));
    ExpectShowsAsDrawnWhole(term, screen, c.mode);
    for (const std::string& seq : term.sequences) {
      for (char final : c.finals) EXPECT_NE(seq.back(), final) << seq;
      for (const std::string& banned : c.sequences) EXPECT_NE(seq, banned);
      if (seq.back() != 'm') continue;
      for (const std::string& param : c.sgrParams) {
        EXPECT_EQ((";" + seq.substr(0, seq.size() - 1) + ";").find(";" + param + ";"),
                  std::string::npos)
            << seq;
      }
    }
  }
}

// A message's bar: a block runs along a row, each step the block in the next cell and a
// blank in the one it left, and at the end the row is cleared. A font may draw the block a
// little into the cells beside it; after every step each cell beside a block (but another
// block or shade) has been drawn after the block, so that no sliver of it is left behind.
TEST(AnsiWriter, CellsBesideAMovingBlockAreDrawnAfterIt) {
  auto spills = [](const std::string& glyph) {
    return glyph == "\u2588" || glyph == "\u2591" || glyph == "\u2592" || glyph == "\u2593";
  };
  auto expectNoSliver = [&](const Terminal& term, const char* when) {
    for (int r = 1; r <= ScreenRows; ++r) {
      for (int c = 1; c <= ScreenCols; ++c) {
        if (!spills(term.grid[r - 1][c - 1].glyph)) continue;
        for (int n : {c - 1, c + 1}) {
          if (n < 1 || n > ScreenCols || spills(term.grid[r - 1][n - 1].glyph)) continue;
          ASSERT_GT(term.paintedAt[r - 1][n - 1], term.paintedAt[r - 1][c - 1])
              << when << ": row " << r << " col " << n << " beside the block at " << c;
        }
      }
    }
  };
  for (const DisplayMode mode : {kColour, DisplayMode{ColourMode::Palette256, true},
                                 DisplayMode{ColourMode::Monochrome, true}}) {
    AnsiWriter writer(mode);
    Screen screen = Dialog();
    Terminal term;
    term.Apply(writer.Present(screen.cells, kHidden));
    expectNoSliver(term, "the first screen");
    for (int pass = 0; pass < 2; ++pass) {
      for (int col = 21; col <= 40; ++col) {
        screen.at(24, col) = Cell{0xDB, 0x0C};
        term.Apply(writer.Present(screen.cells, kHidden));
        expectNoSliver(term, "a step");
        screen.at(24, col) = Cell{' ', 0x0C};
      }
    }
    for (int col = 21; col <= 70; ++col) screen.at(24, col) = Cell{' ', 0x07};
    term.Apply(writer.Present(screen.cells, kHidden));
    ExpectShowsAsDrawnWhole(term, screen, mode);
  }
}

// After another program may have written (the kit says so after every wait), the writer
// trusts neither the cursor's place nor the attributes in force: the next cell along gets an
// absolute move, and its SGR resets whatever the other program left before the colours.
TEST(AnsiWriter, AfterOthersMayHaveWrittenMovesAbsolutelyAndResets) {
  const struct {
    const char* what;
    DisplayMode mode;
    uint8_t attr;
    std::string bytes;
  } cases[] = {
      {"the same colour", kColour, 0x1E, "\x1b[5;11H\x1b[0;93;44mY"},
      {"monochrome, reverse", DisplayMode{ColourMode::Monochrome, true}, 0x70,
       "\x1b[5;11H\x1b[0;7mY"},
      {"monochrome, plain", DisplayMode{ColourMode::Monochrome, true}, 0x07, "\x1b[5;11H\x1b[0mY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AnsiWriter writer(c.mode);
    Screen screen;
    screen.at(5, 10) = Cell{'X', c.attr};
    writer.Present(screen.cells, kHidden);
    writer.OthersMayHaveWritten();
    screen.at(5, 11) = Cell{'Y', c.attr};
    EXPECT_EQ(writer.Present(screen.cells, kHidden), c.bytes);
    screen.at(5, 12) = Cell{'Z', c.attr};
    EXPECT_EQ(writer.Present(screen.cells, kHidden), "Z") << "trusted again until the next wait";
  }
}

}  // namespace
}  // namespace textkit
