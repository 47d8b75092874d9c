#include "platform/dos/host_path.h"

#include <windows.h>

#include <cctype>
#include <vector>

#include "platform/dos/host_errno_windows.h"
#include "platform/wide/wide_text.h"

namespace dos {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

bool IsAbsoluteHostPath(std::string_view path) {
  if (path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
      IsSeparator(path[2])) {
    return true;
  }
  // A share (two separators, then the server), or a path from the root of the current drive
  // (one separator), which no base folder is put before.
  return !path.empty() && IsSeparator(path[0]);
}

size_t LastHostSeparator(std::string_view path) { return path.find_last_of("\\/"); }

failure::Result<std::string> CanonicalHostPath(const std::string& path, const std::string& base) {
  if (path.empty()) return WindowsFault(failure::HostCall::Stat, ERROR_FILE_NOT_FOUND, path);
  const std::string full = IsAbsoluteHostPath(path) || base.empty() ? path : base + "/" + path;
  // The final path of the open folder or file: links resolved, the disk's letter case.
  HANDLE file = CreateFileW(wide::FromUtf8(full).c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return WindowsFault(failure::HostCall::Stat, GetLastError(), full);
  std::vector<wchar_t> buffer(MAX_PATH);
  DWORD length = 0;
  for (;;) {
    length = GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()),
                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length < buffer.size()) break;
    buffer.resize(length + 1);
  }
  const DWORD error = GetLastError();
  CloseHandle(file);
  if (length == 0) return WindowsFault(failure::HostCall::Stat, error, full);
  std::string name = wide::ToUtf8(std::wstring(buffer.data(), length));
  if (name.rfind("\\\\?\\UNC\\", 0) == 0) {
    name = "\\\\" + name.substr(8);
  } else if (name.rfind("\\\\?\\", 0) == 0) {
    name = name.substr(4);
  }
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  // A drive's root keeps its separator ("C:/"), as "/" does on POSIX.
  if (name.size() == 2 && name[1] == ':') name += '/';
  return name;
}

std::string ShownHostPath(std::string_view path) {
  std::string shown(path);
  for (char& c : shown) {
    if (c == '/') c = '\\';
  }
  return shown;
}

std::string UnambiguousHostPath(std::string_view path) {
  const std::string shown = ShownHostPath(path);
  if (shown.starts_with("\\\\?\\")) return shown;
  if (shown.starts_with("\\\\")) return "\\\\?\\UNC\\" + shown.substr(2);
  return "\\\\?\\" + shown;
}

}  // namespace dos
