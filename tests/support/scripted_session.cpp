#include "tests/support/scripted_session.h"

#include <stdexcept>

namespace testsupport {

ScriptedSession::ScriptedSession() {
  hostCwd_ = Drive('C');
  dosPath_ = "";
}

std::string ScriptedSession::Drive(char letter) {
  const int index = (letter | 0x20) - 'a';
  const std::string root = dir / std::string(1, static_cast<char>('A' + index));
  if (!mapped_[index]) {
    MakeDirs(root);
    mapped_[index] = true;
  }
  return root;
}

dos::Setup ScriptedSession::MakeSetup() {
  dos::Setup setup;
  for (int i = 0; i < 26; ++i) {
    if (mapped_[i]) setup.driveRoots[i] = dir / std::string(1, static_cast<char>('A' + i));
  }
  setup.hostCwd = hostCwd_;
  setup.dosPath = dosPath_;
  setup.programHostPath = program_;
  return setup;
}

int ScriptedSession::Run(const shell::InstallerTable& table) {
  std::string error;
  dos = dos::Dos::Start(MakeSetup(), error);
  if (!dos) throw std::runtime_error("DOS did not start: " + error);
  shell::Run run(table, kit, *dos);
  try {
    shell::RunInstaller(run);
  } catch (const textkit::ScriptedExit& exit) {
    return exit.code;
  }
}

}  // namespace testsupport
