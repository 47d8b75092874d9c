// A bare run (the BBS type, then the store) on a fixture target in C:\, for what can happen
// to the target between its reading and the store: the file's bytes, size, inode and stamp,
// the messages shown and the line left for standard error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/bare_installers.h"
#include "tests/support/fixture_exe.h"
#include "tests/support/in_child.h"
#include "tests/support/scripted_kit.h"
#include "tests/support/scripted_session.h"
#include "tests/support/target_file.h"

namespace hostiletest {

using testsupport::Bytes;

using testsupport::Differences;
using testsupport::FactsOf;
using testsupport::FileFacts;

class StoreRun {
 public:
  static constexpr size_t ExeSize = testsupport::TargetFile::ExeSize;
  static constexpr size_t PatchOffset = testsupport::TargetFile::PatchOffset;
  static constexpr std::time_t OldStamp = testsupport::TargetFile::OldStamp;

  explicit StoreRun(const settings::InstallerTable& installer = testsupport::BareZov)
      : table(installer),
        record(testsupport::MakeRecord(installer.patchId, installer.recordSize, 11)) {
    record[9] = 3;  // a BBS type, which the run changes to 1
    image = testsupport::MakeExe(ExeSize, PatchOffset, record);
  }

  const settings::InstallerTable& table;
  testsupport::ScriptedSession session;
  Bytes record;  // what the target's block holds
  Bytes image;   // what the target holds when Place writes it
  std::vector<std::string> messages;
  char drive = 'C';  // where the target stands; the run starts in C:\ and finds it by PATH

  std::string Exe() { return session.Host(drive, std::string(table.targetName)); }
  // The line expected on standard error for a failure of the target with this cause.
  std::string NoteFor(const std::string& cause) {
    return std::string(table.commandName) + ": " + Exe() + ": " + cause;
  }
  // The line a completed run ends with: the DOS name from its drive, then the host file.
  std::string WrittenNote() {
    return std::string(table.commandName) + ": settings written into " + drive + ":\\" +
           std::string(table.targetName) + " (" + Exe() + ")";
  }
  void Place() { target_.Place(Exe(), record, image); }
  // Runs with the keys typed, by default 1 at the BBS type, so that the store has a byte to
  // change; the exit code.
  int Run(std::string_view keys = "1\r") {
    session.kit.onTime = [this](const testsupport::ScriptedKit& kit) {
      std::string text = kit.TextAt(23, 21, 50);
      text.erase(text.find_last_not_of(' ') + 1);
      if (!text.empty() && (messages.empty() || messages.back() != text)) messages.push_back(text);
    };
    session.kit.Type(keys);
    return session.Run(table);
  }
  std::string Note() const { return session.note; }
  // The block the run stores.
  Bytes Answered() const {
    Bytes answered = record;
    answered[9] = 1;
    return answered;
  }
  Bytes StoredBlock() { return target_.StoredRecord(); }

 private:
  testsupport::TargetFile target_;
};

using testsupport::InChild;

}  // namespace hostiletest
