/*
 * Asks Windows for the current folder, the program's own path and environment variables through
 * the wide calls and returns them as UTF-8, the folder or path empty when Windows gives none.
 */
#include "platform/dos/environment_host.h"

#include <windows.h>

#include <vector>

#include "platform/wide/wide_text.h"

namespace dos {

std::string HostCurrentDirectory() {
  // Without a buffer the call counts the closing null, with one it does not: C:\DOS gives 7, then
  // 6. A length of size or more means the folder changed in between.
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  if (size == 0) return {};
  std::vector<wchar_t> buffer(size);
  const DWORD length = GetCurrentDirectoryW(size, buffer.data());
  if (length == 0 || length >= size) return {};
  return wide::ToUtf8(std::wstring(buffer.data(), length));
}

std::string RunningExecutable() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    // A path cut short returns the whole buffer size, so 260 grows to 520 for another try.
    if (length < buffer.size()) return wide::ToUtf8(std::wstring(buffer.data(), length));
    buffer.resize(buffer.size() * 2);
  }
}

// The wide environment: the narrow one holds the ANSI code page, which cannot name every folder.
std::optional<std::string> HostVariable(const char* name) {
  const std::wstring wideName = wide::FromUtf8(name);
  const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  if (size == 0) {
    // Only an unset variable is nullopt; one set to nothing gives an empty string.
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string();
  }
  std::vector<wchar_t> buffer(size);
  const DWORD length = GetEnvironmentVariableW(wideName.c_str(), buffer.data(), size);
  return wide::ToUtf8(std::wstring(buffer.data(), length));
}

char HostListSeparator() { return ';'; }

std::string HostHome() { return HostVariable("USERPROFILE").value_or(""); }

}  // namespace dos
