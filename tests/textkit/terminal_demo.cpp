// A small program on the real terminal kit for the terminal tests: it draws a frame, the
// code page's special glyphs and some attributes, then shows the code of each key read
// ("key N: CC SS" on row 8). 'q' ends with exit code 7, Ctrl-Break with 255; 'b' beeps,
// 'i' and 'u' show the cursor as block and underline, 'h' hides it; 'w' holds the fatal
// signals (as while a file is written) and 'r' releases them.
// With "--pidfile PATH" it writes its process id there first.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/textkit/terminal_kit.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--pidfile") == 0) {
    if (FILE* f = std::fopen(argv[2], "w")) {
      std::fprintf(f, "%d\n", static_cast<int>(getpid()));
      std::fclose(f);
    }
  }
  std::string error;
  auto kit = textkit::StartTerminal(error);
  if (!kit) {
    std::fprintf(stderr, "terminal_demo: %s\n", error.c_str());
    return 16;
  }
  kit->ShowCursor(false);
  kit->Clear(7);
  // A frame over rows 1-4, and the bottom-right corner of the screen.
  kit->Put(1, 1, 0xD5, 3);
  kit->Put(1, 80, 0xB8, 3);
  kit->Put(4, 1, 0xD4, 3);
  kit->Put(4, 80, 0xBE, 3);
  for (int col = 2; col < 80; ++col) {
    kit->Put(1, col, 0xCD, 3);
    kit->Put(4, col, 0xCD, 3);
  }
  for (int row = 2; row <= 3; ++row) {
    kit->Put(row, 1, 0xB3, 3);
    kit->Put(row, 80, 0xB3, 3);
  }
  kit->Write(2, 3, "\xB0\xB1\xB2\xDB", 3);
  kit->Write(2, 10, "Demo", 0x1E);
  kit->Put(3, 10, 0x01, 0x8F);
  kit->Put(3, 11, 0x7F, 0x07);
  kit->Put(3, 12, 0x00, 0x70);
  kit->Write(3, 14, "mono", kit->Monochrome() ? 0x0F : 0x07);
  kit->Put(25, 80, 0xBE, 3);
  kit->Write(6, 2, "Press keys", 0x0E);

  for (int count = 1;; ++count) {
    const textkit::Key key = kit->ReadKey();
    char line[40];
    std::snprintf(line, sizeof line, "key %d: %02X %02X   ", count, key.ch, key.scan);
    kit->Write(8, 2, line, 7);
    if (key.IsBreak() || key.ch == 'q') {
      kit->SetCursor(21, 1);
      kit->End();
      return key.IsBreak() ? 255 : 7;
    }
    switch (key.ch) {
      case 'b': kit->Sound({200, 300}); break;
      case 'i':
      case 'u':
        kit->SetCursor(10, 5);
        kit->SetCursorShape(key.ch == 'i' ? textkit::CursorShape::Block
                                          : textkit::CursorShape::Underline);
        kit->ShowCursor(true);
        break;
      case 'h': kit->ShowCursor(false); break;
      case 'w':
        kit->HoldSignals(true);
        kit->Write(9, 2, "held", 7);
        break;
      case 'r':
        kit->Write(9, 2, "    ", 7);
        kit->HoldSignals(false);
        break;
      default: break;
    }
  }
}
