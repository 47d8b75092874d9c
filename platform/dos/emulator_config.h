// The DOS world a DOS emulator's configuration sets up: the [autoexec] lines of its
// configuration files, run in order as the emulator runs them, give the drives (mount,
// mount -u, imgmount), the DOS PATH (path, set path=) and the current drive and directories
// (c:, cd). As in a batch file, %NAME% stands for the variable set so far; %%, the sections
// that end [autoexec], mount's -u and ~name follow the emulator's variant. Every other
// command, other sections and comments change nothing.
//
// Nothing is opened but the configuration files; a mounted folder is only checked to be one,
// and one that is not there is passed over with a note, as the emulator goes on without it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "failure/fault.h"
#include "platform/dos/emulator_variant.h"
#include "platform/dos/image_mount.h"

namespace dos {

// Z:, the emulator's own drive in all three, which holds its programs and no folder of ours.
inline constexpr uint8_t EmulatorDrive = 25;

struct EmulatorConfig {
  // Host folder of each drive mounted from a folder: absolute, '~' expanded, a relative one
  // taken from the folder of the configuration file that mounts it. Empty: not mounted so.
  std::array<std::string, 26> driveRoots;
  // Drives mounted from a disk image, and the imgmount line of each: its files absolute as a
  // folder's are, the [dos] ver of the configuration with it (DOSBox-X mounts FAT32 by it).
  std::array<bool, 26> imageDrives{};
  std::array<ImageMountLine, 26> imageMounts;
  // The emulator's own drives, which hold no host folder: Z: always, staging's Y: of its
  // resources while it is mounted.
  std::array<bool, 26> ownDrives{};
  // The DOS PATH: the emulator's own (Z:\ ...) until a line changes it.
  std::string path;
  // The drive selected last; none while the emulator is still on its own Z:.
  std::optional<uint8_t> currentDrive;
  // Each cd, in order, with the drive it changes; whether its folder exists is for the DOS
  // machine to find out.
  struct DirectoryChange {
    uint8_t drive;
    std::string directory;  // as typed after the drive, "\BBS" or "FILES"
  };
  std::vector<DirectoryChange> directoryChanges;
  // Why each drive the configuration meant is not there ("mounted from a disk image", a
  // folder that is missing); empty for the others.
  std::array<std::string, 26> leftOut;
  // "FILE:LINE: ..." for each mount passed over, to be told before the screen is taken.
  std::vector<std::string> notes;
  std::vector<std::string> filesRead;  // as opened, in order
};

// Reads the files in order into config, as the variant reads them. base is the folder a
// relative file name is taken from, home what '~' stands for. A file that cannot be read is
// its fault, the file as hostPath.
failure::Status ReadEmulatorConfig(const std::vector<std::string>& files, const std::string& base,
                                   const std::string& home, Variant variant,
                                   EmulatorConfig& config);

// The same for files read already: texts[i] is the text of the file names[i] names (as
// opened). Reads no file; a mounted folder is still checked to be one.
void ReadEmulatorConfigTexts(const std::vector<std::string>& names,
                             const std::vector<std::string>& texts, const std::string& home,
                             Variant variant, EmulatorConfig& config);

// A configuration file's name as it is opened: a relative one taken from base.
std::string ConfigPath(const std::string& file, const std::string& base);

}  // namespace dos
