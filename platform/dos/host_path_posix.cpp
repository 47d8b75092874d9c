/*
 * Answers path questions by POSIX rules, leaving canonical names to realpath and returning paths
 * for display unchanged.
 */
#include "platform/dos/host_path.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/dos/host_error.h"

namespace dos {

bool IsAbsoluteHostPath(std::string_view path) { return !path.empty() && path.front() == '/'; }

size_t LastHostSeparator(std::string_view path) { return path.rfind('/'); }

failure::Result<std::string> CanonicalHostPath(const std::string& path, const std::string& base) {
  if (path.empty()) return HostFault(failure::HostCall::Stat, ENOENT, path);
  // With base "/srv", "BBS" becomes "/srv/BBS"; with an empty base realpath resolves it from the
  // working directory.
  const std::string full = IsAbsoluteHostPath(path) || base.empty() ? path : base + "/" + path;
  // Given a null buffer, realpath allocates the result itself, so it must go back through free.
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(full.c_str(), nullptr), &std::free);
  if (!resolved) return HostFault(failure::HostCall::Stat, errno, full);
  return std::string(resolved.get());
}

std::string ShownHostPath(std::string_view path) { return std::string(path); }

std::string UnambiguousHostPath(std::string_view path) { return std::string(path); }

}  // namespace dos
