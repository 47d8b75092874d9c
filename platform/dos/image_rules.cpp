#include "platform/dos/image_rules.h"

#include "platform/dos/short_name.h"

namespace dos {

ImageRules ImageRulesOf(Variant variant) {
  switch (variant) {
    case Variant::Dosbox074: return {true, false, false, false};
    case Variant::Staging: return {false, false, false, false};
    case Variant::X: return {false, true, true, true};
  }
  return {false, false, false, false};
}

bool ImageNameOpens(std::string_view dosName, Variant variant) {
  return TypedRefusal(dosName, NamesOf(variant)) == Refusal::None;
}

}  // namespace dos
