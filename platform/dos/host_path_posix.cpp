#include "platform/dos/host_path.h"

#include <climits>
#include <cstdlib>
#include <memory>

namespace dos {

bool IsAbsoluteHostPath(std::string_view path) { return !path.empty() && path.front() == '/'; }

size_t LastHostSeparator(std::string_view path) { return path.rfind('/'); }

std::optional<std::string> CanonicalHostPath(const std::string& path, const std::string& base) {
  if (path.empty()) return std::nullopt;
  const std::string full = IsAbsoluteHostPath(path) || base.empty() ? path : base + "/" + path;
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(full.c_str(), nullptr), &std::free);
  if (!resolved) return std::nullopt;
  return std::string(resolved.get());
}

std::string ShownHostPath(std::string_view path) { return std::string(path); }

std::string UnambiguousHostPath(std::string_view path) { return std::string(path); }

}  // namespace dos
