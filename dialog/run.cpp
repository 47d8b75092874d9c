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

RunEnd Run::Abort() {
  RunEnd end = screen.EndInstall(AbortText());
  end.note = Said(failure::Say("aborted, nothing written"));
  return end;
}

RunEnd Run::Broken(RunEnd end) const {
  if (end.note.empty()) end.note = Said(failure::Say("stopped by Ctrl-C, nothing written"));
  return end;
}

RunEnd Run::FailOnFile(std::string_view message, const failure::Line& detail) {
  RunEnd end = screen.EndInstall(message);
  // The screen's message is the same for many causes: the line below it names the file and
  // what the host said; without one, it repeats the message, so that it outlasts the screen.
  end.note = Said(detail.Empty() ? failure::Say(message) : detail);
  return end;
}

std::string Run::Said(const failure::Line& line) const {
  std::string note = failure::Told(table.commandName, line);
  // A refused answer's cause, when the host could not read a folder it named, goes after.
  if (!refusalNote.empty()) note += "\n" + refusalNote;
  return note;
}

RunEnd Run::FailOnFile(std::string_view message, const failure::Fault& fault) {
  return FailOnFile(message, failure::HostLine(fault));
}

}  // namespace dialog
