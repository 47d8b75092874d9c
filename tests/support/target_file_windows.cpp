/*
 * Gathers a file's facts from one attribute-only handle, then its bytes and stamp by path; a
 * missing file or a directory gives the default facts.
 */
#include "tests/support/target_file.h"

#include <windows.h>

#include <stdexcept>

#include "platform/wide/wide_text.h"

namespace testsupport {

FileFacts FactsOf(const std::string& path) {
  FileFacts facts;
  // FILE_FLAG_BACKUP_SEMANTICS lets a directory open too, to be turned away by its attribute
  // below.
  HANDLE file = CreateFileW(wide::FromUtf8(path).c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return facts;
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(file, &info);
  CloseHandle(file);
  if (!known || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return facts;
  facts.exists = true;
  // A file another program keeps to itself keeps its bytes; the rest still tells.
  try {
    facts.bytes = ReadFile(path);
  } catch (const std::runtime_error&) {
  }
  // Widened before the shift, as shifting a 32-bit value by 32 is undefined: high 1, low 5 gives
  // 4294967301.
  facts.size =
      static_cast<int64_t>((static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
  facts.inode = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  facts.mtimeNs = MtimeNs(path);
  return facts;
}

}  // namespace testsupport
