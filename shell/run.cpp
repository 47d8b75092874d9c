#include "shell/run.h"

#include "shell/old_config.h"
#include "shell/target_block.h"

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

void RunInstaller(Run& run) {
  Screen& screen = run.screen;
  screen.InitScreen();
  run.entry.InitEntryField();
  screen.DrawScreen();

  TargetBlock block;
  const std::string failure = LoadTargetBlock(run.table, run.dos, run.target, run.patchFile, block);
  if (!failure.empty()) screen.EndInstall(failure);
  run.targetPath = block.path;
  run.patchOffset = block.offset;
  run.record = std::move(block.record);

  ImportOldConfig(run);
  AskBbsType(run);
  run.table.questions(run);

  const std::string storeFailure = StoreTargetBlock(
      run.table, run.patchFile, run.patchOffset, run.record,
      [&run](bool hold) { run.kit.HoldSignals(hold); });
  if (!storeFailure.empty()) screen.EndInstall(storeFailure);
  screen.EndInstall("");
}

}  // namespace shell
