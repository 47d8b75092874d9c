#include "platform/dos/image_rules.h"

#include "platform/dos/short_name.h"

namespace dos {

ImageRules ImageRulesOf(Variant variant) {
  static constexpr char Dosbox074HighBytes[] = "\xA0\xBD\xE5\xF6\xFF";
  switch (variant) {
    case Variant::Dosbox074: return {Dosbox074HighBytes, true, false, false, false};
    case Variant::Staging: return {{}, false, false, false, false};
    case Variant::X: return {{}, false, true, true, true};
  }
  return {{}, false, false, false, false};
}

bool ImageNameOpens(std::string_view dosName, Variant variant) {
  if (!DosCanOpen(dosName, variant)) return false;
  const std::string_view allowed = ImageRulesOf(variant).highBytesTyped;
  if (allowed.empty()) return true;
  for (const char byte : dosName) {
    if (static_cast<uint8_t>(byte) > 0x7F && allowed.find(byte) == std::string_view::npos)
      return false;
  }
  return true;
}

}  // namespace dos
