#include "tests/support/scripted_session.h"

#include "dialog/install_sequence.h"
#include "tests/support/dos_machine.h"

namespace testsupport {

ScriptedSession::ScriptedSession() {
  hostCwd_ = Drive('C');
  dosPath_ = "";
}

std::string ScriptedSession::Drive(char letter) {
  // Setting bit 0x20 folds case, so 'C' and 'c' both give index 2; only a letter stays within
  // mapped_.
  const int index = (letter | 0x20) - 'a';
  const std::string root = dir / std::string(1, static_cast<char>('A' + index));
  if (!mapped_[index]) {
    MakeDirs(root);
    mapped_[index] = true;
  }
  return root;
}

dos::Setup ScriptedSession::MakeSetup() {
  std::vector<std::pair<char, std::string>> drives;
  for (int i = 0; i < 26; ++i) {
    if (mapped_[i])
      drives.emplace_back(static_cast<char>('A' + i), Drive(static_cast<char>('A' + i)));
  }
  dos::Setup setup = DosSetup(drives, hostCwd_);
  setup.dosPath = dosPath_;
  setup.programHostPath = program_;
  setup.variantName = variant_;
  return setup;
}

int ScriptedSession::Run(const settings::InstallerTable& table) {
  dos = StartDos(MakeSetup());
  dialog::Run run(table, kit, *dos);
  run.target.named = target;
  dialog::RunEnd end = dialog::RunInstaller(run);
  note = std::move(end.note);
  return end.exitCode;
}

}  // namespace testsupport
