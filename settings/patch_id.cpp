#include "settings/patch_id.h"

namespace settings {
namespace {

// Apart from the product's name, in a file of its own, so that no compiler can fold the two
// into one constant.
constexpr std::string_view IdSuffix = "PATCH";

}  // namespace

std::array<uint8_t, 9> PatchIdOf(std::string_view product) {
  std::array<uint8_t, 9> id{};
  id[0] = static_cast<uint8_t>(id.size() - 1);
  for (size_t i = 0; i < 3 && i < product.size(); ++i) {
    id[1 + i] = static_cast<uint8_t>(product[i]);
  }
  for (size_t i = 0; i < IdSuffix.size(); ++i) id[4 + i] = static_cast<uint8_t>(IdSuffix[i]);
  return id;
}

}  // namespace settings
