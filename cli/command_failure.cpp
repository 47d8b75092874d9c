#include "cli/command_failure.h"

#include "platform/cp437/codepage.h"
#include "settings/answer_rule.h"
#include "settings/target_failure.h"

namespace cli {
namespace {

using failure::Outside;
using failure::Say;

// "TagPath: Path does not exist", and where the name that is not there has a component the
// host holds under a long name, the short name DOS gives it: the sysop typed what the host
// shows, not what DOS sees. A folder the host could not read is no missing one: the host's
// word, not the question's.
failure::Line RefusalLine(const failure::Fault& refused, const dos::Dos& dos) {
  if (!settings::RefusedByRule(refused)) {
    return Say(refused.subject, ": ", refused.cause, " (reading ", Outside{refused.hostPath}, ")");
  }
  failure::Line line = Say(refused.subject, ": ", refused.cause);
  if (refused.kind != failure::Kind::NotFound) return line;
  const auto seen = dos.ShortNameHint(refused.dosName);
  if (!seen) return line;
  return line.Add(Say(" (DOS sees \"", Outside{seen->hostName}, "\" in ",
                      Outside{cp437::ToUtf8(seen->folder)}, " as ",
                      Outside{cp437::ToUtf8(seen->dosName)}, ")"));
}

// A value refused for a setting names the setting; a folder that could not be read is said so,
// then what the host said; a name given on the command line goes before the words about it.
std::vector<failure::Line> CommandLines(const dos::Dos& dos, const failure::Fault& fault) {
  if (!fault.subject.empty()) return {RefusalLine(fault, dos)};
  if (fault.kind == failure::Kind::Unreadable) {
    return {Say(Outside{fault.dosName}, ": cannot be read"), failure::HostLine(fault)};
  }
  const std::string& name = fault.hostPath.empty() ? fault.dosName : fault.hostPath;
  if (name.empty()) return {Say(fault.cause)};
  return {Say(Outside{name}, ": ", fault.cause)};
}

}  // namespace

failure::Failure CommandFailure(const settings::InstallerTable& table, const dos::Dos& dos,
                                const failure::Fault& fault) {
  if (fault.step == failure::Step::None) return CommandFailure(dos, fault);
  // One line: the detail, which names the file and the cause, or else the dialog's message
  // (which names the cause itself: "ZOV.EXE not found on DOS path").
  const failure::Line detail = settings::TargetDetail(table, fault);
  return {failure::ExitCodeOf(fault.kind),
          {detail.Empty() ? Say(settings::TargetMessage(table, fault)) : detail}};
}

failure::Failure CommandFailure(const dos::Dos& dos, const failure::Fault& fault) {
  return {failure::ExitCodeOf(fault.kind), CommandLines(dos, fault)};
}

failure::Fault NotWritten(std::string words) {
  failure::Fault fault;
  fault.call = failure::HostCall::Write;
  fault.cause = std::move(words);
  return fault;
}

}  // namespace cli
