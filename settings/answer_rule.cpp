#include "settings/answer_rule.h"

namespace settings {
namespace {

// A DOS path answer names its drive: a letter (anything, in fact) and ':' and more behind.
bool HasDrive(std::string_view answer) { return answer.size() >= 3 && answer[1] == ':'; }

}  // namespace

failure::Fault Refusal(std::string_view words) {
  failure::Fault refused;
  refused.kind = failure::Kind::Refused;
  refused.cause = words;
  return refused;
}

bool RefusedByRule(const failure::Fault& fault) {
  return fault.kind == failure::Kind::Refused || fault.kind == failure::Kind::NotFound;
}

failure::Status YesNoVerdict(std::string_view answer) {
  if (answer == "Y" || answer == "N") return {};
  return Refusal({});
}

failure::Status PathVerdict(const PathRule& rule, dos::Dos& dos, std::string_view answer) {
  if (!rule.driveRequired && answer.empty()) return {};
  if (rule.driveRequired && !HasDrive(answer)) return Refusal(NoDriveMessage);
  if (rule.accepts == nullptr) return {};
  auto accepted = rule.accepts(dos, answer);
  if (!accepted) return accepted.TakeFault();
  if (*accepted) return {};
  // The name is not there, as far as DOS sees: the command line then says how DOS sees a
  // name the user may have typed as the host shows it.
  failure::Fault missing = Refusal(rule.refusal);
  missing.kind = failure::Kind::NotFound;
  missing.dosCode = dos::ErrFileNotFound;
  missing.dosName = answer;
  return missing;
}

}  // namespace settings
