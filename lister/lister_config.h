// ListerConfig: the lister's 432-byte configuration block, byte for byte as ZOV.EXE carries it
// in its patch area and as an old ZOV.CFG holds it. Bytes and short strings only, so the
// struct has no padding and can be copied to and from the block as it stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "settings/short_string.h"

namespace lister {

struct ListerConfig {
  settings::ShortString<8> Id;  // length 8, "ZOVPATCH": how the patch area is found
  uint8_t BbsType;
  settings::ShortString<79> CompiledFile;
  settings::ShortString<79> CompiledAreaFile;
  uint8_t ScrollNoClear;  // flags: 1 yes, 0 no
  uint8_t TopRuler;
  uint8_t BottomRuler;
  uint8_t OnlySpecifiedA;
  settings::ShortString<79> AscHelpFile;  // empty: no help file
  settings::ShortString<79> AnsHelpFile;
  settings::ShortString<8> DateFormat;  // always 8 characters, blank-padded
  // Text attributes: foreground in bits 0-3, background in 4-6, blink in bit 7.
  uint8_t HeadersLowColor;
  uint8_t HeadersHighColor;
  uint8_t Header1Color;
  uint8_t Header2Color;
  uint8_t Header3Color;
  uint8_t Header4Color;
  uint8_t Header5Color;
  uint8_t TopRulerColor;
  uint8_t BottomRulerColor;
  uint8_t ArtWorkColor;
  uint8_t FileNameColor;
  uint8_t FileSizeColor;
  uint8_t FileDateColor;
  uint8_t FileCommentColor;
  uint8_t ErrorMessageColor;
  uint8_t AreaSeparatorColor;
  uint8_t NewFilesColor;
  uint8_t HelpLineLowColor;
  uint8_t HelpLineHighColor;
  uint8_t TagOptionLetterColor;  // 0 whenever TagPath is empty
  uint8_t TaggedFileCharColor;
  settings::ShortString<67> TagPath;  // no trailing '\' except on a root; empty: no tagging
};

inline constexpr size_t ListerConfigSize = 432;

// The block is ZOV's own layout: every offset is fixed.
static_assert(std::is_trivially_copyable_v<ListerConfig>);
static_assert(std::is_standard_layout_v<ListerConfig>);
static_assert(alignof(ListerConfig) == 1);
static_assert(sizeof(ListerConfig) == ListerConfigSize);
static_assert(offsetof(ListerConfig, Id) == 0);
static_assert(offsetof(ListerConfig, BbsType) == 9);
static_assert(offsetof(ListerConfig, CompiledFile) == 10);
static_assert(offsetof(ListerConfig, CompiledAreaFile) == 90);
static_assert(offsetof(ListerConfig, ScrollNoClear) == 170);
static_assert(offsetof(ListerConfig, TopRuler) == 171);
static_assert(offsetof(ListerConfig, BottomRuler) == 172);
static_assert(offsetof(ListerConfig, OnlySpecifiedA) == 173);
static_assert(offsetof(ListerConfig, AscHelpFile) == 174);
static_assert(offsetof(ListerConfig, AnsHelpFile) == 254);
static_assert(offsetof(ListerConfig, DateFormat) == 334);
static_assert(offsetof(ListerConfig, HeadersLowColor) == 343);
static_assert(offsetof(ListerConfig, HeadersHighColor) == 344);
static_assert(offsetof(ListerConfig, Header1Color) == 345);
static_assert(offsetof(ListerConfig, Header2Color) == 346);
static_assert(offsetof(ListerConfig, Header3Color) == 347);
static_assert(offsetof(ListerConfig, Header4Color) == 348);
static_assert(offsetof(ListerConfig, Header5Color) == 349);
static_assert(offsetof(ListerConfig, TopRulerColor) == 350);
static_assert(offsetof(ListerConfig, BottomRulerColor) == 351);
static_assert(offsetof(ListerConfig, ArtWorkColor) == 352);
static_assert(offsetof(ListerConfig, FileNameColor) == 353);
static_assert(offsetof(ListerConfig, FileSizeColor) == 354);
static_assert(offsetof(ListerConfig, FileDateColor) == 355);
static_assert(offsetof(ListerConfig, FileCommentColor) == 356);
static_assert(offsetof(ListerConfig, ErrorMessageColor) == 357);
static_assert(offsetof(ListerConfig, AreaSeparatorColor) == 358);
static_assert(offsetof(ListerConfig, NewFilesColor) == 359);
static_assert(offsetof(ListerConfig, HelpLineLowColor) == 360);
static_assert(offsetof(ListerConfig, HelpLineHighColor) == 361);
static_assert(offsetof(ListerConfig, TagOptionLetterColor) == 362);
static_assert(offsetof(ListerConfig, TaggedFileCharColor) == 363);
static_assert(offsetof(ListerConfig, TagPath) == 364);

}  // namespace lister
