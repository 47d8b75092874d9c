// The state of one run of the dialog, written once for both installers and driven by the
// small table of what sets them apart: the screen, the entry, the target and its record, and
// the ways a run ends. The sequence itself is in install_sequence.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialog/entry_field.h"
#include "dialog/run_end.h"
#include "dialog/screen.h"
#include "failure/failure.h"
#include "patch/patch_file.h"
#include "platform/dos/dos.h"
#include "platform/textkit/text_kit.h"
#include "settings/installer_table.h"
#include "settings/target_block.h"

namespace dialog {

// The state of one run: everything lives here, so a test can make as many runs as it likes.
class Run {
 public:
  Run(const settings::InstallerTable& table, textkit::TextKit& kit, dos::Dos& dos);

  const settings::InstallerTable& table;
  textkit::TextKit& kit;
  dos::Dos& dos;
  Screen screen;
  EntryField entry;
  patch::PatchFile patchFile;
  settings::TargetChoice target;  // the executable the run looks for, or the one the user named
  int32_t patchOffset = 0;
  std::vector<uint8_t> record;  // table.recordSize bytes
  // What the host said when it could not read a folder that a refused answer named: the line
  // below the screen, should the run end before another answer is accepted (empty: none).
  std::string refusalNote;

  // "ZOVCFG aborted, no changes made !"
  std::string AbortText() const;
  // The end with the abort text; below the screen, "zovcfg: aborted, nothing written".
  RunEnd Abort();
  // An end by Ctrl-Break (255) outside an entry says so below the screen, unless it cut the
  // message of another end short, whose line it keeps.
  RunEnd Broken(RunEnd end) const;
  // The end with a fatal message about a file: the screen shows the short message, and
  // standard error gets one line, below the screen, with the host file and the cause (the
  // detail, "/srv/bbs/ZOV.CFG: Permission denied"; none when it is empty).
  RunEnd FailOnFile(std::string_view message, const failure::Line& detail);
  // The same with the host file and cause of the fault.
  RunEnd FailOnFile(std::string_view message, const failure::Fault& fault);

 private:
  // A line of this program's own for standard error, and the refused answer's after it.
  std::string Said(const failure::Line& line) const;
};

}  // namespace dialog
