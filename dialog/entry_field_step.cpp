/*
 * Turns one key at a time into a change of the entry's text, cursor or insert mode, and tells the
 * caller what came of it. Step classifies the key, handles typed characters, restore and the
 * insert toggle itself, and hands the other editing keys to the line. A flag shared with Reject
 * decides whether the next character may replace the whole text.
 */
#include "dialog/entry_field_step.h"

#include "dialog/entry_keys.h"
#include "dialog/entry_options.h"
#include "platform/cp437/codepage.h"
#include "settings/entry_text.h"

namespace dialog {
namespace {

bool IsNumberChar(uint8_t ch) {
  return ch == ' ' || ch == '-' || ch == '.' || (ch >= '0' && ch <= '9');
}

}  // namespace

EntryFieldStep::EntryFieldStep(size_t maxLength, const std::string& start, uint32_t options,
                               bool digitsOnly, bool insert)
    : line_(maxLength), options_(options), digitsOnly_(digitsOnly), insert_(insert) {
  line_.SetText(start, Has(StartAtEnd));
  // Taken after the cut to maxLength, so a restore gives back the cut text.
  start_ = line_.Text();
}

EntryFieldStep::Action EntryFieldStep::Step(textkit::Key key) {
  const EntryKey action = ClassifyKey(key);
  switch (action) {
    case EntryKey::Quit: return Action::Quit;
    case EntryKey::Accept: return Action::Accept;
    case EntryKey::LineFeed: return Action::AcceptLine;
    case EntryKey::Inert: return Action::Edited;
    case EntryKey::NoMeaning: return Action::Refused;
    case EntryKey::Character: {
      const uint8_t ch = Has(UpperCaseInput) ? cp437::UpperCase(key.ch) : key.ch;
      // Returns before firstKey_ is cleared, so after a refused letter the next digit can still
      // replace the text.
      if (digitsOnly_ && !IsNumberChar(ch)) return Action::Refused;
      if (firstKey_ && Has(FirstKeyReplaces)) line_.DeleteAll();
      firstKey_ = false;
      // Ignored, typing past the end of a full text in overwrite mode, counts as Edited, not as a
      // refusal.
      return line_.Type(ch, insert_) == EntryLine::Typed::Full ? Action::Refused : Action::Edited;
    }
    case EntryKey::Restore:
      // The value comes back to be edited: only the entry's first key may replace it.
      line_.SetText(start_, Has(StartAtEnd));
      break;
    case EntryKey::ToggleInsert: insert_ = !insert_; break;
    default: line_.Apply(action); break;
  }
  firstKey_ = false;
  return Action::Edited;
}

std::string EntryFieldStep::Answer() const {
  return Has(StripBlanksOnAccept) ? settings::StripBlanks(line_.Text()) : line_.Text();
}

void EntryFieldStep::Reject(const std::string& answer) {
  // start_ stays as it was, so Ctrl-R brings back the starting value, not the rejected answer.
  line_.SetText(answer, true);
  firstKey_ = true;
}

}  // namespace dialog
