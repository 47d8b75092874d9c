// The file and directory checks of the installers and the search along the DOS path.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace settings {

// True for an existing file (hidden, system and read-only ones included), not a directory.
bool FileExists(dos::Dos& dos, std::string_view name);
// Joins a directory and a name, with one '\' between them unless the directory is empty or
// already ends in ':' or '\'.
std::string AppendBackslash(std::string_view directory, std::string_view name);
// Looks for name as given, in the running program's own directory, then along PATH.
// fullName is the candidate found, or name itself when none is.
bool FindOnDosPath(dos::Dos& dos, std::string_view name, std::string& fullName);
// Removes one trailing '\', except from a root such as C:\ or a lone "\".
std::string StripTrailingBackslash(std::string_view path);
// True when the name can be made the current directory; current drive and directories are
// left as they were.
bool DirectoryExists(dos::Dos& dos, std::string_view name);

}  // namespace settings
