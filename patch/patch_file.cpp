// Opening, block transfers, the status word and closing of a patch-area file. The search for
// the id lives in patch_search.cpp.
#include "patch/patch_file.h"

#include <cstdint>
#include <limits>
#include <new>
#include <string>

namespace patch {
namespace {

uint16_t lastOpenStatus = 0;

// The packed DOS stamp with its date half replaced by the given day; the time half stays.
uint32_t WithDate(uint32_t packed, dos::Date date) {
  const int yearsSince1980 = date.year < 1980 ? 0 : date.year > 2107 ? 127 : date.year - 1980;
  const uint32_t datePart = static_cast<uint32_t>(yearsSince1980) << 9 |
                            static_cast<uint32_t>(date.month & 0x0F) << 5 |
                            static_cast<uint32_t>(date.day & 0x1F);
  return datePart << 16 | (packed & 0xFFFFu);
}

}  // namespace

uint16_t LastOpenStatus() { return lastOpenStatus; }

PatchFile::PatchFile(dos::Dos& dos) : dos_(dos) {}

PatchFile::~PatchFile() {
  // Only a caller that forgot to close gets here; the handle must not outlive the object.
  if (handle_ >= 0) dos_.Close(handle_);
}

bool PatchFile::OpenPatchFile(std::string_view name, uint8_t stampMode, const uint8_t* id,
                              uint16_t idLength, PatchOpening opening) {
  // Opening again without closing first would lose the handle; close it the ordinary way.
  if (handle_ >= 0) ClosePatchFile();

  stampMode_ = stampMode;
  patchOffset_ = 0;
  buffer_.reset();
  status_ = 0;
  bufferSize_ = PatchBufferSize;

  // With no byte to look for, or one the size of a window, the windows could not overlap.
  if (id == nullptr || idLength == 0 || idLength >= bufferSize_) {
    lastOpenStatus = StatusBadId;
    return false;
  }

  buffer_.reset(new (std::nothrow) uint8_t[bufferSize_]);
  if (!buffer_) {
    lastOpenStatus = StatusNoHeap;
    return false;
  }

  lastOpenStatus = opening.hostPath
                       ? dos_.OpenHostPath(std::string(name), handle_, opening.access)
                       : dos_.Open(name, handle_, opening.access);
  if (lastOpenStatus != 0) {
    handle_ = -1;
    buffer_.reset();
    return false;
  }

  if (dos_.GetFileStamp(handle_, openingStamp_) != 0) openingStamp_ = 0;

  int64_t fileSize = 0;
  const uint16_t sizeError = dos_.FileSize(handle_, fileSize);
  if (sizeError != 0) {
    lastOpenStatus = sizeError;
  } else if (fileSize > std::numeric_limits<int32_t>::max()) {
    lastOpenStatus = StatusFileTooLarge;
  } else if (Search(fileSize, id, idLength)) {
    return true;
  } else {
    lastOpenStatus = status_ == 0 ? StatusIdNotFound : static_cast<uint16_t>(status_ - StatusIoBase);
  }
  buffer_.reset();
  dos_.Close(handle_);
  handle_ = -1;
  patchOffset_ = 0;
  return false;
}

int32_t PatchFile::PatchAreaOffset() const {
  if (handle_ < 0 || status_ != 0) return 0;
  return patchOffset_;
}

bool PatchFile::PositionForTransfer(int32_t offset) {
  if (handle_ < 0) {
    status_ = StatusIoBase + dos::ErrInvalidHandle;
    return false;
  }
  if (const uint16_t error = dos_.Seek(handle_, offset)) {
    status_ = static_cast<uint16_t>(StatusIoBase + error);
    return false;
  }
  return true;
}

void PatchFile::EndTransfer(uint16_t error, uint32_t done, uint16_t count, uint16_t shortError) {
  if (error == 0 && done != count) error = shortError;
  status_ = error == 0 ? 0 : static_cast<uint16_t>(StatusIoBase + error);
}

void PatchFile::LoadPatchBlock(int32_t offset, uint8_t* destination, uint16_t count) {
  if (!PositionForTransfer(offset)) return;
  uint32_t done = 0;
  const uint16_t error = dos_.Read(handle_, destination, count, done);
  EndTransfer(error, done, count, ErrShortRead);
}

void PatchFile::StorePatchBlock(int32_t offset, const uint8_t* source, uint16_t count) {
  if (!PositionForTransfer(offset)) return;
  uint32_t done = 0;
  const uint16_t error = dos_.Write(handle_, source, count, done);
  EndTransfer(error, done, count, ErrShortWrite);
}

uint16_t PatchFile::TakePatchStatus() {
  const uint16_t status = status_;
  status_ = 0;
  return status;
}

void PatchFile::ClosePatchFile() {
  buffer_.reset();
  if (handle_ < 0) {
    status_ = dos::ErrInvalidHandle;  // what DOS answers for closing a handle not open
    return;
  }
  // The stamp goes on before the close: set on the open file, it survives the close, whereas
  // without one the system stamps a written file with the time of the close.
  switch (stampMode_) {
    case StampKeep:
      dos_.SetFileStamp(handle_, openingStamp_);
      break;
    case StampToday:
      openingStamp_ = WithDate(openingStamp_, dos_.Today());
      dos_.SetFileStamp(handle_, openingStamp_);
      break;
    default:
      break;
  }
  status_ = dos_.Close(handle_);
  handle_ = -1;
}

}  // namespace patch
