/*
 * Tells which emulator a configuration belongs to and gives the rules for reading that emulator's
 * files. A name given outright goes through ParseVariant; a file goes through VariantOfConfig,
 * which tries the file name first and the opening line of its text second. Both answer none when
 * they cannot tell, which leaves the default to the caller. The variant found then picks its row
 * in RulesOf; the rows are constants that last as long as the program, so a reference to one may
 * be kept.
 */
#include "platform/dos/emulator_variant.h"

#include <iterator>

#include "platform/dos/host_path.h"

namespace dos {
namespace {

// Changes ASCII letters only, so the result does not hang on the locale and the UTF-8 bytes of a
// file name pass through untouched.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// substr stops at the end of text, so a text shorter than start compares unequal and needs no
// length check.
bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

}  // namespace

// The match is exact, case included: "X" and "0.74-3" both give none.
std::optional<Variant> ParseVariant(std::string_view name) {
  if (name == "0.74") return Variant::Dosbox074;
  if (name == "staging") return Variant::Staging;
  if (name == "x") return Variant::X;
  return std::nullopt;
}

// Gives the spellings ParseVariant takes, so a name can go there and back.
const char* VariantName(Variant variant) {
  switch (variant) {
    case Variant::Staging: return "staging";
    case Variant::X: return "x";
    case Variant::Dosbox074: break;
  }
  return "0.74";
}

std::optional<Variant> VariantOfConfig(std::string_view fileName, std::string_view text) {
  // Only the last part of the path counts: a plain dosbox.conf in a folder named dosbox-x is not
  // decided by that folder.
  const size_t slash = LastHostSeparator(fileName);
  const std::string name =
      Lower(slash == std::string_view::npos ? fileName : fileName.substr(slash + 1));
  // Staging's name must match whole; the other two match by their start, since a version follows
  // it.
  if (name == "dosbox-staging.conf") return Variant::Staging;
  if (StartsWith(name, "dosbox-x")) return Variant::X;
  if (StartsWith(name, "dosbox-0.74")) return Variant::Dosbox074;
  // The first line each writes: "... for DOSBox 0.74-3.", "... for DOSBox Staging (0.82.2).",
  // "... for DOSBox-X 2026.08.02.".
  constexpr std::string_view intro = "# this is the configuration file for ";
  // A byte-order mark an editor put in front is no part of the line.
  if (StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
  // Without a line break find gives npos and the whole text is taken. A carriage return left at
  // the end does no harm, as only starts are compared.
  const std::string first = Lower(text.substr(0, text.find('\n')));
  if (!StartsWith(first, intro)) return std::nullopt;
  // A view into first, which must outlive it. The check above proves first is at least as long as
  // intro, so substr cannot throw.
  const std::string_view product = std::string_view(first).substr(intro.size());
  if (StartsWith(product, "dosbox-x")) return Variant::X;
  if (StartsWith(product, "dosbox staging") || StartsWith(product, "dosbox-staging")) {
    return Variant::Staging;
  }
  // Any 0.x version counts as 0.74 here, not just 0.74 itself.
  if (StartsWith(product, "dosbox 0.")) return Variant::Dosbox074;
  return std::nullopt;
}

namespace {

// As each emulator writes them into its own configuration files (staging's sound sections of
// its full build too).
constexpr std::string_view Sections074[] = {"sdl",    "dosbox",   "render", "cpu",     "mixer",
                                            "midi",   "sblaster", "gus",    "speaker", "joystick",
                                            "serial", "dos",      "ipx",    "autoexec"};
constexpr std::string_view SectionsStaging[] = {
    "sdl",      "dosbox", "render", "composite",  "cpu",        "voodoo",
    "capture",  "mouse",  "mixer",  "midi",       "fluidsynth", "mt32",
    "sblaster", "gus",    "imfc",   "innovation", "speaker",    "reelmagic",
    "joystick", "serial", "dos",    "ipx",        "ethernet",   "autoexec"};

// Measured with "path > Q:\P.TXT" at the end of each one's [autoexec]: DOSBox 0.74-3,
// dosbox-staging 0.82.2 with its resources, DOSBox-X 2026.08.02.
constexpr VariantRules Rules074{.percentPairIsPercent = false,
                                .otherSectionEndsAutoexec = false,
                                .unmountOptionAnywhere = false,
                                .userHomes = true,
                                .percentLineIsComment = true,
                                .sections = Sections074,
                                .sectionCount = std::size(Sections074),
                                .path = "Z:\\",
                                .resourceDrive = std::nullopt,
                                .resourcePath = "",
                                .configSectionSets = false,
                                .autoexecSectionSetting = false,
                                .readsItsMarkedLines = false};
// Differs from the 0.74 row in its sections, userHomes, the resource drive with its PATH entry,
// and autoexecSectionSetting. Drives count from A: as 0, which makes 24 Y:, one below
// EmulatorDrive.
constexpr VariantRules RulesStaging{.percentPairIsPercent = false,
                                    .otherSectionEndsAutoexec = false,
                                    .unmountOptionAnywhere = false,
                                    .userHomes = false,
                                    .percentLineIsComment = true,
                                    .sections = SectionsStaging,
                                    .sectionCount = std::size(SectionsStaging),
                                    .path = "Z:\\",
                                    .resourceDrive = 24,  // Y:
                                    .resourcePath = "y:\\dos",
                                    .configSectionSets = false,
                                    .autoexecSectionSetting = true,
                                    .readsItsMarkedLines = false};
// The null section list relies on otherSectionEndsAutoexec being true: were that turned off, this
// row would need a list of its own. The count of 0 keeps a loop over the list from touching the
// null pointer.
constexpr VariantRules RulesX{
    .percentPairIsPercent = true,
    .otherSectionEndsAutoexec = true,
    .unmountOptionAnywhere = true,
    .userHomes = true,
    .percentLineIsComment = false,
    .sections = nullptr,  // every section it does not know ends [autoexec] anyway
    .sectionCount = 0,
    .path = "Z:\\;Z:\\SYSTEM;Z:\\BIN;Z:\\DOS;Z:\\4DOS;Z:\\DEBUG;Z:\\TEXTUTIL;Z:\\PATCHING",
    .resourceDrive = std::nullopt,
    .resourcePath = "",
    .configSectionSets = true,
    .autoexecSectionSetting = false,
    .readsItsMarkedLines = true};

}  // namespace

// Dosbox074 leaves the switch for the return below, which also serves a value outside the enum.
const VariantRules& RulesOf(Variant variant) {
  switch (variant) {
    case Variant::X: return RulesX;
    case Variant::Staging: return RulesStaging;
    case Variant::Dosbox074: break;
  }
  return Rules074;
}

}  // namespace dos
