/*
 * Sets up emulated DOS machines on host folders and reports what names mean there. DosSetup fills
 * in the drives, StartDos turns that setup into a running machine, and Opened asks the machine for
 * a name's contents. The other functions make DOS paths of an exact length, turn DOS paths into
 * host ones and sort names by the host's listing order.
 */
#include "tests/support/dos_machine.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "tests/support/temp_dir.h"

namespace testsupport {

dos::Setup DosSetup(const std::vector<std::pair<char, std::string>>& drives,
                    const std::string& hostCwd) {
  dos::Setup setup;
  for (const auto& [letter, root] : drives) {
    // Drives are indexed from A as 0, so 'C' fills entry 2; letters must be upper case.
    setup.driveRoots[static_cast<size_t>(letter - 'A')] = root;
  }
  setup.hostCwd = hostCwd;
  return setup;
}

std::unique_ptr<dos::Dos> StartDos(const dos::Setup& setup) {
  auto machine = dos::Dos::Start(setup);
  if (!machine) throw std::runtime_error("DOS did not start: " + machine.fault().cause);
  return std::move(*machine);
}

std::string HostPathOf(std::string dosPath) {
  for (char& c : dosPath) c = c == '\\' ? '/' : c;
  return dosPath;
}

namespace {
// Four names of 12 characters and three backslashes, 51 in all; a backslash and 11 or 12 more
// characters make 63 or 64.
constexpr char FourDirectories[] = "DDDDDDDD.DDD\\DDDDDDDD.DDD\\DDDDDDDD.DDD\\DDDDDDDD.DDD";
}  // namespace

std::string DosPath63() { return std::string(FourDirectories) + "\\DDDDDDDD.DD"; }
std::string DosPath64() { return std::string(FourDirectories) + "\\EEEEEEEE.EEE"; }

std::vector<std::string> InListingOrder(const std::string& folder, std::vector<std::string> names) {
  // directory_iterator reads the folder with readdir; names compared in the host's own form,
  // so that a name outside ASCII is found on Windows too.
  std::vector<std::filesystem::path> order;
  for (const auto& entry : std::filesystem::directory_iterator(HostPath(folder))) {
    order.push_back(entry.path().filename());
  }
  // A name's rank is its place in the one listing read above, so all comparisons agree.
  const auto rank = [&](const std::string& name) {
    const auto at = std::find(order.begin(), order.end(), HostPath(name));
    if (at == order.end()) throw std::runtime_error(name + " is not in " + folder);
    return at - order.begin();
  };
  std::sort(names.begin(), names.end(),
            [&](const std::string& a, const std::string& b) { return rank(a) < rank(b); });
  return names;
}

std::string Opened(dos::Dos& machine, std::string_view name) {
  const auto attributes = machine.GetAttributes(name);
  // Directories are answered from their attributes, before any attempt to open them as files.
  if (attributes && (*attributes & dos::AttrDirectory) != 0) return "<dir>";
  if (!attributes) return "error " + std::to_string(attributes.fault().dosCode);
  const auto handle = machine.Open(name);
  if (!handle) return "error " + std::to_string(handle.fault().dosCode);
  std::string text;
  uint8_t buffer[512];
  for (;;) {
    const auto done = machine.Read(*handle, buffer, sizeof buffer);
    // A failed read ends the loop just as the end of the file does, and the text read so far is
    // returned.
    if (!done || *done == 0) break;
    text.append(reinterpret_cast<const char*>(buffer), *done);
  }
  (void)machine.Close(*handle);
  return text;
}

}  // namespace testsupport
