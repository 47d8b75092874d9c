// A host directory as a DOS program inside the emulator sees it: each entry that DOS can see
// under exactly one DOS name, made up as the emulator makes it, in the order the host lists
// the folder (readdir order).
//
// - Host names are read as UTF-8 and written in CP437, the glyph ⌂ (U+2302) standing for DEL
//   (7Fh) as DEL itself does; a name with a character CP437 lacks, or another control
//   character, is not seen.
// - Trailing dots are not part of a name: "trail." is TRAIL.
// - A host name that is an 8.3 name, as the variant tells it, is seen as itself, upper-cased. Where
// several differ only
//   in letter case, the first the host lists keeps the name; the others are long names.
// - A long name is seen only under its generated short name (LONGFI~1.TXT), numbered in the
//   host's order with one counter per stem whatever the extension, skipping numbers that an
//   8.3 name of the directory holds. The emulator reads a folder once per session and keeps
//   its names; here the folder is read as it is now.
// - Names with bytes the variant's DOS refuses (, ; = [ ] ... in 0.74 and staging) are
//   listed but name nothing.
// - Only regular files and directories are there, symbolic links followed; devices, FIFOs,
//   sockets and dangling or looping links are not, and take no name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "failure/fault.h"
#include "platform/dos/emulator_variant.h"

namespace dos {

struct ViewEntry {
  std::string dosName;   // upper-case CP437, 8.3
  std::string hostName;  // as the host lists it
  bool isDirectory = false;
  bool reachable = true;  // false for a twin listed under a name another entry opens
};

struct DirectoryView {
  std::vector<ViewEntry> entries;  // in the host's listing order

  const ViewEntry* FindDosName(std::string_view dosName) const;
  const ViewEntry* FindHostName(std::string_view hostName) const;
};

// The DOS name of each of the names shown (CP437, trailing dots dropped), given in the host's
// listing order.
std::vector<std::string> DosNamesInListingOrder(const std::vector<std::string>& shown,
                                                Variant variant);

// Reads the directory anew (nothing is cached: a file the host made a moment ago is there).
// A directory that cannot be read to its end gives its fault (Kind::Unreadable), never a
// shorter view: a short name numbered in a part of the folder would name another file.
failure::Result<DirectoryView> ReadDirectoryView(const std::string& hostDir, Variant variant);

// The entry a DOS name names in a host directory, as its view would give it, read anew as the
// view is but without making up the short names where the name is no generated one. None
// when there is none, or the fault of a directory that cannot be listed.
failure::Result<std::optional<ViewEntry>> FindInDirectory(const std::string& hostDir,
                                                          std::string_view dosName,
                                                          Variant variant);

// The entry a host name of hostDir stands for, with its DOS name, read anew as the view is
// but only as far as that name needs. None when DOS does not see it, or the fault of a
// directory that cannot be listed.
failure::Result<std::optional<ViewEntry>> FindHostName(const std::string& hostDir,
                                                       const std::string& hostName,
                                                       Variant variant);

// A host name in CP437, ⌂ standing for DEL; false when CP437 cannot write it.
bool HostNameToCp437(std::string_view hostName, std::string& name);

}  // namespace dos
