// The DOS machine: drives and their current directories, names resolved on the host, files.
#include "platform/dos/dos.h"

#include <ctime>

#include "platform/cp437/codepage.h"
#include "platform/dos/config_host.h"
#include "platform/dos/config_search.h"
#include "platform/dos/directory_view.h"
#include "platform/dos/dos_name.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/emulator_config.h"
#include "platform/dos/environment_host.h"
#include "platform/dos/folder_names.h"
#include "platform/dos/host_file.h"
#include "platform/dos/host_lookup.h"
#include "platform/dos/short_name.h"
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
    const ParsedName parsed = ParseDosName(name, currentDrive, currentDirectories, NamesOf(variant));
    HostEntry entry;
    if (parsed.error != 0) {
      entry.error = parsed.error;
    } else if (!drives.Valid(parsed.drive)) {
      entry.error = ErrPathNotFound;  // DOS 5 answers a name on a missing drive so
    } else {
      entry = LookUp(drives.Root(parsed.drive), parsed.components, variant);
      NoteLookupFailure(entry);
    }
    entry.drive = parsed.drive;
    return entry;
  }

  // A folder on the way that the host could not read leaves the name neither there nor not
  // there: what the host said is kept for whoever must tell the two apart.
  void NoteLookupFailure(const HostEntry& entry) const {
    const char* cause = nullptr;
    switch (entry.error) {
      case 0:
      case ErrFileNotFound:
      case ErrPathNotFound: return;
      case ErrTooManyOpenFiles: cause = "Too many open files"; break;
      case ErrAccessDenied: cause = "Permission denied"; break;
      case ErrNotEnoughMemory: cause = "Cannot allocate memory"; break;
      default: cause = "cannot be read"; break;
    }
    lookupFailure = HostFailure{entry.hostPath, cause, {}};
  }
  mutable std::optional<HostFailure> lookupFailure;

  // The drive and DOS names of an existing host file or directory, as DOS would write them.
  bool DosPlaceOf(const std::string& hostPath, uint8_t& drive, Components& components) const {
    const auto canonical = CanonicalHostPath(hostPath, setup.hostCwd);
    std::vector<std::string> hostNames;
    return canonical && drives.Locate(*canonical, drive, hostNames) &&
           DosNamesOf(drives.Root(drive), hostNames, variant, components);
  }

  // The variant DOSBOX_VARIANT names, else the one that wrote the first configuration file,
  // else 0.74. False for a DOSBOX_VARIANT that names none.
  bool ChooseVariant(const std::vector<std::string>& configs, std::string& error) {
    if (setup.variantName) {
      const auto named = ParseVariant(*setup.variantName);
      if (!named) {
        error = "DOSBOX_VARIANT: \"" + *setup.variantName +
                "\" is no emulator known here (0.74, staging or x)";
        return false;
      }
      variant = *named;
      world.variantTold = true;
      return true;
    }
    std::string text, ignored;
    if (!configs.empty() &&
        ReadConfigFile(ConfigPath(configs.front(), setup.hostCwd), text, ignored)) {
      if (const auto written = VariantOfConfig(configs.front(), text)) {
        variant = *written;
        world.variantTold = true;
      }
    }
    return true;
  }

  // The configuration files to read, in order; searched tells whether they were looked for
  // where the emulator looks without -conf.
  std::vector<std::string> ConfigFiles(bool& searched, std::string& error) {
    const ConfigPlaces places{setup.hostCwd, setup.home, setup.xdgConfigHome};
    std::optional<Variant> named;
    if (setup.variantName) named = ParseVariant(*setup.variantName);
    std::vector<std::string> configs = setup.emulatorConfigs;
    searched = configs.empty() && setup.searchConfig;
    if (searched) configs = DefaultConfigs(named, places);
    if (!ChooseVariant(configs, error)) return {};
    // Staging reads its primary configuration before any -conf file.
    if (!searched && !configs.empty() && variant == Variant::Staging) {
      const std::string primary = StagingPrimaryConfig(places);
      const auto primaryPath = CanonicalHostPath(primary, "");
      bool given = false;
      for (const std::string& file : configs) {
        given = given || (primaryPath && CanonicalHostPath(file, setup.hostCwd) == primaryPath);
      }
      if (primaryPath && !given && IsRegularFile(*primaryPath))
        configs.insert(configs.begin(), primary);
    }
    return configs;
  }

  // Drives and PATH of the emulator's configuration where the setup gives none of its own.
  // False, with the reason, when the configuration cannot be read.
  bool TakeEmulatorConfig(std::array<std::string, 26>& roots, EmulatorConfig& config,
                          bool& configured, std::string& error) {
    bool searched = false;
    const std::vector<std::string> configs = ConfigFiles(searched, error);
    if (!error.empty()) return false;
    configured = !configs.empty();
    if (!configured) {
      world.noConfig = setup.searchConfig ? "none found where the emulator looks without -conf"
                                          : "drives given by DOSDRIVE_x";
      return true;
    }
    if (!ReadEmulatorConfig(configs, setup.hostCwd, setup.home, variant, config, error)) {
      return false;
    }
    bool mounts = false;
    for (size_t d = 0; d < roots.size(); ++d) {
      mounts = mounts || !config.driveRoots[d].empty() || config.imageDrives[d];
    }
    if (searched && !mounts) {
      // One the emulator wrote for itself, with nothing in its [autoexec]: as without it.
      world.noConfig = "found " + config.filesRead.front() + ", which mounts no drive";
      config = EmulatorConfig();
      configured = false;
      return true;
    }
    world.configFiles = config.filesRead;
    world.leftOut = config.leftOut;
    notes = config.notes;
    for (size_t d = 0; d < roots.size(); ++d) {
      if (!roots[d].empty()) {
        world.leftOut[d].clear();
        continue;
      }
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

  Variant variant = Variant::Dosbox074;
  DosWorld world;
};

Dos::Dos(std::unique_ptr<State> state) : state_(std::move(state)) {}
Dos::~Dos() = default;

std::unique_ptr<Dos> Dos::Start(const Setup& setup, std::string& error) {
  auto state = std::make_unique<State>();
  state->setup = setup;
  std::array<std::string, 26> roots = setup.driveRoots;
  EmulatorConfig config;
  bool configured = false;
  if (!state->TakeEmulatorConfig(roots, config, configured, error)) return nullptr;
  // Without drives of its own, the directory we were started in is drive C:, as a plain DOS
  // box has it.
  if (!configured && setup.searchConfig) roots[2] = setup.hostCwd;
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
    if (!DosNamesOf(state->drives.Root(cwdDrive), hostNames, state->variant, components)) {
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

DosWorld Dos::World() const {
  DosWorld world = state_->world;
  world.variant = VariantName(state_->variant);
  for (uint8_t d = 0; d < 26; ++d) {
    if (state_->drives.Valid(d)) world.driveRoots[d] = state_->drives.Root(d);
  }
  world.path = PathVariable();
  world.currentDrive = state_->currentDrive;
  world.currentDirectory = ShownPath(state_->currentDirectories[state_->currentDrive]);
  return world;
}

uint16_t Dos::ListFolder(std::string_view name, std::vector<DosListed>& entries) const {
  entries.clear();
  const HostEntry folder = state_->Resolve(name);
  if (folder.error != 0 || !folder.isDirectory) return ErrPathNotFound;
  DirectoryView view;
  if (const uint16_t error = ReadDirectoryView(folder.hostPath, state_->variant, view);
      error != 0) {
    return error;
  }
  for (ViewEntry& entry : view.entries) {
    const Refusal refusal = TypedRefusal(entry.dosName, NamesOf(state_->variant));
    const DosListed::Why why = refusal == Refusal::Device       ? DosListed::Device
                               : refusal == Refusal::Characters ? DosListed::Characters
                               : refusal == Refusal::Dots       ? DosListed::Dots
                               : !entry.reachable               ? DosListed::Twin
                                                                : DosListed::Opens;
    entries.push_back(
        {std::move(entry.dosName), std::move(entry.hostName), entry.isDirectory, why, entry.listed});
  }
  return 0;
}

std::optional<Dos::ShortNameSeen> Dos::ShortNameHint(std::string_view name) const {
  // Each component as typed, with where it starts, the drive's "X:" left in front.
  size_t start = name.size() >= 2 && name[1] == ':' ? 2 : 0;
  while (start < name.size()) {
    while (start < name.size() && (name[start] == '\\' || name[start] == '/')) ++start;
    size_t end = start;
    while (end < name.size() && name[end] != '\\' && name[end] != '/') ++end;
    if (end == start) break;
    const std::string typed = cp437::UpperCaseText(name.substr(start, end - start));
    // The folder before it, without the separator that would make it name nothing.
    std::string before(name.substr(0, start));
    const size_t kept = before.find_last_not_of("\\/");
    if (kept != std::string::npos && before[kept] != ':') before.erase(kept + 1);
    if (before.empty() || before.back() == ':') before += '.';
    const HostEntry folder = state_->Resolve(before);
    if (folder.error != 0 || !folder.isDirectory) return std::nullopt;
    const VariantNames& rules = NamesOf(state_->variant);
    if (typed != "." && typed != ".." && typed != CutToShortName(typed, rules)) {
      DirectoryView view;
      if (ReadDirectoryView(folder.hostPath, state_->variant, view) != 0) return std::nullopt;
      for (const ViewEntry& entry : view.entries) {
        std::string shown;
        if (!HostNameBytes(entry.hostName, rules, shown) || cp437::UpperCaseText(shown) != typed) {
          continue;
        }
        return ShortNameSeen{entry.hostName, ShownDosName(folder.drive, folder.matched),
                             entry.dosName};
      }
    }
    start = end;
  }
  return std::nullopt;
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

std::optional<HostFailure> Dos::TakeLookupFailure() {
  std::optional<HostFailure> taken;
  taken.swap(state_->lookupFailure);
  return taken;
}

uint16_t Dos::Read(int handle, uint8_t* buffer, uint32_t count, uint32_t& done) {
  return state_->files.Read(handle, buffer, count, done);
}

uint16_t Dos::Write(int handle, const uint8_t* buffer, uint32_t count, uint32_t& done) {
  return state_->files.Write(handle, buffer, count, done);
}

uint16_t Dos::ReadAt(int handle, int64_t offset, uint8_t* buffer, uint32_t count, uint32_t& done) {
  return state_->files.ReadAt(handle, offset, buffer, count, done);
}

std::unique_ptr<HostFileView> Dos::ViewOf(int handle, int64_t size) {
  return state_->files.View(handle, size);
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
  for (const std::string_view entry : SplitList(state_->setup.hostPath, HostListSeparator())) {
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
