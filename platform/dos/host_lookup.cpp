#include "platform/dos/host_lookup.h"

#include "platform/dos/directory_view.h"
#include "platform/dos/dos_codes.h"
#include "platform/dos/host_file_io.h"
#include "platform/dos/host_listing.h"
#include "platform/dos/short_name.h"

namespace dos {

HostEntry LookUp(const std::string& hostRoot, const Components& components, Variant variant) {
  HostEntry found;
  found.hostPath = hostRoot;
  found.isDirectory = true;
  if (components.empty()) return found;

  // Past DOS's limits nothing exists, whatever the host holds.
  const size_t count = components.size();
  if (FullNameLength(components, count - 1) > MaxDirectoryName) {
    found.error = ErrPathNotFound;
    return found;
  }
  if (FullNameLength(components, count) > MaxFileName) {
    found.error = ErrFileNotFound;
    return found;
  }

  std::optional<ViewEntry> entry;
  for (size_t i = 0; i < count; ++i) {
    const bool last = i + 1 == count;
    // A host file under a device's name cannot be opened: DOS gives the device instead, and
    // devices are none of ours.
    // Nor is there a name of two dots: DOS reads none in it.
    if (TypedRefusal(components[i], NamesOf(variant)) != Refusal::None) {
      found.error = last ? ErrFileNotFound : ErrPathNotFound;
      return found;
    }
    const uint16_t error = FindInDirectory(found.hostPath, components[i], variant, entry);
    if (!entry || (!last && !entry->isDirectory)) {
      found.error = error != 0 ? error : last ? ErrFileNotFound : ErrPathNotFound;
      return found;
    }
    found.hostPath = JoinHostPath(found.hostPath, entry->hostName);
    found.matched.push_back(entry->dosName);
    if (last) {
      HostFileInfo info;
      if (InfoOfPath(found.hostPath, info) != 0) {  // gone since the listing
        found.error = ErrFileNotFound;
        return found;
      }
      found.isDirectory = info.isDirectory;
      found.ownerWritable = info.ownerWritable;
      found.dotName = entry->hostName.front() == '.';
    }
  }
  if (found.isDirectory && FullNameLength(components, count) > MaxDirectoryName) {
    found.error = ErrFileNotFound;
  }
  return found;
}

bool DosNamesOf(const std::string& hostRoot, const std::vector<std::string>& hostNames,
                Variant variant, Components& components) {
  components.clear();
  std::string hostPath = hostRoot;
  std::optional<ViewEntry> entry;
  for (const std::string& hostName : hostNames) {
    if (FindHostName(hostPath, hostName, variant, entry) != 0 || !entry) return false;
    // DOS shows it, but cannot go there.
    if (!entry->reachable || TypedRefusal(entry->dosName, NamesOf(variant)) != Refusal::None) {
      return false;
    }
    components.push_back(entry->dosName);
    hostPath = JoinHostPath(hostPath, hostName);
  }
  return true;
}

}  // namespace dos
