// A host directory as a DOS program inside the emulator sees it, each entry under the DOS name
// that emulator gives it (folder_names.h: made and numbered in the host's listing order, as the
// emulator reads the folder), in the order its find first/next lists them.
//
// - Host names reach DOS as the variant takes them (HostNameBytes): their own bytes in 0.74 and
//   staging, code page 437 in DOSBox-X; a name DOS cannot hold is not there.
// - Two entries may share a DOS name (a real FILE_A~1 beside the file_areas_one the emulator
//   also calls so): the name opens the one the emulator's search lands on, and the other
//   cannot be reached.
// - Only regular files and directories are there, symbolic links followed; devices, FIFOs,
//   sockets and dangling or looping links are not, and take no name.
// Nothing is cached: the emulator reads a folder once per session and keeps its names, but
// here the folder is read as it is now, so that a file the host made a moment ago is found.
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
  std::string dosName;   // DOS bytes, 8.3
  std::string hostName;  // as the host lists it
  bool isDirectory = false;
  bool reachable = true;  // false where the name opens another entry of the same name
  bool listed = true;     // false where find first/next leaves it out
};

struct DirectoryView {
  std::vector<ViewEntry> entries;  // in the emulator's listing order
};

// The DOS name of each of the names shown (DOS bytes), given in the host's listing order.
std::vector<std::string> DosNamesInListingOrder(const std::vector<std::string>& shown,
                                                Variant variant);

// Reads the directory anew. A directory that cannot be read to its end gives its fault
// (Kind::Unreadable), never a shorter view: a short name numbered in a part of the folder
// would name another file.
failure::Result<DirectoryView> ReadDirectoryView(const std::string& hostDir, Variant variant);

// The entry a DOS name (as a typed name's component becomes) opens in a host directory, read
// anew as the view is but without naming the entries that cannot share a first byte with it.
// None when there is none, or the fault of a directory that cannot be listed.
failure::Result<std::optional<ViewEntry>> FindInDirectory(const std::string& hostDir,
                                                          std::string_view dosName,
                                                          Variant variant);

// The entry a host name of hostDir stands for, with its DOS name, read anew as the view is
// but only as far as that name needs. None when DOS does not see it, or the fault of a
// directory that cannot be listed.
failure::Result<std::optional<ViewEntry>> FindHostName(const std::string& hostDir,
                                                       const std::string& hostName,
                                                       Variant variant);

}  // namespace dos
