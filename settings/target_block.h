// The configuration block of the target executable: found, opened and loaded as every run
// begins, the dialog's and the command line's alike, with the dialog's words for each failure.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "patch/patch_file.h"
#include "platform/dos/dos.h"

namespace shell {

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
  int32_t offset = 0;
  std::vector<uint8_t> record;
};

// Opens the target and loads its block into block. Empty when all went well; otherwise the
// message of the failure ("ZOV.EXE not found on DOS path" ...); a file found but not loaded
// stays open, as in the dialog, until file closes it or goes.
std::string LoadTargetBlock(const InstallerTable& table, dos::Dos& dos, const TargetChoice& choice,
                            patch::PatchFile& file, TargetBlock& block);

// The one write to the executable: stores record at offset and closes the file, with the
// fatal signals held meanwhile (holdSignals(true), then false), so that a signal waits until
// the block is written and the file closed and the target is never left half-written. Empty
// when all went well; otherwise "I/O error while writing ZOV.EXE" or "... while closing ...".
std::string StoreTargetBlock(const InstallerTable& table, patch::PatchFile& file, int32_t offset,
                             const std::vector<uint8_t>& record,
                             const std::function<void(bool hold)>& holdSignals);

}  // namespace shell
