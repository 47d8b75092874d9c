#include "settings/target_block.h"

#include "settings/dos_path.h"
#include "settings/installer_table.h"

namespace shell {
namespace {

// A DOS name begins with its drive; anything else the user names is a file on the host.
bool IsDosName(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

}  // namespace

std::string LoadTargetBlock(const InstallerTable& table, dos::Dos& dos, const TargetChoice& choice,
                            patch::PatchFile& file, TargetBlock& block) {
  const std::string target(table.targetName);
  patch::PatchOpening opening{.access = choice.access, .hostPath = false};
  if (choice.named) {
    block.path = *choice.named;
    opening.hostPath = !IsDosName(block.path);
  } else if (!FindOnDosPath(dos, target, block.path)) {
    return target + " not found on DOS path";
  }
  if (!file.OpenPatchFile(block.path, patch::StampSystem, table.patchId.data(),
                          static_cast<uint16_t>(table.patchId.size()), opening)) {
    return "I/O error on " + target + " or trashed EXE file";
  }
  block.offset = file.PatchAreaOffset();
  block.record.assign(table.recordSize, 0);
  if (block.offset == 0) return "Object error on " + target;
  file.LoadPatchBlock(block.offset, block.record.data(), table.recordSize);
  if (file.TakePatchStatus() != 0) return "I/O error while reading " + target;
  return {};
}

std::string StoreTargetBlock(const InstallerTable& table, patch::PatchFile& file, int32_t offset,
                             const std::vector<uint8_t>& record,
                             const std::function<void(bool hold)>& holdSignals) {
  const std::string target(table.targetName);
  holdSignals(true);
  file.StorePatchBlock(offset, record.data(), table.recordSize);
  const uint16_t storeStatus = file.TakePatchStatus();
  uint16_t closeStatus = 0;
  if (storeStatus == 0) {
    file.ClosePatchFile();
    closeStatus = file.TakePatchStatus();
  }
  holdSignals(false);
  if (storeStatus != 0) return "I/O error while writing " + target;
  if (closeStatus != 0) return "I/O error while closing " + target;
  return {};
}

}  // namespace shell
