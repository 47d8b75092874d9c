// The rules an answer must pass, the same for a typed answer and a value of the command line:
// Y or N, and a path's drive and its question's own test.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "failure/fault.h"
#include "platform/dos/dos.h"

namespace settings {

// What a check says of an answer: accepted, or refused with a message (empty: refused
// silently, the answer is simply asked again), and unread, when the refusal came of a folder
// the host could not read rather than of a missing name.
struct AnswerVerdict {
  bool accepted;
  std::string_view message;
  std::optional<failure::Fault> unread = std::nullopt;
};

// Y or N, exactly: the rule of every yes/no answer, silent on anything else.
AnswerVerdict YesNoVerdict(std::string_view answer);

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
AnswerVerdict PathVerdict(const PathRule& rule, dos::Dos& dos, std::string_view answer);

}  // namespace settings
