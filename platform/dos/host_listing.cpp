#include "platform/dos/host_listing.h"

namespace dos {

std::string JoinHostPath(const std::string& dir, const std::string& name) {
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

failure::Fault UnreadableFolder(failure::Fault fault) {
  if (fault.kind != failure::Kind::NotFound && fault.kind != failure::Kind::PathNotFound) {
    fault.kind = failure::Kind::Unreadable;
  }
  return fault;
}

}  // namespace dos
