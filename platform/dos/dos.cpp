// The DOS machine: drives and their current directories, names resolved on the host, files.
#include "platform/dos/dos.h"

#include <ctime>

#include "platform/cp437/codepage.h"
#include "platform/dos/dos_name.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/host_file.h"
#include "platform/dos/host_lookup.h"

namespace dos {
namespace {

// A host name as one DOS component: CP437 can show it, and it holds nothing DOS reads as a
// separator or wildcard (a host "a\b" would come back as two names).
bool ComponentFromHost(const std::string& hostName, std::string& component) {
  return cp437::FromUtf8(hostName, component) &&
         component.find_first_of("\\*?") == std::string::npos;
}

}  // namespace

struct Dos::State {
  Setup setup;
  DriveMap drives;
  uint8_t currentDrive = 2;
  std::array<Components, 26> currentDirectories;
  HandleTable files;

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

  // The drive and DOS components of an existing host file or directory.
  bool DosPlaceOf(const std::string& hostPath, uint8_t& drive, Components& components) const {
    const auto canonical = CanonicalHostPath(hostPath, setup.hostCwd);
    std::vector<std::string> hostNames;
    if (!canonical || !drives.Locate(*canonical, drive, hostNames)) return false;
    components.clear();
    for (const std::string& hostName : hostNames) {
      std::string component;
      if (!ComponentFromHost(hostName, component)) return false;
      components.push_back(component);
    }
    return true;
  }
};

Dos::Dos(std::unique_ptr<State> state) : state_(std::move(state)) {}
Dos::~Dos() = default;

std::unique_ptr<Dos> Dos::Start(const Setup& setup, std::string& error) {
  auto state = std::make_unique<State>();
  state->setup = setup;
  if (!state->drives.Build(setup.driveRoots, setup.hostCwd, error)) return nullptr;
  if (!state->drives.Any()) {
    error = "no DOS drive is mapped (set DOSDRIVE_C to a directory)";
    return nullptr;
  }
  const auto cwd = CanonicalHostPath(setup.hostCwd, "");
  if (!cwd) {
    error = "the current directory cannot be found on the host";
    return nullptr;
  }
  std::vector<std::string> hostNames;
  if (!state->drives.Locate(*cwd, state->currentDrive, hostNames)) {
    error = "the current directory " + setup.hostCwd +
            " lies on no DOS drive (map one with DOSDRIVE_C=directory)";
    return nullptr;
  }
  // The current directory is kept with the host's own letter case, so that a relative name
  // finds exactly this directory; it is shown in capitals, as DOS shows it.
  Components& components = state->currentDirectories[state->currentDrive];
  for (const std::string& hostName : hostNames) {
    std::string component;
    if (!ComponentFromHost(hostName, component)) {
      error = "the current directory " + setup.hostCwd + " has a name DOS cannot write";
      return nullptr;
    }
    components.push_back(component);
  }
  if (FullNameLength(components, components.size()) > MaxDirectoryName) {
    error = "the current directory " + setup.hostCwd + " is too long a path for DOS";
    return nullptr;
  }
  return std::unique_ptr<Dos>(new Dos(std::move(state)));
}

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
  if (entry.error != 0) return entry.error;
  if (entry.isDirectory) return ErrAccessDenied;
  if (!entry.ownerWritable && access == Access::ReadWrite) return ErrAccessDenied;
  return state_->files.Open(entry.hostPath, handle, access);
}

uint16_t Dos::OpenHostPath(const std::string& hostPath, int& handle, Access access) {
  return state_->files.Open(hostPath, handle, access);
}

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
  const std::string& hostPath = state_->setup.hostPath;
  size_t at = 0;
  while (at <= hostPath.size()) {
    size_t end = hostPath.find(':', at);
    if (end == std::string::npos) end = hostPath.size();
    const std::string entry = hostPath.substr(at, end - at);
    at = end + 1;
    uint8_t drive = 0;
    Components components;
    // Only what DOS can reach and write in its PATH: on a drive, short enough, no ';'.
    if (entry.empty() || !state_->DosPlaceOf(entry, drive, components)) continue;
    if (FullNameLength(components, components.size()) > MaxDirectoryName) continue;
    const std::string dosName = ShownDosName(drive, components);
    if (dosName.find(';') != std::string::npos) continue;
    if (!path.empty()) path += ';';
    path += dosName;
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

std::optional<std::string> Dos::HostName(std::string_view name) const {
  const HostEntry entry = state_->Resolve(name);
  if (entry.error != 0) return std::nullopt;
  return entry.hostPath;
}

}  // namespace dos
