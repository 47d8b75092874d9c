#include "dialog/install_sequence.h"

#include "dialog/bbs_type.h"
#include "dialog/old_config.h"
#include "dialog/run.h"
#include "settings/target_block.h"
#include "settings/target_failure.h"

namespace dialog {
namespace {

// The target's own failures: the message of the step, and the line below it that says what
// the host said or whether anything was written.
RunEnd FailOnTarget(Run& run, const failure::Fault& fault) {
  return run.FailOnFile(settings::TargetMessage(run.table, fault),
                        settings::TargetDetail(run.table, fault));
}

// A DOS name from its drive's root, as DOS's TRUENAME gives it: ZOV.EXE found in C:\BBS is
// C:\BBS\ZOV.EXE.
std::string FullDosName(const dos::Dos& dos, std::string_view name) {
  uint8_t drive = dos.CurrentDrive();
  if (name.size() >= 2 && name[1] == ':') {
    drive = static_cast<uint8_t>((name[0] & ~0x20) - 'A');
    name.remove_prefix(2);
  }
  std::string full = std::string(1, static_cast<char>('A' + drive)) + ":\\";
  if (name.starts_with('\\') || name.starts_with('/')) {
    name.remove_prefix(1);
  } else if (const auto directory = dos.CurrentDirectoryOf(drive);
             directory && !directory->empty()) {
    full += *directory + "\\";
  }
  return full + std::string(name);
}

// "settings written into C:\BBS\ZOV.EXE (/srv/bbs/BBS/ZOV.EXE)"; a target named by its host
// path is named by that alone.
failure::Line WrittenInto(const dos::Dos& dos, const settings::TargetBlock& block) {
  const failure::Outside host{block.hostPath};
  if (block.byHostPath) return failure::Say("settings written into ", host);
  return failure::Say("settings written into ", failure::Outside{FullDosName(dos, block.path)},
                      " (", host, ")");
}

// The questions, in their order: each changes the record in memory only.
Going AskAll(Run& run) {
  if (auto imported = ImportOldConfig(run); imported.Ended()) return imported;
  if (auto typed = AskBbsType(run); typed.Ended()) return typed;
  return run.table.questions(run);
}

RunEnd AskAndStore(Run& run, settings::TargetBlock& block) {
  run.patchOffset = block.offset;
  run.record = std::move(block.record);
  if (auto asked = AskAll(run); asked.Ended()) return asked.TakeEnd();

  // The one write to the executable: a signal that arrives meanwhile waits until the block
  // is written and the file closed, so the target is never left half-written. The store
  // itself refuses a file that changed while the questions waited, and puts the old bytes
  // back when it fails half-way.
  // A failure after the write keeps the dialog's message and code; the line below the screen
  // says that the new settings are in the file.
  const failure::Status stored =
      StoreTargetBlock(run.table, run.patchFile, run.patchOffset, run.record,
                       [&run](bool hold) { run.kit.HoldSignals(hold); });
  if (!stored) return FailOnTarget(run, stored.fault());
  // A completed run says where the settings went, below the screen once the terminal is
  // given back, as a failure says why.
  RunEnd end = run.screen.EndInstall("");
  end.note = failure::Told(run.table.commandName, WrittenInto(run.dos, block));
  return end;
}

}  // namespace

RunEnd RunInstaller(Run& run) {
  Screen& screen = run.screen;
  screen.InitScreen();
  run.entry.InitEntryField();
  screen.DrawScreen();

  settings::TargetBlock block;
  if (failure::Status loaded =
          LoadTargetBlock(run.table, run.dos, run.target, run.patchFile, block);
      !loaded) {
    return FailOnTarget(run, loaded.fault());
  }
  RunEnd end = AskAndStore(run, block);
  // Ctrl-Break is the one end that comes from a key read anywhere, not from a step of the
  // dialog that could say it.
  if (end.exitCode == failure::ExitCtrlBreak) return run.Broken(std::move(end));
  return end;
}

}  // namespace dialog
