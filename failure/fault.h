// A failure as every layer hands it up: what a DOS program would have got, what the host said
// and of which call, and the outside names it concerns. Returned by value (Result<T>, or an
// empty Result<void> for success) by every function that can fail; nothing keeps a "last
// failure" for a caller to fetch. The messages the user reads are made from it at the edge (the
// dialog's own texts, the command line's lines), chosen by its kind, never by comparing text.
//
// It lives below the DOS layer, beside the told form (failure.h), so that the host calls can
// fill it where the host answers and nothing above needs to ask again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace failure {

// What went wrong, in the terms the edge chooses its message by.
enum class Kind : uint8_t {
  NotFound,      // no such file (DOS 2)
  PathNotFound,  // a folder on the way is not there (DOS 3)
  TooManyOpen,   // no handle or descriptor left (DOS 4)
  AccessDenied,  // the host refused, or DOS's own rule did (DOS 5)
  ReadOnly,      // the file's owner has no write permission: DOS's read-only attribute
  Locked,        // another program holds the file (DOS 32, a sharing violation)
  NoMemory,      // DOS 8
  Unreadable,    // a folder or file could not be read to its end: never taken as shorter
  TooLong,       // a host path beyond what the host takes, a DOS name beyond DOS's limits
  Cut,           // the file became shorter while it was read or viewed
  DiskFull,      // a write that did not all get there
  Changed,       // the file is no longer the one that was read
  BadImage,      // a disk image whose structures lie or leave the image
  NotMounted,    // a drive that is not there, or that this emulator does not mount
  General,       // any other host error (DOS 31)
  Usage,         // a command line the programs do not take: cause says why
  Refused,       // a value a rule of ours does not take: cause gives the rule's words (none: the
                 // value is refused without a word, the dialog just asks again)
  TwoFiles,      // a name that leads to two different files: hostPath and otherHostPath
  // The block went into the executable, and then something failed: the close or its flush.
  // The new settings are in the file, which a script must not take for "nothing written".
  WrittenThenFailed,
  // The block went into the file that was read, but that file no longer stood under its name
  // (dosName) by then: the settings are in the file that was moved away.
  WrittenElsewhere,
};

// The step of the work on the executable a fault comes from, which the dialog names in its
// message ("I/O error while writing ..."); None for any other fault.
enum class Step : uint8_t {
  None,
  Find,       // looked for on the DOS path
  Open,       // opened, and its settings block searched
  PatchArea,  // the block found at no usable place
  Read,       // the block read
  Write,      // the block written
  Close,      // the file closed, its stamp set
};

// The host call that failed; None where a rule of DOS or of ours refused without one.
enum class HostCall : uint8_t {
  None,
  Open,
  Stat,
  ListFolder,  // opendir / getdents64 / readdir, FindFirstFileW / FindNextFileW
  Read,
  Write,
  Flush,
  Close,
  SetTime,
  Truncate,
  Lock,
  Map,     // a view of the file
  Config,  // reading an emulator configuration file
};

struct Fault {
  Kind kind = Kind::General;
  uint16_t dosCode = 31;  // the DOS error code a DOS program gets for it
  HostCall call = HostCall::None;
  int hostError = 0;     // errno, or the Windows error of a Windows call; 0: none
  std::string cause;     // the host's words for hostError, or ours where none
  std::string hostPath;  // the host file or folder it concerns, when one is known
  std::string dosName;   // the DOS name asked for (CP437), when there is one
  // Ours where no file is concerned: the setting a value was refused for. Last, with its own
  // initializer, so that a fault made with every field before it stays as it was.
  std::string subject = {};
  Step step = Step::None;
  std::string otherHostPath = {};  // the second file of a name that leads to two (TwoFiles)
};

// A value or the fault that kept it from being made.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Fault fault) : state_(std::move(fault)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& operator*() { return std::get<0>(state_); }
  const T& operator*() const { return std::get<0>(state_); }
  T* operator->() { return &std::get<0>(state_); }
  const T* operator->() const { return &std::get<0>(state_); }
  const Fault& fault() const { return std::get<1>(state_); }
  Fault&& TakeFault() { return std::get<1>(std::move(state_)); }

 private:
  std::variant<T, Fault> state_;
};

// Success, or the fault.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Fault fault) : fault_(std::move(fault)) {}

  bool ok() const { return !fault_; }
  explicit operator bool() const { return ok(); }
  const Fault& fault() const { return *fault_; }
  Fault&& TakeFault() { return std::move(*fault_); }

 private:
  std::optional<Fault> fault_;
};

using Status = Result<void>;

}  // namespace failure
