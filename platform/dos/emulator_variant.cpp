/*
 * Tells which emulator variant a configuration belongs to and which reading rules go with it. The
 * variant comes from a given name or from the configuration file itself, where the file name is
 * tried before the text. RulesOf then turns it into the switches that a reader of [autoexec] lines
 * follows.
 */
#include "platform/dos/emulator_variant.h"

#include "platform/dos/host_path.h"

namespace dos {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool StartsWith(std::string_view text, std::string_view start) {
  // substr stops at the end of the text, so a text shorter than start simply compares unequal.
  return text.substr(0, start.size()) == start;
}

}  // namespace

std::optional<Variant> ParseVariant(std::string_view name) {
  if (name == "0.74") return Variant::Dosbox074;
  if (name == "staging") return Variant::Staging;
  if (name == "x") return Variant::X;
  return std::nullopt;
}

const char* VariantName(Variant variant) {
  switch (variant) {
    case Variant::Staging: return "staging";
    case Variant::X: return "x";
    case Variant::Dosbox074: break;
  }
  return "0.74";
}

std::optional<Variant> VariantOfConfig(std::string_view fileName, std::string_view text) {
  const size_t slash = LastHostSeparator(fileName);
  const std::string name =
      Lower(slash == std::string_view::npos ? fileName : fileName.substr(slash + 1));
  // This name must match whole, the next two only at their start: dosbox-staging-old.conf is left
  // to its first line, dosbox-x-old.conf is not.
  if (name == "dosbox-staging.conf") return Variant::Staging;
  if (StartsWith(name, "dosbox-x")) return Variant::X;
  if (StartsWith(name, "dosbox-0.74")) return Variant::Dosbox074;
  // The first line each writes: "... for DOSBox 0.74-3.", "... for DOSBox Staging (0.82.2).",
  // "... for DOSBox-X 2026.08.02.".
  constexpr std::string_view intro = "# this is the configuration file for ";
  // Without a newline the whole text counts as the first line. It is lower-cased to match intro,
  // and kept in a named string because product is a view into it.
  const std::string first = Lower(text.substr(0, text.find('\n')));
  if (!StartsWith(first, intro)) return std::nullopt;
  const std::string_view product = std::string_view(first).substr(intro.size());
  if (StartsWith(product, "dosbox-x")) return Variant::X;
  if (StartsWith(product, "dosbox staging") || StartsWith(product, "dosbox-staging")) {
    return Variant::Staging;
  }
  if (StartsWith(product, "dosbox 0.")) return Variant::Dosbox074;
  return std::nullopt;
}

VariantRules RulesOf(Variant variant) {
  switch (variant) {
    // The values follow the field order of VariantRules, so a field added or moved there must be
    // changed here too.
    case Variant::X: return {true, true, true, true};
    case Variant::Staging: return {false, false, false, false};
    case Variant::Dosbox074: break;
  }
  return {false, false, false, true};
}

}  // namespace dos
