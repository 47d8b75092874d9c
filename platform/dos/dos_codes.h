// The words the DOS file services and their helpers share: DOS error codes, access modes,
// file attributes, and what the host said of a failure. Apart from dos.h so that the helpers
// of the DOS machine (names, host files, lookups) need not include the machine itself.
#pragma once

#include <cstdint>
#include <string>

namespace dos {

// DOS error codes.
inline constexpr uint16_t ErrFileNotFound = 2;
inline constexpr uint16_t ErrPathNotFound = 3;
inline constexpr uint16_t ErrTooManyOpenFiles = 4;
inline constexpr uint16_t ErrAccessDenied = 5;
inline constexpr uint16_t ErrInvalidHandle = 6;
inline constexpr uint16_t ErrNotEnoughMemory = 8;
inline constexpr uint16_t ErrSharingViolation = 32;  // another program holds the file locked
inline constexpr uint16_t ErrGeneralFailure = 31;

// How a file is opened: for reading and writing, as DOS access mode 2 (the dialog's
// write-back), or for reading only, mode 0 (a show, which leaves the file as it was and works
// on a read-only one too).
enum class Access : uint8_t { ReadWrite, ReadOnly };

// File attributes.
inline constexpr uint8_t AttrReadOnly = 0x01;
inline constexpr uint8_t AttrHidden = 0x02;
inline constexpr uint8_t AttrVolume = 0x08;
inline constexpr uint8_t AttrDirectory = 0x10;
inline constexpr uint8_t AttrArchive = 0x20;

// What the host said when a file service last failed, with the host file, for the one line
// on standard error that goes with a fatal end: the DOS codes are all a DOS program gets.
struct HostFailure {
  std::string path;            // the host file, or the DOS name when it leads to none
  std::string cause;           // "Permission denied", "File too large" ...
  std::string writeBackCause;  // after a write that could not be undone: why not

  // "host file: cause", the form of that line.
  std::string Text() const { return path + ": " + cause; }
};

// How a write that could not be completed left the file.
enum class WriteBack : uint8_t {
  None,    // nothing of it had reached the file
  Done,    // the old bytes, length and modification time are back
  Failed,  // they could not all be put back: the bytes at the offset may be damaged
};

}  // namespace dos
