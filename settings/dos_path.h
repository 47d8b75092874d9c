// The file and directory checks of the installers and the search along the DOS path.
#pragma once

#include <string>
#include <string_view>

#include "failure/fault.h"
#include "platform/dos/dos.h"

namespace settings {

// True for an existing file (hidden, system and read-only ones included), not a directory.
// A folder on its way that the host cannot read leaves that unknown: its fault.
failure::Result<bool> FileExists(dos::Dos& dos, std::string_view name);
// Joins a directory and a name, with one '\' between them unless the directory is empty or
// already ends in ':' or '\'.
std::string AppendBackslash(std::string_view directory, std::string_view name);
// Looks for name as given, in the running program's own directory, then along PATH, and
// gives the candidate found. None found: Kind::NotFound with name as its DOS name, or, when a
// folder on the way could not be read, that folder's fault (Kind::Unreadable): the name may
// be there.
failure::Result<std::string> FindOnDosPath(dos::Dos& dos, std::string_view name);
// Removes one trailing '\', except from a root such as C:\ or a lone "\".
std::string StripTrailingBackslash(std::string_view path);
// True when the name can be made the current directory; current drive and directories are
// left as they were. A folder on its way that the host cannot read: its fault.
failure::Result<bool> DirectoryExists(dos::Dos& dos, std::string_view name);

}  // namespace settings
