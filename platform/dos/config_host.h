// What reading an emulator's configuration asks of the host: its files, whether a folder to
// mount is one, users' home folders. Kept apart so that the reading itself makes no host call.
#pragma once

#include <optional>
#include <string>

#include "failure/fault.h"
#include "platform/dos/host_file_io.h"

namespace dos {

// No configuration is this long; a device or a wrong file named by mistake is refused instead
// of filling the memory.
inline constexpr size_t MaxConfigFileSize = 1 << 20;

// The whole regular file, or its fault: the file as hostPath and the reason. Opened without
// waiting, so that a FIFO named by mistake is refused instead of hanging the start.
failure::Result<std::string> ReadConfigFile(const std::string& name);
// The end of every host's ReadConfigFile: reason is the host's error of a failed read, none
// when the whole text came; the text, or the fault of a failure or an over-long text.
failure::Result<std::string> ConfigReadOutcome(const std::string& name, std::string text,
                                               HostError reason);

// Empty when folder is an existing directory, else why not ("No such file or directory").
std::string FolderProblem(const std::string& folder);

// The home folder of the user with that login name; none when there is no such user.
std::optional<std::string> HomeOfUser(const std::string& user);

bool IsRegularFile(const std::string& path);

// The folders in which each emulator keeps the configuration it writes itself, from the
// user's home and configuration folders (ConfigPlaces): on POSIX ~/.dosbox for 0.74, and
// dosbox/ and dosbox-x/ of $XDG_CONFIG_HOME (~/.config); on Windows the folder DOSBox of
// %LOCALAPPDATA% for 0.74 and staging alike, and DOSBox-X there for DOSBox-X.
struct EmulatorFolders {
  std::string of074;
  std::string ofStaging;
  std::string ofX;
};
EmulatorFolders EmulatorConfigFolders(const std::string& home, const std::string& configHome);

// The user's configuration folder: $XDG_CONFIG_HOME on POSIX (empty: ~/.config), %LOCALAPPDATA%
// on Windows.
std::string HostConfigHome();

}  // namespace dos
