// The configuration block of the target executable: found, opened and loaded as every run
// begins, the dialog's and the command line's alike; each failure a fault that names its step.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "failure/fault.h"
#include "patch/patch_file.h"
#include "platform/dos/dos.h"

namespace settings {

struct InstallerTable;

// Which executable: the one on the DOS path, or one the user named, by a DOS name (a drive
// letter and ':' first) or else by a host path.
struct TargetChoice {
  std::optional<std::string> named;
  dos::Access access = dos::Access::ReadWrite;
};

// What the load gives: the name it was opened under, the patch offset and the block.
struct TargetBlock {
  std::string path;
  std::string hostPath;     // the host file that was opened
  bool byHostPath = false;  // path is that host path, not a DOS name
  int32_t offset = 0;
  std::vector<uint8_t> record;
};

// Opens the target and loads its block into block. Otherwise the fault, with the step it
// failed in (settings/target_failure.h tells it: "ZOV.EXE not found on DOS path" ...); a file
// found but not loaded stays open, as in the dialog, until file closes it or goes.
failure::Status LoadTargetBlock(const InstallerTable& table, dos::Dos& dos,
                                const TargetChoice& choice, patch::PatchFile& file,
                                TargetBlock& block);

// The one write to the executable: stores record at offset and closes the file, with the
// fatal signals held meanwhile (holdSignals(true), then false), so that a signal waits until
// the block is written and the file closed and the target is never left half-written.
// Otherwise the fault of step Write or Close. After the write the name is looked up once
// more: when it no longer leads to the file written (moved away between the check before the
// write and the write, a window of a few system calls that nothing on a POSIX file system can
// close), the fault is of kind WrittenElsewhere. A failure once the block is written and
// flushed is of kind WrittenThenFailed.
failure::Status StoreTargetBlock(const InstallerTable& table, patch::PatchFile& file,
                                 int32_t offset, const std::vector<uint8_t>& record,
                                 const std::function<void(bool hold)>& holdSignals);

}  // namespace settings
