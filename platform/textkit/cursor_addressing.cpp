#include "platform/textkit/cursor_addressing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

uint16_t Short(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                               (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

// Where the string capability's offset into the string table stands in the compiled entry,
// and where that table begins; nothing when it is no entry we can read, 0 for a capability
// beyond the entry's strings.
struct StringPlace {
  size_t offsetAt = 0;
  size_t tableAt = 0;
};
std::optional<StringPlace> PlaceOfString(const std::string& entry, size_t index) {
  if (entry.size() < 12) return std::nullopt;
  const uint16_t magic = Short(entry, 0);
  // 0432 (octal): numbers of 16 bits; 01036: of 32 bits (ncurses 6).
  if (magic != 0432 && magic != 01036) return std::nullopt;
  const size_t numberSize = magic == 0432 ? 2 : 4;
  const size_t names = Short(entry, 2), booleans = Short(entry, 4), numbers = Short(entry, 6),
               strings = Short(entry, 8);
  if (strings <= index) return StringPlace{};
  size_t at = 12 + names + booleans;
  at += at % 2;  // the numbers start on an even byte
  at += numbers * numberSize;
  if (at + 2 * index + 2 > entry.size()) return std::nullopt;
  return StringPlace{at + 2 * index, at + 2 * strings};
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

bool ErasesInBackgroundColour(const char* term, const std::vector<std::string>& folders) {
  const auto entry = term ? EntryOf(term, folders) : std::nullopt;
  if (!entry || entry->size() < 12) return false;
  const uint16_t magic = Short(*entry, 0);
  if (magic != 0432 && magic != 01036) return false;
  const size_t names = Short(*entry, 2), booleans = Short(*entry, 4);
  const size_t at = 12 + names + BackColorErase;
  return booleans > BackColorErase && at < entry->size() && (*entry)[at] == 1;
}

bool ScrollsUpByLines(const char* term, const std::vector<std::string>& folders) {
  const auto entry = term ? EntryOf(term, folders) : std::nullopt;
  return entry && StringCapability(*entry, ScrollUpLines) == "\x1b[%p1%dS";
}

}  // namespace textkit
