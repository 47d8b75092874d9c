// What sets the two installers apart, in one small table each (lister/lister_installer.cpp,
// compiler/compiler_installer.cpp): the names, the target and its block, the settings, and
// the dialog's own hooks. The command line reads the first part only; the dialog's hooks are
// functions on its run, which this header names without knowing, and each gives back whether
// the run goes on or how it ended.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "settings/setting.h"

namespace dialog {
class Run;
class Going;
}  // namespace dialog

namespace settings {

struct InstallerTable {
  std::string_view programName;  // "ZOVCFG": the abort message names it
  std::string_view commandName;  // "zovcfg": begins every line on standard error
  std::string_view productName;  // "ZOV": the BBS-type texts name it
  std::string_view targetName;   // "ZOV.EXE"
  std::array<uint8_t, 9> patchId;
  uint16_t recordSize;        // bytes loaded from and stored to the patch area
  std::string_view cfgName;   // the old configuration file, "ZOV.CFG"
  std::string_view title;     // banner title line, padded to 59 characters when drawn
  std::string_view subtitle;  // banner subtitle line, padded to 58 characters
  // The installer's own questions, after the BBS type.
  dialog::Going (*questions)(dialog::Run& run);
  // Every setting of the record, in the dialog's order (BbsType first); empty for a table
  // without settings of its own.
  SettingsTable settings{};
  // How the dialog asks a colour setting (the lister's picker); null: as a number.
  dialog::Going (*askColor)(dialog::Run& run, const Setting& setting) = nullptr;
};

}  // namespace settings
