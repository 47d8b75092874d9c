// A short string: a length byte followed by as many character bytes as the capacity, the way
// the configuration records hold their texts. Setting one writes only the length byte and the
// new characters, so the bytes behind a shortened string keep what they held.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace shell {

template <size_t Capacity>
struct ShortString {
  static_assert(Capacity >= 1 && Capacity <= 255);
  static constexpr size_t capacity = Capacity;

  uint8_t length;
  uint8_t chars[Capacity];

  // The text; a length byte larger than the capacity gives the capacity's characters and
  // never reads past the field.
  std::string Get() const {
    return std::string(reinterpret_cast<const char*>(chars),
                       std::min<size_t>(length, Capacity));
  }
  // Stores text cut to the capacity.
  void Set(std::string_view text) {
    const size_t n = std::min(text.size(), Capacity);
    length = static_cast<uint8_t>(n);
    std::memcpy(chars, text.data(), n);
  }
  bool Empty() const { return length == 0; }
};

}  // namespace shell
