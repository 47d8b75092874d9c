// The two configuration blocks as their target programs read them: field names, offsets and
// sizes, to compare a stored block field by field. Each block has one table; the named offsets
// below are looked up in it when compiling, so a number stands in one place only.
#pragma once

#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>
#include <vector>

#include "tests/support/temp_dir.h"

namespace testsupport {

struct FieldSpan {
  const char* name;
  size_t offset;
  size_t size;
};

// The offset of a field by its name; a name not in the table stops the compilation.
consteval size_t OffsetOf(std::span<const FieldSpan> fields, std::string_view name) {
  for (const FieldSpan& field : fields) {
    if (name == field.name) return field.offset;
  }
  throw "no such field";
}

// The fields follow each other without a gap and fill the record exactly.
consteval bool IsPacked(std::span<const FieldSpan> fields, size_t recordSize) {
  size_t end = 0;
  for (const FieldSpan& field : fields) {
    if (field.offset != end) return false;
    end += field.size;
  }
  return end == recordSize;
}

// A table as the comparisons field by field take it.
template <const auto& fields>
const std::vector<FieldSpan>& AsVector() {
  static const std::vector<FieldSpan> layout(std::begin(fields), std::end(fields));
  return layout;
}

// ZOV's 432 bytes.
namespace zov {
inline constexpr size_t RecordSize = 432;
inline constexpr FieldSpan Fields[] = {
    {"Id", 0, 9},
    {"BbsType", 9, 1},
    {"CompiledFile", 10, 80},
    {"CompiledAreaFile", 90, 80},
    {"ScrollNoClear", 170, 1},
    {"TopRuler", 171, 1},
    {"BottomRuler", 172, 1},
    {"OnlySpecifiedA", 173, 1},
    {"AscHelpFile", 174, 80},
    {"AnsHelpFile", 254, 80},
    {"DateFormat", 334, 9},
    {"HeadersLowColor", 343, 1},
    {"HeadersHighColor", 344, 1},
    {"Header1Color", 345, 1},
    {"Header2Color", 346, 1},
    {"Header3Color", 347, 1},
    {"Header4Color", 348, 1},
    {"Header5Color", 349, 1},
    {"TopRulerColor", 350, 1},
    {"BottomRulerColor", 351, 1},
    {"ArtWorkColor", 352, 1},
    {"FileNameColor", 353, 1},
    {"FileSizeColor", 354, 1},
    {"FileDateColor", 355, 1},
    {"FileCommentColor", 356, 1},
    {"ErrorMessageColor", 357, 1},
    {"AreaSeparatorColor", 358, 1},
    {"NewFilesColor", 359, 1},
    {"HelpLineLowColor", 360, 1},
    {"HelpLineHighColor", 361, 1},
    {"TagOptionLetterColor", 362, 1},
    {"TaggedFileCharColor", 363, 1},
    {"TagPath", 364, 68},
};
static_assert(IsPacked(Fields, RecordSize));

inline constexpr size_t BbsType = OffsetOf(Fields, "BbsType");
inline constexpr size_t CompiledFile = OffsetOf(Fields, "CompiledFile");
inline constexpr size_t CompiledAreaFile = OffsetOf(Fields, "CompiledAreaFile");
inline constexpr size_t ScrollNoClear = OffsetOf(Fields, "ScrollNoClear");
inline constexpr size_t TopRuler = OffsetOf(Fields, "TopRuler");
inline constexpr size_t BottomRuler = OffsetOf(Fields, "BottomRuler");
inline constexpr size_t OnlySpecifiedA = OffsetOf(Fields, "OnlySpecifiedA");
inline constexpr size_t AscHelpFile = OffsetOf(Fields, "AscHelpFile");
inline constexpr size_t AnsHelpFile = OffsetOf(Fields, "AnsHelpFile");
inline constexpr size_t DateFormat = OffsetOf(Fields, "DateFormat");
inline constexpr size_t FirstColor = OffsetOf(Fields, "HeadersLowColor");
inline constexpr size_t TagOptionLetterColor = OffsetOf(Fields, "TagOptionLetterColor");
inline constexpr size_t TaggedFileCharColor = OffsetOf(Fields, "TaggedFileCharColor");
inline constexpr size_t TagPath = OffsetOf(Fields, "TagPath");

// The colour bytes in the order they are asked: NewFilesColor comes before ErrorMessageColor
// and AreaSeparatorColor, unlike in the block.
inline constexpr size_t AskedColors[21] = {
    OffsetOf(Fields, "HeadersLowColor"),     OffsetOf(Fields, "HeadersHighColor"),
    OffsetOf(Fields, "Header1Color"),        OffsetOf(Fields, "Header2Color"),
    OffsetOf(Fields, "Header3Color"),        OffsetOf(Fields, "Header4Color"),
    OffsetOf(Fields, "Header5Color"),        OffsetOf(Fields, "TopRulerColor"),
    OffsetOf(Fields, "BottomRulerColor"),    OffsetOf(Fields, "ArtWorkColor"),
    OffsetOf(Fields, "FileNameColor"),       OffsetOf(Fields, "FileSizeColor"),
    OffsetOf(Fields, "FileDateColor"),       OffsetOf(Fields, "FileCommentColor"),
    OffsetOf(Fields, "NewFilesColor"),       OffsetOf(Fields, "ErrorMessageColor"),
    OffsetOf(Fields, "AreaSeparatorColor"),  OffsetOf(Fields, "HelpLineLowColor"),
    OffsetOf(Fields, "HelpLineHighColor"),   OffsetOf(Fields, "TagOptionLetterColor"),
    OffsetOf(Fields, "TaggedFileCharColor"),
};

inline const std::vector<FieldSpan>& Layout() { return AsVector<Fields>(); }
}  // namespace zov

// ZOK's 319 bytes.
namespace zok {
inline constexpr size_t RecordSize = 319;
inline constexpr FieldSpan Fields[] = {
    {"Id", 0, 9},
    {"BbsType", 9, 1},
    {"AreaFile", 10, 80},
    {"AlternateFilesPath", 90, 68},
    {"CompiledFile", 158, 80},
    {"CompiledAreaFile", 238, 80},
    {"ShortMoment", 318, 1},
};
static_assert(IsPacked(Fields, RecordSize));

inline constexpr size_t BbsType = OffsetOf(Fields, "BbsType");
inline constexpr size_t AreaFile = OffsetOf(Fields, "AreaFile");
inline constexpr size_t AlternateFilesPath = OffsetOf(Fields, "AlternateFilesPath");
inline constexpr size_t CompiledFile = OffsetOf(Fields, "CompiledFile");
inline constexpr size_t CompiledAreaFile = OffsetOf(Fields, "CompiledAreaFile");
inline constexpr size_t ShortMoment = OffsetOf(Fields, "ShortMoment");

inline const std::vector<FieldSpan>& Layout() { return AsVector<Fields>(); }
}  // namespace zok

// A short string at offset: the length byte, then the characters; the bytes behind stay.
inline void PutString(Bytes& record, size_t offset, std::string_view text) {
  record.at(offset) = static_cast<uint8_t>(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    record.at(offset + 1 + i) = static_cast<uint8_t>(text[i]);
  }
}

}  // namespace testsupport
