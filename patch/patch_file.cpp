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
  if (handle_ >= 0) (void)dos_.Close(handle_);
}

failure::Fault PatchFile::Fault(failure::Kind kind, uint16_t code, std::string cause) const {
  failure::Fault fault;
  fault.kind = kind;
  fault.dosCode = code;
  fault.cause = std::move(cause);
  fault.hostPath = handle_ >= 0 ? dos_.HostPathOf(handle_) : name_;
  return fault;
}

failure::Fault PatchFile::CallersSlip(uint16_t code, std::string cause) {
  failure::Fault fault;
  fault.kind = failure::Kind::General;
  fault.dosCode = code;
  fault.cause = std::move(cause);
  return fault;
}

namespace {

// The fault of a load or a store: its code as a DOS caller of a patch file reads it, 10000
// above the DOS error.
failure::Fault OfTransfer(failure::Fault fault) {
  fault.dosCode = static_cast<uint16_t>(StatusIoBase + fault.dosCode);
  return fault;
}

}  // namespace

failure::Status PatchFile::OpenPatchFile(std::string_view name, uint8_t stampMode,
                                         const uint8_t* id, uint16_t idLength,
                                         PatchOpening opening) {
  // Opening again without closing first would lose the handle; close it the ordinary way.
  if (handle_ >= 0) (void)ClosePatchFile();
  Reset(name, stampMode, opening);

  // With no byte to look for, or one the size of a window, the windows could not overlap.
  if (id == nullptr || idLength == 0 || idLength >= bufferSize_) {
    return CallersSlip(StatusBadId, "no id to search for");
  }

  buffer_.reset(new (std::nothrow) uint8_t[bufferSize_]);
  if (!buffer_) return Fault(failure::Kind::NoMemory, StatusNoHeap, "no memory for the search");

  auto opened = opening.hostPath ? dos_.OpenHostPath(std::string(name), opening.access)
                                 : dos_.Open(name, opening.access);
  if (!opened) {
    buffer_.reset();
    return opened.TakeFault();
  }
  handle_ = *opened;

  // Only a stamp set back at the close needs the one found now; reading it costs the local
  // time's rules (the time zone file), which a store the system stamps does without.
  if (stampMode_ != StampSystem) {
    const auto stamp = dos_.GetFileStamp(handle_);
    openingStamp_ = stamp ? *stamp : 0;
  }
  failure::Status found = FindPatchArea(id, idLength);
  if (found) return found;
  buffer_.reset();
  (void)dos_.Close(handle_);
  handle_ = -1;
  patchOffset_ = 0;
  return found;
}

void PatchFile::Reset(std::string_view name, uint8_t stampMode, PatchOpening opening) {
  stampMode_ = stampMode;
  patchOffset_ = 0;
  buffer_.reset();
  bufferSize_ = PatchBufferSize;
  name_ = name;
  hostPath_ = opening.hostPath;
  known_.clear();
}

failure::Status PatchFile::FindPatchArea(const uint8_t* id, uint16_t idLength) {
  if (dos_.IsRunningProgram(handle_)) {
    return Fault(failure::Kind::AccessDenied, StatusRunningProgram,
                 "is the running installer itself, not the program it sets up");
  }
  if (failure::Status locked = dos_.Lock(handle_); !locked) return locked;
  auto size = dos_.FileSize(handle_);
  if (!size) return size.TakeFault();
  fileSize_ = *size;
  if (fileSize_ > std::numeric_limits<int32_t>::max()) {
    return Fault(failure::Kind::TooLong, StatusFileTooLarge,
                 "larger than the 2 GiB a patch offset can reach");
  }
  auto found = Search(fileSize_, id, idLength);
  if (!found) return found.TakeFault();
  if (!*found) {
    return Fault(failure::Kind::General, StatusIdNotFound,
                 "holds no patch area (its id is not in it)");
  }
  RememberBytes(patchOffset_, id, idLength);
  return {};
}

int32_t PatchFile::PatchAreaOffset() const { return handle_ < 0 ? 0 : patchOffset_; }

failure::Status PatchFile::PositionForTransfer(int32_t offset) {
  if (handle_ < 0) {
    return CallersSlip(StatusIoBase + dos::ErrInvalidHandle, "the file is not open");
  }
  if (failure::Status positioned = dos_.Seek(handle_, offset); !positioned) {
    return OfTransfer(positioned.TakeFault());
  }
  return {};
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

failure::Status PatchFile::LoadPatchBlock(int32_t offset, uint8_t* destination, uint16_t count) {
  if (failure::Status positioned = PositionForTransfer(offset); !positioned) return positioned;
  auto done = dos_.Read(handle_, destination, count);
  if (!done) return OfTransfer(done.TakeFault());
  if (*done != count) {
    return Fault(failure::Kind::Cut, StatusIoBase + ErrShortRead,
                 "the " + std::to_string(count) + " bytes at offset " + std::to_string(offset) +
                     " run past its end");
  }
  RememberBytes(offset, destination, count);
  return {};
}

failure::Status PatchFile::StillAsRead() {
  failure::Status still =
      hostPath_ ? dos_.CheckStillAtHostPath(handle_) : dos_.CheckStillNamed(handle_, name_);
  // DOS would refuse the write to a read-only file.
  if (!still && still.fault().kind == failure::Kind::ReadOnly) {
    return OfTransfer(still.TakeFault());
  }
  bool same = still.ok();
  if (same) {
    const auto size = dos_.FileSize(handle_);
    same = size && *size == fileSize_;
  }
  for (const KnownBytes& k : known_) {
    if (!same) break;
    std::vector<uint8_t> now(k.bytes.size());
    const auto done = dos_.ReadAt(handle_, k.offset, now.data(), static_cast<uint32_t>(now.size()));
    same = done && *done == now.size() && now == k.bytes;
  }
  if (!same) {
    return Fault(failure::Kind::Changed, StatusTargetChanged,
                 "changed since it was read; nothing written");
  }
  return {};
}

failure::Status PatchFile::StorePatchBlock(int32_t offset, const uint8_t* source, uint16_t count) {
  if (handle_ < 0) return PositionForTransfer(offset);
  if (failure::Status still = StillAsRead(); !still) return still;
  // What the file will hold is noted in memory taken before the write: memory that runs out
  // then ends the program with the file as it was, not with a block written but unreported.
  KnownBytes stored{offset, std::vector<uint8_t>(source, source + count)};
  known_.reserve(known_.size() + 1);
  failure::Status written = dos_.WriteAt(handle_, offset, source, count);
  if (!written) {
    failure::Fault fault = written.TakeFault();
    // A full disk gives DOS a short count and no error: the short write's own code.
    if (fault.dosCode == dos::NoDosError) fault.dosCode = ErrShortWrite;
    return OfTransfer(std::move(fault));
  }
  RememberBytes(std::move(stored));
  fileSize_ = std::max<int64_t>(fileSize_, int64_t{offset} + count);
  return {};
}

failure::Status PatchFile::StillUnderItsName() {
  if (handle_ < 0) return PositionForTransfer(0);
  failure::Status still =
      hostPath_ ? dos_.CheckStillAtHostPath(handle_) : dos_.CheckStillNamed(handle_, name_);
  // Made read-only meanwhile, it is still the file under the name.
  if (still || still.fault().kind == failure::Kind::ReadOnly) return {};
  return Fault(failure::Kind::Changed, dos::ErrFileNotFound,
               "no longer under the name it was opened under");
}

failure::Status PatchFile::ClosePatchFile() {
  buffer_.reset();
  known_.clear();
  if (handle_ < 0) {
    // What DOS answers for closing a handle not open.
    return CallersSlip(dos::ErrInvalidHandle, "the file is not open");
  }
  // The stamp goes on before the close: set on the open file, it survives the close, whereas
  // without one the system stamps a written file with the time of the close. Not getting it
  // set is no failure of the close.
  switch (stampMode_) {
    case StampKeep: (void)dos_.SetFileStamp(handle_, openingStamp_); break;
    case StampToday: {
      const dos::Date today = dos_.Today();
      openingStamp_ = dos::WithDate(openingStamp_, today.year, today.month, today.day);
      (void)dos_.SetFileStamp(handle_, openingStamp_);
      break;
    }
    default: break;
  }
  failure::Status closed = dos_.Close(handle_);
  handle_ = -1;
  return closed;
}

}  // namespace patch
