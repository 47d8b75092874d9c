// The id that marks a product's patch area: the length byte 8, the product's name and
// "PATCH" ("\x08ZOVPATCH"). It is put together when the program runs, never held whole in the
// installer's own executable: a copy of an installer, named as the target by mistake, then
// holds no patch area, instead of having 26 bytes of its code taken for settings.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace settings {

// product: three letters, "ZOV" or "ZOK".
std::array<uint8_t, 9> PatchIdOf(std::string_view product);

}  // namespace settings
