// The installers' prompts and names as the tests expect to see them on the screen, written
// out here apart from the code that shows them.
#pragma once

namespace testsupport {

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
}  // namespace zov

namespace zok {
inline const char* const BbsPrompt = "Type of BBS ZOK will assume                      : ";
inline const char* const AreaPrompt = "Drive, path and name for area-file to use        : ";
inline const char* const AlternatePrompt = "Drive, path to alternate FILES.x files (CD-ROM)  : ";
inline const char* const CompiledPrompt = "Drive, path and name for compiled file      (CMP): ";
inline const char* const CompiledAreaPrompt = "Drive, path and name for compiled area-file (ARE): ";
inline const char* const ShortMomentPrompt = "Use original files only a short moment    [Y/N]  : ";
}  // namespace zok

}  // namespace testsupport
