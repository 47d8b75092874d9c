/*
 * Picks the configuration files an emulator would load, by building candidate paths and keeping
 * those that exist. DefaultConfigs works from the named variant, and without one takes the first
 * of ConfigChoices. Files with a version in their name go through Newest, which lists the folder
 * and compares with VersionBefore. Nothing is cached: each call asks the host again, and a missing
 * file or a folder that can't be listed just yields no candidate.
 */
#include "platform/dos/config_search.h"

#include <algorithm>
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

// Whether version a comes before b, numbers compared as numbers ("0.74" < "0.74-2" <
// "0.74-3", "0.83.9" < "2026.08.02").
bool VersionBefore(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const bool digitA = a[i] >= '0' && a[i] <= '9', digitB = b[j] >= '0' && b[j] <= '9';
    if (digitA && digitB) {
      size_t endA = i, endB = j;
      while (endA < a.size() && a[endA] >= '0' && a[endA] <= '9') ++endA;
      while (endB < b.size() && b[endB] >= '0' && b[endB] <= '9') ++endB;
      const std::string_view numberA = a.substr(i, endA - i), numberB = b.substr(j, endB - j);
      // Zeros in front of the shorter number make text order equal number order for any count of
      // digits, without overflow: 9 against 10 becomes "09" against "10".
      const size_t width = std::max(numberA.size(), numberB.size());
      const std::string paddedA = std::string(width - numberA.size(), '0') + std::string(numberA);
      const std::string paddedB = std::string(width - numberB.size(), '0') + std::string(numberB);
      if (paddedA != paddedB) return paddedA < paddedB;
      // Equal numbers are passed whole, even when written with different zeros, such as 07 and 7.
      i = endA;
      j = endB;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  // At least one text is used up here, and the one with less left comes first: "" is before "-3".
  // Equal versions give false.
  return a.size() - i < b.size() - j;
}

// The file of folder named prefix + VERSION + ".conf" with the newest version: the emulators
// put their own version into the name of the file they write, so an update leaves the old one.
// The version may be empty: 0.74 itself wrote dosbox-0.74.conf, its updates dosbox-0.74-3.conf.
std::optional<std::string> Newest(const std::string& folder, std::string_view prefix) {
  const auto versioned = [prefix](std::string_view name) {
    // 5 is the length of ".conf". The size test keeps prefix and ending from overlapping, so the
    // length computed in version below can't wrap: "dosbox-0.74-3.conf" has 18 characters, and 18
    // - 11 - 5 = 2 leaves "-3".
    return name.size() >= prefix.size() + 5 && name.substr(0, prefix.size()) == prefix &&
           name.substr(name.size() - 5) == ".conf";
  };
  const auto listed = ListHostFolder(folder, versioned);
  if (!listed) return std::nullopt;
  const auto version = [prefix](const std::string& name) {
    return std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - 5);
  };
  const HostListed* newest = nullptr;
  for (const HostListed& item : *listed) {
    // Only a strictly newer version replaces the one held, so among equal ones the first listed
    // stays.
    if (!item.isDirectory &&
        (newest == nullptr || VersionBefore(version(newest->hostName), version(item.hostName))))
      newest = &item;
  }
  if (newest == nullptr) return std::nullopt;
  return JoinHostPath(folder, newest->hostName);
}

std::optional<std::string> Of074(const ConfigPlaces& places) {
  return Newest(FoldersOf(places).of074, "dosbox-0.74");
}

// DOSBox-X reads dosbox-x.conf of its folder before the file of its own version.
std::optional<std::string> OfX(const ConfigPlaces& places) {
  const std::string folder = FoldersOf(places).ofX;
  if (const auto plain = Existing(JoinHostPath(folder, "dosbox-x.conf"))) return plain;
  // The plain dosbox-x.conf lacks the last dash of this prefix, so it needs the check of its own
  // above.
  return Newest(folder, "dosbox-x-");
}

}  // namespace

std::string StagingPrimaryConfig(const ConfigPlaces& places) {
  return JoinHostPath(FoldersOf(places).ofStaging, "dosbox-staging.conf");
}

std::vector<std::string> ConfigChoices(const ConfigPlaces& places) {
  const auto local = [&](const char* name) { return Existing(JoinHostPath(places.cwd, name)); };
  std::vector<std::string> files;
  for (const auto& file : {local("dosbox.conf"), local("dosbox-x.conf"),
                           Existing(StagingPrimaryConfig(places)), Of074(places), OfX(places)}) {
    if (file) files.push_back(*file);
  }
  return files;
}

std::vector<std::string> DefaultConfigs(std::optional<Variant> variant,
                                        const ConfigPlaces& places) {
  if (!variant) {
    std::vector<std::string> choices = ConfigChoices(places);
    // Capped at the present size, as resizing an empty list to 1 would add an empty path.
    choices.resize(std::min<size_t>(choices.size(), 1));
    return choices;
  }
  const auto local = [&](const char* name) { return Existing(JoinHostPath(places.cwd, name)); };
  std::vector<std::optional<std::string>> found;
  bool all = false;  // all of them, in order, or the first that exists
  if (*variant == Variant::Staging) {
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
    // For 0.74 and DOSBox-X the files are alternatives: with both ./dosbox-x.conf and
    // ./dosbox.conf there, DOSBox-X gets the first alone.
    if (!all) break;
  }
  return files;
}

}  // namespace dos
