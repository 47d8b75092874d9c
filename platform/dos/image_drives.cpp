/*
 * Puts disk-image volumes behind the same HostEntry that folder drives use. LookUp fills in the
 * drive and the image entry, and List, Open and CheckStillNamed take them from there to reach the
 * volume again. Refusals carry both the image's path and the entry's name.
 */
#include "platform/dos/image_drives.h"

namespace dos {
namespace {

failure::Fault Refused(failure::Kind kind, uint16_t code, std::string cause, const HostEntry& at) {
  return failure::Fault{
      kind, code, failure::HostCall::None, 0, std::move(cause), at.hostPath, at.imageEntry.name};
}

}  // namespace

// The drive must be mounted, as its volume is dereferenced at once. The host path of the result is
// the image itself, so only matched and imageEntry tell two files on one image apart.
failure::Result<HostEntry> ImageDrives::LookUp(uint8_t drive, const Components& components,
                                               Variant variant) const {
  auto hit = LookUpInImage(*volumes_[drive], components, variant);
  if (!hit) return hit.TakeFault();
  HostEntry found;
  found.hostPath = volumes_[drive]->ImagePath();
  found.matched = std::move(hit->matched);
  found.drive = drive;
  found.isDirectory = hit->isDirectory;
  found.ownerWritable = (hit->entry.attributes & AttrReadOnly) == 0;
  found.dotName = false;
  found.onImage = true;
  found.imageEntry = std::move(hit->entry);
  return found;
}

failure::Result<std::vector<ImageListed>> ImageDrives::List(const HostEntry& folder,
                                                            Variant variant) const {
  return ListImageFolder(*volumes_[folder.drive], folder.matched, variant);
}

uint8_t ImageDrives::AttributesOf(const HostEntry& found) {
  // The root has no entry of its own.
  return found.matched.empty() ? AttrDirectory : found.imageEntry.attributes;
}

failure::Result<int> ImageDrives::Open(const HostEntry& file, Access access) {
  if (file.isDirectory)
    return Refused(failure::Kind::AccessDenied, ErrAccessDenied, "a directory", file);
  // A CD-ROM's files have the read-only attribute in some emulators: the medium says why.
  if (access == Access::ReadWrite && !volumes_[file.drive]->Writable()) {
    // The volume's refusal does not know which file was asked for, so the name is added here.
    failure::Fault fault = volumes_[file.drive]->WriteRefusal();
    fault.dosName = file.imageEntry.name;
    return fault;
  }
  // Reading passes both checks; only ReadWrite is held to the medium and then to the entry's
  // attribute.
  if (access == Access::ReadWrite && !file.ownerWritable)
    return Refused(failure::Kind::ReadOnly, ErrAccessDenied,
                   "read-only (its entry in the image has the read-only attribute)", file);
  return files_.Open(volumes_[file.drive], file.imageEntry, access);
}

failure::Status ImageDrives::CheckStillNamed(int handle,
                                             const failure::Result<HostEntry>& found) const {
  const std::string image = files_.Describe(handle);
  // A failed lookup counts as changed too. onImage must be tested before IsSame, because a folder
  // drive's entry has no volume here to dereference.
  if (!found || !found->onImage || found->isDirectory ||
      !files_.IsSame(handle, *volumes_[found->drive], found->imageEntry)) {
    return failure::Fault{failure::Kind::Changed,
                          ErrFileNotFound,
                          failure::HostCall::None,
                          0,
                          "no longer the file that was opened",
                          image,
                          {}};
  }
  if (!found->ownerWritable)
    return Refused(failure::Kind::ReadOnly, ErrAccessDenied,
                   "read-only (its entry in the image has the read-only attribute)", *found);
  return {};
}

}  // namespace dos
