// The block layouts in the end-to-end suite's own namespace.
#pragma once

#include "tests/support/block_layouts.h"

namespace e2e {
using testsupport::FieldSpan;
using testsupport::PutString;
namespace zov {
using namespace testsupport::zov;
}  // namespace zov
namespace zok {
using namespace testsupport::zok;
}  // namespace zok
}  // namespace e2e
