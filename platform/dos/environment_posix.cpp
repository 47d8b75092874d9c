#include "platform/dos/environment_host.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#ifdef __APPLE__
#include <mach-o/dyld.h>
#endif

namespace dos {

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

std::optional<std::string> HostVariable(const char* name) {
  if (const char* value = std::getenv(name)) return std::string(value);
  return std::nullopt;
}

char HostListSeparator() { return ':'; }

std::string HostHome() { return HostVariable("HOME").value_or(""); }

}  // namespace dos
