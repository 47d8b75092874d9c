// The words the DOS file services and their helpers share: DOS error codes, access modes,
// file attributes. Apart from dos.h so that the helpers
// of the DOS machine (names, host files, lookups) need not include the machine itself.
#pragma once

#include <cstdint>

namespace dos {

// DOS error codes.
inline constexpr uint16_t ErrFileNotFound = 2;
inline constexpr uint16_t ErrPathNotFound = 3;
inline constexpr uint16_t ErrTooManyOpenFiles = 4;
inline constexpr uint16_t ErrAccessDenied = 5;
inline constexpr uint16_t ErrInvalidHandle = 6;
inline constexpr uint16_t ErrNotEnoughMemory = 8;
inline constexpr uint16_t ErrInvalidDrive = 15;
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

// A write the disk had no room for: DOS answers it with a short count and no error code, so
// its fault carries this in place of one.
inline constexpr uint16_t NoDosError = 0;

}  // namespace dos
