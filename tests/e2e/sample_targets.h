// Fixture targets whose blocks hold a sensible answer to every question, so that Enter keeps
// each of them: the files and directories they name exist on the pane's drives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/block_layouts.h"
#include "tests/e2e/installer_pane.h"
#include "tests/support/question_texts.h"
#include "tests/support/sample_bbs.h"

namespace e2e {

namespace zov {
inline void PrepareSample(InstallerPane& pane) {
  testsupport::PutZovSample(pane.record);
  testsupport::MakeZovSampleFiles(pane.Drive('C'));
}
}  // namespace zov

namespace zok {
inline void PrepareSample(InstallerPane& pane) {
  testsupport::PutZokSample(pane.record);
  testsupport::MakeZokSampleFiles(pane.Drive('C'));
  // A directory for the alternate-path answers the tests type.
  testsupport::MakeDirs(pane.Host('D', "CDROM/FILES"));
}
}  // namespace zok

}  // namespace e2e
