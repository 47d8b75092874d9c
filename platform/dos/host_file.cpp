#include "platform/dos/host_file.h"

#include <cerrno>
#include <utility>
#include <vector>

#include "platform/dos/dos_codes.h"
#include "platform/dos/host_error.h"
#include "platform/dos/host_file_io.h"
#include "platform/dos/packed_time.h"

namespace dos {

using failure::Fault;
using failure::HostCall;
using failure::Kind;
using failure::Result;
using failure::Status;

HandleTable::HandleTable() {
  // A write beyond a file-size limit (ulimit -f) must be a failed write that the caller can
  // undo and report, not a signal that kills the program with the file half-written.
  IgnoreFileSizeSignal();
}

HandleTable::~HandleTable() {
  for (Slot& slot : slots_) {
    if (slot.fd >= 0) (void)Close(FirstHandle + static_cast<int>(&slot - slots_.data()));
  }
}

HandleTable::Slot* HandleTable::Find(int handle) {
  const int index = handle - FirstHandle;
  if (index < 0 || index >= HandleCount || slots_[static_cast<size_t>(index)].fd < 0) {
    return nullptr;
  }
  return &slots_[static_cast<size_t>(index)];
}

Result<HandleTable::Slot*> HandleTable::Opened(int handle) {
  if (Slot* slot = Find(handle)) return slot;
  return RuleFault(Kind::General, ErrInvalidHandle, "no file is open under that handle");
}

std::string HandleTable::HostPath(int handle) const {
  const int index = handle - FirstHandle;
  if (index < 0 || index >= HandleCount) return {};
  return slots_[static_cast<size_t>(index)].hostPath;
}

Fault HandleTable::InUse(const Slot& slot) {
  Fault fault = HostCallFault(HostCall::Lock, EWOULDBLOCK, slot.hostPath);
  fault.cause = "in use by another program (it holds a lock on it)";
  return fault;
}

template <typename Transfer>
Status HandleTable::TransferAll(Slot& slot, HostCall call, uint32_t count, uint32_t& done,
                                Transfer transfer, Fault* noSpace) {
  done = 0;
  while (done < count) {
    const int64_t n = transfer(done);
    if (n < 0) {
      const HostError error = LastHostError();
      if (error == EINTR) continue;
      // A full disk is a short count in DOS, not an error; the caller sees what was written.
      if (IsNoSpace(error)) {
        if (noSpace != nullptr) *noSpace = HostCallFault(call, error, slot.hostPath);
        break;
      }
      return HostCallFault(call, error, slot.hostPath);
    }
    if (n == 0) break;  // end of file: DOS gives the shorter count without an error
    done += static_cast<uint32_t>(n);
  }
  return {};
}

// The count a whole transfer moved, or its fault.
template <typename Transfer>
Result<uint32_t> HandleTable::Transferred(Slot& slot, HostCall call, uint32_t count,
                                          Transfer transfer) {
  uint32_t done = 0;
  Status moved = TransferAll(slot, call, count, done, transfer);
  if (!moved) return moved.TakeFault();
  return done;
}

Result<int> HandleTable::Open(const std::string& hostPath, Access access) {
  size_t index = 0;
  while (index < slots_.size() && slots_[index].fd >= 0) ++index;
  if (index == slots_.size()) {
    return RuleFault(Kind::TooManyOpen, ErrTooManyOpenFiles, "too many open files", hostPath);
  }

  Slot slot{-1, false, false, hostPath, access == Access::ReadOnly};
  if (const HostError opened = OpenHostFile(hostPath, slot.readOnly, slot.fd); opened != 0) {
    // Windows keeps a second installer out when it opens the file, not by a lock after.
    if (opened == EWOULDBLOCK) return InUse(slot);
    return HostCallFault(HostCall::Open, opened, hostPath);
  }
  HostFileInfo info;
  std::optional<Fault> refused;
  if (const HostError failed = InfoOfHandle(slot.fd, info); failed != 0) {
    refused = HostCallFault(HostCall::Stat, failed, hostPath);
  } else if (info.isDirectory) {
    refused = HostCallFault(HostCall::Open, EISDIR, hostPath);
  } else if (!info.isRegular) {
    refused = RuleFault(Kind::NotFound, ErrFileNotFound, "not a regular file", hostPath);
  } else if (access == Access::ReadWrite && !info.ownerWritable) {
    // The read-only attribute holds even for root.
    refused = RuleFault(Kind::ReadOnly, ErrAccessDenied, ReadOnlyCause, hostPath);
  }
  if (refused) {
    CloseHostFile(slot.fd);
    return std::move(*refused);
  }
  slots_[index] = std::move(slot);
  return FirstHandle + static_cast<int>(index);
}

Result<uint32_t> HandleTable::Read(int handle, uint8_t* buffer, uint32_t count) {
  auto slot = Opened(handle);
  if (!slot) return slot.TakeFault();
  const int fd = (*slot)->fd;
  return Transferred(**slot, HostCall::Read, count,
                     [&](uint32_t at) { return ReadHost(fd, buffer + at, count - at); });
}

Result<uint32_t> HandleTable::ReadAt(int handle, int64_t offset, uint8_t* buffer, uint32_t count) {
  auto slot = Opened(handle);
  if (!slot) return slot.TakeFault();
  if (offset < 0) return RuleFault(Kind::General, ErrGeneralFailure, "a negative offset");
  const int fd = (*slot)->fd;
  return Transferred(**slot, HostCall::Read, count, [&](uint32_t at) {
    return ReadHostAt(fd, buffer + at, count - at, offset + at);
  });
}

std::unique_ptr<HostFileView> HandleTable::View(int handle, int64_t size) {
  const Slot* slot = Find(handle);
  return slot == nullptr ? nullptr : HostFileView::Of(slot->fd, size);
}

Result<uint32_t> HandleTable::Write(int handle, const uint8_t* buffer, uint32_t count) {
  auto opened = Opened(handle);
  if (!opened) return opened.TakeFault();
  Slot& slot = **opened;
  if (slot.readOnly) {  // as DOS refuses a handle opened for reading
    return RuleFault(Kind::AccessDenied, ErrAccessDenied, "opened for reading only", slot.hostPath);
  }
  slot.written = true;
  slot.stamped = false;
  slot.unflushed = true;
  return Transferred(slot, HostCall::Write, count,
                     [&](uint32_t at) { return WriteHost(slot.fd, buffer + at, count - at); });
}

Status HandleTable::WriteAndFlush(Slot& slot, int64_t offset, const uint8_t* buffer, uint32_t count,
                                  uint32_t& done) {
  Fault noSpace = RuleFault(Kind::DiskFull, NoDosError, {}, slot.hostPath);
  noSpace.call = HostCall::Write;
  Status written = TransferAll(
      slot, HostCall::Write, count, done,
      [&](uint32_t at) { return WriteHostAt(slot.fd, buffer + at, count - at, offset + at); },
      &noSpace);
  if (!written) return written;
  if (done != count) {
    // A short count without an error has no host word: how far it got says it.
    const std::string shortCount =
        "wrote " + std::to_string(done) + " of " + std::to_string(count) + " bytes";
    noSpace.cause = noSpace.cause.empty() ? shortCount : shortCount + " (" + noSpace.cause + ")";
    noSpace.dosCode = NoDosError;
    return noSpace;
  }
  // The stamp DOS gives the close goes on now, before the one flush, so that the close has
  // nothing left to write and flush: the store's moment is the close's, which follows it.
  const bool stamped = StampHostNow(slot.fd) == 0;
  // Only bytes on the disk are stored: when the flush fails they count as not written.
  // The stamp goes with the same flush where the host's flush carries it (host_file_io).
  if (const HostError failed = FlushHostData(slot.fd); failed != 0) {
    return HostCallFault(HostCall::Flush, failed, slot.hostPath);
  }
  slot.stamped = stamped;
  slot.unflushed = false;
  return {};
}

Status HandleTable::WriteAt(int handle, int64_t offset, const uint8_t* buffer, uint32_t count) {
  auto opened = Opened(handle);
  if (!opened) return opened.TakeFault();
  Slot& slot = **opened;
  auto nothingWritten = [](Fault fault) {
    fault.cause += "; nothing written";
    return fault;
  };
  if (slot.readOnly) {
    return nothingWritten(
        RuleFault(Kind::AccessDenied, ErrAccessDenied, "opened for reading only", slot.hostPath));
  }
  if (offset < 0) return RuleFault(Kind::General, ErrGeneralFailure, "a negative offset");

  // What must come back should the write fail: the bytes it covers, the length, the time.
  HostFileInfo before;
  if (const HostError failed = InfoOfHandle(slot.fd, before); failed != 0) {
    return nothingWritten(HostCallFault(HostCall::Stat, failed, slot.hostPath));
  }
  std::vector<uint8_t> old(count);
  auto oldCount = ReadAt(handle, offset, old.data(), count);
  if (!oldCount) return nothingWritten(oldCount.TakeFault());
  const Slot was = slot;

  slot.written = true;
  slot.stamped = false;
  slot.unflushed = true;
  uint32_t done = 0;
  Status stored = WriteAndFlush(slot, offset, buffer, count, done);
  if (stored) return stored;
  Fault fault = stored.TakeFault();
  auto restore = [&] {
    slot.written = was.written;
    slot.stamped = was.stamped;
    slot.unflushed = was.unflushed;
  };
  if (done == 0) {  // nothing of it reached the file, which is as it was
    restore();
    return nothingWritten(std::move(fault));
  }
  const uint32_t back = done < *oldCount ? done : *oldCount;
  if (Status undone = UndoWrite(slot, offset, old.data(), back, before.size, before.mtimeNs)) {
    restore();
    fault.cause += "; the old bytes are back";
  } else {
    fault.cause += "; writing the old bytes back failed too (" + undone.fault().cause + "): the " +
                   std::to_string(count) + " bytes at offset " + std::to_string(offset) +
                   " may be damaged";
  }
  return fault;
}

Status HandleTable::UndoWrite(Slot& slot, int64_t offset, const uint8_t* old, uint32_t count,
                              int64_t oldSize, int64_t oldTimeNs) {
  Fault noSpace = RuleFault(Kind::DiskFull, NoDosError, "wrote back too little", slot.hostPath);
  uint32_t done = 0;
  Status written = TransferAll(
      slot, HostCall::Write, count, done,
      [&](uint32_t at) { return WriteHostAt(slot.fd, old + at, count - at, offset + at); },
      &noSpace);
  if (!written) return written;
  if (done != count) return noSpace;
  HostFileInfo now;
  if (const HostError failed = InfoOfHandle(slot.fd, now); failed != 0) {
    return HostCallFault(HostCall::Stat, failed, slot.hostPath);
  }
  if (now.size > oldSize) {
    if (const HostError failed = TruncateHost(slot.fd, oldSize); failed != 0) {
      return HostCallFault(HostCall::Truncate, failed, slot.hostPath);
    }
  }
  // The whole file this time, its length with it, so that the old state is on the disk.
  if (const HostError failed = FlushHostFile(slot.fd); failed != 0) {
    return HostCallFault(HostCall::Flush, failed, slot.hostPath);
  }
  // Only a file whose old bytes are back gets its old time back: one that may be damaged
  // must show that it changed. Not getting the time back is no damage.
  StampHostExactly(slot.fd, oldTimeNs);
  return {};
}

Status HandleTable::Seek(int handle, int64_t offset) {
  auto slot = Opened(handle);
  if (!slot) return slot.TakeFault();
  if (offset < 0) return RuleFault(Kind::General, ErrGeneralFailure, "a negative offset");
  if (const HostError failed = SeekHost((*slot)->fd, offset); failed != 0) {
    return HostCallFault(HostCall::Read, failed, (*slot)->hostPath);
  }
  return {};
}

Result<int64_t> HandleTable::FileSize(int handle) {
  auto slot = Opened(handle);
  if (!slot) return slot.TakeFault();
  HostFileInfo info;
  if (const HostError failed = InfoOfHandle((*slot)->fd, info); failed != 0) {
    return HostCallFault(HostCall::Stat, failed, (*slot)->hostPath);
  }
  return info.size;
}

Result<uint32_t> HandleTable::GetStamp(int handle) {
  auto slot = Opened(handle);
  if (!slot) return slot.TakeFault();
  HostFileInfo info;
  if (const HostError failed = InfoOfHandle((*slot)->fd, info); failed != 0) {
    return HostCallFault(HostCall::Stat, failed, (*slot)->hostPath);
  }
  return StampFromHostTime(info.mtimeSeconds);
}

Status HandleTable::SetStamp(int handle, uint32_t packed) {
  auto opened = Opened(handle);
  if (!opened) return opened.TakeFault();
  Slot& slot = **opened;
  // The host cannot keep a stamp that names no moment (month 0, 24:00 ...).
  const auto seconds = HostTimeFromStamp(packed);
  if (!seconds) {
    return RuleFault(Kind::General, ErrGeneralFailure, "a date and time that name no moment",
                     slot.hostPath);
  }
  HostFileInfo info;
  if (const HostError failed = InfoOfHandle(slot.fd, info); failed != 0) {
    return HostCallFault(HostCall::Stat, failed, slot.hostPath);
  }
  slot.stamped = true;
  if (StampFromHostTime(info.mtimeSeconds) == packed) return {};
  slot.unflushed = true;
  // DOS keeps no access time; the host's stays as it was.
  if (const HostError failed = StampHostSeconds(slot.fd, *seconds); failed != 0) {
    return HostCallFault(HostCall::SetTime, failed, slot.hostPath);
  }
  return {};
}

Status HandleTable::Lock(int handle) {
  auto opened = Opened(handle);
  if (!opened) return opened.TakeFault();
  const Slot& slot = **opened;
  // Readers share the file with each other, never with a writer.
  for (;;) {
    const HostError failed = LockHost(slot.fd, slot.readOnly);
    if (failed == 0) return {};
    if (failed == EINTR) continue;
    if (failed == EWOULDBLOCK) return InUse(slot);
    // A file system without locks (some network shares) is no reason to refuse the file:
    // what a lock would keep out, the checks before a store still find.
    if (failed == ENOLCK || failed == EOPNOTSUPP || failed == EINVAL) return {};
    return HostCallFault(HostCall::Lock, failed, slot.hostPath);
  }
}

Status HandleTable::CheckSameFile(int handle, const std::string& hostPath) {
  auto opened = Opened(handle);
  if (!opened) return opened.TakeFault();
  const Slot& slot = **opened;
  HostFileInfo open;
  if (const HostError failed = InfoOfHandle(slot.fd, open); failed != 0) {
    return HostCallFault(HostCall::Stat, failed, slot.hostPath);
  }
  HostFileInfo named;
  if (InfoOfPath(hostPath, named) != 0 || named.device != open.device ||
      named.fileId != open.fileId) {
    return RuleFault(Kind::Changed, ErrFileNotFound, "changed since it was read", slot.hostPath);
  }
  if (!open.ownerWritable) {
    return RuleFault(Kind::ReadOnly, ErrAccessDenied, ReadOnlyCause, slot.hostPath);
  }
  return {};
}

Status HandleTable::Close(int handle) {
  auto opened = Opened(handle);
  if (!opened) return opened.TakeFault();
  Slot& slot = **opened;
  std::optional<Fault> fault;
  // The host stamped the last write; DOS stamps the close. Not being able to is no error.
  if (slot.written && !slot.stamped && StampHostNow(slot.fd) == 0) slot.unflushed = true;
  // What a store flushed is on the disk already; anything written or stamped since is
  // flushed now, the whole file, so that a lost write-back is reported.
  if (slot.written && slot.unflushed) {
    if (const HostError failed = FlushHostFile(slot.fd); failed != 0) {
      fault = HostCallFault(HostCall::Flush, failed, slot.hostPath);
    }
  }
  // The descriptor is gone after the close whatever it says; EINTR must not be retried.
  if (const HostError failed = CloseHostFile(slot.fd); failed != 0 && !fault) {
    fault = HostCallFault(HostCall::Close, failed, slot.hostPath);
  }
  slot = Slot{};
  if (fault) return std::move(*fault);
  return {};
}

}  // namespace dos
