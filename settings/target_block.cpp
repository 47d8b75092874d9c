#include "settings/target_block.h"

#include "platform/dos/host_path.h"
#include "settings/dos_path.h"
#include "settings/dos_text.h"
#include "settings/installer_table.h"
#include "settings/target_name.h"

namespace settings {
namespace {

TargetFailure FailedOn(const failure::Fault& fault, std::string message) {
  return {std::move(message), failure::HostLine(fault), failure::ExitFailure};
}

// A file that opens but holds no block is, to the user, not the program: the patch file's
// words (no patch area) say so in the user's.
TargetFailure NotOpened(const InstallerTable& table, const failure::Fault& fault) {
  TargetFailure failed =
      FailedOn(fault, "I/O error on " + std::string(table.targetName) + " or trashed EXE file");
  if (fault.dosCode == patch::StatusIdNotFound) {
    failed.detail =
        failure::Say(failure::Outside{fault.hostPath}, ": holds no settings block of ",
                     table.productName, " (this is no ", table.targetName, ", or another version)");
  }
  return failed;
}

// The refusal of a name that leads to two files, with the spelling of each that names it
// alone.
failure::Line TwoFilesLine(const std::string& typed, const TwoTargets& two) {
  return failure::Say("--target ", failure::Outside{typed}, " names two files; write --target ",
                      failure::Outside{dos::UnambiguousHostPath(two.onDosDrive)},
                      " for the one on DOS drive ", typed.substr(0, 2), ", --target ",
                      failure::Outside{dos::UnambiguousHostPath(two.onHost)}, " for the host's");
}

}  // namespace

failure::Failure TargetFailure::Told() const {
  return {exitCode, {detail.Empty() ? failure::Say(message) : detail}};
}

std::optional<TargetFailure> LoadTargetBlock(const InstallerTable& table, dos::Dos& dos,
                                             const TargetChoice& choice, patch::PatchFile& file,
                                             TargetBlock& block) {
  const std::string target(table.targetName);
  patch::PatchOpening opening{.access = choice.access, .hostPath = false};
  if (choice.named) {
    const auto named = ReadTargetName(dos, *choice.named);
    if (const auto* two = std::get_if<TwoTargets>(&named)) {
      return TargetFailure{"I/O error on " + target + " or trashed EXE file",
                           TwoFilesLine(*choice.named, *two)};
    }
    block.path = std::get<TargetName>(named).name;
    opening.hostPath = std::get<TargetName>(named).hostPath;
  } else {
    auto found = FindOnDosPath(dos, target);
    if (!found) {
      // The dialog's words say it; the line below adds when a folder could not even be read.
      const std::string message = target + " not found on DOS path";
      failure::Line detail;
      if (found.fault().kind == failure::Kind::Unreadable)
        detail = failure::Say(message, "; ", failure::HostLine(found.fault()));
      return TargetFailure{message, detail};
    }
    block.path = std::move(*found);
  }
  if (failure::Status opened =
          file.OpenPatchFile(block.path, patch::StampSystem, table.patchId.data(),
                             static_cast<uint16_t>(table.patchId.size()), opening);
      !opened) {
    return NotOpened(table, opened.fault());
  }
  block.hostPath = file.HostPath();
  block.byHostPath = opening.hostPath;
  block.offset = file.PatchAreaOffset();
  block.record.assign(table.recordSize, 0);
  if (block.offset == 0) return TargetFailure{"Object error on " + target, {}};
  if (failure::Status loaded =
          file.LoadPatchBlock(block.offset, block.record.data(), table.recordSize);
      !loaded) {
    return FailedOn(loaded.fault(), "I/O error while reading " + target);
  }
  return std::nullopt;
}

std::optional<TargetFailure> StoreTargetBlock(const InstallerTable& table, patch::PatchFile& file,
                                              int32_t offset, const std::vector<uint8_t>& record,
                                              const std::function<void(bool hold)>& holdSignals) {
  const std::string target(table.targetName);
  holdSignals(true);
  std::optional<TargetFailure> failed;
  if (failure::Status stored = file.StorePatchBlock(offset, record.data(), table.recordSize);
      !stored) {
    failed = FailedOn(stored.fault(), "I/O error while writing " + target);
  } else if (failure::Status still = file.StillUnderItsName(); !still) {
    failed =
        TargetFailure{"I/O error while writing " + target,
                      failure::Say(failure::Outside{still.fault().hostPath},
                                   ": the new settings went into the file that stood here "
                                   "when it was read; it was moved away meanwhile: what ",
                                   failure::Outside{file.Name()}, " leads to now was not written"),
                      failure::ExitWrittenElsewhere};
  }
  // The file is closed whatever the look-up found: the block in it is whole either way.
  if (!failed || failed->exitCode == failure::ExitWrittenElsewhere) {
    if (failure::Status closed = file.ClosePatchFile(); !closed && !failed) {
      // The block was flushed by its write: only the close's own flush or the close failed.
      failed = TargetFailure{
          "I/O error while closing " + target,
          failure::Say(failure::Outside{closed.fault().hostPath},
                       ": the new settings are written; closing it failed: ", closed.fault().cause),
          failure::ExitWrittenThenFailed};
    }
  }
  holdSignals(false);
  return failed;
}

}  // namespace settings
