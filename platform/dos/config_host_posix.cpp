/*
 * Reads configuration files and looks up folders through POSIX calls. ReadConfigFile holds a
 * failed call's errno in reason and hands it with the text to ConfigReadOutcome; only a file that
 * is neither regular nor a directory gets its fault here. The path checks use stat and so follow
 * symbolic links.
 */
#include "platform/dos/config_host.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <utility>

#include "platform/dos/dos_codes.h"
#include "platform/dos/host_error.h"
#include "platform/dos/host_listing.h"

namespace dos {

failure::Result<std::string> ReadConfigFile(const std::string& name) {
  std::string text;
  const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat info;
  // info is filled only when reason stays 0, so the checks below test reason first.
  int reason = fd < 0 ? errno : fstat(fd, &info) != 0 ? errno : 0;
  if (reason == 0 && S_ISDIR(info.st_mode)) reason = EISDIR;
  if (reason == 0 && !S_ISREG(info.st_mode)) {
    close(fd);
    failure::Fault irregular =
        RuleFault(failure::Kind::NotFound, ErrFileNotFound, "not a regular file", name);
    irregular.call = failure::HostCall::Config;
    return irregular;
  }
  char buffer[4096];
  while (reason == 0) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<size_t>(got));
      // Leaves with reason 0 and a text at most one buffer over the limit; ConfigReadOutcome
      // refuses it by its length.
      if (text.size() > MaxConfigFileSize) break;
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      // EINTR leaves reason at 0, so a read interrupted by a signal is tried again.
      reason = errno;
    }
  }
  if (fd >= 0) close(fd);
  return ConfigReadOutcome(name, std::move(text), reason);
}

std::string FolderProblem(const std::string& folder) {
  struct stat info;
  if (stat(folder.c_str(), &info) != 0) return std::strerror(errno);
  if (!S_ISDIR(info.st_mode)) return std::strerror(ENOTDIR);
  return "";
}

std::optional<std::string> HomeOfUser(const std::string& user) {
  // The entry lies in storage that a later getpw call may overwrite, so the folder is copied out.
  if (const passwd* entry = getpwnam(user.c_str())) return std::string(entry->pw_dir);
  return std::nullopt;
}

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

EmulatorFolders EmulatorConfigFolders(const std::string& home, const std::string& configHome) {
  const std::string config = configHome.empty() ? JoinHostPath(home, ".config") : configHome;
  return {JoinHostPath(home, ".dosbox"), JoinHostPath(config, "dosbox"),
          JoinHostPath(config, "dosbox-x")};
}

std::string HostConfigHome() {
  const char* value = std::getenv("XDG_CONFIG_HOME");
  return value ? value : "";
}

}  // namespace dos
