#include "dialog/install_sequence.h"

#include "dialog/bbs_type.h"
#include "dialog/old_config.h"
#include "dialog/run.h"
#include "settings/target_block.h"

namespace shell {
namespace {

// The target's own failures carry what the patch file adds: whether anything was written.
[[noreturn]] void FailOnTarget(Run& run, const TargetFailure& failed) {
  run.FailOnFile(failed.message, failed.detail);
}

}  // namespace

void RunInstaller(Run& run) {
  Screen& screen = run.screen;
  run.kit.SetExitNote("");  // a note belongs to the run that fails
  screen.InitScreen();
  run.entry.InitEntryField();
  screen.DrawScreen();

  TargetBlock block;
  if (const auto failed = LoadTargetBlock(run.table, run.dos, run.target, run.patchFile, block)) {
    FailOnTarget(run, *failed);
  }
  run.patchOffset = block.offset;
  run.record = std::move(block.record);

  ImportOldConfig(run);
  AskBbsType(run);
  run.table.questions(run);

  // The one write to the executable: a signal that arrives meanwhile waits until the block
  // is written and the file closed, so the target is never left half-written. The store
  // itself refuses a file that changed while the questions waited, and puts the old bytes
  // back when it fails half-way.
  // A failure after the write keeps the dialog's message and code; the line below the screen
  // says that the new settings are in the file.
  const auto storeFailure = StoreTargetBlock(run.table, run.patchFile, run.patchOffset, run.record,
                                             [&run](bool hold) { run.kit.HoldSignals(hold); });
  if (storeFailure) FailOnTarget(run, *storeFailure);
  screen.EndInstall("");
}

}  // namespace shell
