// A failed Windows call says what Windows said: its own error code and its own words, beside
// the DOS code a DOS program gets and the kind the messages are chosen by.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/dos/host_file.h"
#include "platform/dos/host_listing.h"
#include "platform/dos/host_path.h"
#include "tests/support/temp_dir.h"

namespace dos {
namespace {

using failure::HostCall;
using failure::Kind;

TEST(WindowsHostFaults, CarryTheWindowsErrorAndItsWords) {
  testsupport::TempDir dir;
  HandleTable files;
  const struct {
    const char* what;
    failure::Fault fault;
    HostCall call;
    unsigned long windowsError;
    Kind kind;
    uint16_t dosCode;
  } cases[] = {
      {"a file that is not there", files.Open(dir / "NONE.EXE").fault(), HostCall::Open,
       ERROR_FILE_NOT_FOUND, Kind::NotFound, 2},
      {"a folder on the way that is not there", files.Open(dir / "NONE/ZOV.EXE").fault(),
       HostCall::Open, ERROR_PATH_NOT_FOUND, Kind::PathNotFound, 3},
      {"a folder to list that is not there",
       ListHostFolder(dir / "NONE", [](std::string_view) { return true; }).fault(),
       HostCall::ListFolder, ERROR_PATH_NOT_FOUND, Kind::PathNotFound, 3},
      {"a path to make canonical that is not there", CanonicalHostPath(dir / "NONE", "").fault(),
       HostCall::Stat, ERROR_FILE_NOT_FOUND, Kind::NotFound, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.fault.call, c.call);
    EXPECT_EQ(static_cast<unsigned long>(c.fault.hostError), c.windowsError);
    EXPECT_EQ(c.fault.kind, c.kind);
    EXPECT_EQ(c.fault.dosCode, c.dosCode);
    // Windows' words, not the C library's for the errno it maps to, and no line end of theirs.
    EXPECT_FALSE(c.fault.cause.empty());
    EXPECT_NE(c.fault.cause, "No such file or directory");
    EXPECT_EQ(c.fault.cause.find_first_of("\r\n"), std::string::npos) << c.fault.cause;
    EXPECT_NE(c.fault.hostPath.find("NONE"), std::string::npos);
  }
}

}  // namespace
}  // namespace dos
