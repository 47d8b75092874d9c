// The bytes that bring a terminal from the screen it shows to a new 25 x 80 cell buffer and
// cursor: only the cells that changed, a cursor move only where the next changed cell is not
// the next one along, an SGR only where the attribute differs from the last one sent. Rows
// the buffer scrolled as a block are scrolled on the terminal too, where that sends fewer
// bytes than drawing them again (in the colour modes with UTF-8; the fallbacks draw). Every
// byte is drawn through the code page's glyph table (ASCII look-alikes in a locale without
// UTF-8), so no control byte from the screen's contents ever reaches the terminal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/textkit/display_mode.h"
#include "platform/textkit/text_kit.h"

namespace textkit {

using ScreenCells = Cell[ScreenRows][ScreenCols];

struct CursorState {
  int row = 1;
  int col = 1;
  CursorShape shape = CursorShape::Normal;
  bool visible = true;
};

class AnsiWriter {
 public:
  explicit AnsiWriter(DisplayMode mode) : mode_(mode) {}

  // The bytes to write; empty when nothing changed.
  std::string Present(const ScreenCells& cells, const CursorState& cursor);

  // The terminal's contents are no longer known (start, resize, return from a stop): the
  // next Present clears the terminal and draws every cell.
  void Invalidate() {
    valid_ = false;
    scrolls_.clear();
  }

  // Another program may have written to the terminal since: where its cursor stands and what
  // attributes are in force are no longer known. The next Present begins with an absolute
  // move, and its first SGR resets the attributes and sets the colours whole.
  void OthersMayHaveWritten() {
    atRow_ = atCol_ = 0;
    if (attr_ >= 0) resetFirst_ = true;
    attr_ = -1;
  }

  // Whole rows top to bottom moved up by lines in the buffer since the last Present, those
  // that came free at the bottom filled anew: the next Present may scroll the terminal alike.
  void NoteScrollUp(int top, int bottom, int lines);

 private:
  struct Scroll {
    int top, bottom, lines;
  };
  std::string Draw(const ScreenCells& cells, const CursorState& cursor);
  void DrawCell(const ScreenCells& cells, int row, int col, bool exact, std::string& out);
  void DrawRow(const ScreenCells& cells, int row, const CursorState& cursor, std::string& out);
  void ScrollRows(const Scroll& scroll, const ScreenCells& cells, std::string& out);
  bool CanScroll() const;
  bool Unchanged(const ScreenCells& cells, int row, int col) const;
  const Cell* FirstToDraw(const ScreenCells& cells) const;
  std::string MoveBytes(int row, int col) const;
  void MoveTo(int row, int col, std::string& out);
  std::string MonochromeParams(uint8_t attr) const;
  std::string ColourParams(uint8_t attr) const;
  void SetAttr(uint8_t attr, std::string& out);
  void Glyph(uint8_t ch, std::string& out) const;
  size_t GlyphLength(uint8_t ch) const;
  bool FillGap(const ScreenCells& cells, int row, int col, std::string& out);

  DisplayMode mode_;
  bool valid_ = false;
  ScreenCells shown_{};
  bool stale_[ScreenRows] = {};  // rows whose shown cells are not known: drawn whole
  // Blanks a scroll brought in, of a known background and an unknown foreground.
  bool erased_[ScreenRows][ScreenCols] = {};
  std::vector<Scroll> scrolls_;  // noted since the last Present
  int atRow_ = 0;                // where the terminal's cursor is; 0 when not known
  int atCol_ = 0;
  int attr_ = -1;            // the attribute last sent; -1 after a reset
  bool resetFirst_ = false;  // the attributes in force are not known: SGR 0 first
  int shape_ = -1;
  int visible_ = -1;
};

// The ASCII look-alike of a byte for a terminal without UTF-8: lines and corners of the box
// characters as - = | +, shades and blocks as #, every other byte above 7Eh as '?'.
char AsciiGlyph(uint8_t ch);

}  // namespace textkit
