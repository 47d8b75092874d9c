// The two configuration blocks as their target programs read them: field names, offsets and
// sizes, to compare a stored block field by field.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "tests/support/temp_dir.h"

namespace testsupport {

struct FieldSpan {
  const char* name;
  size_t offset;
  size_t size;
};

// ZOV's 432 bytes.
namespace zov {
enum Offset : size_t {
  BbsType = 9,
  CompiledFile = 10,
  CompiledAreaFile = 90,
  ScrollNoClear = 170,
  TopRuler = 171,
  BottomRuler = 172,
  OnlySpecifiedA = 173,
  AscHelpFile = 174,
  AnsHelpFile = 254,
  DateFormat = 334,
  FirstColor = 343,
  TagOptionLetterColor = 362,
  TaggedFileCharColor = 363,
  TagPath = 364,
};
inline constexpr size_t RecordSize = 432;
// The colour bytes in the order they are asked: NewFilesColor (359) comes before
// ErrorMessageColor (357) and AreaSeparatorColor (358).
inline constexpr size_t AskedColors[21] = {343, 344, 345, 346, 347, 348, 349,
                                           350, 351, 352, 353, 354, 355, 356,
                                           359, 357, 358, 360, 361, 362, 363};
const std::vector<FieldSpan>& Layout();
}  // namespace zov

// ZOK's 319 bytes.
namespace zok {
enum Offset : size_t {
  BbsType = 9,
  AreaFile = 10,
  AlternateFilesPath = 90,
  CompiledFile = 158,
  CompiledAreaFile = 238,
  ShortMoment = 318,
};
inline constexpr size_t RecordSize = 319;
const std::vector<FieldSpan>& Layout();
}  // namespace zok

// A short string at offset: the length byte, then the characters; the bytes behind stay.
inline void PutString(Bytes& record, size_t offset, std::string_view text) {
  record.at(offset) = static_cast<uint8_t>(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    record.at(offset + 1 + i) = static_cast<uint8_t>(text[i]);
  }
}

}  // namespace testsupport
