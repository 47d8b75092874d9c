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
#include "tests/support/dos_machine.h"
#include "tests/support/fixture_exe.h"
#include "tests/support/reference_search.h"
#include "tests/support/temp_dir.h"

namespace patchtest {

using testsupport::Bytes;

struct Machine {
  testsupport::TempDir dir;
  std::unique_ptr<dos::Dos> dos;

  Machine() : dos(testsupport::StartDos(testsupport::DosSetup({{'C', dir.path()}}, dir.path()))) {}
  // The host path of a file in the root of C:.
  std::string Host(const std::string& name) const { return dir / name; }
  static std::string Dos(const std::string& name) { return "C:\\" + name; }
};

inline const Bytes& ZovIdBytes() {
  static const Bytes id = testsupport::IdBytes(testsupport::ZovId);
  return id;
}

using testsupport::ReferenceSearch;

}  // namespace patchtest
