// The configuration block of the target executable: found, opened and loaded as every run
// begins, the dialog's and the command line's alike, with the dialog's words for each failure.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "failure/failure.h"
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

// A failure of the target: the dialog's message, the host file and the cause, and the code the
// command line ends with, which tells whether the new settings are in the file.
struct TargetFailure {
  std::string message;   // "I/O error while writing ZOV.EXE", the dialog's words
  failure::Line detail;  // "/srv/bbs/ZOV.EXE: Permission denied", or empty
  int exitCode = failure::ExitFailure;

  // The command line's one line: the detail, which names the file and the cause, or else the
  // message (which names the cause itself: "ZOV.EXE not found on DOS path").
  failure::Failure Told() const;
};

// Opens the target and loads its block into block. Nothing when all went well; otherwise
// the failure ("ZOV.EXE not found on DOS path" ...); a file found but not loaded stays open,
// as in the dialog, until file closes it or goes.
std::optional<TargetFailure> LoadTargetBlock(const InstallerTable& table, dos::Dos& dos,
                                             const TargetChoice& choice, patch::PatchFile& file,
                                             TargetBlock& block);

// The one write to the executable: stores record at offset and closes the file, with the
// fatal signals held meanwhile (holdSignals(true), then false), so that a signal waits until
// the block is written and the file closed and the target is never left half-written.
// Nothing when all went well; otherwise "I/O error while writing ZOV.EXE" or "... while
// closing ...", with a detail that says what is on the disk. After the write the name is
// looked up once more: when it no longer leads to the file written (moved away between the
// check before the write and the write, a window of a few system calls that nothing on a
// POSIX file system can close), that is said and the code is ExitWrittenElsewhere. A failure
// once the block is written and flushed gives ExitWrittenThenFailed.
std::optional<TargetFailure> StoreTargetBlock(const InstallerTable& table, patch::PatchFile& file,
                                              int32_t offset, const std::vector<uint8_t>& record,
                                              const std::function<void(bool hold)>& holdSignals);

}  // namespace settings
