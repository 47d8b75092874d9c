// The PC text screen, keyboard, speaker and timer, as the installers see them.
//
// Video memory is 25 x 80 cells of a CP437 character and an attribute, written and read by
// position like the PC's; rows and columns count from 1. Keys come as the BIOS gives them.
// Two implementations: the real terminal (terminal_kit.h) and a scripted one for tests
// (tests/support/scripted_kit.h). Nothing above this layer knows which one it runs on.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace textkit {

inline constexpr int ScreenRows = 25;
inline constexpr int ScreenCols = 80;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 7;
  friend bool operator==(Cell, Cell) = default;
};

// A key as the BIOS keyboard buffer holds it: a character, or character 0 with the scan code
// of a key that has none. Ctrl-Break is character 0 with scan code 0, as the BIOS stores it.
struct Key {
  uint8_t ch = 0;
  uint8_t scan = 0;
  bool IsBreak() const { return ch == 0 && scan == 0; }
  bool IsExtended() const { return ch == 0 && scan != 0; }
  friend bool operator==(Key, Key) = default;
};

inline constexpr Key CtrlBreak{0, 0};
inline constexpr Key Char(uint8_t ch) { return Key{ch, 0}; }
inline constexpr Key Extended(uint8_t scan) { return Key{0, scan}; }

// BIOS scan codes of the keys without a character that the terminal can deliver.
namespace scan {
inline constexpr uint8_t F1 = 0x3B, F2 = 0x3C, F3 = 0x3D, F4 = 0x3E, F5 = 0x3F, F6 = 0x40,
                         F7 = 0x41, F8 = 0x42, F9 = 0x43, F10 = 0x44, F11 = 0x85, F12 = 0x86;
inline constexpr uint8_t Home = 0x47, Up = 0x48, PgUp = 0x49, Left = 0x4B, Right = 0x4D, End = 0x4F,
                         Down = 0x50, PgDn = 0x51, Ins = 0x52, Del = 0x53;
inline constexpr uint8_t CtrlLeft = 0x73, CtrlRight = 0x74, CtrlEnd = 0x75, CtrlPgDn = 0x76,
                         CtrlHome = 0x77, CtrlPgUp = 0x84, CtrlUp = 0x8D, CtrlDown = 0x91,
                         CtrlIns = 0x92, CtrlDel = 0x93;
inline constexpr uint8_t AltHome = 0x97, AltUp = 0x98, AltPgUp = 0x99, AltLeft = 0x9B,
                         AltRight = 0x9D, AltEnd = 0x9F, AltDown = 0xA0, AltPgDn = 0xA1,
                         AltIns = 0xA2, AltDel = 0xA3;
// F1 to F10 with Shift, with Ctrl and with Alt each run on from these, ten in a row; F11 and
// F12 have codes of their own.
inline constexpr uint8_t ShiftF1 = 0x54, CtrlF1 = 0x5E, AltF1 = 0x68;
inline constexpr uint8_t ShiftF11 = 0x87, ShiftF12 = 0x88, CtrlF11 = 0x89, CtrlF12 = 0x8A,
                         AltF11 = 0x8B, AltF12 = 0x8C;
// Alt with a letter gives the code of the letter's key: the rows Q-P, A-L and Z-M of the
// keyboard each run on from their first; Alt with 1-9, 0, '-' and '=' runs from Alt1 to
// AltEquals.
inline constexpr uint8_t AltQ = 0x10, AltA = 0x1E, AltZ = 0x2C, Alt1 = 0x78, Alt0 = 0x81,
                         AltMinus = 0x82, AltEquals = 0x83;
inline constexpr uint8_t ShiftTab = 0x0F;
// Ctrl-@ (Ctrl-2): character 0 with this code, never the 0:0 of Ctrl-Break.
inline constexpr uint8_t CtrlAt = 0x03;
// A key the terminal delivered that has no counterpart on the PC (a character code page 437
// lacks, a broken UTF-8 byte): no BIOS key has this scan code, so it means nothing anywhere.
inline constexpr uint8_t NoMeaning = 0xFF;
}  // namespace scan

// Cursor shapes the adapter can be given. Normal is the adapter's (terminal's) own shape.
enum class CursorShape : uint8_t { Normal, Underline, Block };

struct Tone {
  int hz = 0;
  int ms = 0;
};

class TextKit {
 public:
  virtual ~TextKit() = default;

  // Video memory. Writes are clipped at the screen's edges and never scroll or wrap.
  void Put(int row, int col, uint8_t ch, uint8_t attr);
  void Write(int row, int col, std::string_view text, uint8_t attr);
  Cell At(int row, int col) const;
  void Clear(uint8_t attr);
  // Scrolls the rectangle up by lines; the rows that come free are blanks in attr.
  void ScrollUp(int top, int left, int bottom, int right, int lines, uint8_t attr);

  // Cursor: position, shape and visibility.
  void SetCursor(int row, int col);
  int CursorRow() const { return cursorRow_; }
  int CursorCol() const { return cursorCol_; }
  void SetCursorShape(CursorShape shape) { cursorShape_ = shape; }
  CursorShape GetCursorShape() const { return cursorShape_; }
  void ShowCursor(bool visible) { cursorVisible_ = visible; }
  bool CursorVisible() const { return cursorVisible_; }

  // Keyboard. ReadKey waits for the next key, showing the screen first; KeyWaiting tells
  // without waiting whether one is there; KeyWithin waits at most ms for one to come.
  Key ReadKey();
  virtual bool KeyWaiting() = 0;
  // Asks KeyWaiting again whenever input came, until the time is up. The scripted kit, whose
  // clock is its own, answers from its script instead.
  virtual bool KeyWithin(int ms);

  // Speaker and timer. A tone sounds for its duration and returns after it.
  virtual void Sound(Tone tone) = 0;
  virtual void Delay(int ms) = 0;
  // The tone for a key the program refused. While more keys are already waiting (a paste, a
  // flood of bytes) it does not sound at once: the whole burst gets one tone, when the last
  // of it is refused or when the program next waits for a key, so that queued keys are never
  // held up by tones and keep their order.
  void RefusalTone(Tone tone);
  // Keys less than this apart count as one burst: a paste reaches the program in pieces.
  static constexpr int BurstGapMs = 50;

  // True on a display without colour: the entry field then takes its monochrome colours.
  virtual bool Monochrome() const = 0;

  // While held, a fatal signal waits, so that a write to the target is never cut in half.
  virtual void HoldSignals(bool hold) = 0;

  // The end of the dialog: the screen as it stands is shown, with the cursor, and the terminal
  // given back, the shell's prompt on a new line below the screen. Nothing is shown after it;
  // what the program still has to say goes to standard error.
  virtual void End() = 0;

 protected:
  // The next key, waiting for it when none is there.
  virtual Key NextKey() = 0;
  // Waits at most ms for input (or a signal) to arrive, for KeyWithin; a kit whose KeyWithin
  // is its own needs none.
  virtual void WaitForInput(int /*ms*/) {}
  // Whole rows top to bottom of the screen moved up by lines, as a scroll of a rectangle
  // moves them with the columns beside it left as they were: a terminal can be told to
  // scroll instead of being sent every cell again.
  virtual void RowsScrolledUp(int /*top*/, int /*bottom*/, int /*lines*/) {}

  Cell cells_[ScreenRows][ScreenCols];
  int cursorRow_ = 1;
  int cursorCol_ = 1;
  CursorShape cursorShape_ = CursorShape::Normal;
  bool cursorVisible_ = true;

 private:
  std::optional<Tone> owedTone_;
};

}  // namespace textkit
