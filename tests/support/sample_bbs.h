// The sample BBS the tests start from: the one the sample maker makes (tools/sample_bbs.h).
#pragma once

#include "tests/support/temp_dir.h"
#include "tools/sample_bbs.h"

namespace testsupport {

using sample::MakeSampleBbs;
using sample::MakeZokSampleFiles;
using sample::MakeZovSampleFiles;
using sample::PutZokSample;
using sample::PutZovSample;

}  // namespace testsupport
