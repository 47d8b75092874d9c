#include "platform/dos/host_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/dos/host_error.h"

namespace dos {
namespace {

// Only regular files and directories exist for DOS. d_type spares a stat for most entries;
// links and file systems that do not fill it in are asked.
bool Exists(const std::string& dir, const dirent& entry, bool& isDirectory) {
  if (entry.d_type == DT_REG || entry.d_type == DT_DIR) {
    isDirectory = entry.d_type == DT_DIR;
    return true;
  }
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat info;
  if (stat(JoinHostPath(dir, entry.d_name).c_str(), &info) != 0) return false;  // dangling
  isDirectory = S_ISDIR(info.st_mode);
  return S_ISDIR(info.st_mode) || S_ISREG(info.st_mode);
}

}  // namespace

failure::Status VisitHostFolder(const std::string& hostDir,
                                const std::function<bool(std::string_view)>& wanted,
                                const std::function<void(std::string_view, bool)>& visit) {
  DIR* stream = opendir(hostDir.c_str());
  if (stream == nullptr)
    return UnreadableFolder(HostFault(failure::HostCall::ListFolder, errno, hostDir));
  for (;;) {
    // readdir tells its end from its failure only by errno.
    errno = 0;
    const dirent* entry = readdir(stream);
    if (entry == nullptr) break;
    const std::string_view hostName = entry->d_name;
    if (hostName == "." || hostName == ".." || !wanted(hostName)) continue;
    bool isDirectory = false;
    if (Exists(hostDir, *entry, isDirectory)) visit(hostName, isDirectory);
  }
  const int error = errno;
  closedir(stream);
  if (error != 0) {
    return UnreadableFolder(HostFault(failure::HostCall::ListFolder, error, hostDir));
  }
  return failure::Status();
}

}  // namespace dos
