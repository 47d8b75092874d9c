#include "settings/target_failure.h"

#include "patch/patch_file.h"
#include "platform/dos/host_path.h"
#include "settings/installer_table.h"

namespace settings {
namespace {

using failure::Outside;
using failure::Say;

// A file that opens but holds no block is, to the user, not the program: the patch file's
// words (no patch area) say so in the user's. A name that leads to two files is shown the
// spelling of each that names it alone.
failure::Line NotOpenedLine(const InstallerTable& table, const failure::Fault& fault) {
  if (fault.kind == failure::Kind::TwoFiles) {
    return Say("--target ", Outside{fault.dosName}, " names two files; write --target ",
               Outside{dos::UnambiguousHostPath(fault.otherHostPath)}, " for the one on DOS drive ",
               fault.dosName.substr(0, 2), ", --target ",
               Outside{dos::UnambiguousHostPath(fault.hostPath)}, " for the host's");
  }
  if (fault.dosCode == patch::StatusIdNotFound) {
    return Say(Outside{fault.hostPath}, ": holds no settings block of ", table.productName,
               " (this is no ", table.targetName, ", or another version)");
  }
  return failure::HostLine(fault);
}

}  // namespace

std::string TargetMessage(const InstallerTable& table, const failure::Fault& fault) {
  const std::string target(table.targetName);
  switch (fault.step) {
    case failure::Step::Find: return target + " not found on DOS path";
    case failure::Step::PatchArea: return "Object error on " + target;
    case failure::Step::Read: return "I/O error while reading " + target;
    case failure::Step::Write: return "I/O error while writing " + target;
    case failure::Step::Close: return "I/O error while closing " + target;
    case failure::Step::Open:
    case failure::Step::None: break;
  }
  return "I/O error on " + target + " or trashed EXE file";
}

failure::Line TargetDetail(const InstallerTable& table, const failure::Fault& fault) {
  switch (fault.step) {
    case failure::Step::Find:
      // The message says it; the line adds when a folder could not even be read.
      if (fault.kind != failure::Kind::Unreadable) return {};
      return Say(TargetMessage(table, fault), "; ", failure::HostLine(fault));
    case failure::Step::PatchArea: return {};
    case failure::Step::Open: return NotOpenedLine(table, fault);
    default: break;
  }
  if (fault.kind == failure::Kind::WrittenElsewhere) {
    return Say(Outside{fault.hostPath},
               ": the new settings went into the file that stood here when it was read; it was "
               "moved away meanwhile: what ",
               Outside{fault.dosName}, " leads to now was not written");
  }
  if (fault.kind == failure::Kind::WrittenThenFailed) {
    return Say(Outside{fault.hostPath},
               ": the new settings are written; closing it failed: ", fault.cause);
  }
  return failure::HostLine(fault);
}

}  // namespace settings
