// The command-line forms run in-process on a fixture executable in C:\BBS of a DOS machine on
// temporary directories, with standard input given and both outputs kept; the executable's
// bytes and stamp are recorded before, to tell whether anything was written.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/command_failure.h"
#include "cli/command_line.h"
#include "cli/settings_command.h"
#include "compiler/compiler_installer.h"
#include "lister/lister_installer.h"
#include "tests/support/block_layouts.h"
#include "tests/support/dos_machine.h"
#include "tests/support/fixture_exe.h"
#include "tests/support/scripted_session.h"
#include "tests/support/target_file.h"
#include "tests/support/temp_dir.h"

namespace commandtest {

using testsupport::Bytes;
using testsupport::PutString;

struct CommandResult {
  int code = -1;
  std::string out;
  std::string err;
};

// The command line given as words, on the DOS machine the session describes.
inline CommandResult RunCommand(testsupport::ScriptedSession& session,
                                const settings::InstallerTable& table,
                                const std::vector<std::string>& words,
                                const std::string& input = "") {
  CommandResult result;
  const std::vector<std::string_view> views(words.begin(), words.end());
  const auto line = cli::ParseCommandLine(views);
  if (!line) {
    ADD_FAILURE() << "not a command line: " << line.fault().cause;
    return result;
  }
  auto dos = testsupport::StartDos(session.MakeSetup());
  std::istringstream in(input);
  std::ostringstream out;
  int holds = 0;
  const cli::SettingsStreams streams{in, out, [&holds](bool hold) { holds += hold ? 1 : -1; }};
  const failure::Status ran = cli::RunSettingsCommand(table, *line, *dos, streams);
  // As the program tells it.
  std::optional<failure::Failure> failed;
  if (!ran) failed = cli::CommandFailure(table, *dos, ran.fault());
  EXPECT_EQ(holds, 0) << "the signals were left held";
  result.code = failed ? failed->exitCode : failure::ExitSuccess;
  result.out = out.str();
  // As the program tells it on standard error.
  if (failed) result.err = failure::Told(table.commandName, *failed);
  return result;
}

// A ZOK block that Enter keeps at every question for QuickBBS, with C:\BBS\FILES.RA.
inline void PutCompilerAnswers(Bytes& record) {
  namespace f = testsupport::zok;
  record[f::BbsType] = 1;
  PutString(record, f::AreaFile, "C:\\BBS\\FILES.RA");
  PutString(record, f::AlternateFilesPath, "$$$$$$$$.$$$");
  PutString(record, f::CompiledFile, "C:\\BBS\\ZOK.CMP");
  PutString(record, f::CompiledAreaFile, "C:\\BBS\\ZOK.ARE");
  record[f::ShortMoment] = 0;
}

// A target with a block whose every setting is one the dialog would keep with Enter: the
// files and directories it names exist on C:.
class Target {
 public:
  explicit Target(bool lister)
      : table(lister ? lister::ListerInstaller() : compiler::CompilerInstaller()),
        record(testsupport::MakeRecord(lister ? testsupport::ZovId : testsupport::ZokId,
                                       table.recordSize)) {
    testsupport::WriteText(session.Host('C', "BBS/HELP.ASC"), "help");
    testsupport::WriteText(session.Host('C', "BBS/FILES.RA"), "areas");
    testsupport::MakeDirs(session.Host('C', "BBS/TAG"));
    testsupport::MakeDirs(session.Host('C', "CDROM/FILES"));
    // Long host names, which DOS sees only under their short names.
    testsupport::MakeDirs(session.Host('C', "BBS/Uploads_2024"));
    testsupport::WriteText(session.Host('C', "BBS/Help File.asc"), "help");
    testsupport::WriteText(session.Host('C', "Long Areas/FILES.RA"), "areas");
    session.SetDosPath("C:\\BBS");
    if (lister) {
      namespace f = testsupport::zov;
      record[f::BbsType] = 2;
      PutString(record, f::CompiledFile, "C:\\BBS\\LIST.CMP");
      PutString(record, f::CompiledAreaFile, "C:\\BBS\\LIST.ARE");
      record[f::ScrollNoClear] = 1;
      record[f::TopRuler] = 0;
      record[f::BottomRuler] = 1;
      record[f::OnlySpecifiedA] = 0;
      PutString(record, f::AscHelpFile, "C:\\BBS\\HELP.ASC");
      PutString(record, f::AnsHelpFile, "");
      PutString(record, f::DateFormat, "dd-mm-yy");
      PutString(record, f::TagPath, "C:\\BBS\\TAG");
      for (size_t i = 0; i < 21; ++i) record[f::FirstColor + i] = static_cast<uint8_t>(0x1E + i);
    } else {
      PutCompilerAnswers(record);
    }
  }

  std::string ExePath() { return session.Host('C', "BBS/" + std::string(table.targetName)); }

  // Writes the executable with record in it, stamped long ago.
  void Place() { target_.Place(ExePath(), record); }

  CommandResult Run(const std::vector<std::string>& words, const std::string& input = "") {
    return RunCommand(session, table, words, input);
  }

  Bytes StoredRecord() { return target_.StoredRecord(); }
  void ExpectUntouched() { target_.ExpectUntouched(); }
  // Only the block changed, to expected, and the file carries a new stamp.
  void ExpectStored(const Bytes& expected) {
    target_.ExpectRestKept();
    EXPECT_TRUE(StoredRecord() == expected) << "the block is not as expected";
    EXPECT_NE(testsupport::MtimeNs(ExePath()), target_.Before().mtimeNs)
        << "the stamp of a write is missing";
  }

  const settings::InstallerTable& table;
  testsupport::ScriptedSession session;
  Bytes record;

 private:
  testsupport::TargetFile target_;
};

}  // namespace commandtest
