#include "dialog/run.h"

namespace dialog {

Run::Run(const settings::InstallerTable& installer, textkit::TextKit& textKit, dos::Dos& dosMachine)
    : table(installer),
      kit(textKit),
      dos(dosMachine),
      screen(textKit, dosMachine, installer.title, installer.subtitle),
      entry(textKit),
      patchFile(dosMachine),
      record(installer.recordSize) {}

std::string Run::AbortText() const {
  return std::string(table.programName) + " aborted, no changes made !";
}

RunEnd Run::Abort() { return screen.EndInstall(AbortText()); }

RunEnd Run::FailOnFile(std::string_view message, const failure::Line& detail) {
  RunEnd end = screen.EndInstall(message);
  // Told as every line on standard error is, once the terminal is given back.
  if (!detail.Empty()) end.note = failure::Told(table.commandName, detail);
  return end;
}

RunEnd Run::FailOnFile(std::string_view message, const failure::Fault& fault) {
  return FailOnFile(message, failure::HostLine(fault));
}

}  // namespace dialog
