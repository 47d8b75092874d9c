#include "platform/dos/cue_sheet.h"

#include <algorithm>
#include <cstdio>

#include "platform/dos/dos_codes.h"

namespace dos {
namespace {

// The emulators read a sheet line by line into a buffer of 512 bytes: a longer line is
// taken for a binary file, and the sheet for none.
constexpr size_t MaxLineBytes = 511;

failure::Fault NotASheet(std::string cause) { return BadImageFault(std::move(cause), {}); }

// The words of one line, read as the emulators' stream reads them.
class Words {
 public:
  explicit Words(std::string_view line) : line_(line) {}
  std::string Next() {
    while (pos_ < line_.size() && IsBlank(line_[pos_])) ++pos_;
    const size_t start = pos_;
    while (pos_ < line_.size() && !IsBlank(line_[pos_])) ++pos_;
    return std::string(line_.substr(start, pos_ - start));
  }
  std::string Keyword() {
    std::string word = Next();
    for (char& c : word) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return word;
  }
  // A name in double quotes may hold blanks; one without quotes is one word.
  std::string Name() {
    while (pos_ < line_.size() && IsBlank(line_[pos_])) ++pos_;
    if (pos_ >= line_.size() || line_[pos_] != '"') return Next();
    const size_t close = line_.find('"', pos_ + 1);
    const size_t end = close == std::string_view::npos ? line_.size() : close;
    std::string name(line_.substr(pos_ + 1, end - pos_ - 1));
    pos_ = close == std::string_view::npos ? end : end + 1;
    return name;
  }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v'; }
  std::string_view line_;
  size_t pos_ = 0;
};

// mm:ss:ff, frames of 1/75 second.
bool ParseFrames(const std::string& word, int64_t& frames) {
  int minutes = 0, seconds = 0, frame = 0;
  char tail = 0;
  if (std::sscanf(word.c_str(), "%d:%d:%d%c", &minutes, &seconds, &frame, &tail) != 3) {
    return false;
  }
  if (minutes < 0 || seconds < 0 || frame < 0 || minutes > 1000000) return false;
  frames = (static_cast<int64_t>(minutes) * 60 + seconds) * 75 + frame;
  return true;
}

struct TrackType {
  const char* name;
  uint32_t sectorSize;
  uint32_t userOffset;
  bool data;
};

// The user data of a raw MODE1 sector follows 12 bytes of sync and 4 of header; the
// emulators take MODE2 (2336 as 2352) 24 bytes in, behind the subheader of form 1.
constexpr TrackType TrackTypes[] = {
    {"AUDIO", 2352, 0, false},      {"MODE1/2048", 2048, 0, true},  {"MODE1/2352", 2352, 16, true},
    {"MODE2/2336", 2336, 24, true}, {"MODE2/2352", 2352, 24, true}, {"MODE1/2448", 2448, 16, true},
};

bool SetType(CueTrack& track, const std::string& type, const CdRules& rules) {
  for (const TrackType& known : TrackTypes) {
    if (type != known.name) continue;
    if (known.sectorSize == 2448 && !rules.takesMode1Of2448) return false;
    track.sectorSize = known.sectorSize;
    track.userOffset = known.userOffset;
    track.data = known.data;
    return true;
  }
  return false;
}

bool Ignored(const std::string& command) {
  static const char* const ignored[] = {"",           "CATALOG",   "CDTEXTFILE", "FLAGS",
                                        "ISRC",       "PERFORMER", "POSTGAP",    "REM",
                                        "SONGWRITER", "TITLE"};
  for (const char* word : ignored) {
    if (command == word) return true;
  }
  return false;
}

// One line into the sheet; false with the reason when the emulator would refuse it.
bool TakeLine(std::string_view line, CueSheet& sheet, const CdRules& rules, std::string& why) {
  Words words(line);
  const std::string command = words.Keyword();
  if (command == "FILE") {
    CueFile file{words.Name()};
    file.binary = words.Keyword() == "BINARY";
    sheet.files.push_back(file);
    return true;
  }
  if (command == "TRACK") {
    if (sheet.files.empty()) return (why = "a TRACK line before any FILE line"), false;
    CueTrack track;
    track.file = sheet.files.size() - 1;
    const std::string number = words.Next();
    if (std::sscanf(number.c_str(), "%d", &track.number) != 1) track.number = 0;
    const std::string type = words.Keyword();
    if (!SetType(track, type, rules)) return (why = "a track of type " + type), false;
    sheet.tracks.push_back(track);
    return true;
  }
  if (command == "INDEX" || command == "PREGAP") {
    // Before any TRACK it sets what the next TRACK line sets afresh: nothing.
    if (sheet.tracks.empty()) return true;
    CueTrack& track = sheet.tracks.back();
    int index = 1;
    if (command == "INDEX" && std::sscanf(words.Next().c_str(), "%d", &index) != 1) index = 0;
    int64_t frames = 0;
    if (!ParseFrames(words.Next(), frames)) return (why = "a time that is no mm:ss:ff"), false;
    if (command == "PREGAP")
      track.pregap = frames;
    else if (index == 1)
      track.index1 = frames;
    else if (index == 0)
      track.index0 = frames;
    return true;
  }
  if (Ignored(command)) return true;
  why = "a line that is no CUE command";
  return false;
}

}  // namespace

failure::Result<CueSheet> ParseCueSheet(std::string_view text, const CdRules& rules) {
  CueSheet sheet;
  size_t start = 0;
  int lineNumber = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    ++lineNumber;
    std::string why = "a line longer than 511 bytes";
    if (line.size() > MaxLineBytes || !TakeLine(line, sheet, rules, why)) {
      return NotASheet("not a CUE sheet the emulator reads: line " + std::to_string(lineNumber) +
                       " is " + why);
    }
    start = end + 1;
  }
  if (sheet.tracks.empty()) return NotASheet("a CUE sheet without any track");
  return sheet;
}

namespace {

// Sectors of a file's bytes, a last part sector counted whole; never more than a disc holds.
int64_t SectorsIn(int64_t bytes, uint32_t sectorSize) {
  constexpr int64_t MaxSectors = 99LL * 60 * 75 * 16;
  return bytes <= 0 ? 0 : std::min((bytes + sectorSize - 1) / sectorSize, MaxSectors);
}

// The track laid out behind the ones before it: in the same file it begins where its INDEX
// 01 says, counted from the file's first track; in a new file, behind the whole previous file.
struct Layout {
  std::vector<CdTrack> tracks;
  int64_t shift = 0;
  int64_t totalPregap = 0;
  std::string why;

  bool Add(const CueTrack& cue, const std::vector<int64_t>& fileSizes) {
    if (cue.index0 > cue.index1) return (why = "an INDEX 00 behind its INDEX 01"), false;
    const int64_t skip = cue.index0 > 0 ? cue.index1 - cue.index0 : 0;
    int64_t start = cue.index1;
    int64_t skipBytes = skip * cue.sectorSize;
    if (tracks.empty()) {
      if (cue.number != 1) return (why = "a first track that is not track 1"), false;
      start += cue.pregap;
      totalPregap = cue.pregap;
      return Push(cue, start, skipBytes);
    }
    CdTrack& prev = tracks.back();
    if (prev.file == cue.file) {
      start += shift;
      const int64_t length = start + totalPregap - prev.start - skip;
      if (length < 0) return (why = "a track that begins before the one before it"), false;
      prev.length = static_cast<uint32_t>(length);
      skipBytes += prev.skip + length * prev.sectorSize;
      totalPregap += cue.pregap;
      start += totalPregap;
    } else {
      prev.length =
          static_cast<uint32_t>(SectorsIn(fileSizes[prev.file] - prev.skip, prev.sectorSize));
      start += static_cast<int64_t>(prev.start) + prev.length + cue.pregap;
      shift += static_cast<int64_t>(prev.start) + prev.length;
      totalPregap = cue.pregap;
    }
    if (cue.number != static_cast<int>(tracks.size()) + 1)
      return (why = "track numbers out of order"), false;
    if (start < static_cast<int64_t>(prev.start) + prev.length) {
      return (why = "a track that begins before the end of the one before it"), false;
    }
    return Push(cue, start, skipBytes);
  }

  bool Push(const CueTrack& cue, int64_t start, int64_t skipBytes) {
    // Far beyond the 99 minutes of any disc, the sheet lies.
    constexpr int64_t MaxStart = 99LL * 60 * 75 * 32;
    if (start > MaxStart || skipBytes < 0) return (why = "a track beyond any disc"), false;
    tracks.push_back({static_cast<uint32_t>(start), 0, cue.file, skipBytes, cue.sectorSize,
                      cue.userOffset, cue.data});
    return true;
  }
};

}  // namespace

failure::Result<std::vector<CdTrack>> LayOutTracks(const CueSheet& sheet,
                                                   const std::vector<int64_t>& fileSizes) {
  Layout layout;
  for (const CueTrack& cue : sheet.tracks) {
    if (!layout.Add(cue, fileSizes)) return NotASheet("a CUE sheet with " + layout.why);
  }
  CdTrack& last = layout.tracks.back();
  last.length = static_cast<uint32_t>(SectorsIn(fileSizes[last.file] - last.skip, last.sectorSize));
  return std::move(layout.tracks);
}

}  // namespace dos
