/*
 * Turns a platform's entry-by-entry folder visit into a whole list, and settles which fault a
 * failed visit becomes.
 */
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

failure::Result<std::vector<HostListed>> ListHostFolder(
    const std::string& hostDir, const std::function<bool(std::string_view)>& wanted) {
  std::vector<HostListed> listed;
  auto visited = VisitHostFolder(hostDir, wanted, [&](std::string_view hostName, bool isDirectory) {
    listed.push_back({std::string(hostName), isDirectory});
  });
  // Entries gathered before a failure part-way are dropped with the vector, so the caller gets the
  // fault alone.
  if (!visited) return visited.TakeFault();
  return listed;
}

}  // namespace dos
