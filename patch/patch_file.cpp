// Opening, block transfers, the status word and closing of a patch-area file. The search for
// the id lives in patch_search.cpp.
#include "patch/patch_file.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <string>

#include "platform/dos/packed_time.h"

namespace patch {
namespace {

uint16_t lastOpenStatus = 0;

}  // namespace

uint16_t LastOpenStatus() { return lastOpenStatus; }

PatchFile::PatchFile(dos::Dos& dos) : dos_(dos) {}

PatchFile::~PatchFile() {
  // Only a caller that forgot to close gets here; the handle must not outlive the object.
  if (handle_ >= 0) dos_.Close(handle_);
}

void PatchFile::Failed(const std::string& path, const std::string& cause) {
  failure_ = path + ": " + cause;
}

void PatchFile::FailedAsDosSays(const std::string& suffix) {
  failure_ = dos_.LastFailure().Text() + suffix;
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
  name_ = name;
  hostPath_ = opening.hostPath;
  known_.clear();
  failure_.clear();

  // With no byte to look for, or one the size of a window, the windows could not overlap.
  if (id == nullptr || idLength == 0 || idLength >= bufferSize_) {
    lastOpenStatus = StatusBadId;
    return false;
  }

  buffer_.reset(new (std::nothrow) uint8_t[bufferSize_]);
  if (!buffer_) {
    lastOpenStatus = StatusNoHeap;
    Failed(name_, "no memory for the search");
    return false;
  }

  lastOpenStatus = opening.hostPath
                       ? dos_.OpenHostPath(std::string(name), handle_, opening.access)
                       : dos_.Open(name, handle_, opening.access);
  if (lastOpenStatus != 0) {
    FailedAsDosSays();
    handle_ = -1;
    buffer_.reset();
    return false;
  }

  if (dos_.GetFileStamp(handle_, openingStamp_) != 0) openingStamp_ = 0;

  if (const uint16_t lockError = dos_.Lock(handle_)) {
    lastOpenStatus = lockError;
    FailedAsDosSays();
  } else if (const uint16_t sizeError = dos_.FileSize(handle_, fileSize_)) {
    lastOpenStatus = sizeError;
    FailedAsDosSays();
  } else if (fileSize_ > std::numeric_limits<int32_t>::max()) {
    lastOpenStatus = StatusFileTooLarge;
    Failed(dos_.HostPathOf(handle_), "larger than the 2 GiB a patch offset can reach");
  } else if (Search(fileSize_, id, idLength)) {
    Know(patchOffset_, id, idLength);
    return true;
  } else if (status_ == 0) {
    lastOpenStatus = StatusIdNotFound;
    Failed(dos_.HostPathOf(handle_), "holds no patch area (its id is not in it)");
  } else {
    lastOpenStatus = static_cast<uint16_t>(status_ - StatusIoBase);
    FailedAsDosSays();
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
    failure_.clear();  // a caller's slip, not the file's
    return false;
  }
  if (const uint16_t error = dos_.Seek(handle_, offset)) {
    status_ = static_cast<uint16_t>(StatusIoBase + error);
    FailedAsDosSays();
    return false;
  }
  return true;
}

void PatchFile::EndTransfer(uint16_t error, uint32_t done, uint16_t count, uint16_t shortError) {
  if (error == 0 && done != count) error = shortError;
  status_ = error == 0 ? 0 : static_cast<uint16_t>(StatusIoBase + error);
  if (status_ == 0) failure_.clear();
}

void PatchFile::Know(int32_t offset, const uint8_t* bytes, uint32_t count) {
  const int64_t end = int64_t{offset} + count;
  // What the new bytes cover whole is known by them alone; overlaps take the new bytes.
  std::erase_if(known_, [&](const KnownBytes& k) {
    return k.offset >= offset && k.offset + int64_t(k.bytes.size()) <= end;
  });
  for (KnownBytes& k : known_) {
    for (size_t i = 0; i < k.bytes.size(); ++i) {
      const int64_t at = k.offset + int64_t(i);
      if (at >= offset && at < end) k.bytes[i] = bytes[at - offset];
    }
  }
  known_.push_back({offset, std::vector<uint8_t>(bytes, bytes + count)});
}

void PatchFile::LoadPatchBlock(int32_t offset, uint8_t* destination, uint16_t count) {
  if (!PositionForTransfer(offset)) return;
  uint32_t done = 0;
  const uint16_t error = dos_.Read(handle_, destination, count, done);
  EndTransfer(error, done, count, ErrShortRead);
  if (status_ == 0) {
    Know(offset, destination, count);
  } else if (error != 0) {
    FailedAsDosSays();
  } else {
    Failed(dos_.HostPathOf(handle_), "the " + std::to_string(count) + " bytes at offset " +
                                         std::to_string(offset) + " run past its end");
  }
}

bool PatchFile::StillAsRead() {
  const std::string path = dos_.HostPathOf(handle_);
  const uint16_t error = hostPath_ ? dos_.CheckStillAtHostPath(handle_)
                                   : dos_.CheckStillNamed(handle_, name_);
  if (error == dos::ErrAccessDenied) {
    // DOS would refuse the write to a read-only file.
    status_ = StatusIoBase + dos::ErrAccessDenied;
    FailedAsDosSays();
    return false;
  }
  bool same = error == 0;
  int64_t size = -1;
  if (same) same = dos_.FileSize(handle_, size) == 0 && size == fileSize_;
  for (const KnownBytes& k : known_) {
    if (!same) break;
    std::vector<uint8_t> now(k.bytes.size());
    uint32_t done = 0;
    same = dos_.ReadAt(handle_, k.offset, now.data(), static_cast<uint32_t>(now.size()), done) ==
               0 &&
           done == now.size() && now == k.bytes;
  }
  if (!same) {
    status_ = StatusTargetChanged;
    Failed(path, "changed since it was read; nothing written");
  }
  return same;
}

void PatchFile::StorePatchBlock(int32_t offset, const uint8_t* source, uint16_t count) {
  if (handle_ < 0) {
    status_ = StatusIoBase + dos::ErrInvalidHandle;
    failure_.clear();
    return;
  }
  if (!StillAsRead()) return;
  uint32_t done = 0;
  dos::WriteBack writeBack = dos::WriteBack::None;
  const uint16_t error = dos_.WriteAt(handle_, offset, source, count, done, writeBack);
  EndTransfer(error, done, count, ErrShortWrite);
  if (status_ == 0) {
    Know(offset, source, count);
    fileSize_ = std::max<int64_t>(fileSize_, int64_t{offset} + count);
    return;
  }
  switch (writeBack) {
    case dos::WriteBack::None:
      FailedAsDosSays("; nothing written");
      break;
    case dos::WriteBack::Done:
      FailedAsDosSays("; the old bytes are back");
      break;
    case dos::WriteBack::Failed:
      FailedAsDosSays("; writing the old bytes back failed too (" +
                      dos_.LastFailure().writeBackCause + "): the " + std::to_string(count) +
                      " bytes at offset " + std::to_string(offset) + " may be damaged");
      break;
  }
}

uint16_t PatchFile::TakePatchStatus() {
  const uint16_t status = status_;
  status_ = 0;
  return status;
}

void PatchFile::ClosePatchFile() {
  buffer_.reset();
  known_.clear();
  if (handle_ < 0) {
    status_ = dos::ErrInvalidHandle;  // what DOS answers for closing a handle not open
    failure_.clear();
    return;
  }
  // The stamp goes on before the close: set on the open file, it survives the close, whereas
  // without one the system stamps a written file with the time of the close.
  switch (stampMode_) {
    case StampKeep:
      dos_.SetFileStamp(handle_, openingStamp_);
      break;
    case StampToday: {
      const dos::Date today = dos_.Today();
      openingStamp_ = dos::WithDate(openingStamp_, today.year, today.month, today.day);
      dos_.SetFileStamp(handle_, openingStamp_);
      break;
    }
    default:
      break;
  }
  status_ = dos_.Close(handle_);
  if (status_ == 0) {
    failure_.clear();
  } else {
    FailedAsDosSays();
  }
  handle_ = -1;
}

}  // namespace patch
