// A DOS machine on real temporary directories, for the tests of the DOS layer.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/dos.h"
#include "tests/support/temp_dir.h"

namespace dostest {

// The host path with links resolved, as the DOS layer names the files it finds.
inline std::string Canonical(const std::string& path) {
  return std::filesystem::canonical(path).string();
}

// A setup with the given drives ('C' -> host directory) and host current directory.
inline dos::Setup MakeSetup(const std::vector<std::pair<char, std::string>>& drives,
                            const std::string& hostCwd) {
  dos::Setup setup;
  for (const auto& [letter, root] : drives) {
    setup.driveRoots[static_cast<size_t>(letter - 'A')] = root;
  }
  setup.hostCwd = hostCwd;
  return setup;
}

// Starts the machine, failing the test with the reason when it cannot.
inline std::unique_ptr<dos::Dos> StartDos(const dos::Setup& setup) {
  std::string error;
  auto machine = dos::Dos::Start(setup, error);
  EXPECT_NE(machine, nullptr) << error;
  return machine;
}

}  // namespace dostest
