#include "platform/dos/environment_host.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifdef __APPLE__
#include <mach-o/dyld.h>
#endif

namespace dos {

namespace {

// What fill writes into a buffer: one on the stack first, which nearly every path fits, so
// that the run touches no more of the heap; then on the heap, twice as large each time, while
// fill says the buffer was too small. fill gives the length, TooSmall, or Failed.
constexpr ssize_t TooSmall = -1, Failed = -2;
template <class Fill>
std::string Filled(Fill fill) {
  char local[PATH_MAX];
  ssize_t length = fill(local, sizeof local);
  if (length >= 0) return std::string(local, static_cast<size_t>(length));
  std::vector<char> buffer(sizeof local);
  while (length == TooSmall) {
    buffer.resize(buffer.size() * 2);
    length = fill(buffer.data(), buffer.size());
    if (length >= 0) return std::string(buffer.data(), static_cast<size_t>(length));
  }
  return {};
}

}  // namespace

std::string HostCurrentDirectory() {
  return Filled([](char* buffer, size_t size) -> ssize_t {
    if (getcwd(buffer, size) != nullptr) return static_cast<ssize_t>(std::strlen(buffer));
    return errno == ERANGE ? TooSmall : Failed;  // removed under us: no drive can hold it
  });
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
  return Filled([](char* buffer, size_t size) -> ssize_t {
    const ssize_t length = readlink("/proc/self/exe", buffer, size);
    if (length < 0) return Failed;
    return static_cast<size_t>(length) < size ? length : TooSmall;
  });
#endif
}

std::optional<std::string> HostVariable(const char* name) {
  if (const char* value = std::getenv(name)) return std::string(value);
  return std::nullopt;
}

char HostListSeparator() { return ':'; }

std::string HostHome() { return HostVariable("HOME").value_or(""); }

}  // namespace dos
