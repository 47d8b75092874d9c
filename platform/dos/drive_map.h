// The drives of a DOS machine: which host directory is the root of each letter.
//
// Roots are kept as canonical host paths (symbolic links resolved), so that a host path can
// be told to lie on a drive by comparing names alone.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "failure/fault.h"
#include "platform/dos/host_path.h"

namespace dos {

class DriveMap {
 public:
  // roots[d] empty: drive d is not mapped. A mapped root that is not an existing directory is
  // the host's fault for it (or Kind::PathNotFound, "is not a directory"), its drive as the
  // fault's DOS name ("D:").
  failure::Status Build(const std::array<std::string, 26>& roots, const std::string& base);

  // The emulator's own drives (Z:, staging's Y:) are there but hold no host folder: nothing
  // of ours is found on them. One mapped to a host folder is that folder's.
  void SetOwn(const std::array<bool, 26>& own);
  bool Own(uint8_t drive) const { return drive < 26 && own_[drive] && roots_[drive].empty(); }

  bool Valid(uint8_t drive) const { return drive < 26 && (!roots_[drive].empty() || own_[drive]); }
  bool Any() const;  // whether a drive is a host folder
  const std::string& Root(uint8_t drive) const { return roots_[drive]; }

  // The drive whose root holds a canonical host path (the longest root wins, then the first
  // letter) and the host names below that root. False when no drive holds it.
  bool Locate(const std::string& canonicalPath, uint8_t& drive,
              std::vector<std::string>& hostNames) const;

 private:
  std::array<std::string, 26> roots_;
  std::array<bool, 26> own_{};
};

}  // namespace dos
