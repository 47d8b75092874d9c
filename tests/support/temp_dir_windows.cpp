// The host's part of the temporary directories and file helpers: Windows calls.
#include "tests/support/temp_dir.h"

#include <windows.h>

#include <filesystem>
#include <stdexcept>

#include "platform/wide/wide_text.h"

namespace testsupport {

namespace {

// FILETIME counts 100 ns from 1601; the helpers speak of the Unix epoch.
constexpr int64_t kEpochIn100ns = 116444736000000000LL;

HANDLE OpenForStamp(const std::string& path, DWORD access) {
  // FILE_FLAG_BACKUP_SEMANTICS: a directory's stamp too.
  return CreateFileW(wide::FromUtf8(path).c_str(), access,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

// From a narrow string the library would read the ANSI code page, and a name outside ASCII
// would be made in other letters.
std::filesystem::path HostPath(const std::string& path) {
  return std::filesystem::path(wide::FromUtf8(path));
}

TempDir::TempDir() {
  wchar_t base[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, base);
  if (length == 0 || length > MAX_PATH) throw std::runtime_error("no temporary folder");
  // The process id and a counter make the name unique; CreateDirectoryW refuses one that is
  // there already, so a leftover of an earlier run is passed over.
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::wstring name = std::wstring(base) + L"zcfg-test-" +
                              std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(counter++);
    if (CreateDirectoryW(name.c_str(), nullptr)) {
      path_ = wide::ToUtf8(name);
      // Slashes inside, as the helpers join: Windows takes both.
      for (char& c : path_) {
        if (c == '\\') c = '/';
      }
      return;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  throw std::runtime_error("cannot make a temporary folder");
}

bool Exists(const std::string& path) {
  return GetFileAttributesW(wide::FromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

int64_t MtimeNs(const std::string& path) {
  HANDLE file = OpenForStamp(path, FILE_READ_ATTRIBUTES);
  FILETIME written;
  const bool ok = file != INVALID_HANDLE_VALUE && GetFileTime(file, nullptr, nullptr, &written);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (!ok) throw std::runtime_error("cannot read the time of " + path);
  const int64_t ticks = static_cast<int64_t>((static_cast<uint64_t>(written.dwHighDateTime) << 32) |
                                             written.dwLowDateTime);
  return (ticks - kEpochIn100ns) * 100;
}

void SetMtime(const std::string& path, std::time_t seconds) {
  const uint64_t ticks =
      static_cast<uint64_t>(static_cast<int64_t>(seconds) * 10000000 + kEpochIn100ns);
  FILETIME stamp{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  HANDLE file = OpenForStamp(path, FILE_WRITE_ATTRIBUTES);
  const bool ok = file != INVALID_HANDLE_VALUE && SetFileTime(file, nullptr, &stamp, &stamp);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (!ok) throw std::runtime_error("cannot set time of " + path);
}

// Windows has one permission bit a test can set: read-only, for a file whose owner may not
// write it.
void SetMode(const std::string& path, unsigned mode) {
  const std::wstring name = wide::FromUtf8(path);
  DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) throw std::runtime_error("cannot chmod " + path);
  if (mode & 0200) {
    attributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
  } else {
    attributes |= FILE_ATTRIBUTE_READONLY;
  }
  if (!SetFileAttributesW(name.c_str(), attributes))
    throw std::runtime_error("cannot chmod " + path);
}

}  // namespace testsupport
