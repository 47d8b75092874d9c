/*
 * Reads configuration files and finds the emulators' folders through Win32 calls, converting names
 * from UTF-8 on the way in and the environment's value back to it. ReadConfigFile keeps a failed
 * call in reason as an errno value beside its Windows error, and ConfigReadOutcome makes the
 * result from it. The path checks go through InfoOfPath, which gives 0 on success.
 */
#include "platform/dos/config_host.h"

#include <windows.h>

#include <cerrno>
#include <cstring>

#include <utility>

#include "platform/dos/dos_codes.h"
#include "platform/dos/host_errno_windows.h"
#include "platform/dos/host_error.h"
#include "platform/dos/host_file_io.h"
#include "platform/dos/host_listing.h"
#include "platform/wide/wide_text.h"

namespace dos {

failure::Result<std::string> ReadConfigFile(const std::string& name) {
  std::string text;
  // FILE_FLAG_BACKUP_SEMANTICS lets a directory be opened too, so that it is refused below as
  // EISDIR instead of failing here. The share flags admit a file that another program has open for
  // writing.
  HANDLE file = CreateFileW(wide::FromUtf8(name).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return ConfigReadOutcome(name, text,
                             HostError(ErrnoFromWindows(GetLastError()), GetLastError()));
  }
  BY_HANDLE_FILE_INFORMATION info;
  HostError reason;
  if (!GetFileInformationByHandle(file, &info)) {
    reason = HostError(ErrnoFromWindows(GetLastError()), GetLastError());
  }
  if (reason == 0 && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) reason = EISDIR;
  if (reason == 0 && GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    failure::Fault irregular =
        RuleFault(failure::Kind::NotFound, ErrFileNotFound, "not a regular file", name);
    irregular.call = failure::HostCall::Config;
    return irregular;
  }
  char buffer[4096];
  while (reason == 0) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      reason = HostError(ErrnoFromWindows(GetLastError()), GetLastError());
    } else if (got == 0) {
      break;
    } else {
      text.append(buffer, got);
      // Stops with reason 0: the length of the text alone makes ConfigReadOutcome refuse it.
      if (text.size() > MaxConfigFileSize) break;
    }
  }
  CloseHandle(file);
  return ConfigReadOutcome(name, std::move(text), reason);
}

std::string FolderProblem(const std::string& folder) {
  HostFileInfo info;
  if (const int error = InfoOfPath(folder, info); error != 0) return std::strerror(error);
  if (!info.isDirectory) return std::strerror(ENOTDIR);
  return "";
}

// Windows has no home folders of other users to look up by name: ~name names nobody.
std::optional<std::string> HomeOfUser(const std::string&) { return std::nullopt; }

bool IsRegularFile(const std::string& path) {
  HostFileInfo info;
  return InfoOfPath(path, info) == 0 && info.isRegular;
}

EmulatorFolders EmulatorConfigFolders(const std::string&, const std::string& configHome) {
  // 0.74 and staging share a folder; their files differ by name, dosbox-0.74*.conf against
  // dosbox-staging.conf.
  return {JoinHostPath(configHome, "DOSBox"), JoinHostPath(configHome, "DOSBox"),
          JoinHostPath(configHome, "DOSBox-X")};
}

std::string HostConfigHome() {
  const DWORD size = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
  if (size == 0) return "";
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), size);
  // size counts the closing null and length does not: a value of 10 characters gives 11, then 10,
  // and the resize drops the null.
  value.resize(length);
  return wide::ToUtf8(value);
}

}  // namespace dos
