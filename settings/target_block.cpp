#include "settings/target_block.h"

#include "settings/dos_path.h"
#include "settings/installer_table.h"
#include "settings/target_name.h"

namespace settings {
namespace {

failure::Fault AtStep(failure::Fault fault, failure::Step step) {
  fault.step = step;
  return fault;
}

// A name that leads to two files, each by the host path that names it alone.
failure::Fault TwoFilesFault(const std::string& typed, const TwoTargets& two) {
  failure::Fault fault;
  fault.kind = failure::Kind::TwoFiles;
  fault.dosName = typed;
  fault.hostPath = two.onHost;
  fault.otherHostPath = two.onDosDrive;
  fault.step = failure::Step::Open;
  return fault;
}

}  // namespace

failure::Status LoadTargetBlock(const InstallerTable& table, dos::Dos& dos,
                                const TargetChoice& choice, patch::PatchFile& file,
                                TargetBlock& block) {
  const std::string target(table.targetName);
  patch::PatchOpening opening{.access = choice.access, .hostPath = false};
  if (choice.named) {
    const auto named = ReadTargetName(dos, *choice.named);
    if (const auto* two = std::get_if<TwoTargets>(&named)) {
      return TwoFilesFault(*choice.named, *two);
    }
    block.path = std::get<TargetName>(named).name;
    opening.hostPath = std::get<TargetName>(named).hostPath;
  } else {
    auto found = FindOnDosPath(dos, target);
    if (!found) return AtStep(found.TakeFault(), failure::Step::Find);
    block.path = std::move(*found);
  }
  if (failure::Status opened =
          file.OpenPatchFile(block.path, patch::StampSystem, table.patchId.data(),
                             static_cast<uint16_t>(table.patchId.size()), opening);
      !opened) {
    return AtStep(opened.TakeFault(), failure::Step::Open);
  }
  block.hostPath = file.HostPath();
  block.byHostPath = opening.hostPath;
  block.offset = file.PatchAreaOffset();
  block.record.assign(table.recordSize, 0);
  if (block.offset == 0) {
    failure::Fault nowhere;
    nowhere.step = failure::Step::PatchArea;
    return nowhere;
  }
  if (failure::Status loaded =
          file.LoadPatchBlock(block.offset, block.record.data(), table.recordSize);
      !loaded) {
    return AtStep(loaded.TakeFault(), failure::Step::Read);
  }
  return {};
}

failure::Status StoreTargetBlock(const InstallerTable& table, patch::PatchFile& file,
                                 int32_t offset, const std::vector<uint8_t>& record,
                                 const std::function<void(bool hold)>& holdSignals) {
  holdSignals(true);
  failure::Status failed;
  if (failure::Status stored = file.StorePatchBlock(offset, record.data(), table.recordSize);
      !stored) {
    failed = AtStep(stored.TakeFault(), failure::Step::Write);
  } else if (failure::Status still = file.StillUnderItsName(); !still) {
    failure::Fault elsewhere = AtStep(still.TakeFault(), failure::Step::Write);
    elsewhere.kind = failure::Kind::WrittenElsewhere;
    elsewhere.dosName = file.Name();
    failed = std::move(elsewhere);
  }
  // The file is closed whatever the look-up found: the block in it is whole either way.
  if (failed.ok() || failed.fault().kind == failure::Kind::WrittenElsewhere) {
    if (failure::Status closed = file.ClosePatchFile(); !closed && failed.ok()) {
      // The block was flushed by its write: only the close's own flush or the close failed.
      failure::Fault written = AtStep(closed.TakeFault(), failure::Step::Close);
      written.kind = failure::Kind::WrittenThenFailed;
      failed = std::move(written);
    }
  }
  holdSignals(false);
  return failed;
}

}  // namespace settings
