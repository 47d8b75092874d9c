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

PatchFile::PatchFile(dos::Dos& dos) : dos_(dos) {}

PatchFile::~PatchFile() {
  // Only a caller that forgot to close gets here; the handle must not outlive the object.
  if (handle_ >= 0) dos_.Close(handle_);
}

void PatchFile::Failed(const std::string& path, const std::string& cause) {
  failure_ = {path, cause, {}};
}

failure::Line PatchFile::FailureDetail() const {
  if (failure_.path.empty() && failure_.cause.empty()) return {};
  return failure::Say(failure::Outside{failure_.path}, ": ", failure_.cause);
}

void PatchFile::FailedAsDosSays(const std::string& suffix) {
  Failed(dos_.LastFailure().path, dos_.LastFailure().cause + suffix);
}

bool PatchFile::OpenPatchFile(std::string_view name, uint8_t stampMode, const uint8_t* id,
                              uint16_t idLength, PatchOpening opening) {
  // Opening again without closing first would lose the handle; close it the ordinary way.
  if (handle_ >= 0) ClosePatchFile();
  Reset(name, stampMode, opening);

  // With no byte to look for, or one the size of a window, the windows could not overlap.
  if (id == nullptr || idLength == 0 || idLength >= bufferSize_) {
    lastOpenStatus_ = StatusBadId;
    return false;
  }

  buffer_.reset(new (std::nothrow) uint8_t[bufferSize_]);
  if (!buffer_) {
    lastOpenStatus_ = StatusNoHeap;
    Failed(name_, "no memory for the search");
    return false;
  }

  lastOpenStatus_ = opening.hostPath ? dos_.OpenHostPath(std::string(name), handle_, opening.access)
                                     : dos_.Open(name, handle_, opening.access);
  if (lastOpenStatus_ != 0) {
    FailedAsDosSays();
    handle_ = -1;
    buffer_.reset();
    return false;
  }

  // Only a stamp set back at the close needs the one found now; reading it costs the local
  // time's rules (the time zone file), which a store the system stamps does without.
  if (stampMode_ != StampSystem && dos_.GetFileStamp(handle_, openingStamp_) != 0) {
    openingStamp_ = 0;
  }
  if (FindPatchArea(id, idLength)) return true;
  buffer_.reset();
  dos_.Close(handle_);
  handle_ = -1;
  patchOffset_ = 0;
  return false;
}

void PatchFile::Reset(std::string_view name, uint8_t stampMode, PatchOpening opening) {
  stampMode_ = stampMode;
  patchOffset_ = 0;
  buffer_.reset();
  status_ = 0;
  bufferSize_ = PatchBufferSize;
  name_ = name;
  hostPath_ = opening.hostPath;
  known_.clear();
  failure_ = {};
}

bool PatchFile::FindPatchArea(const uint8_t* id, uint16_t idLength) {
  if (dos_.IsRunningProgram(handle_)) {
    lastOpenStatus_ = StatusRunningProgram;
    Failed(dos_.HostPathOf(handle_), "is the running installer itself, not the program it sets up");
  } else if (const uint16_t lockError = dos_.Lock(handle_)) {
    lastOpenStatus_ = lockError;
    FailedAsDosSays();
  } else if (const uint16_t sizeError = dos_.FileSize(handle_, fileSize_)) {
    lastOpenStatus_ = sizeError;
    FailedAsDosSays();
  } else if (fileSize_ > std::numeric_limits<int32_t>::max()) {
    lastOpenStatus_ = StatusFileTooLarge;
    Failed(dos_.HostPathOf(handle_), "larger than the 2 GiB a patch offset can reach");
  } else if (Search(fileSize_, id, idLength)) {
    RememberBytes(patchOffset_, id, idLength);
    return true;
  } else if (status_ == 0) {
    lastOpenStatus_ = StatusIdNotFound;
    Failed(dos_.HostPathOf(handle_), "holds no patch area (its id is not in it)");
  } else {
    lastOpenStatus_ = static_cast<uint16_t>(status_ - StatusIoBase);
    FailedAsDosSays();
  }
  return false;
}

int32_t PatchFile::PatchAreaOffset() const {
  if (handle_ < 0 || status_ != 0) return 0;
  return patchOffset_;
}

bool PatchFile::PositionForTransfer(int32_t offset) {
  if (handle_ < 0) {
    status_ = StatusIoBase + dos::ErrInvalidHandle;
    failure_ = {};  // a caller's slip, not the file's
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
  if (status_ == 0) failure_ = {};
}

void PatchFile::RememberBytes(int32_t offset, const uint8_t* bytes, uint32_t count) {
  known_.reserve(known_.size() + 1);
  RememberBytes(KnownBytes{offset, std::vector<uint8_t>(bytes, bytes + count)});
}

void PatchFile::RememberBytes(KnownBytes&& known) {
  const int32_t offset = known.offset;
  const uint8_t* const bytes = known.bytes.data();
  const int64_t end = int64_t{offset} + int64_t(known.bytes.size());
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
  known_.push_back(std::move(known));  // room for it is made before: this takes no memory
}

void PatchFile::LoadPatchBlock(int32_t offset, uint8_t* destination, uint16_t count) {
  if (!PositionForTransfer(offset)) return;
  uint32_t done = 0;
  const uint16_t error = dos_.Read(handle_, destination, count, done);
  EndTransfer(error, done, count, ErrShortRead);
  if (status_ == 0) {
    RememberBytes(offset, destination, count);
  } else if (error != 0) {
    FailedAsDosSays();
  } else {
    Failed(dos_.HostPathOf(handle_), "the " + std::to_string(count) + " bytes at offset " +
                                         std::to_string(offset) + " run past its end");
  }
}

bool PatchFile::StillAsRead() {
  const std::string path = dos_.HostPathOf(handle_);
  const uint16_t error =
      hostPath_ ? dos_.CheckStillAtHostPath(handle_) : dos_.CheckStillNamed(handle_, name_);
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
    same =
        dos_.ReadAt(handle_, k.offset, now.data(), static_cast<uint32_t>(now.size()), done) == 0 &&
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
    failure_ = {};
    return;
  }
  if (!StillAsRead()) return;
  // What the file will hold is noted in memory taken before the write: memory that runs out
  // then ends the program with the file as it was, not with a block written but unreported.
  KnownBytes stored{offset, std::vector<uint8_t>(source, source + count)};
  known_.reserve(known_.size() + 1);
  uint32_t done = 0;
  dos::WriteBack writeBack = dos::WriteBack::None;
  const uint16_t error = dos_.WriteAt(handle_, offset, source, count, done, writeBack);
  EndTransfer(error, done, count, ErrShortWrite);
  if (status_ == 0) {
    RememberBytes(std::move(stored));
    fileSize_ = std::max<int64_t>(fileSize_, int64_t{offset} + count);
    return;
  }
  // A short write without an error (a full disk, a write that took nothing) still has a
  // cause to give: how far it got, and the host's word when it had one.
  std::string cause = dos_.LastFailure().cause;
  if (error == 0) {
    const std::string shortCount =
        "wrote " + std::to_string(done) + " of " + std::to_string(count) + " bytes";
    cause = cause.empty() ? shortCount : shortCount + " (" + cause + ")";
  }
  switch (writeBack) {
    case dos::WriteBack::None: cause += "; nothing written"; break;
    case dos::WriteBack::Done: cause += "; the old bytes are back"; break;
    case dos::WriteBack::Failed:
      cause += "; writing the old bytes back failed too (" + dos_.LastFailure().writeBackCause +
               "): the " + std::to_string(count) + " bytes at offset " + std::to_string(offset) +
               " may be damaged";
      break;
  }
  Failed(dos_.HostPathOf(handle_), cause);
}

bool PatchFile::StillUnderItsName() {
  if (handle_ < 0) return false;
  const uint16_t error =
      hostPath_ ? dos_.CheckStillAtHostPath(handle_) : dos_.CheckStillNamed(handle_, name_);
  // Made read-only meanwhile, it is still the file under the name.
  if (error == 0 || error == dos::ErrAccessDenied) return true;
  Failed(dos_.HostPathOf(handle_), "no longer under the name it was opened under");
  return false;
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
    failure_ = {};
    return;
  }
  // The stamp goes on before the close: set on the open file, it survives the close, whereas
  // without one the system stamps a written file with the time of the close.
  switch (stampMode_) {
    case StampKeep: dos_.SetFileStamp(handle_, openingStamp_); break;
    case StampToday: {
      const dos::Date today = dos_.Today();
      openingStamp_ = dos::WithDate(openingStamp_, today.year, today.month, today.day);
      dos_.SetFileStamp(handle_, openingStamp_);
      break;
    }
    default: break;
  }
  status_ = dos_.Close(handle_);
  if (status_ == 0) {
    failure_ = {};
  } else {
    FailedAsDosSays();
  }
  handle_ = -1;
}

}  // namespace patch
