#include "platform/dos/host_lookup.h"

#include <cerrno>

#include "platform/dos/directory_view.h"
#include "platform/dos/dos_codes.h"
#include "platform/dos/host_error.h"
#include "platform/dos/host_file_io.h"
#include "platform/dos/host_listing.h"
#include "platform/dos/short_name.h"

namespace dos {
namespace {

// What DOS answers for a name that is not there: the file (2), or a folder on its way (3).
failure::Fault NotThere(bool last) {
  return last ? RuleFault(failure::Kind::NotFound, ErrFileNotFound, "not found")
              : RuleFault(failure::Kind::PathNotFound, ErrPathNotFound, "not found");
}

// A file listed a moment ago that the host cannot tell about now: gone since the listing, or
// there but not to be read, which leaves it neither found nor missing.
failure::Fault GoneOrUnreadable(HostError error, const std::string& hostPath) {
  if (error == ENOENT || error == ENOTDIR || error == ELOOP) return NotThere(true);
  failure::Fault fault = HostCallFault(failure::HostCall::Stat, error, hostPath);
  fault.kind = failure::Kind::Unreadable;
  return fault;
}

}  // namespace

failure::Result<HostEntry> LookUp(const std::string& hostRoot, const Components& components,
                                  Variant variant) {
  HostEntry found;
  found.hostPath = hostRoot;
  found.isDirectory = true;
  if (components.empty()) return found;

  // Past DOS's limits nothing exists, whatever the host holds.
  const size_t count = components.size();
  if (FullNameLength(components, count - 1) > MaxDirectoryName) return NotThere(false);
  if (FullNameLength(components, count) > MaxFileName) return NotThere(true);

  for (size_t i = 0; i < count; ++i) {
    const bool last = i + 1 == count;
    // A host file under a device's name cannot be opened: DOS gives the device instead, and
    // devices are none of ours.
    // Nor is there a name of two dots, nor one with a byte that DOS refuses.
    if (TypedRefusal(components[i], NamesOf(variant)) != Refusal::None) return NotThere(last);
    auto entry = FindInDirectory(found.hostPath, components[i], variant);
    if (!entry) return entry.TakeFault();
    if (!*entry || (!last && !(*entry)->isDirectory)) return NotThere(last);
    found.hostPath = JoinHostPath(found.hostPath, (*entry)->hostName);
    found.matched.push_back((*entry)->dosName);
    if (last) {
      HostFileInfo info;
      if (const HostError failed = InfoOfPath(found.hostPath, info); failed != 0) {
        return GoneOrUnreadable(failed, found.hostPath);
      }
      found.isDirectory = info.isDirectory;
      found.ownerWritable = info.ownerWritable;
      found.dotName = (*entry)->hostName.front() == '.';
    }
  }
  if (found.isDirectory && FullNameLength(components, count) > MaxDirectoryName) {
    return NotThere(true);
  }
  return found;
}

failure::Result<Components> DosNamesOf(const std::string& hostRoot,
                                       const std::vector<std::string>& hostNames, Variant variant) {
  Components components;
  std::string hostPath = hostRoot;
  for (const std::string& hostName : hostNames) {
    auto entry = FindHostName(hostPath, hostName, variant);
    if (!entry) return entry.TakeFault();
    // Not seen by DOS, or seen but where DOS cannot go.
    if (!*entry || !(*entry)->reachable ||
        TypedRefusal((*entry)->dosName, NamesOf(variant)) != Refusal::None) {
      return RuleFault(failure::Kind::NotFound, ErrPathNotFound, "has no name DOS can go to",
                       JoinHostPath(hostPath, hostName));
    }
    components.push_back((*entry)->dosName);
    hostPath = JoinHostPath(hostPath, hostName);
  }
  return components;
}

}  // namespace dos
