/*
 * Turns the configured folder of each drive letter into a canonical root, and a canonical host
 * path back into a drive and the names below its root. Build fills the roots that Any and Locate
 * read, so it has to run first. SetOwn's flags are separate, and neither search looks at them.
 */
#include "platform/dos/drive_map.h"

#include "platform/dos/dos_codes.h"
#include "platform/dos/host_error.h"
#include "platform/dos/host_file_io.h"
#include "platform/dos/split_list.h"

namespace dos {

failure::Status DriveMap::Build(const std::array<std::string, 26>& roots, const std::string& base) {
  for (size_t d = 0; d < roots.size(); ++d) {
    // Cleared first, so a drive that fails below is left unmapped; earlier drives keep their new
    // roots and later ones whatever they had.
    roots_[d].clear();
    if (roots[d].empty()) continue;
    auto canonical = CanonicalHostPath(roots[d], base);
    HostFileInfo info;
    if (canonical && (InfoOfPath(*canonical, info) != 0 || !info.isDirectory)) {
      canonical = RuleFault(failure::Kind::PathNotFound, ErrPathNotFound, "is not a directory");
    }
    if (!canonical) {
      // The folder as the user gave it, whatever the host made of it.
      failure::Fault fault = canonical.TakeFault();
      fault.hostPath = roots[d];
      fault.dosName = std::string(1, static_cast<char>('A' + d)) + ":";
      return fault;
    }
    roots_[d] = std::move(*canonical);
  }
  return {};
}

void DriveMap::SetOwn(const std::array<bool, 26>& own) { own_ = own; }

bool DriveMap::Any() const {
  for (const std::string& root : roots_) {
    if (!root.empty()) return true;
  }
  return false;
}

bool DriveMap::Locate(const std::string& canonicalPath, uint8_t& drive,
                      std::vector<std::string>& hostNames) const {
  int best = -1;
  for (size_t d = 0; d < roots_.size(); ++d) {
    const std::string& root = roots_[d];
    if (root.empty()) continue;
    // A root that ends in its separator ("/", "C:/") holds every path that begins with it.
    const bool holds = root.back() == '/' ? canonicalPath.compare(0, root.size(), root) == 0
                                          : canonicalPath.compare(0, root.size(), root) == 0 &&
                                                (canonicalPath.size() == root.size() ||
                                                 canonicalPath[root.size()] == '/');
    // Strictly longer, so equal roots stay with the first letter. With C: at /srv and D: at
    // /srv/bbs, /srv/bbs/x goes to D:, but /srv/bbs2 to C:, as '2' is no separator.
    if (holds && (best < 0 || root.size() > roots_[static_cast<size_t>(best)].size())) {
      best = static_cast<int>(d);
    }
  }
  if (best < 0) return false;
  drive = static_cast<uint8_t>(best);
  hostNames.clear();
  const std::string& root = roots_[static_cast<size_t>(best)];
  const std::string_view below = std::string_view(canonicalPath).substr(root.size());
  for (const std::string_view name : SplitList(below, '/')) {
    // The rest "/x" splits into "" and "x"; the root itself leaves no names.
    if (!name.empty()) hostNames.emplace_back(name);
  }
  return true;
}

}  // namespace dos
