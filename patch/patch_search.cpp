// The search for the id, from the end of the file towards its start, in windows of the
// buffer's size that overlap by the id's length.
#include <cstring>

#include "patch/patch_file.h"

namespace patch {

int32_t FindId(const uint8_t* data, int32_t n, const uint8_t* id, uint16_t idLength) {
  if (idLength == 0 || n < idLength) return -1;
  const uint8_t* const last = data + (n - idLength);  // the last start that fits whole
  const uint8_t* at = data;
  while (at <= last) {
    const void* hit = std::memchr(at, id[0], static_cast<size_t>(last - at) + 1);
    if (hit == nullptr) return -1;
    at = static_cast<const uint8_t*>(hit);
    if (std::memcmp(at + 1, id + 1, idLength - 1u) == 0) return static_cast<int32_t>(at - data);
    ++at;
  }
  return -1;
}

bool PatchFile::ReadWindow(int32_t offset, uint8_t* destination, uint32_t count) {
  if (const uint16_t error = dos_.Seek(handle_, offset)) {
    status_ = static_cast<uint16_t>(StatusIoBase + error);
    return false;
  }
  uint32_t done = 0;
  uint16_t error = dos_.Read(handle_, destination, count, done);
  // The size was taken at opening; fewer bytes now means the file changed under us, and the
  // windows would no longer hold adjacent bytes.
  if (error == 0 && done != count) error = ErrShortRead;
  if (error != 0) {
    status_ = static_cast<uint16_t>(StatusIoBase + error);
    return false;
  }
  return true;
}

bool PatchFile::Search(int64_t fileSize, const uint8_t* id, uint16_t idLength) {
  const int32_t window = bufferSize_;
  const int32_t step = window - idLength;
  uint8_t* const buffer = buffer_.get();

  // The last window of the file, or the whole file when it is shorter than one.
  int32_t start = fileSize > window ? static_cast<int32_t>(fileSize) - window : 0;
  int32_t length = static_cast<int32_t>(fileSize) - start;
  patchOffset_ = start;
  if (!ReadWindow(start, buffer, static_cast<uint32_t>(length))) return false;
  int32_t found = FindId(buffer, length, id, idLength);

  while (found < 0 && start > 0) {
    // The first bytes of the window just searched become the tail of the next one, so an id
    // across the border lies whole in the earlier window.
    std::memmove(buffer + step, buffer, idLength);
    const int32_t next = start > step ? start - step : 0;
    length = start - next;
    if (!ReadWindow(next, buffer, static_cast<uint32_t>(length))) return false;
    if (length < step) std::memmove(buffer + length, buffer + step, idLength);
    start = next;
    patchOffset_ = start;
    found = FindId(buffer, length + idLength, id, idLength);
  }

  if (found < 0) {
    patchOffset_ = 0;
    return false;
  }
  patchOffset_ = start + found;
  return true;
}

}  // namespace patch
