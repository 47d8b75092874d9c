// One run of an installer, from the entry point to the exit code, written once for both
// installers and driven by a small table of what sets them apart.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "patch/patch_file.h"
#include "platform/dos/dos.h"
#include "platform/textkit/text_kit.h"
#include "dialog/entry_field.h"
#include "dialog/screen.h"
#include "settings/setting.h"
#include "settings/target_block.h"

namespace shell {

class Run;

struct InstallerTable {
  std::string_view programName;  // "ZOVCFG": the abort message names it
  std::string_view commandName;  // "zovcfg": begins every line on standard error
  std::string_view productName;  // "ZOV": the BBS-type texts name it
  std::string_view targetName;   // "ZOV.EXE"
  std::array<uint8_t, 9> patchId;
  uint16_t recordSize;           // bytes loaded from and stored to the patch area
  std::string_view cfgName;      // the old configuration file, "ZOV.CFG"
  std::string_view title;        // banner title line, padded to 59 characters when drawn
  std::string_view subtitle;     // banner subtitle line, padded to 58 characters
  void (*questions)(Run& run);   // the installer's own questions, after the BBS type
  // Every setting of the record, in the dialog's order (BbsType first); empty for a table
  // without settings of its own.
  SettingsTable settings{};
};

// The state of one run: everything lives here, so a test can make as many runs as it likes.
class Run {
 public:
  Run(const InstallerTable& table, textkit::TextKit& kit, dos::Dos& dos);

  const InstallerTable& table;
  textkit::TextKit& kit;
  dos::Dos& dos;
  Screen screen;
  EntryField entry;
  patch::PatchFile patchFile;
  TargetChoice target;  // the executable the run looks for, or the one the user named
  std::string targetPath;
  int32_t patchOffset = 0;
  std::vector<uint8_t> record;  // table.recordSize bytes

  // "ZOVCFG aborted, no changes made !"
  std::string AbortText() const;
  // Ends the run with the abort text.
  [[noreturn]] void Abort();
  // Aborts when the last entry was left with ESC or Ctrl-Break.
  void AbortOnQuit();
  // Ends the run with a fatal message about a file: the screen shows the short message, and
  // standard error gets one line, below the screen, with the host file and the cause (the
  // detail, "/srv/bbs/ZOV.CFG: Permission denied"; none when it is empty).
  [[noreturn]] void FailOnFile(std::string_view message, const failure::Line& detail);
  // The same with the host file and cause of the DOS layer's last failure.
  [[noreturn]] void FailOnFile(std::string_view message);
};

// The run sequence; ends through EndInstall and never returns.
[[noreturn]] void RunInstaller(Run& run);

}  // namespace shell
