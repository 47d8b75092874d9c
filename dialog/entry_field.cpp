/*
 * Runs a one-line entry on the text screen. EditString and EditNumberText both go through Edit,
 * which differs between them only in the digits-only flag, the field size and the test an answer
 * must pass. Edit loops over drawing, reading a key and handing it to EntryFieldStep, whose action
 * decides whether to go on, quit or test the answer. The options and the insert mode live in the
 * object and carry over from one entry to the next.
 */
#include "dialog/entry_field.h"

#include <string>

#include "dialog/entry_field_step.h"
#include "dialog/entry_line.h"
#include "settings/entry_text.h"

namespace dialog {

EntryField::EntryField(textkit::TextKit& kit) : kit_(kit) {}

// Starts from the default options and adds the installer's, so changes made earlier with
// EntryOptionsOn or EntryOptionsOff are lost. The colours are picked here once, by the display in
// use at the time of the call.
void EntryField::InitEntryField() {
  lastCommand_ = 0;
  options_ = EntryDefaultOptions;
  insertMode_ = false;
  const bool mono = kit_.Monochrome();
  promptColor_ = mono ? EntryMonoPromptColor : EntryPromptColor;
  fieldColor_ = mono ? EntryMonoFieldColor : EntryFieldColor;
  controlColor_ = mono ? EntryMonoControlColor : EntryControlColor;
  EntryOptionsOn(EntryInstallerOptions);
}

bool EntryField::EditString(std::string_view prompt, uint8_t row, uint8_t col, uint8_t maxLength,
                            uint8_t width, std::string& value) {
  // Edit works on a copy, and its test passes any text, the empty one included; what the text must
  // hold is for the caller to check.
  std::string text = value;
  if (!Edit(
          {prompt, row, col, maxLength, width}, false, [](const std::string&) { return true; },
          text)) {
    return false;
  }
  value = text;
  return true;
}

bool EntryField::EditNumberText(std::string_view prompt, uint8_t row, uint8_t col, uint8_t width,
                                uint16_t low, uint16_t high, std::string& text) {
  // A value with more digits than the field holds is not cut to a number the operator never
  // chose: the field starts empty, and Enter is refused until a number is typed.
  std::string edited = text.size() > width ? std::string() : text;
  // The number is parsed into 32 bits, so 65536 compares as too high instead of wrapping round to
  // 0.
  const auto inRange = [low, high](const std::string& answer) {
    int32_t parsed = 0;
    return settings::ParseWholeNumber(answer, parsed) && parsed >= low && parsed <= high;
  };
  if (!Edit({prompt, row, col, width, width}, true, inRange, edited)) return false;
  text = edited;
  return true;
}

// A refused key is silent without BeepOnReject; an answer that fails the test in Edit sounds the
// tone whatever the options.
void EntryField::Refuse() {
  if (Has(BeepOnReject)) kit_.RefusalTone(EntryErrorTone);
}

// With maxLength 8, a width of 0 or 12 gives 8 columns, or 9 with ExtraCursorColumn, which leaves
// the cursor a cell after a full text. A width of 5 stays 5 and the text scrolls. The result is at
// least 1.
size_t EntryField::Columns(const Layout& layout) const {
  size_t columns =
      layout.width == 0 || layout.width > layout.maxLength ? layout.maxLength : layout.width;
  if (Has(ExtraCursorColumn) && columns == layout.maxLength) ++columns;
  return columns == 0 ? 1 : columns;
}

void EntryField::DrawField(const Layout& layout, const std::string& shown, size_t first) const {
  const int fieldCol = layout.col + static_cast<int>(layout.prompt.size());
  const size_t columns = Columns(layout);
  for (size_t i = 0; i < columns; ++i) {
    const int col = fieldCol + static_cast<int>(i);
    // Cells past the end are blanked, which wipes what a longer text left there.
    if (first + i >= shown.size()) {
      kit_.Put(layout.row, col, ' ', fieldColor_);
      continue;
    }
    const auto ch = static_cast<uint8_t>(shown[first + i]);
    // A control character such as 0x01 is drawn as its letter, here 'A' (0x41), in its own colour
    // to tell it from a typed one.
    if (ch < 0x20 && Has(ShowControlsAsLetters)) {
      kit_.Put(layout.row, col, static_cast<uint8_t>(ch + 0x40), controlColor_);
    } else {
      kit_.Put(layout.row, col, ch, fieldColor_);
    }
  }
}

// The text as it stands, scrolled so the cursor is in view, and the cursor in the shape of
// the mode.
void EntryField::ShowEntry(const Layout& layout, EntryFieldStep& entry) {
  EntryLine& line = entry.Line();
  const size_t first = line.FirstVisible(Columns(layout));
  DrawField(layout, line.Text(), first);
  const int fieldCol = layout.col + static_cast<int>(layout.prompt.size());
  // The cursor is placed relative to the first visible character: position 12 with first at 5
  // falls 7 columns into the field.
  kit_.SetCursor(layout.row, fieldCol + static_cast<int>(line.Cursor() - first));
  kit_.SetCursorShape(entry.Insert() ? textkit::CursorShape::Block
                                     : textkit::CursorShape::Underline);
  kit_.ShowCursor(true);
}

bool EntryField::Edit(const Layout& layout, bool digitsOnly, const AcceptText& accept,
                      std::string& text) {
  const int savedRow = kit_.CursorRow();
  const int savedCol = kit_.CursorCol();
  const textkit::CursorShape savedShape = kit_.GetCursorShape();
  const bool savedVisible = kit_.CursorVisible();
  const bool savedInsert = insertMode_;
  // With FixedStartMode each entry begins in the mode StartOverwrite selects, and the earlier mode
  // is put back at the end. Without it, the mode left by the last Ins key holds for the next
  // entry.
  if (Has(FixedStartMode)) insertMode_ = !Has(StartOverwrite);

  kit_.Write(layout.row, layout.col, layout.prompt, promptColor_);
  EntryFieldStep entry(layout.maxLength, text, options_, digitsOnly, insertMode_);
  bool accepted = false;
  for (;;) {
    ShowEntry(layout, entry);
    const EntryFieldStep::Action action = entry.Step(kit_.ReadKey());
    insertMode_ = entry.Insert();
    if (action == EntryFieldStep::Action::Quit) {
      lastCommand_ = EntryQuit;
      break;
    }
    if (action == EntryFieldStep::Action::Refused) Refuse();
    if (action != EntryFieldStep::Action::Accept && action != EntryFieldStep::Action::AcceptLine) {
      continue;
    }
    const std::string answer = entry.Answer();
    if (accept(answer)) {
      text = answer;
      lastCommand_ = action == EntryFieldStep::Action::Accept ? EntryAccepted : EntryLineFeed;
      accepted = true;
      break;
    }
    // Refused: only the tone, the text stays for another try.
    kit_.RefusalTone(EntryErrorTone);
    entry.Reject(answer);
  }

  // The field keeps showing the answer given back (the starting value after ESC).
  EntryLine shown(layout.maxLength);
  shown.SetText(text, false);
  // Drawn from the first character, so a long answer that had scrolled shows its beginning again.
  DrawField(layout, shown.Text(), 0);
  if (Has(FixedStartMode)) insertMode_ = savedInsert;
  kit_.SetCursor(savedRow, savedCol);
  kit_.SetCursorShape(savedShape);
  kit_.ShowCursor(savedVisible);
  return accepted;
}

}  // namespace dialog
