#include "platform/dos/config_search.h"

#include <string_view>

#include "platform/dos/config_host.h"
#include "platform/dos/directory_view.h"
#include "platform/dos/host_listing.h"

namespace dos {
namespace {

EmulatorFolders FoldersOf(const ConfigPlaces& places) {
  return EmulatorConfigFolders(places.home, places.xdgConfigHome);
}

std::optional<std::string> Existing(const std::string& path) {
  if (IsRegularFile(path)) return path;
  return std::nullopt;
}

// The file of folder named prefix + VERSION + ".conf" with the newest version: the emulators
// put their own version into the name of the file they write, so an update leaves the old one.
std::optional<std::string> Newest(const std::string& folder, std::string_view prefix) {
  const auto versioned = [prefix](std::string_view name) {
    return name.size() > prefix.size() + 5 && name.substr(0, prefix.size()) == prefix &&
           name.substr(name.size() - 5) == ".conf";
  };
  const auto listed = ListHostFolder(folder, versioned);
  if (!listed) return std::nullopt;
  const HostListed* newest = nullptr;
  for (const HostListed& item : *listed) {
    if (!item.isDirectory && (newest == nullptr || item.hostName > newest->hostName))
      newest = &item;
  }
  if (newest == nullptr) return std::nullopt;
  return JoinHostPath(folder, newest->hostName);
}

std::optional<std::string> Of074(const ConfigPlaces& places) {
  return Newest(FoldersOf(places).of074, "dosbox-0.74");
}

std::optional<std::string> OfX(const ConfigPlaces& places) {
  return Newest(FoldersOf(places).ofX, "dosbox-x-");
}

}  // namespace

std::string StagingPrimaryConfig(const ConfigPlaces& places) {
  return JoinHostPath(FoldersOf(places).ofStaging, "dosbox-staging.conf");
}

std::vector<std::string> DefaultConfigs(std::optional<Variant> variant,
                                        const ConfigPlaces& places) {
  const auto local = [&](const char* name) { return Existing(JoinHostPath(places.cwd, name)); };
  std::vector<std::optional<std::string>> found;
  bool all = false;  // all of them, in order, or the first that exists
  if (!variant) {
    found = {local("dosbox.conf"), local("dosbox-x.conf"), Existing(StagingPrimaryConfig(places)),
             Of074(places), OfX(places)};
  } else if (*variant == Variant::Staging) {
    found = {Existing(StagingPrimaryConfig(places)), local("dosbox.conf")};
    all = true;
  } else if (*variant == Variant::X) {
    found = {local("dosbox-x.conf"), local("dosbox.conf"), OfX(places)};
  } else {
    found = {local("dosbox.conf"), Of074(places)};
  }
  std::vector<std::string> files;
  for (const auto& file : found) {
    if (!file) continue;
    files.push_back(*file);
    if (!all) break;
  }
  return files;
}

}  // namespace dos
