// A DOS machine whose drive C: is a fresh temporary directory, and the reference answer of
// the patch-area search, for the tests of the patch-area file.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "patch/patch_file.h"
#include "platform/dos/dos.h"
#include "tests/support/fixture_exe.h"
#include "tests/support/temp_dir.h"

namespace patchtest {

using testsupport::Bytes;

struct Machine {
  testsupport::TempDir dir;
  std::unique_ptr<dos::Dos> dos;

  Machine() {
    dos::Setup setup;
    setup.driveRoots[2] = dir.path();
    setup.hostCwd = dir.path();
    setup.dosPath = "";
    std::string error;
    dos = dos::Dos::Start(setup, error);
    if (!dos) ADD_FAILURE() << "DOS did not start: " << error;
  }
  // The host path of a file in the root of C:.
  std::string Host(const std::string& name) const { return dir / name; }
  static std::string Dos(const std::string& name) { return "C:\\" + name; }
};

inline const Bytes& ZovIdBytes() {
  static const Bytes id = testsupport::IdBytes(testsupport::ZovId);
  return id;
}

// What the patch-area search must deliver, worked out from the layout of the windows rather
// than from a buffer: every occurrence of the id in the file, then the windows from the end of
// the file (the last `window` bytes, then each one `window - id length` bytes earlier, reaching
// up to the id's length into the one after it, the last one from offset 0); the first window
// holding an occurrence whole decides, and in it the lowest occurrence. -1 when none.
inline int64_t ReferenceSearch(const Bytes& file, const Bytes& id, int64_t window = 4096) {
  const int64_t size = static_cast<int64_t>(file.size());
  const int64_t length = static_cast<int64_t>(id.size());
  std::vector<int64_t> occurrences;
  for (int64_t at = 0; length > 0 && at + length <= size; ++at) {
    if (std::equal(id.begin(), id.end(), file.begin() + at)) occurrences.push_back(at);
  }
  const int64_t step = window - length;
  int64_t start = std::max<int64_t>(size - window, 0);
  int64_t end = size;
  while (true) {
    for (const int64_t at : occurrences) {  // ascending: the first that fits is the lowest
      if (at >= start && at + length <= end) return at;
    }
    if (start == 0) return -1;
    end = start + length;
    start = std::max<int64_t>(start - step, 0);
  }
}

}  // namespace patchtest
