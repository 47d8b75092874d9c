#include "lister/color_picker.h"

#include <string>

#include "platform/cp437/codepage.h"
#include "shell/entry_field.h"

namespace lister {
namespace {

constexpr uint8_t BlinkBit = 0x80;
constexpr uint8_t LastColor = 127;
constexpr uint8_t KeyEnter = 13;
constexpr size_t NameWidth = 49;
constexpr int PromptColumn = 3;
constexpr int SampleColumn = 55;
constexpr int BlinkColumn = 67;

struct ColorQuestion {
  std::string_view name;
  uint8_t ListerConfig::*color;
  bool needsTagPath;  // the tag colours mean nothing without tagging
};

// In asking order: the lister shows new files before error messages and area separators, so
// they are asked in that order, not in the order of the record.
const ColorQuestion ColorQuestions[] = {
    {"Color for headers    ( low)", &ListerConfig::HeadersLowColor, false},
    {"Color for headers    (high)", &ListerConfig::HeadersHighColor, false},
    {"Color for header-1         ", &ListerConfig::Header1Color, false},
    {"Color for header-2         ", &ListerConfig::Header2Color, false},
    {"Color for header-3         ", &ListerConfig::Header3Color, false},
    {"Color for header-4         ", &ListerConfig::Header4Color, false},
    {"Color for header-5         ", &ListerConfig::Header5Color, false},
    {"Color for top-ruler        ", &ListerConfig::TopRulerColor, false},
    {"Color for bottom-ruler     ", &ListerConfig::BottomRulerColor, false},
    {"Color for art-work/comments", &ListerConfig::ArtWorkColor, false},
    {"Color for filename         ", &ListerConfig::FileNameColor, false},
    {"Color for filesize         ", &ListerConfig::FileSizeColor, false},
    {"Color for filedate         ", &ListerConfig::FileDateColor, false},
    {"Color for file-comment     ", &ListerConfig::FileCommentColor, false},
    {"Color for new files        ", &ListerConfig::NewFilesColor, false},
    {"Color for error messages   ", &ListerConfig::ErrorMessageColor, false},
    {"Color for area-separators  ", &ListerConfig::AreaSeparatorColor, false},
    {"Color for help-line  ( low)", &ListerConfig::HelpLineLowColor, false},
    {"Color for help-line  (high)", &ListerConfig::HelpLineHighColor, false},
    {"Color for tag-option letter", &ListerConfig::TagOptionLetterColor, true},
    {"Color for tagged file char ", &ListerConfig::TaggedFileCharColor, true},
};

// The next key of the picker, upper-cased. A key without a character (arrows, function keys)
// comes as 0 and its scan code; both are swallowed here, since a scan code read as a letter
// would make Down arrow step back and Ctrl-Right jump to the top.
uint8_t ReadPickerKey(shell::Screen& screen) {
  for (;;) {
    const uint8_t ch = screen.GetKey();
    if (ch == 0) {
      screen.GetKey();
      continue;
    }
    return cp437::UpperCase(ch);
  }
}

// Steps through the colours until ENTER, showing each on the sample in the prompt line.
uint8_t CycleColor(shell::Screen& screen, uint8_t color) {
  for (;;) {
    screen.WriteAt("TEST", screen.DialogRow() - 1, SampleColumn, color);
    switch (ReadPickerKey(screen)) {
      case KeyEnter:
        return color;
      case 'N':
        color = color == LastColor ? 0 : static_cast<uint8_t>(color + 1);
        break;
      case 'P':
        color = color == 0 ? LastColor : static_cast<uint8_t>(color - 1);
        break;
      case 'T':
        color = 0;
        break;
      default:
        break;  // any other key, ESC too, does nothing here
    }
  }
}

}  // namespace

uint8_t PickColor(shell::Run& run, std::string_view name, uint8_t current) {
  shell::Screen& screen = run.screen;
  std::string blink = (current & BlinkBit) != 0 ? "Y" : "N";

  std::string prompt(name.substr(0, NameWidth));
  prompt.resize(NameWidth, ' ');
  prompt += ": <    >";
  screen.WriteAt(prompt, screen.NextDialogRow(2), PromptColumn, shell::AttrCyan);
  screen.WriteAt("[N]ext, [P]revious, [T]op or [ENTER] to select   !", screen.NextDialogRow(1),
                 PromptColumn, shell::AttrWhite);

  const uint8_t picked = CycleColor(screen, static_cast<uint8_t>(current & ~BlinkBit));

  // The date format left upper case off; the blink answer wants it on again.
  run.entry.EntryOptionsOn(shell::UpperCaseInput | shell::StripBlanksOnAccept |
                           shell::FirstKeyReplaces);
  do {
    run.entry.EditString("Blink: ", static_cast<uint8_t>(screen.DialogRow() - 1), BlinkColumn,
                         1, 1, blink);
    run.AbortOnQuit();
  } while (blink != "Y" && blink != "N");
  return blink == "Y" ? static_cast<uint8_t>(picked | BlinkBit) : picked;
}

void AskColors(shell::Run& run, ListerConfig& config) {
  const bool tagging = !config.TagPath.Empty();
  for (const ColorQuestion& question : ColorQuestions) {
    uint8_t& color = config.*question.color;
    if (question.needsTagPath && !tagging) {
      color = 0;
    } else {
      color = PickColor(run, question.name, color);
    }
  }
}

}  // namespace lister
