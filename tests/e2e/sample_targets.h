// Fixture targets whose blocks hold a sensible answer to every question, so that Enter keeps
// each of them: the files and directories they name exist on the pane's drives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/block_layouts.h"
#include "tests/e2e/installer_pane.h"
#include "tests/support/question_texts.h"

namespace e2e {

namespace zov {
inline void PrepareSample(InstallerPane& pane) {
  Bytes& r = pane.record;
  r[BbsType] = 1;
  PutString(r, CompiledFile, "C:\\BBS\\LIST.CMP");
  PutString(r, CompiledAreaFile, "C:\\BBS\\LIST.ARE");
  r[ScrollNoClear] = 1;
  r[TopRuler] = 0;
  r[BottomRuler] = 1;
  r[OnlySpecifiedA] = 0;
  PutString(r, AscHelpFile, "C:\\BBS\\HELP.ASC");
  PutString(r, AnsHelpFile, "");
  PutString(r, DateFormat, "dd-mm-yy");
  PutString(r, TagPath, "C:\\BBS\\TAG");
  // Every colour different, some of them blinking.
  for (size_t i = 0; i < 21; ++i) {
    r[FirstColor + i] = static_cast<uint8_t>((0x1E + 9 * i) % 128 + (i % 3 == 2 ? 0x80 : 0));
  }
  testsupport::WriteText(pane.Host('C', "BBS/HELP.ASC"), "help\r\n");
  testsupport::MakeDirs(pane.Host('C', "BBS/TAG"));
}
}  // namespace zov

namespace zok {
inline void PrepareSample(InstallerPane& pane) {
  Bytes& r = pane.record;
  r[BbsType] = 1;
  PutString(r, AreaFile, "C:\\BBS\\FILES.RA");
  PutString(r, AlternateFilesPath, "$$$$$$$$.$$$");
  PutString(r, CompiledFile, "C:\\BBS\\ZOK.CMP");
  PutString(r, CompiledAreaFile, "C:\\BBS\\ZOK.ARE");
  r[ShortMoment] = 0;
  testsupport::WriteText(pane.Host('C', "BBS/FILES.RA"), "areas");
  testsupport::MakeDirs(pane.Host('D', "CDROM/FILES"));
}
}  // namespace zok

}  // namespace e2e
