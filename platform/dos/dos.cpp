// The DOS machine: drives and their current directories, names resolved on the host, files.
#include "platform/dos/dos.h"

#include <ctime>

#include "platform/dos/dos_name.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/emulator_config.h"
#include "platform/dos/host_file.h"
#include "platform/dos/host_lookup.h"
#include "platform/dos/split_list.h"

namespace dos {

struct Dos::State {
  Setup setup;
  DriveMap drives;
  uint8_t currentDrive = 2;
  std::array<Components, 26> currentDirectories;
  HandleTable files;
  std::vector<std::string> notes;

  HostEntry Resolve(std::string_view name) const {
    const ParsedName parsed = ParseDosName(name, currentDrive, currentDirectories);
    HostEntry entry;
    if (parsed.error != 0) {
      entry.error = parsed.error;
    } else if (!drives.Valid(parsed.drive)) {
      entry.error = ErrPathNotFound;  // DOS 5 answers a name on a missing drive so
    } else {
      entry = LookUp(drives.Root(parsed.drive), parsed.components);
    }
    entry.drive = parsed.drive;
    return entry;
  }

  // The drive and DOS names of an existing host file or directory, as DOS would write them.
  bool DosPlaceOf(const std::string& hostPath, uint8_t& drive, Components& components) const {
    const auto canonical = CanonicalHostPath(hostPath, setup.hostCwd);
    std::vector<std::string> hostNames;
    return canonical && drives.Locate(*canonical, drive, hostNames) &&
           DosNamesOf(drives.Root(drive), hostNames, components);
  }

  // Drives and PATH of the emulator's configuration where the setup gives none of its own.
  bool TakeEmulatorConfig(std::array<std::string, 26>& roots, EmulatorConfig& config,
                          std::string& error) {
    if (!ReadEmulatorConfig(setup.emulatorConfigs, setup.hostCwd, setup.home, config, error)) {
      return false;
    }
    for (size_t d = 0; d < roots.size(); ++d) {
      if (!roots[d].empty()) continue;
      roots[d] = config.driveRoots[d];
      if (config.imageDrives[d]) {
        notes.push_back(std::string("drive ") + static_cast<char>('A' + d) +
                        ": is mounted from a disk image, which cannot be read here; "
                        "names on it are not found");
      }
    }
    if (!setup.dosPath) setup.dosPath = config.path;
    return true;
  }
};

Dos::Dos(std::unique_ptr<State> state) : state_(std::move(state)) {}
Dos::~Dos() = default;

std::unique_ptr<Dos> Dos::Start(const Setup& setup, std::string& error) {
  auto state = std::make_unique<State>();
  state->setup = setup;
  std::array<std::string, 26> roots = setup.driveRoots;
  EmulatorConfig config;
  const bool configured = !setup.emulatorConfigs.empty();
  if (configured && !state->TakeEmulatorConfig(roots, config, error)) return nullptr;
  if (!state->drives.Build(roots, setup.hostCwd, error)) return nullptr;
  if (!state->drives.Any()) {
    error = "no DOS drive is mapped (set DOSDRIVE_C to a directory)";
    return nullptr;
  }
  const auto cwd = CanonicalHostPath(setup.hostCwd, "");
  std::vector<std::string> hostNames;
  uint8_t cwdDrive = 0;
  if (cwd && state->drives.Locate(*cwd, cwdDrive, hostNames)) {
    // The current directory as DOS names it, so that a relative name finds exactly this one.
    state->currentDrive = cwdDrive;
    Components& components = state->currentDirectories[cwdDrive];
    if (!DosNamesOf(state->drives.Root(cwdDrive), hostNames, components)) {
      error = "the current directory " + setup.hostCwd + " has a name DOS cannot write";
      return nullptr;
    }
    if (FullNameLength(components, components.size()) > MaxDirectoryName) {
      error = "the current directory " + setup.hostCwd + " is too long a path for DOS";
      return nullptr;
    }
    return std::unique_ptr<Dos>(new Dos(std::move(state)));
  }
  if (!configured || !config.currentDrive || !state->drives.Valid(*config.currentDrive)) {
    error = !cwd ? "the current directory cannot be found on the host"
                 : "the current directory " + setup.hostCwd + " lies on no DOS drive" +
                       (configured ? " and the emulator's configuration changes to none"
                                   : " (map one with DOSDRIVE_C=directory)");
    return nullptr;
  }
  // Where the emulator's own start-up leaves DOS. A cd to a folder that is not there
  // changes nothing, as in DOS.
  state->currentDrive = *config.currentDrive;
  std::unique_ptr<Dos> machine(new Dos(std::move(state)));
  for (const auto& change : config.directoryChanges) {
    machine->ChangeDirectory(std::string(1, static_cast<char>('A' + change.drive)) + ":" +
                             change.directory);
  }
  return machine;
}

const std::vector<std::string>& Dos::Notes() const { return state_->notes; }

uint8_t Dos::CurrentDrive() const { return state_->currentDrive; }

bool Dos::DriveValid(uint8_t drive) const { return state_->drives.Valid(drive); }

bool Dos::SelectDrive(uint8_t drive) {
  if (!state_->drives.Valid(drive)) return false;
  state_->currentDrive = drive;
  return true;
}

bool Dos::GetCurrentDirectory(uint8_t drive, std::string& path) const {
  const uint8_t which = drive == 0 ? state_->currentDrive : static_cast<uint8_t>(drive - 1);
  if (!state_->drives.Valid(which)) return false;
  path = ShownPath(state_->currentDirectories[which]);
  return true;
}

uint16_t Dos::ChangeDirectory(std::string_view name) {
  const HostEntry entry = state_->Resolve(name);
  if (entry.error != 0 || !entry.isDirectory) return ErrPathNotFound;
  state_->currentDirectories[entry.drive] = entry.matched;
  return 0;
}

uint16_t Dos::GetAttributes(std::string_view name, uint8_t& attributes) const {
  const HostEntry entry = state_->Resolve(name);
  if (entry.error != 0) return entry.error;
  if (entry.isDirectory) {
    attributes = AttrDirectory;
  } else {
    attributes = AttrArchive;
    if (!entry.ownerWritable) attributes |= AttrReadOnly;
    if (entry.dotName) attributes |= AttrHidden;
  }
  return 0;
}

uint16_t Dos::Open(std::string_view name, int& handle, Access access) {
  const HostEntry entry = state_->Resolve(name);
  if (entry.error != 0) {
    state_->files.NoteFailure(std::string(name), "not found");
    return entry.error;
  }
  if (entry.isDirectory || (!entry.ownerWritable && access == Access::ReadWrite)) {
    state_->files.NoteFailure(entry.hostPath, entry.isDirectory ? "a directory" : ReadOnlyCause);
    return ErrAccessDenied;
  }
  return state_->files.Open(entry.hostPath, handle, access);
}

uint16_t Dos::OpenHostPath(const std::string& hostPath, int& handle, Access access) {
  return state_->files.Open(hostPath, handle, access);
}

uint16_t Dos::WriteAt(int handle, int64_t offset, const uint8_t* buffer, uint32_t count,
                      uint32_t& done, WriteBack& writeBack) {
  return state_->files.WriteAt(handle, offset, buffer, count, done, writeBack);
}

uint16_t Dos::Lock(int handle) { return state_->files.Lock(handle); }

uint16_t Dos::CheckStillNamed(int handle, std::string_view name) {
  const HostEntry entry = state_->Resolve(name);
  // A name that leads nowhere or to a directory now is as good as another file.
  const std::string hostPath = entry.error == 0 && !entry.isDirectory ? entry.hostPath : "";
  return state_->files.CheckSameFile(handle, hostPath);
}

uint16_t Dos::CheckStillAtHostPath(int handle) {
  return state_->files.CheckSameFile(handle, state_->files.HostPath(handle));
}

bool Dos::IsRunningProgram(int handle) {
  const std::string& program = state_->setup.programHostPath;
  if (program.empty()) return false;
  // Asked by the program, not by DOS: what the host said last stays what it said.
  const HostFailure said = state_->files.LastFailure();
  const uint16_t error = state_->files.CheckSameFile(handle, program);
  state_->files.NoteFailure(said.path, said.cause);
  return error == 0 || error == ErrAccessDenied;
}

std::string Dos::HostPathOf(int handle) const { return state_->files.HostPath(handle); }

const HostFailure& Dos::LastFailure() const { return state_->files.LastFailure(); }

uint16_t Dos::Read(int handle, uint8_t* buffer, uint32_t count, uint32_t& done) {
  return state_->files.Read(handle, buffer, count, done);
}

uint16_t Dos::Write(int handle, const uint8_t* buffer, uint32_t count, uint32_t& done) {
  return state_->files.Write(handle, buffer, count, done);
}

uint16_t Dos::ReadAt(int handle, int64_t offset, uint8_t* buffer, uint32_t count,
                     uint32_t& done) {
  return state_->files.ReadAt(handle, offset, buffer, count, done);
}

uint16_t Dos::Seek(int handle, int64_t offset) { return state_->files.Seek(handle, offset); }

uint16_t Dos::FileSize(int handle, int64_t& size) { return state_->files.FileSize(handle, size); }

uint16_t Dos::GetFileStamp(int handle, uint32_t& packed) {
  return state_->files.GetStamp(handle, packed);
}

uint16_t Dos::SetFileStamp(int handle, uint32_t packed) {
  return state_->files.SetStamp(handle, packed);
}

uint16_t Dos::Close(int handle) { return state_->files.Close(handle); }

Date Dos::Today() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Date{static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint8_t>(local.tm_mon + 1),
              static_cast<uint8_t>(local.tm_mday)};
}

std::string Dos::PathVariable() const {
  if (state_->setup.dosPath) return *state_->setup.dosPath;
  std::string path;
  for (const std::string_view entry : SplitList(state_->setup.hostPath, ':')) {
    uint8_t drive = 0;
    Components components;
    // Only what DOS can reach: on a drive and short enough. A DOS name never holds the ';'
    // between PATH entries.
    if (entry.empty() || !state_->DosPlaceOf(std::string(entry), drive, components)) continue;
    if (FullNameLength(components, components.size()) > MaxDirectoryName) continue;
    if (!path.empty()) path += ';';
    path += ShownDosName(drive, components);
  }
  return path;
}

std::optional<std::string> Dos::ProgramPath() const {
  uint8_t drive = 0;
  Components components;
  if (state_->setup.programHostPath.empty() ||
      !state_->DosPlaceOf(state_->setup.programHostPath, drive, components)) {
    return std::nullopt;
  }
  return ShownDosName(drive, components);
}


}  // namespace dos
