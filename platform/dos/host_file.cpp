#include "platform/dos/host_file.h"

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/dos/dos_codes.h"
#include "platform/dos/host_error.h"
#include "platform/dos/host_file_io.h"
#include "platform/dos/host_path.h"
#include "platform/dos/packed_time.h"

namespace dos {

HandleTable::HandleTable() {
  // A write beyond a file-size limit (ulimit -f) must be a failed write that the caller can
  // undo and report, not a signal that kills the program with the file half-written.
  IgnoreFileSizeSignal();
}

HandleTable::~HandleTable() {
  for (Slot& slot : slots_) {
    if (slot.fd >= 0) Close(FirstHandle + static_cast<int>(&slot - slots_.data()));
  }
}

HandleTable::Slot* HandleTable::Find(int handle) {
  const int index = handle - FirstHandle;
  if (index < 0 || index >= HandleCount || slots_[static_cast<size_t>(index)].fd < 0) {
    return nullptr;
  }
  return &slots_[static_cast<size_t>(index)];
}

std::string HandleTable::HostPath(int handle) const {
  const int index = handle - FirstHandle;
  if (index < 0 || index >= HandleCount) return {};
  return slots_[static_cast<size_t>(index)].hostPath;
}

void HandleTable::NoteFailure(std::string path, std::string cause) {
  // Every failure is told to the user: its path as the host spells it.
  lastFailure_ = HostFailure{ShownHostPath(path), std::move(cause), {}};
}

uint16_t HandleTable::Fail(const Slot& slot, int error) {
  NoteFailure(slot.hostPath, std::strerror(error));
  return DosErrorFromErrno(error);
}

uint16_t HandleTable::InUse(const Slot& slot) {
  NoteFailure(slot.hostPath, "in use by another program (it holds a lock on it)");
  return ErrSharingViolation;
}

template <typename Transfer>
uint16_t HandleTable::TransferAll(Slot& slot, uint32_t count, uint32_t& done, Transfer transfer) {
  done = 0;
  while (done < count) {
    const int64_t n = transfer(done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // A full disk is a short count in DOS, not an error; the caller sees what was written.
      if (IsNoSpace(errno)) {
        Fail(slot, errno);
        break;
      }
      return Fail(slot, errno);
    }
    if (n == 0) break;  // end of file: DOS gives the shorter count without an error
    done += static_cast<uint32_t>(n);
  }
  return 0;
}

uint16_t HandleTable::Open(const std::string& hostPath, int& handle, Access access) {
  size_t index = 0;
  while (index < slots_.size() && slots_[index].fd >= 0) ++index;
  if (index == slots_.size()) {
    NoteFailure(hostPath, "too many open files");
    return ErrTooManyOpenFiles;
  }

  Slot slot{-1, false, false, hostPath, access == Access::ReadOnly};
  if (const int opened = OpenHostFile(hostPath, slot.readOnly, slot.fd); opened != 0) {
    // Windows keeps a second installer out when it opens the file, not by a lock after.
    if (opened == EWOULDBLOCK) return InUse(slot);
    return Fail(slot, opened);
  }
  HostFileInfo info;
  uint16_t error = 0;
  if (const int failed = InfoOfHandle(slot.fd, info); failed != 0) {
    error = Fail(slot, failed);
  } else if (info.isDirectory) {
    error = Fail(slot, EISDIR);
  } else if (!info.isRegular) {
    NoteFailure(hostPath, "not a regular file");
    error = ErrFileNotFound;
  } else if (access == Access::ReadWrite && !info.ownerWritable) {
    NoteFailure(hostPath, ReadOnlyCause);  // the read-only attribute holds even for root
    error = ErrAccessDenied;
  }
  if (error != 0) {
    CloseHostFile(slot.fd);
    return error;
  }
  slots_[index] = std::move(slot);
  handle = FirstHandle + static_cast<int>(index);
  return 0;
}

uint16_t HandleTable::Read(int handle, uint8_t* buffer, uint32_t count, uint32_t& done) {
  done = 0;
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  return TransferAll(*slot, count, done,
                     [&](uint32_t at) { return ReadHost(slot->fd, buffer + at, count - at); });
}

uint16_t HandleTable::ReadAt(int handle, int64_t offset, uint8_t* buffer, uint32_t count,
                             uint32_t& done) {
  done = 0;
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  if (offset < 0) return ErrGeneralFailure;
  return TransferAll(*slot, count, done, [&](uint32_t at) {
    return ReadHostAt(slot->fd, buffer + at, count - at, offset + at);
  });
}

std::unique_ptr<HostFileView> HandleTable::View(int handle, int64_t size) {
  const Slot* slot = Find(handle);
  return slot == nullptr ? nullptr : HostFileView::Of(slot->fd, size);
}

uint16_t HandleTable::Write(int handle, const uint8_t* buffer, uint32_t count, uint32_t& done) {
  done = 0;
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  if (slot->readOnly) return ErrAccessDenied;  // as DOS refuses a handle opened for reading
  slot->written = true;
  slot->stamped = false;
  slot->unflushed = true;
  return TransferAll(*slot, count, done,
                     [&](uint32_t at) { return WriteHost(slot->fd, buffer + at, count - at); });
}

uint16_t HandleTable::WriteAt(int handle, int64_t offset, const uint8_t* buffer, uint32_t count,
                              uint32_t& done, WriteBack& writeBack) {
  done = 0;
  writeBack = WriteBack::None;
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  if (slot->readOnly) return ErrAccessDenied;
  if (offset < 0) return ErrGeneralFailure;

  // What must come back should the write fail: the bytes it covers, the length, the time.
  HostFileInfo before;
  if (const int failed = InfoOfHandle(slot->fd, before); failed != 0) return Fail(*slot, failed);
  std::vector<uint8_t> old(count);
  uint32_t oldCount = 0;
  if (const uint16_t error = ReadAt(handle, offset, old.data(), count, oldCount)) return error;
  const bool wasWritten = slot->written;
  const bool wasStamped = slot->stamped;

  const bool wasUnflushed = slot->unflushed;

  slot->written = true;
  slot->stamped = false;
  slot->unflushed = true;
  NoteFailure(slot->hostPath, {});  // a short count without an error has no host word
  uint16_t error = TransferAll(*slot, count, done, [&](uint32_t at) {
    return WriteHostAt(slot->fd, buffer + at, count - at, offset + at);
  });
  if (error == 0 && done == count) {
    // The stamp DOS gives the close goes on now, before the one flush, so that the close has
    // nothing left to write and flush: the store's moment is the close's, which follows it.
    const bool stamped = StampHostNow(slot->fd) == 0;
    // Only bytes on the disk are stored: when the flush fails they count as not written.
    // The stamp goes with the same flush where the host's flush carries it (host_file_io).
    if (const int failed = FlushHostData(slot->fd); failed != 0) {
      error = Fail(*slot, failed);
    } else {
      slot->stamped = stamped;
      slot->unflushed = false;
      return 0;
    }
  }
  if (done == 0) {  // nothing of it reached the file, which is as it was
    slot->written = wasWritten;
    slot->stamped = wasStamped;
    slot->unflushed = wasUnflushed;
    return error;
  }
  const uint32_t back = done < oldCount ? done : oldCount;
  if (UndoWrite(*slot, offset, old.data(), back, before.size, before.mtimeNs)) {
    writeBack = WriteBack::Done;
    slot->written = wasWritten;
    slot->stamped = wasStamped;
    slot->unflushed = wasUnflushed;
  } else {
    writeBack = WriteBack::Failed;
  }
  return error;
}

bool HandleTable::UndoWrite(Slot& slot, int64_t offset, const uint8_t* old, uint32_t count,
                            int64_t oldSize, int64_t oldTimeNs) {
  const HostFailure cause = lastFailure_;   // the write's, which the caller reports
  auto undoFailed = [&](std::string why) {  // a copy: it may be the note about to go
    lastFailure_ = cause;
    lastFailure_.writeBackCause = std::move(why);
    return false;
  };
  uint32_t done = 0;
  TransferAll(slot, count, done,
              [&](uint32_t at) { return WriteHostAt(slot.fd, old + at, count - at, offset + at); });
  if (done != count) return undoFailed(lastFailure_.cause);
  HostFileInfo now;
  if (const int failed = InfoOfHandle(slot.fd, now); failed != 0) {
    return undoFailed(std::strerror(failed));
  }
  if (now.size > oldSize) {
    if (const int failed = TruncateHost(slot.fd, oldSize); failed != 0) {
      return undoFailed(std::strerror(failed));
    }
  }
  // The whole file this time, its length with it, so that the old state is on the disk.
  if (const int failed = FlushHostFile(slot.fd); failed != 0) {
    return undoFailed(std::strerror(failed));
  }
  // Only a file whose old bytes are back gets its old time back: one that may be damaged
  // must show that it changed. Not getting the time back is no damage.
  StampHostExactly(slot.fd, oldTimeNs);
  lastFailure_ = cause;
  return true;
}

uint16_t HandleTable::Seek(int handle, int64_t offset) {
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  if (offset < 0) return ErrGeneralFailure;
  if (const int failed = SeekHost(slot->fd, offset); failed != 0) return Fail(*slot, failed);
  return 0;
}

uint16_t HandleTable::FileSize(int handle, int64_t& size) {
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  HostFileInfo info;
  if (const int failed = InfoOfHandle(slot->fd, info); failed != 0) return Fail(*slot, failed);
  size = info.size;
  return 0;
}

uint16_t HandleTable::GetStamp(int handle, uint32_t& packed) {
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  HostFileInfo info;
  if (const int failed = InfoOfHandle(slot->fd, info); failed != 0) return Fail(*slot, failed);
  packed = StampFromHostTime(info.mtimeSeconds);
  return 0;
}

uint16_t HandleTable::SetStamp(int handle, uint32_t packed) {
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  // The host cannot keep a stamp that names no moment (month 0, 24:00 ...).
  const auto seconds = HostTimeFromStamp(packed);
  if (!seconds) return ErrGeneralFailure;
  HostFileInfo info;
  if (const int failed = InfoOfHandle(slot->fd, info); failed != 0) return Fail(*slot, failed);
  slot->stamped = true;
  if (StampFromHostTime(info.mtimeSeconds) == packed) return 0;
  slot->unflushed = true;
  // DOS keeps no access time; the host's stays as it was.
  if (const int failed = StampHostSeconds(slot->fd, *seconds); failed != 0) {
    return Fail(*slot, failed);
  }
  return 0;
}

uint16_t HandleTable::Lock(int handle) {
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  // Readers share the file with each other, never with a writer.
  for (;;) {
    const int failed = LockHost(slot->fd, slot->readOnly);
    if (failed == 0) return 0;
    if (failed == EINTR) continue;
    if (failed == EWOULDBLOCK) return InUse(*slot);
    // A file system without locks (some network shares) is no reason to refuse the file:
    // what a lock would keep out, the checks before a store still find.
    if (failed == ENOLCK || failed == EOPNOTSUPP || failed == EINVAL) return 0;
    return Fail(*slot, failed);
  }
}

uint16_t HandleTable::CheckSameFile(int handle, const std::string& hostPath) {
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  HostFileInfo open;
  if (const int failed = InfoOfHandle(slot->fd, open); failed != 0) return Fail(*slot, failed);
  HostFileInfo named;
  if (InfoOfPath(hostPath, named) != 0 || named.device != open.device ||
      named.fileId != open.fileId) {
    NoteFailure(slot->hostPath, "changed since it was read");
    return ErrFileNotFound;
  }
  if (!open.ownerWritable) {
    NoteFailure(slot->hostPath, ReadOnlyCause);
    return ErrAccessDenied;
  }
  return 0;
}

uint16_t HandleTable::Close(int handle) {
  Slot* slot = Find(handle);
  if (slot == nullptr) return ErrInvalidHandle;
  uint16_t error = 0;
  // The host stamped the last write; DOS stamps the close. Not being able to is no error.
  if (slot->written && !slot->stamped && StampHostNow(slot->fd) == 0) {
    slot->unflushed = true;
  }
  // What a store flushed is on the disk already; anything written or stamped since is
  // flushed now, the whole file, so that a lost write-back is reported.
  if (slot->written && slot->unflushed) {
    if (const int failed = FlushHostFile(slot->fd); failed != 0) error = Fail(*slot, failed);
  }
  // The descriptor is gone after the close whatever it says; EINTR must not be retried.
  if (const int failed = CloseHostFile(slot->fd); failed != 0 && error == 0) {
    error = Fail(*slot, failed);
  }
  *slot = Slot{};
  return error;
}

}  // namespace dos
