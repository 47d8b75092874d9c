/*
 * Edits one line of text in place on the screen and hands it back only when Enter or a line feed
 * ends the entry with an answer the check accepts. EditString and EditNumber supply that check to
 * Edit and copy the result out only when Edit returns true, so ESC leaves the caller's value
 * alone. Edit repeats one cycle of drawing, reading a key and acting on it, while EntryLine holds
 * the text and the cursor. Options, colours and insert mode outlast a single entry; InitEntryField
 * sets them all and is called before the first question.
 */
#include "shell/entry_field.h"

#include <string>

#include "platform/cp437/codepage.h"
#include "shell/entry_keys.h"
#include "shell/entry_line.h"

namespace shell {
namespace {

// Filters single keys only: "1-2" and "3.5" can be typed, and ParseWholeNumber then refuses them
// at Enter.
bool IsNumberChar(uint8_t ch) { return ch == ' ' || ch == '-' || ch == '.' || (ch >= '0' && ch <= '9'); }

// Blanks inside the text stay: "  A B " gives "A B". A text of blanks alone must return early,
// because substr would throw on npos.
std::string StripBlanks(const std::string& text) {
  const size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return "";
  const size_t end = text.find_last_not_of(' ');
  return text.substr(begin, end - begin + 1);
}

// A decimal whole number of 32 bits with an optional minus sign; blanks around it are
// allowed, nothing else is. The empty text, a lone '-' and a lone '.' are no number.
bool ParseWholeNumber(const std::string& text, int32_t& number) {
  const std::string digits = StripBlanks(text);
  size_t at = 0;
  const bool negative = !digits.empty() && digits[0] == '-';
  if (negative) ++at;
  if (at == digits.size()) return false;
  int64_t magnitude = 0;
  for (; at < digits.size(); ++at) {
    const char c = digits[at];
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
    // Checked at every digit, so a long run of digits cannot overflow the 64 bits. The limit is
    // one above INT32_MAX to let "-2147483648" through; the same digits without the minus sign
    // fail the test after the loop.
    if (magnitude > 2147483648LL) return false;
  }
  const int64_t signedValue = negative ? -magnitude : magnitude;
  if (signedValue > INT32_MAX) return false;
  number = static_cast<int32_t>(signedValue);
  return true;
}

}  // namespace

EntryField::EntryField(textkit::TextKit& kit) : kit_(kit) {}

// Assigns the defaults before adding to them, so a call also drops whatever EntryOptionsOn and
// EntryOptionsOff changed earlier.
void EntryField::InitEntryField() {
  lastCommand_ = 0;
  options_ = EntryDefaultOptions;
  insertMode_ = false;
  const bool mono = kit_.Monochrome();
  promptColor_ = mono ? EntryMonoPromptColor : EntryPromptColor;
  fieldColor_ = mono ? EntryMonoFieldColor : EntryFieldColor;
  controlColor_ = mono ? EntryMonoControlColor : EntryControlColor;
  // Adds StartOverwrite, FixedStartMode, BeepOnReject and UpperCaseInput; the mask's other two
  // bits, StripBlanksOnAccept and FirstKeyReplaces, are among the defaults already.
  EntryOptionsOn(EntryInstallerOptions);
}

void EntryField::EditString(std::string_view prompt, uint8_t row, uint8_t col,
                            uint8_t maxLength, uint8_t width, std::string& value) {
  std::string text = value;
  // This check takes any text, so false can only mean ESC. A caller with rules of its own judges
  // the value afterwards, as AskQuestion does.
  if (Edit({prompt, row, col, maxLength, width}, false, [](const std::string&) { return true; },
           text)) {
    value = text;
  }
}

void EntryField::EditNumber(std::string_view prompt, uint8_t row, uint8_t col, uint8_t width,
                            uint16_t low, uint16_t high, uint16_t& value) {
  // A value with more digits than the field holds is not cut to a number the operator never
  // chose: the field starts empty, and Enter is refused until a number is typed.
  std::string text = std::to_string(value);
  if (text.size() > width) text.clear();
  int32_t number = 0;
  const auto inRange = [&](const std::string& answer) {
    int32_t parsed = 0;
    // The range is compared in 32 bits, before the cast to uint16_t: "-1" or "70000" is refused
    // here instead of wrapping into a number that looks valid.
    if (!ParseWholeNumber(answer, parsed) || parsed < low || parsed > high) return false;
    number = parsed;
    return true;
  };
  if (Edit({prompt, row, col, width, width}, true, inRange, text)) {
    value = static_cast<uint16_t>(number);
  }
}

void EntryField::Refuse() {
  if (Has(BeepOnReject)) kit_.Sound(EntryErrorTone);
}

// text is the starting value and the result, and is written only on acceptance. lastCommand_ tells
// the caller which key ended the entry.
bool EntryField::Edit(const Layout& layout, bool digitsOnly, const AcceptText& accept,
                      std::string& text) {
  size_t columns = layout.width == 0 || layout.width > layout.maxLength ? layout.maxLength
                                                                        : layout.width;
  // When the whole text fits, the cursor needs a cell behind the last character: a Y/N field of
  // length 1 takes two columns. A path field of 68 characters in 25 columns scrolls instead and
  // gets none.
  if (Has(ExtraCursorColumn) && columns == layout.maxLength) ++columns;
  if (columns == 0) columns = 1;
  const int fieldCol = layout.col + static_cast<int>(layout.prompt.size());

  const auto drawField = [&](const std::string& shown, size_t first) {
    for (size_t i = 0; i < columns; ++i) {
      const int col = fieldCol + static_cast<int>(i);
      // Cells past the end of the text are painted as blanks, which wipes characters left from a
      // longer text.
      if (first + i >= shown.size()) {
        kit_.Put(layout.row, col, ' ', fieldColor_);
        continue;
      }
      const auto ch = static_cast<uint8_t>(shown[first + i]);
      // Byte 0x01 is drawn as 'A' (0x41), with the control colour telling it from a typed letter.
      if (ch < 0x20 && Has(ShowControlsAsLetters)) {
        kit_.Put(layout.row, col, static_cast<uint8_t>(ch + 0x40), controlColor_);
      } else {
        kit_.Put(layout.row, col, ch, fieldColor_);
      }
    }
  };

  const int savedRow = kit_.CursorRow();
  const int savedCol = kit_.CursorCol();
  const textkit::CursorShape savedShape = kit_.GetCursorShape();
  const bool savedVisible = kit_.CursorVisible();
  const bool savedInsert = insertMode_;
  // The mode is forced for this entry and put back at the end. Without FixedStartMode, a toggle
  // made here carries over to the next entry.
  if (Has(FixedStartMode)) insertMode_ = !Has(StartOverwrite);

  kit_.Write(layout.row, layout.col, layout.prompt, promptColor_);
  EntryLine line(layout.maxLength);
  line.SetText(text, Has(StartAtEnd));
  const std::string start = line.Text();
  bool firstKey = true;
  bool accepted = false;

  for (;;) {
    // Worked out anew on each pass, since any key may have moved the cursor; the same offset
    // places both the text and the cursor.
    const size_t first = line.FirstVisible(columns);
    drawField(line.Text(), first);
    kit_.SetCursor(layout.row, fieldCol + static_cast<int>(line.Cursor() - first));
    kit_.SetCursorShape(insertMode_ ? textkit::CursorShape::Block
                                    : textkit::CursorShape::Underline);
    kit_.ShowCursor(true);

    const textkit::Key key = kit_.ReadKey();
    const EntryKey action = ClassifyKey(key);
    // Leaves with text untouched, so the closing redraw shows the starting value again.
    if (action == EntryKey::Quit) {
      lastCommand_ = EntryQuit;
      break;
    }
    if (action == EntryKey::Accept || action == EntryKey::LineFeed) {
      // The check, the caller and a refused entry's next try all get the stripped form, not the
      // line as typed.
      const std::string answer = Has(StripBlanksOnAccept) ? StripBlanks(line.Text()) : line.Text();
      if (accept(answer)) {
        text = answer;
        lastCommand_ = action == EntryKey::Accept ? EntryAccepted : EntryLineFeed;
        accepted = true;
        break;
      }
      // Refused: only the tone, the text stays for another try and the next character
      // typed replaces it.
      kit_.Sound(EntryErrorTone);
      // This tone sounds whatever BeepOnReject says, unlike the one in Refuse.
      line.SetText(answer, true);
      firstKey = true;
      continue;
    }
    switch (action) {
      case EntryKey::Inert:
        continue;
      case EntryKey::NoMeaning:
        Refuse();
        continue;
      case EntryKey::Character: {
        const uint8_t ch = Has(UpperCaseInput) ? cp437::UpperCase(key.ch) : key.ch;
        if (digitsOnly && !IsNumberChar(ch)) {
          Refuse();
          continue;
        }
        // Comes after the digit test, so a refused letter does not wipe the number. With "12" in
        // the field, typing 7 first gives "7"; moving the cursor first makes 7 an edit of "12".
        if (firstKey && Has(FirstKeyReplaces)) line.DeleteAll();
        firstKey = false;
        if (line.Type(ch, insertMode_) == EntryLine::Typed::Full) Refuse();
        continue;
      }
      case EntryKey::Restore:
        // The value comes back to be edited: only the entry's first key may replace it.
        line.SetText(start, Has(StartAtEnd));
        break;
      default:
        break;
    }
    // Reached by editing keys only; inert, meaningless and refused keys continue above and leave
    // the replacement pending.
    firstKey = false;
    if (action == EntryKey::ToggleInsert) {
      insertMode_ = !insertMode_;
    } else {
      line.Apply(action);
    }
  }

  // The field keeps showing the answer given back (the starting value after ESC).
  EntryLine shown(layout.maxLength);
  // Drawn from its first character, so a text wider than the field ends up showing its beginning,
  // wherever the cursor had scrolled to.
  shown.SetText(text, false);
  drawField(shown.Text(), 0);
  if (Has(FixedStartMode)) insertMode_ = savedInsert;
  kit_.SetCursor(savedRow, savedCol);
  kit_.SetCursorShape(savedShape);
  kit_.ShowCursor(savedVisible);
  return accepted;
}

}  // namespace shell
