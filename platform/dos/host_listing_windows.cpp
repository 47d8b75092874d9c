#include "platform/dos/host_listing.h"

#include <windows.h>

#include "platform/dos/host_errno_windows.h"
#include "platform/wide/wide_text.h"

namespace dos {

// FindFirstFileW lists a folder in the order its file system keeps it (by name on NTFS), the
// order in which the emulator on Windows numbers its short names.
failure::Status VisitHostFolder(const std::string& hostDir,
                                const std::function<bool(std::string_view)>& wanted,
                                const std::function<void(std::string_view, bool)>& visit) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileExW(wide::FromUtf8(JoinHostPath(hostDir, "*")).c_str(),
                                   FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    // A folder that holds nothing at all (a drive's root) matches no name.
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return failure::Status();
    return UnreadableFolder(WindowsFault(failure::HostCall::ListFolder, error, hostDir));
  }
  do {
    const std::string hostName = wide::ToUtf8(found.cFileName);
    if (hostName == "." || hostName == ".." || !wanted(hostName)) continue;
    HostListed item{hostName, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
    // A link is what it leads to; one that leads nowhere is not there.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      const DWORD target =
          GetFileAttributesW(wide::FromUtf8(JoinHostPath(hostDir, hostName)).c_str());
      if (target == INVALID_FILE_ATTRIBUTES) continue;
      item.isDirectory = (target & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }
    visit(item.hostName, item.isDirectory);
  } while (FindNextFileW(search, &found));
  // The listing ends with ERROR_NO_MORE_FILES; any other answer cut it short.
  const DWORD error = GetLastError();
  FindClose(search);
  if (error != ERROR_NO_MORE_FILES) {
    return UnreadableFolder(WindowsFault(failure::HostCall::ListFolder, error, hostDir));
  }
  return failure::Status();
}

}  // namespace dos
