// What one key does to an open entry: the entry's text, cursor and mode, and the step from a
// key to its action. Drawing and reading keys stay with the entry field; this is the editing
// alone, so each key's effect can be seen on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "dialog/entry_line.h"
#include "platform/textkit/text_kit.h"

namespace dialog {

class EntryFieldStep {
 public:
  // options: the field's entry options (UpperCaseInput, FirstKeyReplaces, StartAtEnd);
  // digitsOnly: a number entry, which takes only blank, '-', '.' and digits.
  EntryFieldStep(size_t maxLength, const std::string& start, uint32_t options, bool digitsOnly,
                 bool insert);

  enum class Action {
    Edited,      // the text, cursor or mode changed, or nothing did
    Refused,     // a key the field does not take: the error tone, where the field sounds it
    Accept,      // Enter
    AcceptLine,  // Ctrl-J
    Quit,        // ESC or Ctrl-Break
  };
  Action Step(textkit::Key key);

  // After Enter: the entry's answer, without its outer blanks when the field strips them.
  std::string Answer() const;
  // An answer refused on Enter stays to be tried again; the next character replaces it.
  void Reject(const std::string& answer);

  EntryLine& Line() { return line_; }
  bool Insert() const { return insert_; }

 private:
  bool Has(uint32_t option) const { return (options_ & option) != 0; }

  EntryLine line_;
  std::string start_;
  uint32_t options_;
  bool digitsOnly_;
  bool insert_;
  bool firstKey_ = true;
};

}  // namespace dialog
