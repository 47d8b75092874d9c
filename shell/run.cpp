#include "shell/run.h"

#include "shell/dos_path.h"
#include "shell/old_config.h"

namespace shell {

Run::Run(const InstallerTable& installer, textkit::TextKit& textKit, dos::Dos& dosMachine)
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

void Run::Abort() { screen.EndInstall(AbortText()); }

void Run::AbortOnQuit() {
  if (entry.LastEntryCommand() == EntryQuit) Abort();
}

void Run::FailOnFile(std::string_view message, const std::string& detail) {
  if (!detail.empty()) kit.SetExitNote(std::string(table.commandName) + ": " + detail);
  screen.EndInstall(message);
}

void Run::FailOnFile(std::string_view message) {
  const dos::HostFailure& failure = dos.LastFailure();
  FailOnFile(message, failure.path + ": " + failure.cause);
}

namespace {

// The target's own failures carry what the patch file adds: whether anything was written.
[[noreturn]] void FailOnTarget(Run& run, const std::string& message) {
  run.FailOnFile(message, run.patchFile.FailureDetail());
}

}  // namespace

void RunInstaller(Run& run) {
  Screen& screen = run.screen;
  const std::string target(run.table.targetName);

  run.kit.SetExitNote("");  // a note belongs to the run that fails
  screen.InitScreen();
  run.entry.InitEntryField();
  screen.DrawScreen();

  if (!FindOnDosPath(run.dos, target, run.targetPath)) {
    screen.EndInstall(target + " not found on DOS path");
  }
  if (!run.patchFile.OpenPatchFile(run.targetPath, patch::StampSystem, run.table.patchId.data(),
                                   static_cast<uint16_t>(run.table.patchId.size()))) {
    FailOnTarget(run, "I/O error on " + target + " or trashed EXE file");
  }
  run.patchOffset = run.patchFile.PatchAreaOffset();
  if (run.patchOffset == 0) screen.EndInstall("Object error on " + target);
  run.patchFile.LoadPatchBlock(run.patchOffset, run.record.data(), run.table.recordSize);
  if (run.patchFile.TakePatchStatus() != 0) {
    FailOnTarget(run, "I/O error while reading " + target);
  }

  ImportOldConfig(run);
  AskBbsType(run);
  run.table.questions(run);

  // The one write to the executable: a signal that arrives meanwhile waits until the block
  // is written and the file closed, so the target is never left half-written. The store
  // itself refuses a file that changed while the questions waited, and puts the old bytes
  // back when it fails half-way.
  run.kit.HoldSignals(true);
  run.patchFile.StorePatchBlock(run.patchOffset, run.record.data(), run.table.recordSize);
  const uint16_t storeStatus = run.patchFile.TakePatchStatus();
  uint16_t closeStatus = 0;
  if (storeStatus == 0) {
    run.patchFile.ClosePatchFile();
    closeStatus = run.patchFile.TakePatchStatus();
  }
  run.kit.HoldSignals(false);
  if (storeStatus != 0) FailOnTarget(run, "I/O error while writing " + target);
  if (closeStatus != 0) FailOnTarget(run, "I/O error while closing " + target);
  screen.EndInstall("");
}

}  // namespace shell
