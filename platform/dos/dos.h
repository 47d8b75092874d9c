// DOS file services on the host file system.
//
// DOS names (drive letter, '\' or '/', a current directory per drive, no letter case) are
// resolved on the host here and nowhere else; the layers above pass DOS names through
// unchanged and never touch the host file system. Each Dos object is one DOS machine with its
// own drives and current directories, so tests can run as many as they like in one process;
// the host's own current directory is never changed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "failure/fault.h"
#include "platform/dos/dos_codes.h"
#include "platform/dos/host_file_view.h"

namespace dos {

// What a DOS machine is made of. FromEnvironment fills it from DOSDRIVE_A..DOSDRIVE_Z,
// DOSBOX_CONF, DOSPATH, PATH, HOME, the host's current directory and the running executable.
// Without drives and without a configuration, C: is the host's current directory.
//
// The emulator's configuration files give drives, PATH and the current drive and directory;
// a drive in driveRoots and a dosPath override theirs. With a configuration the host's PATH
// is not used: the emulator's DOS sees only its own. Its current drive and directories count
// only when the host's current directory lies on no drive.
struct Setup {
  std::array<std::string, 26> driveRoots;    // host directory of each drive; empty: not mapped
  std::string hostCwd;                       // the host's current directory at start
  std::optional<std::string> dosPath;        // DOSPATH, used verbatim when set
  std::string hostPath;                      // the host's PATH
  std::string programHostPath;               // the running executable on the host, or empty
  std::vector<std::string> emulatorConfigs;  // the emulator's configuration files, in order
  std::string home;                          // what '~' stands for in them
  std::string xdgConfigHome;                 // where the emulators keep their own ones
  std::optional<std::string> variantName;    // DOSBOX_VARIANT: "0.74", "staging" or "x"
  // No drive and no configuration given: the configuration the emulator reads without -conf
  // from the current directory, when there is one that mounts a drive; else C: is that
  // directory.
  bool searchConfig = false;
  // Whether the machine is refused without a drive that is a host folder, or with the host's
  // current directory on no drive and no configuration to say where DOS stands: the
  // installers need one, --drives and --dir show what there is.
  bool needsDrive = true;
  static Setup FromEnvironment();
};

// The DOS world as the machine started it, for the user to see.
struct DosWorld {
  std::vector<std::string> configFiles;    // the emulator's configuration files read, in order
  std::string noConfig;                    // why none was read, when none was
  std::string variant;                     // "0.74", "staging" or "x"
  bool variantTold = false;                // named by DOSBOX_VARIANT or by the file itself
  std::array<std::string, 26> driveRoots;  // host folder (or image) of each drive; empty: none
  // What each drive mounted from a disk image is ("FAT16 hard disk"); empty for a folder.
  std::array<std::string, 26> driveImages;
  std::array<bool, 26> ownDrives{};     // the emulator's own, with no host folder (Z:)
  std::array<std::string, 26> leftOut;  // why a drive the configuration meant is not there
  std::string path;                     // the DOS PATH
  uint8_t currentDrive = 2;
  std::string currentDirectory;  // as GetCurrentDirectory gives it
};

// One entry of a DOS folder as the emulator lists it.
struct DosListed {
  std::string dosName;   // CP437
  std::string hostName;  // as the host has it
  bool isDirectory = false;
  // Whether the name opens it, or why not: a name of DOS's devices, a byte the emulator's DOS
  // refuses in a typed name, a second dot, or a name that opens another entry.
  enum Why { Opens, Device, Characters, Dots, Twin };
  Why why = Opens;
  bool listed = true;  // false where the emulator's find first/next leaves it out (it may open)
};

struct Version {
  uint8_t major;
  uint8_t minor;
};

struct Date {
  uint16_t year;
  uint8_t month;
  uint8_t day;
};

class Dos {
 public:
  // Refused when a configuration file cannot be read, or, when the setup needs a drive, no
  // drive is a host folder or none holds the host's current directory and no configuration
  // says where DOS stands (it stands on Z: then, unless its [autoexec] changes drive): the
  // fault's cause is the one-line reason, or, for a folder the host refused
  // (a drive's, or one on the way to the current directory), the host's cause with that
  // folder as hostPath and a drive's letter as dosName ("D:").
  static failure::Result<std::unique_ptr<Dos>> Start(const Setup& setup);
  // Lines to tell the user before the screen is taken: the drives left out, and why.
  const std::vector<std::string>& Notes() const;
  DosWorld World() const;
  // The entries of a DOS folder in the host's order. Not found: Kind::PathNotFound; a folder
  // that cannot be read to its end: Kind::Unreadable with the host's cause, never fewer
  // entries.
  failure::Result<std::vector<DosListed>> ListFolder(std::string_view name) const;
  // For a name that is not found: the first component of it that the host holds under a
  // long name, which DOS sees only under its short name.
  struct ShortNameSeen {
    std::string hostName;  // "Uploads_2024"
    std::string folder;    // the DOS folder that holds it, "C:\FILES" (CP437)
    std::string dosName;   // what DOS sees, "UPLOAD~1" (CP437)
  };
  std::optional<ShortNameSeen> ShortNameHint(std::string_view name) const;
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // Drives: 0 is A:, 2 is C:.
  uint8_t CurrentDrive() const;
  bool SelectDrive(uint8_t drive);  // false for a drive that is not mapped

  // The current directory of a drive (numbered as above: 0 is A:) without drive letter and
  // leading '\', as DOS gives it ("" at the root, "BBS\FILES" below). Kind::NotMounted for a
  // drive that is not mapped.
  failure::Result<std::string> CurrentDirectoryOf(uint8_t drive) const;
  // Changes the current directory of the drive the name names (or of the current drive);
  // does not select that drive. A name that is no directory: Kind::PathNotFound.
  failure::Status ChangeDirectory(std::string_view name);

  // The attributes; a name not there is Kind::NotFound or Kind::PathNotFound, a folder on
  // its way that cannot be read Kind::Unreadable.
  failure::Result<uint8_t> GetAttributes(std::string_view name) const;

  // Every file service below gives its fault with the DOS code a DOS program would get
  // (dosCode), what the host said and of which host file, or the DOS name that leads to none.

  // Opens an existing file, for reading and writing or, with Access::ReadOnly, for reading
  // only, and gives its handle. Opened for writing, a read-only file gives ErrAccessDenied
  // (Kind::ReadOnly) even when the host would allow the write; a directory gives it either way.
  failure::Result<int> Open(std::string_view name, Access access = Access::ReadWrite);
  // The same for a file the user named by its host path, which need not lie on a drive.
  failure::Result<int> OpenHostPath(const std::string& hostPath, Access access = Access::ReadWrite);
  // The count read or written: fewer than count at the end of the file, or on a full disk.
  failure::Result<uint32_t> Read(int handle, uint8_t* buffer, uint32_t count);
  failure::Result<uint32_t> Write(int handle, const uint8_t* buffer, uint32_t count);
  failure::Status Seek(int handle, int64_t offset);  // from the start of the file
  // Writes count bytes at offset in one positioned write, gives the file the time of the
  // change (the close's time, as the close follows) and flushes both to the disk at once. When
  // not all of them get there (an error, a full disk, a file-size limit, a failed flush), the
  // bytes that stood there before are written back, the file is cut back to its length and
  // flushed, and its modification time is set back. The fault's cause says how far the write
  // got and how that went: "...; nothing written", "...; the old bytes are back", or which
  // bytes may be damaged. A full disk is Kind::DiskFull with NoDosError, a short count in DOS.
  failure::Status WriteAt(int handle, int64_t offset, const uint8_t* buffer, uint32_t count);
  // Seek and Read in one host call, for reading at an offset (the search, the check before a
  // store); the position stays.
  failure::Result<uint32_t> ReadAt(int handle, int64_t offset, uint8_t* buffer, uint32_t count);
  // A view of the first size bytes of the open file, to search a large one without copying
  // it; null where the host gives none (the caller reads instead).
  std::unique_ptr<HostFileView> ViewOf(int handle, int64_t size);
  failure::Result<int64_t> FileSize(int handle);
  // The file's modification time in the packed DOS form, date in the high 16 bits.
  failure::Result<uint32_t> GetFileStamp(int handle);
  failure::Status SetFileStamp(int handle, uint32_t packed);
  // An exclusive lock on the open file (a shared one on a file opened for reading only), taken
  // without waiting and held until it is closed: while one program has it, another that asks
  // gets ErrSharingViolation (Kind::Locked), as under SHARE.
  // On a file system that has no locks it succeeds without one.
  failure::Status Lock(int handle);
  // Success when the name still leads to the very file open under the handle (the same host
  // file, not one put in its place) and DOS would still let it be written; Kind::ReadOnly
  // (ErrAccessDenied) when it has become read-only, Kind::Changed (ErrFileNotFound) when the
  // name leads to no file or another one.
  failure::Status CheckStillNamed(int handle, std::string_view name);
  // The same for a file opened by its host path: whether that path still leads to it.
  failure::Status CheckStillAtHostPath(int handle);
  // Whether the file open under the handle is the running program's own executable.
  bool IsRunningProgram(int handle);
  // The host file open under the handle, spelt as the host writes it (ShownHostPath), for the
  // user to read; empty for a handle not open.
  std::string HostPathOf(int handle) const;
  // A file written since its stamp was last set gets the date and time of the close, as in
  // DOS. A file written or stamped since its last flush is flushed first, so a failed
  // write-back is reported.
  failure::Status Close(int handle);

  Date Today() const;
  // The PATH of the DOS side: ';' between entries, DOS names.
  std::string PathVariable() const;
  // The DOS name of the running program, when it lies on a drive.
  std::optional<std::string> ProgramPath() const;
  Version GetVersion() const { return {5, 0}; }

 private:
  struct State;
  explicit Dos(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace dos
