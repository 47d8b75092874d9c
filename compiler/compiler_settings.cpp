#include "compiler/compiler_settings.h"

#include <cstddef>
#include <string>

#include "compiler/compiler_config.h"
#include "settings/bbs_type.h"
#include "settings/dos_path.h"

namespace compiler {
namespace {

using settings::Setting;
using settings::SettingKind;

constexpr uint8_t RemoteAccess1 = 3;
// What ZOK finds in the alternate path when the BBS has none: a name no directory can have.
constexpr std::string_view NoAlternatePath = "$$$$$$$$.$$$";
constexpr auto AlternatePathCapacity =
    static_cast<uint8_t>(decltype(CompilerConfig::AlternateFilesPath)::capacity);
constexpr auto StringCapacity = static_cast<uint8_t>(decltype(CompilerConfig::AreaFile)::capacity);

// The area file is read by ZOK, so it must be there (a directory is no file).
constexpr settings::PathRule AreaFileRule{.driveRequired = true,
                                          .accepts = settings::FileExists,
                                          .refusal = "File not found",
                                          .stored = nullptr};

// ZOK joins file names straight onto the alternate path, so it is kept with its backslash.
std::string WithBackslash(std::string_view answer) {
  std::string path(answer);
  if (path.back() != '\\' && path.back() != ':') path += '\\';
  return path;
}

// The directory is tested without its trailing backslash, as DOS wants it. One whose stored
// form would not fit the field is refused like a missing one: cut short it would lose the
// backslash ZOK relies on, or name some other directory. (DOS itself knows no directory name
// longer than 66 characters, so any real one fits with the backslash.)
failure::Result<bool> AlternateDirectoryExists(dos::Dos& dos, std::string_view answer) {
  if (WithBackslash(answer).size() > AlternatePathCapacity) return false;
  return settings::DirectoryExists(dos, settings::StripTrailingBackslash(answer));
}

constexpr settings::PathRule AlternatePathRule{.driveRequired = true,
                                               .accepts = AlternateDirectoryExists,
                                               .refusal = "Path not found",
                                               .stored = WithBackslash};

// ZOK writes the compiled files itself: a drive is all they need.
constexpr settings::PathRule CompiledFileRule{
    .driveRequired = true, .accepts = nullptr, .refusal = {}, .stored = nullptr};

// The file each BBS keeps its areas in, offered when none is stored.
std::string_view DefaultAreaFile(uint8_t bbsType) {
  switch (bbsType) {
    case 1:
    case 4: return "FLSEARCH.CTL";
    case 2:
    case 3: return "FILES.RA";
    default: return {};
  }
}

std::string AreaFileStart(settings::ConstRecord record);

// Only Remote Access 1.xx keeps FILES.x files apart (on a CD-ROM); for the others nothing is
// asked and nothing shown.
bool HasAlternatePath(settings::ConstRecord record) {
  return record[offsetof(CompilerConfig, BbsType)] == RemoteAccess1;
}

constexpr Setting AreaFileSetting() {
  Setting setting =
      settings::PathSetting("AreaFile", offsetof(CompilerConfig, AreaFile), StringCapacity,
                            "Drive, path and name for area-file to use        : ", 2, AreaFileRule);
  setting.startValue = AreaFileStart;
  return setting;
}

constexpr Setting AlternatePathSetting() {
  Setting setting = settings::PathSetting(
      "AlternateFilesPath", offsetof(CompilerConfig, AlternateFilesPath), AlternatePathCapacity,
      "Drive, path to alternate FILES.x files (CD-ROM)  : ", 1, AlternatePathRule);
  setting.asked = HasAlternatePath;
  setting.skippedValue = NoAlternatePath;
  setting.notAskedMessage = "Only for BBS type 3";
  return setting;
}

constexpr Setting AreaFile = AreaFileSetting();

constexpr Setting Settings[] = {
    settings::BbsTypeSetting,
    AreaFile,
    AlternatePathSetting(),
    settings::PathSetting("CompiledFile", offsetof(CompilerConfig, CompiledFile), StringCapacity,
                          "Drive, path and name for compiled file      (CMP): ", 1,
                          CompiledFileRule),
    settings::PathSetting("CompiledAreaFile", offsetof(CompilerConfig, CompiledAreaFile),
                          StringCapacity, "Drive, path and name for compiled area-file (ARE): ", 1,
                          CompiledFileRule),
    settings::YesNoSetting("ShortMoment", offsetof(CompilerConfig, ShortMoment),
                           "Use original files only a short moment    [Y/N]  : ", 2),
};

std::string AreaFileStart(settings::ConstRecord record) {
  std::string start = settings::SettingText(AreaFile, record);
  if (start.empty()) start = DefaultAreaFile(record[offsetof(CompilerConfig, BbsType)]);
  return start;
}

}  // namespace

settings::SettingsTable CompilerSettings() { return Settings; }

}  // namespace compiler
