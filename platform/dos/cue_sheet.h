// A CUE sheet as the emulators read one: its FILE, TRACK, INDEX and PREGAP lines, and where
// each track's sectors then stand in its files. Text only: the files are the caller's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "failure/fault.h"
#include "platform/dos/cd_disc.h"
#include "platform/dos/cd_rules.h"

namespace dos {

struct CueFile {
  std::string name;    // as the sheet writes it, quotes taken off
  bool binary = true;  // BINARY; WAVE, MP3 and the like are audio to decode
};

struct CueTrack {
  int number = 0;
  size_t file = 0;  // index into CueSheet::files
  uint32_t sectorSize = 0;
  uint32_t userOffset = 0;
  bool data = false;
  int64_t index1 = 0;  // INDEX 01, in frames of the file
  int64_t index0 = 0;  // INDEX 00 (0: none)
  int64_t pregap = 0;  // PREGAP, in frames
};

struct CueSheet {
  std::vector<CueFile> files;
  std::vector<CueTrack> tracks;
};

// The sheet, or a Kind::BadImage fault saying which line the emulator would not take (its
// cause; the caller adds the image's path). A line of more than 511 bytes, a command the
// emulator does not know, a TRACK before any FILE or of a type it does not read are refused,
// as the emulators refuse the whole sheet for them.
failure::Result<CueSheet> ParseCueSheet(std::string_view text, const CdRules& rules);

// Where each track's sectors stand on the disc and in its file, as the emulators lay them
// out from the indexes, the pregaps and the length of each file (fileSizes, in the order of
// sheet.files). Track numbers must run 1, 2, 3 ... and no track may begin before the end of
// the one before it.
failure::Result<std::vector<CdTrack>> LayOutTracks(const CueSheet& sheet,
                                                   const std::vector<int64_t>& fileSizes);

}  // namespace dos
