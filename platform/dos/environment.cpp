// Setup::FromEnvironment: the DOS machine as the host's environment describes it.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/split_list.h"

#ifdef __APPLE__
#include <mach-o/dyld.h>
#endif

namespace dos {
namespace {

std::string HostCurrentDirectory() {
  std::vector<char> buffer(PATH_MAX);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return {};  // removed under us: no drive can hold it
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// The running executable as the kernel knows it; empty when it cannot tell.
std::string RunningExecutable() {
#ifdef __APPLE__
  uint32_t size = 0;
  _NSGetExecutablePath(nullptr, &size);
  std::vector<char> buffer(size + 1);
  if (_NSGetExecutablePath(buffer.data(), &size) != 0) return {};
  return buffer.data();
#else
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    const auto length = static_cast<size_t>(n);
    if (length < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
#endif
}

}  // namespace

Setup Setup::FromEnvironment() {
  Setup setup;
  setup.hostCwd = HostCurrentDirectory();
  bool anyDrive = false;
  for (size_t d = 0; d < setup.driveRoots.size(); ++d) {
    const std::string variable = std::string("DOSDRIVE_") + static_cast<char>('A' + d);
    const char* value = std::getenv(variable.c_str());
    if (value != nullptr && *value != '\0') {
      setup.driveRoots[d] = value;
      anyDrive = true;
    }
  }
  if (const char* configs = std::getenv("DOSBOX_CONF")) {
    for (const std::string_view file : SplitList(configs, ':')) {
      if (!file.empty()) setup.emulatorConfigs.emplace_back(file);
    }
  }
  if (const char* home = std::getenv("HOME")) setup.home = home;
  if (const char* configHome = std::getenv("XDG_CONFIG_HOME")) setup.xdgConfigHome = configHome;
  if (const char* variant = std::getenv("DOSBOX_VARIANT")) setup.variantName = variant;
  setup.searchConfig = !anyDrive && setup.emulatorConfigs.empty();
  if (const char* dosPath = std::getenv("DOSPATH")) setup.dosPath = dosPath;
  if (const char* hostPath = std::getenv("PATH")) setup.hostPath = hostPath;
  setup.programHostPath = RunningExecutable();
  return setup;
}

}  // namespace dos
