#include "settings/answer_rule.h"

namespace settings {
namespace {

// A DOS path answer names its drive: a letter (anything, in fact) and ':' and more behind.
bool HasDrive(std::string_view answer) { return answer.size() >= 3 && answer[1] == ':'; }

}  // namespace

AnswerVerdict YesNoVerdict(std::string_view answer) { return {answer == "Y" || answer == "N", {}}; }

AnswerVerdict PathVerdict(const PathRule& rule, dos::Dos& dos, std::string_view answer) {
  if (!rule.driveRequired && answer.empty()) return {true, {}};
  if (rule.driveRequired && !HasDrive(answer)) return {false, NoDriveMessage};
  if (rule.accepts == nullptr) return {true, {}};
  auto accepted = rule.accepts(dos, answer);
  if (!accepted) return {false, rule.refusal, accepted.TakeFault()};
  return {*accepted, *accepted ? std::string_view() : rule.refusal};
}

}  // namespace settings
