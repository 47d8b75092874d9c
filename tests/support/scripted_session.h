// A whole installer run in-process on the scripted text kit, with real temporary directories
// mapped as drives. By default drive C: is <tmp>/C and the run starts in C:\.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "dialog/run.h"
#include "platform/dos/dos.h"
#include "tests/support/scripted_kit.h"
#include "tests/support/temp_dir.h"

namespace testsupport {

class ScriptedSession {
 public:
  ScriptedSession();

  // The host directory of a drive, made and mapped on first use.
  std::string Drive(char letter);
  // host path of a DOS-style relative path on a drive: Host('C', "BBS/ZOV.EXE").
  std::string Host(char letter, const std::string& relative) {
    return Drive(letter) + "/" + relative;
  }
  // The host directory the run starts in (default: the root of C:).
  void StartIn(const std::string& hostDir) { hostCwd_ = hostDir; }
  void SetDosPath(const std::string& path) { dosPath_ = path; }
  void SetProgram(const std::string& hostPath) { program_ = hostPath; }
  // DOSBOX_VARIANT: the emulator whose name rules the run follows.
  void SetVariant(const std::string& name) { variant_ = name; }
  // The target the run is given, as --target gives it; none: it looks on the DOS path.
  std::optional<std::string> target;

  dos::Setup MakeSetup();
  // Runs the installer to its end and gives the exit code; the line it leaves for standard
  // error is in note.
  int Run(const settings::InstallerTable& table);

  ScriptedKit kit;
  std::string note;
  std::unique_ptr<dos::Dos> dos;  // the DOS machine of the last run, to look at afterwards
  TempDir dir;

 private:
  std::array<bool, 26> mapped_{};
  std::string hostCwd_;
  std::optional<std::string> dosPath_;
  std::string program_;
  std::optional<std::string> variant_;
};

}  // namespace testsupport
