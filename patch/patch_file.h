// The patch area of an executable: a fixed-size block that begins with an identification
// string. A PatchFile opens the executable (for reading and writing, or only for reading to
// show it), finds the id by searching from the end of the file towards its start, reads and
// writes blocks at absolute offsets, and applies a stamp policy to the file's date and time
// when it is closed. Each step gives its fault as it returns: the host file and the cause, and
// in dosCode the code a DOS caller of a patch file reads for that step (the opening's reason;
// 10000 + the DOS error of a load or store; the close's plain DOS error).
//
// Nothing is lost whatever happens to the file meanwhile. It is locked from opening to
// closing, so that a second installer stops at its start instead of writing in between. A
// store first makes sure the name still leads to the very file that was read, of the same
// size, with every byte it was read with (the id, the blocks loaded and stored) still there;
// and a store that fails half-way puts the old bytes back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "failure/fault.h"
#include "platform/dos/dos.h"

namespace patch {

enum StampMode : uint8_t {
  StampKeep = 0,    // date and time set back to those found at opening
  StampToday = 1,   // today's date with the time of day found at opening
  StampSystem = 2,  // nothing set: the system stamps a written file when it is closed
};

inline constexpr uint16_t PatchBufferSize = 4096;
// The search looks at the file in blocks of this size from its end (through a view of the
// file where the host gives one, else read into memory) and walks the windows of
// PatchBufferSize inside them; the block is held only while the search runs.
inline constexpr uint32_t SearchBlockSize = 1024 * 1024;
inline constexpr uint16_t StatusNoHeap = 8;
inline constexpr uint16_t StatusIdNotFound = 7100;
// Offsets are 32-bit signed: a file of more than 2^31 - 1 bytes is refused at opening rather
// than searched, so no offset that does not fit is ever delivered.
inline constexpr uint16_t StatusFileTooLarge = 7101;
// An id of length 0, without bytes, or not shorter than the buffer cannot be searched for.
inline constexpr uint16_t StatusBadId = 7102;
// A store refused because the file is no longer the one that was read: another file under
// its name, none, another size, or other bytes where the id and the blocks were.
inline constexpr uint16_t StatusTargetChanged = 7103;
// The file is the running program itself: an installer never patches its own executable.
inline constexpr uint16_t StatusRunningProgram = 7104;
inline constexpr uint16_t StatusIoBase = 10000;
inline constexpr uint16_t ErrShortRead = 100;
inline constexpr uint16_t ErrShortWrite = 101;

// How OpenPatchFile finds and opens its file: by DOS name for reading and writing, as the
// dialog does; for reading only (a show); by host path (a target named on the host's side).
struct PatchOpening {
  dos::Access access = dos::Access::ReadWrite;
  bool hostPath = false;
};

class PatchFile {
 public:
  explicit PatchFile(dos::Dos& dos);
  virtual ~PatchFile();
  PatchFile(const PatchFile&) = delete;
  PatchFile& operator=(const PatchFile&) = delete;

  // Opens the file and finds the id. On failure nothing is open or held, and dosCode is why:
  // StatusNoHeap, a DOS error code of opening, locking (32: another program has it),
  // positioning or reading (100: a short read), StatusIdNotFound, StatusFileTooLarge,
  // StatusBadId or StatusRunningProgram.
  failure::Status OpenPatchFile(std::string_view name, uint8_t stampMode, const uint8_t* id,
                                uint16_t idLength, PatchOpening opening = {});
  // The offset of the id's first byte; 0 when closed.
  int32_t PatchAreaOffset() const;
  // 10000 + the DOS error when the block cannot be read whole (100: a short read).
  failure::Status LoadPatchBlock(int32_t offset, uint8_t* destination, uint16_t count);
  // Refused with StatusTargetChanged (Kind::Changed), or 10005 for a file that has become
  // read-only, when the file is not as it was read; nothing is written then. A write that
  // fails part-way gives 10000 + its error (101: a short write), and the old bytes written
  // back as far as the system lets (its cause says whether it did).
  failure::Status StorePatchBlock(int32_t offset, const uint8_t* source, uint16_t count);
  // Loads and stores on a closed file give 10000 + DOS error 6 (invalid handle), closing it
  // again gives 6.
  virtual failure::Status ClosePatchFile();

  // Whether the name it was opened under still leads to the open file, looked up anew: after
  // a store, that the block went where the name leads. Its fault says so when not.
  failure::Status StillUnderItsName();
  // The name it was opened under, a DOS name or a host path.
  const std::string& Name() const { return name_; }
  // The host file that is open; empty when none is.
  std::string HostPath() const { return handle_ < 0 ? std::string() : dos_.HostPathOf(handle_); }

 private:
  // Bytes the file is known to hold: the id where it was found, what was loaded or stored.
  struct KnownBytes {
    int32_t offset;
    std::vector<uint8_t> bytes;
  };
  // Records bytes the file now holds at offset, over what was known of them before.
  void RememberBytes(int32_t offset, const uint8_t* bytes, uint32_t count);
  // The same with the bytes already copied and room for one more entry made.
  void RememberBytes(KnownBytes&& known);
  // Forgets the file before: the state of a fresh opening of name.
  void Reset(std::string_view name, uint8_t stampMode, PatchOpening opening);
  // On the file just opened: checks that it may be patched (not the installer itself, locked,
  // within reach of a patch offset) and searches the id; the caller closes it on a fault.
  failure::Status FindPatchArea(const uint8_t* id, uint16_t idLength);
  // Whether the file is still the one that was read; the fault of a store refused if not.
  failure::Status StillAsRead();
  // A fault of the patch file's own, about the open file (or name_ when none is).
  failure::Fault Fault(failure::Kind kind, uint16_t code, std::string cause) const;
  // A fault of the caller's slip, about no file: a bad id, a file not open.
  static failure::Fault CallersSlip(uint16_t code, std::string cause);
  // Searches the open file of fileSize bytes for the id; sets patchOffset_. A fault of
  // reading, its dosCode the DOS error; none with patchOffset_ 0 when the id is not there.
  failure::Result<bool> Search(int64_t fileSize, const uint8_t* id, uint16_t idLength);
  // Reads exactly count bytes at offset into the buffer.
  failure::Status ReadWindow(int32_t offset, uint8_t* destination, uint32_t count);
  // Positions the open file for a block transfer.
  failure::Status PositionForTransfer(int32_t offset);

  dos::Dos& dos_;
  int handle_ = -1;
  uint32_t openingStamp_ = 0;
  int32_t patchOffset_ = 0;
  uint16_t bufferSize_ = PatchBufferSize;
  uint8_t stampMode_ = StampSystem;
  std::unique_ptr<uint8_t[]> buffer_;
  std::string name_;       // as opened, to find out whether it still leads to the file
  bool hostPath_ = false;  // name_ is a host path, not a DOS name
  int64_t fileSize_ = 0;   // as read at opening, and grown by stores past the end
  std::vector<KnownBytes> known_;
};

// The lowest index at which id occurs whole in data[0, n), or -1.
int32_t FindId(const uint8_t* data, int32_t n, const uint8_t* id, uint16_t idLength);
// The scans FindId chooses from, the widest this processor has: the same answers each, which
// tests check for every one the processor in hand can run.
enum class IdScan { Portable, Avx2, Avx512 };
bool IdScanAvailable(IdScan scan);
// FindId by that scan; -1 when the processor lacks it.
int32_t FindIdWith(IdScan scan, const uint8_t* data, int32_t n, const uint8_t* id,
                   uint16_t idLength);

}  // namespace patch
