#include "platform/textkit/cursor_addressing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

namespace textkit {
namespace {

constexpr const char* SystemFolders[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};

// "cup", the cursor address, is string capability 10 of the compiled terminfo format;
// "indn", scrolling the region up by a number of lines, string 109; "bce", background colour
// erase, boolean capability 28.
constexpr size_t CursorAddress = 10;
constexpr size_t ScrollUpLines = 109;
constexpr size_t BackColorErase = 28;
// The rest of what the screen is drawn with, by their places in the same format.
constexpr size_t MaxColours = 13;  // number "colors"
constexpr size_t ChangeScrollRegion = 3, ColumnAddress = 8, CursorInvisible = 13, CursorNormal = 16,
                 ParmDeleteLine = 106, ParmLeftCursor = 111, ParmRightCursor = 112,
                 SetForeground = 359, SetBackground = 360;

uint16_t Short(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                               (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

// Where the parts of a compiled entry begin, from its header; nothing when it is no entry
// we can read.
struct Layout {
  size_t numberSize = 2;
  size_t booleansAt = 0, booleans = 0;
  size_t numbersAt = 0, numbers = 0;
  size_t offsetsAt = 0, strings = 0;
  size_t tableAt = 0, tableSize = 0;
};
std::optional<Layout> LayoutOf(const std::string& entry) {
  if (entry.size() < 12) return std::nullopt;
  const uint16_t magic = Short(entry, 0);
  if (magic != 0432 && magic != 01036) return std::nullopt;
  Layout l;
  l.numberSize = magic == 0432 ? 2 : 4;
  l.booleansAt = 12 + Short(entry, 2);
  l.booleans = Short(entry, 4);
  l.numbersAt = l.booleansAt + l.booleans;
  l.numbersAt += l.numbersAt % 2;  // the numbers start on an even byte
  l.numbers = Short(entry, 6);
  l.offsetsAt = l.numbersAt + l.numbers * l.numberSize;
  l.strings = Short(entry, 8);
  l.tableAt = l.offsetsAt + 2 * l.strings;
  l.tableSize = Short(entry, 10);
  return l;
}

// Where the string capability's offset into the string table stands in the compiled entry,
// and where that table begins; nothing when it is no entry we can read, 0 for a capability
// beyond the entry's strings.
struct StringPlace {
  size_t offsetAt = 0;
  size_t tableAt = 0;
};
std::optional<StringPlace> PlaceOfString(const std::string& entry, size_t index) {
  const auto layout = LayoutOf(entry);
  if (!layout) return std::nullopt;
  if (layout->strings <= index) return StringPlace{};
  if (layout->offsetsAt + 2 * index + 2 > entry.size()) return std::nullopt;
  return StringPlace{layout->offsetsAt + 2 * index, layout->tableAt};
}

// Whether the compiled entry has a cursor address; nothing when it is no entry we can read.
std::optional<bool> HasCursorAddress(const std::string& entry) {
  const auto place = PlaceOfString(entry, CursorAddress);
  if (!place) return std::nullopt;
  // Its offset into the string table; 0xFFFF: absent, 0xFFFE: cancelled.
  return place->offsetAt != 0 && Short(entry, place->offsetAt) < 0xFFFE;
}

// The string capability's text; empty when the entry does not have it.
std::string StringCapability(const std::string& entry, size_t index) {
  const auto place = PlaceOfString(entry, index);
  if (!place || place->offsetAt == 0) return "";
  const uint16_t offset = Short(entry, place->offsetAt);
  if (offset >= 0xFFFE || place->tableAt + offset >= entry.size()) return "";
  const size_t from = place->tableAt + offset;
  const size_t end = entry.find('\0', from);
  if (end == std::string::npos) return "";  // cut short
  return entry.substr(from, end - from);
}

// The number capability; nothing when the entry does not have it (absent, cancelled, cut).
std::optional<int> NumberCapability(const std::string& entry, size_t index) {
  const auto l = LayoutOf(entry);
  if (!l || index >= l->numbers) return std::nullopt;
  const size_t at = l->numbersAt + index * l->numberSize;
  if (at + l->numberSize > entry.size()) return std::nullopt;
  int32_t value = static_cast<int16_t>(Short(entry, at));
  if (l->numberSize == 4)
    value = static_cast<int32_t>(Short(entry, at) | Short(entry, at + 2) << 16);
  if (value < 0) return std::nullopt;
  return value;
}

// The text of a NUL-ended string at from, within end; nothing when it is cut short.
std::optional<std::string> TextAt(const std::string& entry, size_t from, size_t end) {
  end = std::min(end, entry.size());
  if (from >= end) return std::nullopt;
  const size_t nul = entry.find('\0', from);
  if (nul == std::string::npos || nul >= end) return std::nullopt;
  return entry.substr(from, nul - from);
}

// An extended (user-defined) string capability by its name, such as "Ss"; empty when the
// entry has none. The extended part follows the string table, on an even byte: five counts
// (booleans, numbers, strings, offsets, table size), the booleans, the numbers, the offsets
// of the strings' values and then of every name, and the table of the values followed by the
// names.
std::string ExtendedString(const std::string& entry, std::string_view name) {
  const auto l = LayoutOf(entry);
  if (!l) return "";
  size_t at = l->tableAt + l->tableSize;
  at += at % 2;
  if (at + 10 > entry.size()) return "";
  const size_t booleans = Short(entry, at), numbers = Short(entry, at + 2),
               strings = Short(entry, at + 4), items = Short(entry, at + 6),
               tableSize = Short(entry, at + 8);
  if (items < strings + booleans + numbers + strings) return "";
  at += 10 + booleans;
  at += at % 2;
  const size_t offsetsAt = at + numbers * l->numberSize;
  const size_t tableAt = offsetsAt + 2 * items;
  const size_t tableEnd = tableAt + tableSize;
  if (tableEnd > entry.size()) return "";
  auto offset = [&](size_t i) { return static_cast<int16_t>(Short(entry, offsetsAt + 2 * i)); };
  // The names begin after the last value.
  size_t namesAt = tableAt;
  for (size_t i = 0; i < strings; ++i) {
    if (offset(i) < 0) continue;
    const auto value = TextAt(entry, tableAt + offset(i), tableEnd);
    if (!value) return "";
    namesAt = std::max(namesAt, tableAt + offset(i) + value->size() + 1);
  }
  for (size_t i = 0; i < strings; ++i) {
    const int16_t nameOffset = offset(strings + booleans + numbers + i);
    if (nameOffset < 0 || offset(i) < 0) continue;
    if (TextAt(entry, namesAt + nameOffset, tableEnd) != name) continue;
    return TextAt(entry, tableAt + offset(i), tableEnd).value_or("");
  }
  return "";
}

// The bytes of a regular file, read to its end; nothing when it is anything else. Opened
// without blocking, so that a FIFO or a device under an entry's name (which an open or a
// read would wait on for ever, before the screen is drawn) is passed over at once.
std::optional<std::string> ReadRegularFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::string> bytes;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    // No entry is larger than a few kilobytes; 64 KiB reaches any the format can hold.
    bytes.emplace(65536, '\0');
    size_t got = 0;
    while (got < bytes->size()) {
      const ssize_t n = read(fd, bytes->data() + got, bytes->size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    bytes->resize(got);
  }
  close(fd);
  return bytes;
}

// The entry's bytes, from the first folder that has it as a regular file: under the name's
// first letter, or (macOS) under that letter's code in hex.
std::optional<std::string> ReadEntry(std::string_view term,
                                     const std::vector<std::string>& folders) {
  static constexpr char Hex[] = "0123456789abcdef";
  const auto first = static_cast<uint8_t>(term.front());
  const std::string subfolders[] = {std::string(1, term.front()),
                                    {Hex[first >> 4], Hex[first & 15]}};
  for (const std::string& folder : folders) {
    for (const std::string& sub : subfolders) {
      auto bytes = ReadRegularFile(folder + "/" + sub + "/" + std::string(term));
      if (bytes) return bytes;
    }
  }
  return std::nullopt;
}

// The entry of a terminal name that can be looked up as a file name (one with a path in it
// names no entry).
std::optional<std::string> EntryOf(std::string_view name, const std::vector<std::string>& folders) {
  if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") {
    return std::nullopt;
  }
  return ReadEntry(name, folders);
}

}  // namespace

std::vector<std::string> TerminfoFolders(const char* terminfo, const char* home,
                                         const char* terminfoDirs) {
  std::vector<std::string> folders;
  if (terminfo && *terminfo) folders.emplace_back(terminfo);
  if (home && *home) folders.push_back(std::string(home) + "/.terminfo");
  bool systemListed = false;
  if (terminfoDirs && *terminfoDirs) {
    std::string_view dirs = terminfoDirs;
    for (;;) {
      const size_t colon = dirs.find(':');
      const std::string_view dir = dirs.substr(0, colon);
      if (!dir.empty()) {
        folders.emplace_back(dir);
      } else if (!systemListed) {
        folders.insert(folders.end(), std::begin(SystemFolders), std::end(SystemFolders));
        systemListed = true;
      }
      if (colon == std::string_view::npos) break;
      dirs.remove_prefix(colon + 1);
    }
  }
  if (!systemListed)
    folders.insert(folders.end(), std::begin(SystemFolders), std::end(SystemFolders));
  return folders;
}

std::string MissingCursorAddressing(const char* term, const std::vector<std::string>& folders) {
  if (term == nullptr) return "TERM is not set";
  const std::string_view name = term;
  if (name.empty()) return "TERM is empty";
  if (name == "dumb") return "TERM=dumb cannot place the cursor";
  const auto entry = EntryOf(name, folders);
  if (!entry) return "";
  if (HasCursorAddress(*entry) == false) {
    return "TERM=" + std::string(name) + " cannot place the cursor";
  }
  return "";
}

TerminalAbilities ReadTerminalAbilities(const char* term, const std::vector<std::string>& folders) {
  TerminalAbilities can;
  const auto entry = term ? EntryOf(term, folders) : std::nullopt;
  const auto layout = entry ? LayoutOf(*entry) : std::nullopt;
  if (!layout) return can;
  can.known = true;
  auto is = [&](size_t index, std::string_view form) {
    return StringCapability(*entry, index) == form;
  };
  auto holds = [&](size_t index, std::string_view part) {
    return StringCapability(*entry, index).find(part) != std::string::npos;
  };
  const size_t bce = layout->booleansAt + BackColorErase;
  can.erasesInColour =
      layout->booleans > BackColorErase && bce < entry->size() && (*entry)[bce] == 1;
  const bool setsColours = !StringCapability(*entry, SetForeground).empty() &&
                           !StringCapability(*entry, SetBackground).empty();
  can.colours = setsColours ? NumberCapability(*entry, MaxColours).value_or(0) : 0;
  can.setsScrollRegion = is(ChangeScrollRegion, "\x1b[%i%p1%d;%p2%dr");
  can.deletesLines = is(ParmDeleteLine, "\x1b[%p1%dM");
  can.scrollsUpByLines = is(ScrollUpLines, "\x1b[%p1%dS");
  can.columnAddress = is(ColumnAddress, "\x1b[%i%p1%dG");
  can.stepsColumns = is(ParmRightCursor, "\x1b[%p1%dC") && is(ParmLeftCursor, "\x1b[%p1%dD");
  can.cursorShapes = ExtendedString(*entry, "Ss") == "\x1b[%p1%d q";
  can.hidesCursor = holds(CursorInvisible, "\x1b[?25l") && holds(CursorNormal, "\x1b[?25h");
  return can;
}

bool ErasesInBackgroundColour(const char* term, const std::vector<std::string>& folders) {
  return ReadTerminalAbilities(term, folders).erasesInColour;
}

bool ScrollsUpByLines(const char* term, const std::vector<std::string>& folders) {
  return ReadTerminalAbilities(term, folders).scrollsUpByLines;
}

}  // namespace textkit
