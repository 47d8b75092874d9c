// The installers' one 80 x 25 screen: banner (rows 1-4), dialog area (rows 5-21) and message
// area (rows 22-25); the current dialog row; messages with their moving bar; the end of a run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialog/run_end.h"
#include "failure/exit_codes.h"
#include "platform/dos/dos.h"
#include "platform/textkit/text_kit.h"

namespace dialog {

inline constexpr uint8_t AttrCyan = 3;
inline constexpr uint8_t AttrGrey = 7;
inline constexpr uint8_t AttrLightCyan = 11;
inline constexpr uint8_t AttrLightRed = 12;
inline constexpr uint8_t AttrLightMagenta = 13;
inline constexpr uint8_t AttrYellow = 14;
inline constexpr uint8_t AttrWhite = 15;

using failure::ExitCtrlBreak;
using failure::ExitFailure;
using failure::ExitSuccess;

class Screen {
 public:
  // title: the banner's title line; subtitle: the line below it.
  Screen(textkit::TextKit& kit, dos::Dos& dos, std::string_view title, std::string_view subtitle);

  void InitScreen();
  void DrawScreen();

  // Writes text at an absolute position; the cursor does not move and nothing scrolls.
  void WriteAt(std::string_view text, int row, int col, uint8_t attr);
  // The next key, whole: its character, or its scan code when it has none. Ctrl-Break ends
  // the run with 255.
  OrEnd<textkit::Key> ReadKey();
  // The row n lines below the dialog row, scrolling the dialog area past row 20.
  uint8_t NextDialogRow(uint8_t n);
  uint16_t DialogRow() const { return dialogRow_; }
  // Shows a message with a beep and its moving bar; it is gone again when this returns, unless
  // Ctrl-Break pressed meanwhile ended the run.
  Going ShowMessage(std::string_view text, uint8_t attr);
  // The end of the run: an empty text means success (0), any other is shown as a failure (16).
  // Nothing of the dialog may follow it.
  RunEnd EndInstall(std::string_view text);
  void Beep();
  void SaveCursor();
  void RestoreCursor();

 private:
  void DrawFrame(int top, int left, int bottom, int right, uint8_t attr);

  textkit::TextKit& kit_;
  dos::Dos& dos_;
  std::string title_;
  std::string subtitle_;
  uint16_t dialogRow_ = 4;
  std::string startDirectory_;
  int savedRow_ = 1;
  int savedCol_ = 1;
  textkit::CursorShape savedShape_ = textkit::CursorShape::Normal;
  bool savedVisible_ = true;
  uint8_t savedAttr_ = AttrGrey;
  uint8_t textAttr_ = AttrGrey;
};

}  // namespace dialog
