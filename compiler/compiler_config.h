// CompilerConfig: the lister/compiler's 319-byte configuration block, byte for byte as ZOK.EXE
// carries it in its patch area and as an old ZOK.CFG holds it. Bytes and short strings only,
// so the struct has no padding and can be copied to and from the block as it stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "settings/short_string.h"

namespace compiler {

struct CompilerConfig {
  settings::ShortString<8> Id;  // length 8, "ZOKPATCH": how the patch area is found
  uint8_t BbsType;
  settings::ShortString<79> AreaFile;
  // Only Remote Access 1.xx has one; the others carry "$$$$$$$$.$$$". Ends in '\'.
  settings::ShortString<67> AlternateFilesPath;
  settings::ShortString<79> CompiledFile;
  settings::ShortString<79> CompiledAreaFile;
  uint8_t ShortMoment;  // 1: use the original files only a short moment
};

inline constexpr size_t CompilerConfigSize = 319;

// The block is ZOK's own layout: every offset is fixed.
static_assert(std::is_trivially_copyable_v<CompilerConfig>);
static_assert(std::is_standard_layout_v<CompilerConfig>);
static_assert(alignof(CompilerConfig) == 1);
static_assert(sizeof(CompilerConfig) == CompilerConfigSize);
static_assert(offsetof(CompilerConfig, Id) == 0);
static_assert(offsetof(CompilerConfig, BbsType) == 9);
static_assert(offsetof(CompilerConfig, AreaFile) == 10);
static_assert(offsetof(CompilerConfig, AlternateFilesPath) == 90);
static_assert(offsetof(CompilerConfig, CompiledFile) == 158);
static_assert(offsetof(CompilerConfig, CompiledAreaFile) == 238);
static_assert(offsetof(CompilerConfig, ShortMoment) == 318);

}  // namespace compiler
