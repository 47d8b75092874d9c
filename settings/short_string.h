// A short string as the configuration records hold their texts: a length byte followed by as
// many character bytes as the capacity. The records are layouts only; the settings read and
// write these bytes at their offsets.
#pragma once

#include <cstddef>
#include <cstdint>

namespace settings {

template <size_t Capacity>
struct ShortString {
  static_assert(Capacity >= 1 && Capacity <= 255);
  static constexpr size_t capacity = Capacity;

  uint8_t length;
  uint8_t chars[Capacity];
};

}  // namespace settings
