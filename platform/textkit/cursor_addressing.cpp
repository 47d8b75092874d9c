#include "platform/textkit/cursor_addressing.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

namespace textkit {
namespace {

constexpr const char* SystemFolders[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};

// "cup", the cursor address, is string capability 10 of the compiled terminfo format;
// "bce", background colour erase, boolean capability 28.
constexpr size_t CursorAddress = 10;
constexpr size_t BackColorErase = 28;

uint16_t Short(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                               (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

// Whether the compiled entry has a cursor address; nothing when it is no entry we can read.
std::optional<bool> HasCursorAddress(const std::string& entry) {
  if (entry.size() < 12) return std::nullopt;
  const uint16_t magic = Short(entry, 0);
  // 0432 (octal): numbers of 16 bits; 01036: of 32 bits (ncurses 6).
  if (magic != 0432 && magic != 01036) return std::nullopt;
  const size_t numberSize = magic == 0432 ? 2 : 4;
  const size_t names = Short(entry, 2), booleans = Short(entry, 4), numbers = Short(entry, 6),
               strings = Short(entry, 8);
  if (strings <= CursorAddress) return false;
  size_t at = 12 + names + booleans;
  at += at % 2;  // the numbers start on an even byte
  at += numbers * numberSize + 2 * CursorAddress;
  if (at + 2 > entry.size()) return std::nullopt;
  // Its offset into the string table; 0xFFFF: absent, 0xFFFE: cancelled.
  return Short(entry, at) < 0xFFFE;
}

// The entry's bytes, from the first folder that has it: under the name's first letter, or
// (macOS) under that letter's code in hex.
std::optional<std::string> ReadEntry(std::string_view term,
                                     const std::vector<std::string>& folders) {
  static constexpr char Hex[] = "0123456789abcdef";
  const auto first = static_cast<uint8_t>(term.front());
  const std::string subfolders[] = {std::string(1, term.front()),
                                    {Hex[first >> 4], Hex[first & 15]}};
  for (const std::string& folder : folders) {
    for (const std::string& sub : subfolders) {
      std::ifstream file(folder + "/" + sub + "/" + std::string(term), std::ios::binary);
      if (!file) continue;
      // No entry is larger than a few kilobytes; 64 KiB reaches any the format can hold.
      std::string bytes(65536, '\0');
      file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      bytes.resize(static_cast<size_t>(file.gcount()));
      return bytes;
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

}  // namespace textkit
