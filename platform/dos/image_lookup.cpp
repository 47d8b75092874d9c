#include "platform/dos/image_lookup.h"

#include "platform/cp437/codepage.h"
#include "platform/dos/dos_codes.h"
#include "platform/dos/image_rules.h"
#include "platform/dos/short_name.h"

namespace dos {
namespace {

failure::Fault Missing(const ImageVolume& volume, bool last, const std::string& name) {
  return failure::Fault{last ? failure::Kind::NotFound : failure::Kind::PathNotFound,
                        last ? ErrFileNotFound : ErrPathNotFound,
                        failure::HostCall::None,
                        0,
                        last ? "no such file in the image" : "no such folder in the image",
                        volume.ImagePath(),
                        name};
}

}  // namespace

failure::Result<ImageHit> LookUpInImage(ImageVolume& volume, const Components& components,
                                        Variant variant) {
  ImageHit hit;
  if (components.empty()) return hit;
  const size_t count = components.size();
  // Past DOS's limits nothing exists, whatever the image holds.
  if (FullNameLength(components, count - 1) > MaxDirectoryName ||
      FullNameLength(components, count) > MaxFileName)
    return Missing(volume, FullNameLength(components, count - 1) <= MaxDirectoryName,
                   components.back());
  Components folder;
  for (size_t i = 0; i < count; ++i) {
    const bool last = i + 1 == count;
    const std::string& name = components[i];
    // A device's name gives the device, which is none of ours.
    if (IsDeviceName(name) || !ImageNameOpens(name, variant)) return Missing(volume, last, name);
    auto entries = volume.List(folder);
    if (!entries) return entries.TakeFault();
    const VolumeEntry* found = nullptr;
    for (const VolumeEntry& entry : *entries) {
      if (cp437::UpperCaseText(entry.name) == name) {
        found = &entry;
        break;
      }
    }
    const bool isDirectory = found != nullptr && (found->attributes & AttrDirectory) != 0;
    if (found == nullptr || (!last && !isDirectory)) return Missing(volume, last, name);
    hit.entry = *found;
    hit.isDirectory = isDirectory;
    hit.matched.push_back(found->name);
    folder.push_back(found->name);
  }
  if (hit.isDirectory && FullNameLength(components, count) > MaxDirectoryName)
    return Missing(volume, true, components.back());
  return hit;
}

failure::Result<std::vector<ImageListed>> ListImageFolder(ImageVolume& volume,
                                                          const Components& folder,
                                                          Variant variant) {
  auto entries = volume.List(folder);
  if (!entries) return entries.TakeFault();
  std::vector<ImageListed> listed;
  for (VolumeEntry& entry : *entries) {
    const bool opens = !IsDeviceName(entry.name) && ImageNameOpens(entry.name, variant);
    listed.push_back({std::move(entry), opens});
  }
  return listed;
}

}  // namespace dos
