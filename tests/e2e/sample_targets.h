// Fixture targets whose blocks hold a sensible answer to every question, so that Enter keeps
// each of them: the files and directories they name exist on the pane's drives. And the
// prompts by which a test sees which question waits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/block_layouts.h"
#include "tests/e2e/installer_pane.h"

namespace e2e {

namespace zov {
inline const char* const BbsPrompt = "Type of BBS ZOV will assume                      : ";
// The ten questions in the order they are asked.
inline const char* const Prompts[10] = {
    "Drive, path and name for compiled file      (CMP): ",
    "Drive, path and name for compiled area-file (ARE): ",
    "Drive, path and name for ASC help-file or EMPTY  : ",
    "Drive, path and name for ANS help-file or EMPTY  : ",
    "Drive and path to location of tag-file or EMPTY  : ",
    "Do you want scrolling and no clear-screen [Y/N]  : ",
    "Do you want a top-ruler (start of list)   [Y/N]  : ",
    "Do you want a bottom-ruler (end of list)  [Y/N]  : ",
    "Only use specified /A for search and new  [Y/N]  : ",
    "Date format to use (use d/D/m/M/y/Y and sep.char): ",
};
// The colour names in the order they are asked.
inline const char* const ColorNames[21] = {
    "Color for headers    ( low)", "Color for headers    (high)", "Color for header-1         ",
    "Color for header-2         ", "Color for header-3         ", "Color for header-4         ",
    "Color for header-5         ", "Color for top-ruler        ", "Color for bottom-ruler     ",
    "Color for art-work/comments", "Color for filename         ", "Color for filesize         ",
    "Color for filedate         ", "Color for file-comment     ", "Color for new files        ",
    "Color for error messages   ", "Color for area-separators  ", "Color for help-line  ( low)",
    "Color for help-line  (high)", "Color for tag-option letter", "Color for tagged file char ",
};
inline const char* const ColorHelp = "[N]ext, [P]revious, [T]op or [ENTER] to select   !";

inline void PrepareSample(InstallerPane& pane) {
  Bytes& r = pane.record;
  r[BbsType] = 1;
  PutString(r, CompiledFile, "C:\\BBS\\LIST.CMP");
  PutString(r, CompiledAreaFile, "C:\\BBS\\LIST.ARE");
  r[ScrollNoClear] = 1;
  r[TopRuler] = 0;
  r[BottomRuler] = 1;
  r[OnlySpecifiedA] = 0;
  PutString(r, AscHelpFile, "C:\\BBS\\HELP.ASC");
  PutString(r, AnsHelpFile, "");
  PutString(r, DateFormat, "dd-mm-yy");
  PutString(r, TagPath, "C:\\BBS\\TAG");
  // Every colour different, some of them blinking.
  for (size_t i = 0; i < 21; ++i) {
    r[FirstColor + i] = static_cast<uint8_t>((0x1E + 9 * i) % 128 + (i % 3 == 2 ? 0x80 : 0));
  }
  testsupport::WriteText(pane.Host('C', "BBS/HELP.ASC"), "help\r\n");
  testsupport::MakeDirs(pane.Host('C', "BBS/TAG"));
}
}  // namespace zov

namespace zok {
inline const char* const BbsPrompt = "Type of BBS ZOK will assume                      : ";
inline const char* const AreaPrompt = "Drive, path and name for area-file to use        : ";
inline const char* const AlternatePrompt = "Drive, path to alternate FILES.x files (CD-ROM)  : ";
inline const char* const CompiledPrompt = "Drive, path and name for compiled file      (CMP): ";
inline const char* const CompiledAreaPrompt = "Drive, path and name for compiled area-file (ARE): ";
inline const char* const ShortMomentPrompt = "Use original files only a short moment    [Y/N]  : ";

inline void PrepareSample(InstallerPane& pane) {
  Bytes& r = pane.record;
  r[BbsType] = 1;
  PutString(r, AreaFile, "C:\\BBS\\FILES.RA");
  PutString(r, AlternateFilesPath, "$$$$$$$$.$$$");
  PutString(r, CompiledFile, "C:\\BBS\\ZOK.CMP");
  PutString(r, CompiledAreaFile, "C:\\BBS\\ZOK.ARE");
  r[ShortMoment] = 0;
  testsupport::WriteText(pane.Host('C', "BBS/FILES.RA"), "areas");
  testsupport::MakeDirs(pane.Host('D', "CDROM/FILES"));
}
}  // namespace zok

}  // namespace e2e
