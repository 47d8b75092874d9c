/*
 * Paints the installer's text screen, with a title box, a scrolling dialog area and a message box,
 * and leaves the terminal in order when a run ends. InitScreen has to run before DrawScreen, since
 * it records the directory, cursor and colour found at the start and sets the colour the screen is
 * cleared with. After that the dialog asks NextDialogRow for its rows, which all come from one
 * shared row counter. ShowMessage and EndInstall pass a Ctrl-Break up to the caller as the end of
 * the run.
 */
#include "dialog/screen.h"

#include <algorithm>

namespace dialog {
namespace {

constexpr int DialogFirstRow = 6;
constexpr int DialogLastRow = 20;
constexpr int MessageTextRow = 23;
constexpr int MessageBarRow = 24;
constexpr int MessageColumn = 21;
constexpr size_t MessageWidth = 50;
constexpr int BarPasses = 20;
// A pass under a full 50-character message takes 50 x 20 ms, one second, so the whole bar runs for
// twenty.
constexpr int BarStepMs = 20;
constexpr textkit::Tone BeepTone{200, 300};

// Frame characters of code page 437: single vertical, double horizontal lines.
constexpr uint8_t FrameTopLeft = 0xD5, FrameTopRight = 0xB8, FrameBottomLeft = 0xD4,
                  FrameBottomRight = 0xBE, FrameHorizontal = 0xCD, FrameVertical = 0xB3;
constexpr uint8_t FullBlock = 0xDB;
constexpr std::string_view ShadesLeft = "\xB0\xB0\xB0\xB1\xB1\xB1\xB2\xB2\xB2";
constexpr std::string_view ShadesRight = "\xB2\xB2\xB2\xB1\xB1\xB1\xB0\xB0\xB0";

// Cuts as well as pads: a title of 59 cells from column 12 ends at column 70, just before the
// right-hand shading at 71.
std::string PadRight(std::string_view text, size_t width) {
  std::string padded(text.substr(0, width));
  padded.resize(width, ' ');
  return padded;
}

}  // namespace

Screen::Screen(textkit::TextKit& kit, dos::Dos& dos, std::string_view title,
               std::string_view subtitle)
    : kit_(kit), dos_(dos), title_(title), subtitle_(subtitle) {}

void Screen::InitScreen() {
  // There is no multitasker's video buffer to look for and no retrace to wait for: the cell
  // buffer is always written directly.
  const auto current = dos_.CurrentDirectoryOf(dos_.CurrentDrive());
  const std::string directory = current ? *current : "";
  startDirectory_ =
      std::string(1, static_cast<char>('A' + dos_.CurrentDrive())) + ":\\" + directory;
  if (startDirectory_.size() > 79) startDirectory_.resize(79);
  // Must come before DrawScreen clears the screen, because it also reads the attribute of the cell
  // under the cursor.
  SaveCursor();
  textAttr_ = AttrGrey;
}

void Screen::DrawFrame(int top, int left, int bottom, int right, uint8_t attr) {
  kit_.Put(top, left, FrameTopLeft, attr);
  kit_.Put(top, right, FrameTopRight, attr);
  kit_.Put(bottom, left, FrameBottomLeft, attr);
  kit_.Put(bottom, right, FrameBottomRight, attr);
  for (int col = left + 1; col < right; ++col) {
    kit_.Put(top, col, FrameHorizontal, attr);
    kit_.Put(bottom, col, FrameHorizontal, attr);
  }
  for (int row = top + 1; row < bottom; ++row) {
    kit_.Put(row, left, FrameVertical, attr);
    kit_.Put(row, right, FrameVertical, attr);
  }
}

void Screen::DrawScreen() {
  kit_.Clear(textAttr_);
  DrawFrame(1, 1, 4, 80, AttrCyan);
  for (int row : {2, 3}) WriteAt(ShadesLeft, row, 2, AttrCyan);
  WriteAt(PadRight(title_, 59), 2, 12, AttrLightCyan);
  WriteAt(PadRight(subtitle_, 58), 3, 12, AttrCyan);
  for (int row : {2, 3}) WriteAt(ShadesRight, row, 71, AttrCyan);
  DrawFrame(5, 1, 21, 80, AttrCyan);
  DrawFrame(22, 1, 25, 80, AttrCyan);
  WriteAt("Related message : ", MessageTextRow, 3, AttrCyan);
  // Two rows above the dialog's first, so that a first advance of 2 lands on row 6.
  dialogRow_ = 4;
}

void Screen::WriteAt(std::string_view text, int row, int col, uint8_t attr) {
  kit_.Write(row, col, text, attr);
}

OrEnd<textkit::Key> Screen::ReadKey() {
  const textkit::Key key = kit_.ReadKey();
  // Ctrl-Break outside an entry ends the program at once, leaving everything as it is but
  // the cursor, which goes where every other end leaves it, below the dialog area.
  if (key.IsBreak()) {
    kit_.SetCursor(21, 1);
    // The note stays empty so that Run::Broken can put its own line there; it leaves a note that
    // is already set.
    return RunEnd{ExitCtrlBreak, {}};
  }
  return key;
}

// Moves down one row at a time and scrolls the area once for each row past the last: from row 20
// an advance of 2 scrolls twice and gives 20 again. An advance of 0 gives the current row. After a
// scroll, a row number handed out earlier no longer points at the same text.
uint8_t Screen::NextDialogRow(uint8_t n) {
  for (int i = 0; i < n; ++i) {
    ++dialogRow_;
    if (dialogRow_ > DialogLastRow) {
      kit_.ScrollUp(DialogFirstRow, 2, DialogLastRow, 79, 1, AttrGrey);
      dialogRow_ = DialogLastRow;
    }
  }
  return static_cast<uint8_t>(dialogRow_);
}

Going Screen::ShowMessage(std::string_view text, uint8_t attr) {
  const std::string_view shown = text.substr(0, MessageWidth);
  WriteAt(shown, MessageTextRow, MessageColumn, attr);
  Beep();
  // Ten characters fill columns 21 to 30. For an empty text this is 20, so the bar loop draws
  // nothing.
  const int lastColumn = MessageColumn - 1 + static_cast<int>(shown.size());
  for (int pass = 0; pass < BarPasses; ++pass) {
    for (int col = MessageColumn; col <= lastColumn; ++col) {
      kit_.Put(MessageBarRow, col, FullBlock, attr);
      kit_.Delay(BarStepMs);
      kit_.Put(MessageBarRow, col, ' ', attr);
    }
    // A key cuts the message short; it is swallowed, so it cannot answer the next question.
    if (kit_.KeyWaiting()) {
      // Keys are looked at only between passes. A Ctrl-Break among the waiting ones returns from
      // here, before the message is blanked.
      while (kit_.KeyWaiting()) {
        if (auto key = ReadKey(); key.Ended()) return key.TakeEnd();
      }
      break;
    }
  }
  const std::string blanks(MessageWidth, ' ');
  WriteAt(blanks, MessageTextRow, MessageColumn, AttrGrey);
  WriteAt(blanks, MessageBarRow, MessageColumn, AttrGrey);
  return {};
}

RunEnd Screen::EndInstall(std::string_view text) {
  int exitCode = ExitSuccess;
  if (!text.empty()) {
    // A Ctrl-Break during the message replaces this end with its own, and the clearing and
    // restoring below are skipped.
    if (auto shown = ShowMessage(text, AttrLightRed); shown.Ended()) return shown.TakeEnd();
    Beep();
    exitCode = ExitFailure;
  }
  const std::string blankRow(80, ' ');
  for (int row = 22; row <= 25; ++row) WriteAt(blankRow, row, 1, AttrGrey);
  // Back to where the operator started; a drive that has gone meanwhile is no reason to fail.
  if (startDirectory_.size() >= 2) {
    // InitScreen put the drive letter first, so 'C' gives drive 2.
    dos_.SelectDrive(static_cast<uint8_t>(startDirectory_[0] - 'A'));
    (void)dos_.ChangeDirectory(startDirectory_);
  }
  RestoreCursor();
  // Overrides the position RestoreCursor has just set; the shape and visibility it brought back
  // remain.
  kit_.SetCursor(21, 1);
  return RunEnd{exitCode, {}};
}

void Screen::Beep() { kit_.Sound(BeepTone); }

void Screen::SaveCursor() {
  savedRow_ = kit_.CursorRow();
  savedCol_ = kit_.CursorCol();
  savedShape_ = kit_.GetCursorShape();
  savedVisible_ = kit_.CursorVisible();
  savedAttr_ = kit_.At(savedRow_, savedCol_).attr;
  kit_.ShowCursor(false);
}

void Screen::RestoreCursor() {
  kit_.SetCursorShape(textkit::CursorShape::Normal);
  kit_.SetCursorShape(savedShape_);
  kit_.ShowCursor(savedVisible_);
  kit_.SetCursor(savedRow_, savedCol_);
  // Drops the top bit, which is blink in a text attribute: 0x87 becomes 0x07.
  textAttr_ = static_cast<uint8_t>(savedAttr_ & 0x7F);
}

}  // namespace dialog
