// Fixture executables made by the tests themselves: the sample's stand-ins (tools/), under
// the names the tests use.
#pragma once

#include "tests/support/temp_dir.h"
#include "tools/stand_in_exe.h"

namespace testsupport {

using sample::IdBytes;
using sample::MakeExe;
using sample::MakeFiller;
using sample::MakeRecord;
using sample::Place;
using sample::ZokId;
using sample::ZovId;

}  // namespace testsupport
