// The DOS emulators our users run differ in how they read a configuration: DOSBox 0.74,
// dosbox-staging and DOSBox-X. Which one it is comes from DOSBOX_VARIANT, else from the
// configuration file the emulator wrote (its name, or the comment it puts on the first line),
// else it is 0.74, whose rules the other two started from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dos {

enum class Variant { Dosbox074, Staging, X };

// "0.74", "staging" or "x", as DOSBOX_VARIANT names them; none for anything else.
std::optional<Variant> ParseVariant(std::string_view name);
const char* VariantName(Variant variant);

// The variant that wrote a configuration file, told by its file name (dosbox-staging.conf,
// dosbox-x-2026.08.02.conf, dosbox-0.74-3.conf) or by the first line each writes into the
// files it makes ("# This is the configuration file for DOSBox-X 2026.08.02. ..."); none
// when neither tells (a dosbox.conf written by hand).
std::optional<Variant> VariantOfConfig(std::string_view fileName, std::string_view text);

// How a variant reads its configuration and what its DOS has before [autoexec] runs, one row
// per emulator (emulator_variant.cpp), as measured on each.
struct VariantRules {
  bool percentPairIsPercent;      // %% gives % (DOSBox-X), or nothing (0.74 and staging)
  bool otherSectionEndsAutoexec;  // [mysection] after [autoexec] ends it (DOSBox-X only)
  bool unmountOptionAnywhere;     // mount c -u unmounts (DOSBox-X); else only -u c does
  bool userHomes;                 // ~name/... is that user's home (not in staging)
  bool percentLineIsComment;      // a line that begins with % is passed over (not DOSBox-X)
  // The sections it knows, which end [autoexec] where an unknown one does not.
  const std::string_view* sections;
  size_t sectionCount;
  // PATH when its shell starts: Z:\ and, in DOSBox-X, the folders of its Z: drive.
  std::string_view path;
  // Staging mounts the folders of its resources (drives/y, DOS tools) before [autoexec] and
  // adds them to PATH, unless [dosbox] automount = false: here the drive and the PATH entry.
  std::optional<uint8_t> resourceDrive;
  std::string_view resourcePath;
  // DOSBox-X takes "set NAME = VALUE" of its [config] section (CONFIG.SYS) before [autoexec];
  // its own configuration file sets PATH there.
  bool configSectionSets;
  // Staging's [dosbox] autoexec_section = overwrite runs only the last file's [autoexec].
  bool autoexecSectionSetting;
  // DOSBox-X reads a line that begins "#DOSBOX-X:" or "#DOSBOX-X-ADV:" as the rest of it,
  // where the others see a comment.
  bool readsItsMarkedLines;
};
const VariantRules& RulesOf(Variant variant);

}  // namespace dos
