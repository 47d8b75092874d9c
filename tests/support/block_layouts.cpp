/*
 * Builds each block's field table on the first call and returns a reference to that one static
 * vector, so callers may keep the reference.
 */
#include "tests/support/block_layouts.h"

namespace testsupport {

const std::vector<FieldSpan>& zov::Layout() {
  // Each offset is the previous offset plus the previous size: DateFormat at 334 takes 9 bytes, so
  // the colours start at 343. The last row ends at 364 + 68 = 432, the record size. Changing one
  // size moves every row after it.
  static const std::vector<FieldSpan> layout = {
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
  return layout;
}

const std::vector<FieldSpan>& zok::Layout() {
  // The same rule gives 90 + 68 = 158 for CompiledFile and 318 + 1 = 319 in all. CompiledFile is
  // at 10 in the other block, so offsets cannot be shared.
  static const std::vector<FieldSpan> layout = {
      {"Id", 0, 9},
      {"BbsType", 9, 1},
      {"AreaFile", 10, 80},
      {"AlternateFilesPath", 90, 68},
      {"CompiledFile", 158, 80},
      {"CompiledAreaFile", 238, 80},
      {"ShortMoment", 318, 1},
  };
  return layout;
}

}  // namespace testsupport
