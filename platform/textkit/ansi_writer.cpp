#include "platform/textkit/ansi_writer.h"

#include <algorithm>
#include <array>

#include "platform/cp437/codepage.h"

namespace textkit {
namespace {

// The ANSI colour number of each of the PC's eight base colours: the PC counts blue first,
// ANSI red first.
constexpr std::array<int, 8> kAnsiIndex = {0, 4, 2, 6, 1, 5, 3, 7};

// The VGA palette of the 16 PC colours, for terminals that take 24-bit colour.
constexpr std::array<uint32_t, 16> kVgaRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The colour of an entry of the 256-colour palette's fixed part: a 6x6x6 cube from 16, 24
// greys from 232. Unlike the first 16 entries, which are the user's to choose, these are the
// same on every terminal that has them.
constexpr uint32_t PaletteRgb(int index) {
  if (index >= 232) {
    const auto grey = static_cast<uint32_t>(8 + 10 * (index - 232));
    return grey << 16 | grey << 8 | grey;
  }
  constexpr uint32_t levels[6] = {0, 95, 135, 175, 215, 255};
  const int cube = index - 16;
  return levels[cube / 36] << 16 | levels[cube / 6 % 6] << 8 | levels[cube % 6];
}

constexpr uint32_t Distance(uint32_t a, uint32_t b) {
  uint32_t sum = 0;
  for (int shift : {16, 8, 0}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    sum += static_cast<uint32_t>(d * d);
  }
  return sum;
}

// The palette entry nearest to each VGA colour (light grey AAAAAAh is grey 248, brown
// AA5500h is 130).
constexpr std::array<int, 16> NearestPaletteEntries() {
  std::array<int, 16> nearest{};
  for (size_t colour = 0; colour < 16; ++colour) {
    int best = 16;
    for (int index = 17; index < 256; ++index) {
      if (Distance(PaletteRgb(index), kVgaRgb[colour]) <
          Distance(PaletteRgb(best), kVgaRgb[colour]))
        best = index;
    }
    nearest[colour] = best;
  }
  return nearest;
}
constexpr std::array<int, 16> kPaletteIndex = NearestPaletteEntries();

void AppendNumber(int n, std::string& out) { out += std::to_string(n); }

void AppendRgb(int sgr, int colour, std::string& out) {
  const uint32_t rgb = kVgaRgb[static_cast<size_t>(colour)];
  out += std::to_string(sgr) + ";2;" + std::to_string(rgb >> 16) + ";" +
         std::to_string((rgb >> 8) & 0xFF) + ";" + std::to_string(rgb & 0xFF);
}

// The SGR parameter of a PC colour as foreground (base 30) or background (base 40).
std::string ColourCode(ColourMode mode, int base, int colour) {
  std::string p;
  if (mode == ColourMode::TrueColour) {
    AppendRgb(base + 8, colour, p);
  } else if (mode == ColourMode::Palette256) {
    p = std::to_string(base + 8) + ";5;" +
        std::to_string(kPaletteIndex[static_cast<size_t>(colour)]);
  } else {
    AppendNumber((colour < 8 ? base : base + 60) + kAnsiIndex[static_cast<size_t>(colour & 7)], p);
  }
  return p;
}

void AddParam(std::string& params, const std::string& param) {
  if (!params.empty()) params += ';';
  params += param;
}

std::string Csi(int n, char final) {
  std::string s = "\x1b[";
  if (n != 1) AppendNumber(n, s);
  s += final;
  return s;
}

// A blank the terminal made by erasing shows its background only, whatever the foreground.
bool SameBackground(Cell a, Cell b) { return ((a.attr ^ b.attr) & 0x70) == 0; }

// The glyphs that reach the left and right edges of their cell: shades and blocks. A
// terminal's font may draw them a little wider (DejaVu Sans Mono in xterm does), into the
// cells beside them, which keep that sliver until they are drawn again.
bool Spills(uint8_t ch) { return (ch >= 0xB0 && ch <= 0xB2) || (ch >= 0xDB && ch <= 0xDF); }

// A cell that shows no glyph: its foreground (and blink, and bold for it) cannot be seen, so
// it is drawn in whatever attribute of its background is in force.
bool ShowsOnlyBackground(Cell cell) { return cell.ch == ' ' || cell.ch == 0x00; }

// The attribute of a blank in the background most of the blanks in the rows a scroll brings
// in have: a blank shows nothing of its foreground.
uint8_t BlankFill(const ScreenCells& cells, int first, int last) {
  int count[8] = {};
  uint8_t attr[8] = {};
  for (int row = first; row <= last; ++row) {
    for (const Cell& cell : cells[row - 1]) {
      if (cell.ch != ' ') continue;
      ++count[(cell.attr >> 4) & 7];
      attr[(cell.attr >> 4) & 7] = cell.attr;
    }
  }
  return attr[std::max_element(std::begin(count), std::end(count)) - count];
}

}  // namespace

char AsciiGlyph(uint8_t ch) {
  if (ch >= 0x20 && ch <= 0x7E) return static_cast<char>(ch);
  if (ch == 0x00) return ' ';
  if ((ch >= 0xB0 && ch <= 0xB2) || (ch >= 0xDB && ch <= 0xDF)) return '#';
  if (ch == 0xB3 || ch == 0xBA) return '|';
  if (ch == 0xC4) return '-';
  if (ch == 0xCD) return '=';
  if (ch >= 0xB4 && ch <= 0xDA) return '+';
  return '?';
}

size_t AnsiWriter::GlyphLength(uint8_t ch) const {
  return mode_.utf8 ? cp437::GlyphUtf8(ch).size() : 1;
}

void AnsiWriter::Glyph(uint8_t ch, std::string& out) const {
  if (mode_.utf8) {
    out += cp437::GlyphUtf8(ch);
  } else {
    out += AsciiGlyph(ch);
  }
}

// The shortest of an absolute move, a move within the row to a column, and a step forward
// or back, of those the terminal has.
std::string AnsiWriter::MoveBytes(int row, int col) const {
  std::string best = "\x1b[";
  if (row != 1 || col != 1) AppendNumber(row, best);
  if (col != 1) best += ";" + std::to_string(col);
  best += 'H';
  if (row == atRow_ && atCol_ != 0) {
    const std::string candidates[] = {mode_.columnAddress ? Csi(col, 'G') : best,
                                      !mode_.stepsColumns ? best
                                      : col > atCol_      ? Csi(col - atCol_, 'C')
                                                          : Csi(atCol_ - col, 'D')};
    for (const std::string& c : candidates) {
      if (c.size() < best.size()) best = c;
    }
  }
  return best;
}

void AnsiWriter::MoveTo(int row, int col, std::string& out) {
  if (row == atRow_ && col == atCol_) return;
  out += MoveBytes(row, col);
  atRow_ = row;
  atCol_ = col;
}

// Bright text in bold, any background colour as reverse video, so that a field or a bar on
// a coloured background still stands out. A terminal without colours may know no SGR that
// turns one of them off alone (VT100 has none): anything turned off resets all first.
std::string AnsiWriter::MonochromeParams(uint8_t attr) const {
  const bool known = attr_ >= 0;
  const bool bold = (attr & 0x0F) >= 8, reverse = (attr & 0x70) != 0, blink = (attr & 0x80) != 0;
  const bool oldBold = known && (attr_ & 0x0F) >= 8, oldReverse = known && (attr_ & 0x70) != 0,
             oldBlink = known && (attr_ & 0x80) != 0;
  const bool reset = (oldBold && !bold) || (oldReverse && !reverse) || (oldBlink && !blink);
  std::string params = reset ? "0" : "";
  if (bold && (reset || !oldBold)) AddParam(params, "1");
  if (reverse && (reset || !oldReverse)) AddParam(params, "7");
  if (blink && (reset || !oldBlink)) AddParam(params, "5");
  return params;
}

// Only what differs from the attribute in force. With 8 colours a bright foreground is the
// base colour in bold, as such terminals show bright text.
std::string AnsiWriter::ColourParams(uint8_t attr) const {
  const bool known = attr_ >= 0;
  const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07, blink = attr & 0x80;
  const int oldFg = attr_ & 0x0F, oldBg = (attr_ >> 4) & 0x07, oldBlink = attr_ & 0x80;
  std::string params;
  if (mode_.colour == ColourMode::Ansi8) {
    const bool bold = fg >= 8, oldBold = known && oldFg >= 8;
    if (bold != oldBold) AddParam(params, bold ? "1" : "22");
    if (!known || (fg & 7) != (oldFg & 7)) AddParam(params, ColourCode(mode_.colour, 30, fg & 7));
  } else if (!known || fg != oldFg) {
    AddParam(params, ColourCode(mode_.colour, 30, fg));
  }
  if (!known || bg != oldBg) AddParam(params, ColourCode(mode_.colour, 40, bg));
  if (blink != (known ? oldBlink : 0)) AddParam(params, blink ? "5" : "25");
  return params;
}

void AnsiWriter::SetAttr(uint8_t attr, std::string& out) {
  if (attr_ == attr) return;
  std::string params =
      mode_.colour == ColourMode::Monochrome ? MonochromeParams(attr) : ColourParams(attr);
  const bool resets = params == "0" || params.starts_with("0;");
  if (resetFirst_ && !resets) params = params.empty() ? "0" : "0;" + params;
  resetFirst_ = false;
  attr_ = attr;
  if (params.empty()) return;  // nothing the terminal shows differs
  out += "\x1b[" + params + "m";
}

// A short run of unchanged cells before the next changed one costs less to draw again than
// to step over, when it needs no change of attribute: none from the one in force, or none
// from the next cell's, which is set before the run then. A blank a scroll brought in, whose
// foreground is not known anyway, takes a blank in that attribute of its background. A glyph
// that spills is not drawn again in passing.
bool AnsiWriter::FillGap(const ScreenCells& cells, int row, int col, std::string& out) {
  if (row != atRow_ || atCol_ == 0 || col <= atCol_ || col - atCol_ > 4) return false;
  const size_t stepCost = MoveBytes(row, col).size();
  auto drawable = [&](int attr) {
    if (attr < 0) return false;
    const Cell blank{' ', static_cast<uint8_t>(attr)};
    size_t cost = 0;
    for (int c = atCol_; c < col; ++c) {
      const Cell& cell = cells[row - 1][c - 1];
      const bool erasedBlank =
          erased_[row - 1][c - 1] && cell.ch == ' ' && SameBackground(cell, blank);
      if (cell.attr != attr && !erasedBlank) return false;
      if (mode_.utf8 && Spills(cell.ch)) return false;  // it would spill again
      cost += GlyphLength(cell.ch);
    }
    return cost <= stepCost;
  };
  for (const int attr : {attr_, static_cast<int>(cells[row - 1][col - 1].attr)}) {
    if (!drawable(attr)) continue;
    SetAttr(static_cast<uint8_t>(attr), out);
    for (int c = atCol_; c < col; ++c) Glyph(cells[row - 1][c - 1].ch, out);
    atCol_ = col;
    return true;
  }
  return false;
}

void AnsiWriter::NoteScrollUp(int top, int bottom, int lines) {
  if (!valid_ || top < 1 || bottom > ScreenRows || top > bottom || lines <= 0) return;
  // A window that moves up line by line, as the dialog's does for a question two rows on,
  // is one scroll of as many lines.
  if (!scrolls_.empty() && scrolls_.back().top == top && scrolls_.back().bottom == bottom) {
    lines += scrolls_.back().lines;
    scrolls_.pop_back();
  }
  scrolls_.push_back({top, bottom, std::min(lines, bottom - top + 1)});
}

// Scrolling takes a scroll region and deleting lines in it or scrolling it up, where the
// terminal's entry has them; the fallbacks are for terminals that may not, and redraw.
bool AnsiWriter::CanScroll() const {
  return mode_.utf8 && mode_.colour != ColourMode::Monochrome && mode_.setsScrollRegion &&
         (mode_.scrollsUpByLines || mode_.deletesLines);
}

// The terminal scrolls the rows as the buffer did. What the rows that come free show is the
// terminal's choice: blanks in the background colour last set where it erases in that colour,
// which is then set to the background of most of the blanks to come there; elsewhere blanks
// in its default colours, and such rows are drawn whole. The cursor, which setting and
// resetting the region moves, is not known afterwards.
void AnsiWriter::ScrollRows(const Scroll& scroll, const ScreenCells& cells, std::string& out) {
  const int firstFree = scroll.bottom - scroll.lines + 1;
  const uint8_t fill = BlankFill(cells, firstFree, scroll.bottom);
  for (int row = scroll.top; row <= scroll.bottom; ++row) {
    const int from = row + scroll.lines;
    if (from <= scroll.bottom) {
      std::copy(std::begin(shown_[from - 1]), std::end(shown_[from - 1]),
                std::begin(shown_[row - 1]));
      std::copy(std::begin(erased_[from - 1]), std::end(erased_[from - 1]),
                std::begin(erased_[row - 1]));
      stale_[row - 1] = stale_[from - 1];
    } else {
      std::fill(std::begin(shown_[row - 1]), std::end(shown_[row - 1]), Cell{' ', fill});
      std::fill(std::begin(erased_[row - 1]), std::end(erased_[row - 1]), true);
      stale_[row - 1] = !mode_.erasesInColour;
    }
  }
  if (mode_.erasesInColour) {
    // Only the background counts: the foreground in force is kept, or it becomes that of
    // the first cell drawn afterwards when that cell has the same background and does not
    // blink, so that the cell needs no SGR of its own.
    uint8_t attr = attr_ >= 0 ? static_cast<uint8_t>((attr_ & 0x8F) | (fill & 0x70)) : fill;
    const Cell* next = FirstToDraw(cells);
    if (next != nullptr && SameBackground(*next, Cell{' ', fill}) && (next->attr & 0x80) == 0) {
      attr = next->attr;
    }
    SetAttr(attr, out);
  }
  out += "\x1b[" + std::to_string(scroll.top) + ";" + std::to_string(scroll.bottom) + "r";
  if (mode_.scrollsUpByLines) {
    out += Csi(scroll.lines, 'S');
  } else {
    // Lines deleted at the region's top move the rest of it up and bring blank ones in at
    // its bottom, as many index steps at its bottom would, in fewer bytes.
    out += "\x1b[" + std::to_string(scroll.top) + "H";
    out += Csi(scroll.lines, 'M');
  }
  out += "\x1b[r";
  atRow_ = atCol_ = 0;
}

// Whether the terminal already shows the buffer's cell: as drawn, or as a blank a scroll
// brought in of the same background.
bool AnsiWriter::Unchanged(const ScreenCells& cells, int row, int col) const {
  const Cell& cell = cells[row - 1][col - 1];
  const Cell& shown = shown_[row - 1][col - 1];
  return valid_ && !stale_[row - 1] &&
         (cell == shown ||
          (erased_[row - 1][col - 1] && cell.ch == ' ' && SameBackground(cell, shown)));
}

const Cell* AnsiWriter::FirstToDraw(const ScreenCells& cells) const {
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int col = 1; col <= ScreenCols; ++col) {
      if (!Unchanged(cells, row, col)) return &cells[row - 1][col - 1];
    }
  }
  return nullptr;
}

// Drawn both ways when rows scrolled, the shorter sent: scrolling pays where the rows that
// moved outweigh the rows drawn whole, as when a window of text moves up one line.
std::string AnsiWriter::Present(const ScreenCells& cells, const CursorState& cursor) {
  if (scrolls_.empty() || !CanScroll()) {
    scrolls_.clear();
    return Draw(cells, cursor);
  }
  AnsiWriter drawn = *this;
  drawn.scrolls_.clear();
  const std::string redrawn = drawn.Draw(cells, cursor);
  std::string scrolled;
  for (const Scroll& scroll : scrolls_) ScrollRows(scroll, cells, scrolled);
  scrolls_.clear();
  scrolled += Draw(cells, cursor);
  if (redrawn.size() <= scrolled.size()) {
    *this = std::move(drawn);
    return redrawn;
  }
  return scrolled;
}

// A blank may take the attribute in force where that has its background, unless exact: the
// cell under the cursor (which some terminals show in the cell's colours swapped), and a cell
// drawn again beside a spill as it was drawn a moment before.
void AnsiWriter::DrawCell(const ScreenCells& cells, int row, int col, bool exact,
                          std::string& out) {
  const Cell& cell = cells[row - 1][col - 1];
  erased_[row - 1][col - 1] = false;
  if (!FillGap(cells, row, col, out)) MoveTo(row, col, out);
  if (exact || !ShowsOnlyBackground(cell) || attr_ < 0 ||
      !SameBackground(cell, Cell{' ', static_cast<uint8_t>(attr_)})) {
    SetAttr(cell.attr, out);
  }
  Glyph(cell.ch, out);
  shown_[row - 1][col - 1] = cell;
  // Without autowrap the cursor stays on the last column; say it is not known there.
  atCol_ = col < ScreenCols ? col + 1 : 0;
  if (atCol_ == 0) atRow_ = 0;
}

// The row's changed cells; then each cell beside a glyph that spills (the moving block of a
// message) is drawn again after it, so that what spilled into it is painted over: the one on
// its left, drawn before it, and the one on its right where that was not drawn after it. A
// neighbour that spills itself is left alone, or the two would paint over each other in turn.
void AnsiWriter::DrawRow(const ScreenCells& cells, int row, const CursorState& cursor,
                         std::string& out) {
  const Cell* const line = cells[row - 1];
  bool drawn[ScreenCols] = {};
  for (int col = 1; col <= ScreenCols; ++col) {
    if (Unchanged(cells, row, col)) continue;
    DrawCell(cells, row, col, cursor.visible && cursor.row == row && cursor.col == col, out);
    drawn[col - 1] = true;
  }
  if (!mode_.utf8) return;  // ASCII look-alikes stay within their cells
  enum Again : uint8_t { No, AsBefore, AnyAttr };
  Again again[ScreenCols] = {};
  for (int col = 1; col <= ScreenCols; ++col) {
    if (!drawn[col - 1] || !Spills(line[col - 1].ch)) continue;
    if (col > 1 && !Spills(line[col - 2].ch)) again[col - 2] = AsBefore;
    if (col < ScreenCols && !drawn[col] && !Spills(line[col].ch)) again[col] = AnyAttr;
  }
  for (int col = 1; col <= ScreenCols; ++col) {
    if (again[col - 1] != No) DrawCell(cells, row, col, again[col - 1] == AsBefore, out);
  }
}

std::string AnsiWriter::Draw(const ScreenCells& cells, const CursorState& cursor) {
  std::string out;
  if (!valid_) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    atRow_ = atCol_ = 1;
    attr_ = -1;
    resetFirst_ = false;
    shape_ = visible_ = -1;
  }
  // Hidden before drawing, so that it does not run along with the cells.
  if (!cursor.visible && visible_ != 0 && mode_.hidesCursor) {
    out += "\x1b[?25l";
    visible_ = 0;
  }
  for (int row = 1; row <= ScreenRows; ++row) DrawRow(cells, row, cursor, out);
  valid_ = true;
  std::fill(std::begin(stale_), std::end(stale_), false);
  // A hidden cursor has no shape to see: the change waits until it shows again.
  const int shape = static_cast<int>(cursor.shape);
  if (cursor.visible && shape != shape_ && mode_.cursorShapes) {
    // DECSCUSR: 0 the terminal's own shape, 3 blinking underline, 1 blinking block.
    static constexpr const char* kShapes[] = {"\x1b[0 q", "\x1b[3 q", "\x1b[1 q"};
    out += kShapes[shape];
    shape_ = shape;
  }
  if (cursor.visible) {
    MoveTo(cursor.row, cursor.col, out);
    if (visible_ != 1 && mode_.hidesCursor) {
      out += "\x1b[?25h";
      visible_ = 1;
    }
  }
  return out;
}

}  // namespace textkit
