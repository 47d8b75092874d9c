/*
 * Joins a folder and a name; an empty folder gives "/name".
 */
#include "platform/dos/host_listing.h"

namespace dos {

std::string JoinHostPath(const std::string& dir, const std::string& name) {
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

}  // namespace dos
