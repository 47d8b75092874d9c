#include "platform/dos/host_errno_windows.h"

#include <windows.h>

#include <cerrno>
#include <utility>

#include "platform/dos/host_error.h"
#include "platform/wide/wide_text.h"

namespace dos {

int ErrnoFromWindows(unsigned long error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH: return ENOENT;
    // Kept apart from ENOENT so that DosErrorFromErrno gives 3, not 2.
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD: return EACCES;
    case ERROR_WRITE_PROTECT: return EROFS;
    // HandleTable::Open reports this value as a file in use by another program.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EWOULDBLOCK;
    // IsNoSpace looks for ENOSPC: a full disk then ends a write as a short count.
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILE_TOO_LARGE: return EFBIG;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION: return EOPNOTSUPP;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    default: return EIO;
  }
}

namespace {

// Windows' own words for the error, without the line end it puts after them.
std::string WindowsWords(unsigned long error) {
  wchar_t* words = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&words),
      0, nullptr);
  if (length == 0 || words == nullptr) return "Windows error " + std::to_string(error);
  std::wstring text(words, length);
  LocalFree(words);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L'.')) {
    text.pop_back();
  }
  return wide::ToUtf8(text);
}

}  // namespace

failure::Fault WindowsFault(failure::HostCall call, unsigned long error, std::string hostPath) {
  failure::Fault fault = HostFault(call, ErrnoFromWindows(error), std::move(hostPath));
  fault.hostError = static_cast<int>(error);
  fault.cause = WindowsWords(error);
  return fault;
}

}  // namespace dos
