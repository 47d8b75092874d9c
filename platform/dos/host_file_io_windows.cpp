#include "platform/dos/host_file_io.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <utility>

#include "platform/dos/host_error.h"

#include "platform/dos/host_errno_windows.h"
#include "platform/wide/wide_text.h"

namespace dos {
namespace {

// FILETIME counts 100 ns from 1601.
constexpr int64_t kEpochIn100ns = 116444736000000000LL;

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

HostError LastError() {
  const DWORD error = GetLastError();
  return HostError(ErrnoFromWindows(error), error);
}

HostError Result(BOOL ok) { return ok ? HostError() : LastError(); }

int64_t NsFromFileTime(FILETIME time) {
  const int64_t ticks =
      static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  return (ticks - kEpochIn100ns) * 100;
}

FILETIME FileTimeFromNs(int64_t ns) {
  const uint64_t ticks = static_cast<uint64_t>(ns / 100 + kEpochIn100ns);
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

HostError Fill(HANDLE file, HostFileInfo& info) {
  BY_HANDLE_FILE_INFORMATION data;
  if (!GetFileInformationByHandle(file, &data)) return LastError();
  info.isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  info.isRegular = !info.isDirectory && GetFileType(file) == FILE_TYPE_DISK;
  info.ownerWritable = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0;
  info.size =
      static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
  info.mtimeNs = NsFromFileTime(data.ftLastWriteTime);
  info.mtimeSeconds =
      info.mtimeNs >= 0 ? info.mtimeNs / 1000000000 : -((-info.mtimeNs + 999999999) / 1000000000);
  info.device = data.dwVolumeSerialNumber;
  info.fileId = (static_cast<uint64_t>(data.nFileIndexHigh) << 32) | data.nFileIndexLow;
  return 0;
}

// The file pointer, which a positional transfer on a synchronous handle moves, is put back
// afterwards: a read or write at an offset leaves the position as it was.
template <typename Transfer>
int64_t AtOffset(int fd, int64_t offset, Transfer transfer) {
  HANDLE file = HandleOf(fd);
  LARGE_INTEGER was{};
  if (!SetFilePointerEx(file, LARGE_INTEGER{}, &was, FILE_CURRENT)) {
    errno = LastError();
    return -1;
  }
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset));
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  DWORD moved = 0;
  const BOOL ok = transfer(file, &moved, &at);
  const DWORD error = GetLastError();
  SetFilePointerEx(file, was, nullptr, FILE_BEGIN);
  if (!ok) {
    if (error == ERROR_HANDLE_EOF) return 0;
    errno = ErrnoFromWindows(error);
    SetLastError(error);  // for LastHostError, whatever putting the pointer back left there
    return -1;
  }
  return moved;
}

HostError SetModified(int fd, FILETIME modified) {
  return Result(SetFileTime(HandleOf(fd), nullptr, nullptr, &modified));
}

}  // namespace

HostError LastHostError() {
  const DWORD error = GetLastError();
  return HostError(errno, error);
}

failure::Fault HostCallFault(failure::HostCall call, HostError error, std::string hostPath) {
  if (error.windowsError == 0) return HostFault(call, error.errnoValue, std::move(hostPath));
  return WindowsFault(call, error.windowsError, std::move(hostPath));
}

// Windows has no signal for a file-size limit: a write beyond a quota simply fails.
void IgnoreFileSizeSignal() {}

// The sharing mode is the lock: a reader lets others read but nobody write, a writer lets
// others read (the emulator may run the program) but neither write nor open it for reading
// with that same refusal of writers, which is what a --show or a second installer asks.
HostError OpenHostFile(const std::string& path, bool readOnly, int& fd) {
  fd = -1;
  const std::wstring name = wide::FromUtf8(path);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  // A read-only file is opened for reading, so that the caller sees it as read-only and
  // says so, rather than Windows' bare "access denied".
  if (!readOnly && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_READONLY) && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    readOnly = true;
  }
  HANDLE file =
      CreateFileW(name.c_str(), readOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE,
                  FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // A directory cannot be opened as a file: it is one, which the caller refuses.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      return EISDIR;
    }
    return LastError();
  }
  fd = _open_osfhandle(reinterpret_cast<intptr_t>(file),
                       (readOnly ? _O_RDONLY : _O_RDWR) | _O_BINARY);
  if (fd < 0) {
    CloseHandle(file);
    return EMFILE;
  }
  return 0;
}

// The C library keeps Windows' own error of a failed close beside its errno.
HostError CloseHostFile(int fd) {
  return _close(fd) == 0 ? HostError() : HostError(errno, _doserrno);
}

HostError InfoOfHandle(int fd, HostFileInfo& info) { return Fill(HandleOf(fd), info); }

HostError InfoOfPath(const std::string& path, HostFileInfo& info) {
  // Attributes only: this open is never refused for another program's sharing mode.
  HANDLE file = CreateFileW(wide::FromUtf8(path).c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastError();
  const HostError error = Fill(file, info);
  CloseHandle(file);
  return error;
}

int64_t ReadHost(int fd, uint8_t* buffer, uint32_t count) {
  DWORD moved = 0;
  if (!ReadFile(HandleOf(fd), buffer, count, &moved, nullptr)) {
    errno = LastError();
    return -1;
  }
  return moved;
}

int64_t ReadHostAt(int fd, uint8_t* buffer, uint32_t count, int64_t offset) {
  return AtOffset(fd, offset, [&](HANDLE file, DWORD* moved, OVERLAPPED* at) {
    return ReadFile(file, buffer, count, moved, at);
  });
}

int64_t WriteHost(int fd, const uint8_t* buffer, uint32_t count) {
  DWORD moved = 0;
  if (!WriteFile(HandleOf(fd), buffer, count, &moved, nullptr)) {
    errno = LastError();
    return -1;
  }
  return moved;
}

int64_t WriteHostAt(int fd, const uint8_t* buffer, uint32_t count, int64_t offset) {
  return AtOffset(fd, offset, [&](HANDLE file, DWORD* moved, OVERLAPPED* at) {
    return WriteFile(file, buffer, count, moved, at);
  });
}

HostError SeekHost(int fd, int64_t offset) {
  LARGE_INTEGER to{};
  to.QuadPart = offset;
  return Result(SetFilePointerEx(HandleOf(fd), to, nullptr, FILE_BEGIN));
}

HostError TruncateHost(int fd, int64_t size) {
  HANDLE file = HandleOf(fd);
  LARGE_INTEGER was{};
  LARGE_INTEGER to{};
  to.QuadPart = size;
  if (!SetFilePointerEx(file, LARGE_INTEGER{}, &was, FILE_CURRENT) ||
      !SetFilePointerEx(file, to, nullptr, FILE_BEGIN)) {
    return LastError();
  }
  const HostError error = Result(SetEndOfFile(file));
  SetFilePointerEx(file, was, nullptr, FILE_BEGIN);
  return error;
}

HostError StampHostNow(int fd) {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return SetModified(fd, now);
}

HostError StampHostSeconds(int fd, int64_t seconds) {
  return SetModified(fd, FileTimeFromNs(seconds * 1000000000));
}

HostError StampHostExactly(int fd, int64_t mtimeNs) {
  return SetModified(fd, FileTimeFromNs(mtimeNs));
}

bool IsNoSpace(int error) { return error == ENOSPC; }

// FlushFileBuffers writes the bytes with the file's metadata, its time among them.
HostError FlushHostData(int fd) { return Result(FlushFileBuffers(HandleOf(fd))); }

HostError FlushHostFile(int fd) { return Result(FlushFileBuffers(HandleOf(fd))); }

// The sharing mode of the open already keeps the others out.
HostError LockHost(int, bool) { return 0; }

}  // namespace dos
