// The rules an answer must pass, the same for a typed answer and a value of the command line:
// Y or N, and a path's drive and its question's own test.
#pragma once

#include <string>
#include <string_view>

#include "failure/fault.h"
#include "platform/dos/dos.h"

namespace settings {

// What a check says of an answer is a Status: accepted, or the fault that refused it, of one
// of three kinds. Refused: a rule said no, in the words of its cause (none: the answer is
// simply asked again). NotFound: the file or folder the answer names is not there; the cause
// is the question's own refusal ("Path does not exist"), dosName the answer. Any other: the
// host could not read a folder on the way, and the fault says what it said.

// A refusal in a rule's words (empty: none).
failure::Fault Refusal(std::string_view words);
// Whether the fault is the rule's own refusal (Refused, NotFound) rather than the host's.
bool RefusedByRule(const failure::Fault& fault);

// Y or N, exactly: the rule of every yes/no answer, silent on anything else.
failure::Status YesNoVerdict(std::string_view answer);

// How a path question treats its answer.
struct PathRule {
  // Drive required: the answer needs a drive letter and ':' and at least one character more,
  // else "No drive or path supplied". Otherwise the empty answer (blanks arrive empty) is
  // accepted at once and clears the field.
  bool driveRequired;
  // The question's own test of a non-empty answer that passed the drive test; null: none.
  failure::Result<bool> (*accepts)(dos::Dos& dos, std::string_view answer);
  std::string_view refusal;  // shown when accepts says no
  // The value stored for an accepted non-empty answer; null: the answer as the field gave it.
  std::string (*stored)(std::string_view answer);
};

inline constexpr std::string_view NoDriveMessage = "No drive or path supplied";

// Judges a path answer by its rule.
failure::Status PathVerdict(const PathRule& rule, dos::Dos& dos, std::string_view answer);

}  // namespace settings
