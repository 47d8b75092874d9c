// The DOS machine: drives and their current directories, names resolved on the host, files.
#include "platform/dos/dos.h"

#include <algorithm>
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
#include "platform/dos/host_error.h"
#include "platform/dos/host_file.h"
#include "platform/dos/host_listing.h"
#include "platform/dos/host_lookup.h"
#include "platform/dos/host_path.h"
#include "platform/dos/image_drives.h"
#include "platform/dos/image_mount.h"
#include "platform/dos/short_name.h"
#include "platform/dos/split_list.h"

namespace dos {
namespace {

// A start refused for a reason of ours, told in those words alone.
failure::Fault Refused(failure::Kind kind, std::string why) {
  return RuleFault(kind, ErrGeneralFailure, std::move(why));
}

}  // namespace

struct Dos::State {
  Setup setup;
  DriveMap drives;
  uint8_t currentDrive = 2;
  std::array<Components, 26> currentDirectories;
  HandleTable files;
  ImageDrives images;
  std::vector<std::string> notes;

  bool DriveValid(uint8_t drive) const { return drives.Valid(drive) || images.Has(drive); }

  // The host file or folder a DOS name leads to, or why none: not there (with the DOS name
  // in the fault), or a folder on the way that the host could not read.
  failure::Result<HostEntry> Resolve(std::string_view name) const {
    auto parsedName = ParseDosName(name, currentDrive, currentDirectories, NamesOf(variant));
    if (!parsedName) {
      failure::Fault fault = parsedName.TakeFault();
      fault.dosName = std::string(name);
      return fault;
    }
    const ParsedName& parsed = *parsedName;
    failure::Result<HostEntry> entry =
        RuleFault(failure::Kind::PathNotFound, ErrPathNotFound, "not found");
    if (images.Has(parsed.drive)) {
      entry = images.LookUp(parsed.drive, parsed.components, variant);
    } else if (drives.Own(parsed.drive)) {
      // The emulator's own drive holds its programs, never ZOV.EXE or a folder of ours: its
      // root is there, nothing below it.
      if (parsed.components.empty()) {
        HostEntry root;
        root.isDirectory = true;
        entry = root;
      } else if (parsed.components.size() == 1) {
        entry = RuleFault(failure::Kind::NotFound, ErrFileNotFound, "not found");
      }
    } else if (drives.Valid(parsed.drive)) {  // DOS 5 answers a name on a missing drive so
      entry = LookUp(drives.Root(parsed.drive), parsed.components, variant);
    } else {
      entry =
          RuleFault(failure::Kind::PathNotFound, ErrPathNotFound,
                    std::string(1, static_cast<char>('A' + parsed.drive)) + ": is no DOS drive");
    }
    if (!entry) {
      failure::Fault fault = entry.TakeFault();
      fault.dosName = std::string(name);
      return fault;
    }
    entry->drive = parsed.drive;
    return entry;
  }

  // The drive and DOS names of an existing host file or directory, as DOS would write them.
  bool DosPlaceOf(const std::string& hostPath, uint8_t& drive, Components& components) const {
    const auto canonical = CanonicalHostPath(hostPath, setup.hostCwd);
    std::vector<std::string> hostNames;
    if (!canonical || !drives.Locate(*canonical, drive, hostNames)) return false;
    auto names = DosNamesOf(drives.Root(drive), hostNames, variant);
    if (!names) return false;
    components = std::move(*names);
    return true;
  }

  // The variant DOSBOX_VARIANT names, else the one that wrote the first configuration file,
  // else 0.74. A DOSBOX_VARIANT that names none is refused.
  failure::Status ChooseVariant(const std::vector<std::string>& configs) {
    if (setup.variantName) {
      const auto named = ParseVariant(*setup.variantName);
      if (!named) {
        return Refused(failure::Kind::General,
                       "DOSBOX_VARIANT: \"" + *setup.variantName +
                           "\" is no emulator known here (0.74, staging or x)");
      }
      variant = *named;
      world.variantTold = true;
      return {};
    }
    variant = Variant::Dosbox074;
    world.variantTold = false;
    if (configs.empty()) return {};
    // One that cannot be read is said when it is read for its drives.
    if (const auto text = ReadConfigFile(ConfigPath(configs.front(), setup.hostCwd))) {
      if (const auto written = VariantOfConfig(configs.front(), *text)) {
        variant = *written;
        world.variantTold = true;
      }
    }
    return {};
  }

  // Staging reads its primary configuration, then ./dosbox.conf, before any -conf file; a
  // file it has read already it passes over.
  std::vector<std::string> StagingConfigs(const std::vector<std::string>& given) const {
    const ConfigPlaces places{setup.hostCwd, setup.home, setup.xdgConfigHome};
    std::vector<std::string> configs, canonical;
    for (const std::string& file :
         {StagingPrimaryConfig(places), JoinHostPath(setup.hostCwd, "dosbox.conf")}) {
      const auto path = CanonicalHostPath(file, "");
      if (path && IsRegularFile(*path)) configs.push_back(file);
    }
    configs.insert(configs.end(), given.begin(), given.end());
    std::vector<std::string> once;
    for (const std::string& file : configs) {
      const auto path = CanonicalHostPath(file, setup.hostCwd);
      const std::string same = path ? *path : file;
      if (std::find(canonical.begin(), canonical.end(), same) != canonical.end()) continue;
      canonical.push_back(same);
      once.push_back(file);
    }
    return once;
  }

  // The sets of configuration files to try, in order: the -conf files (DOSBOX_CONF), or what
  // the variant named reads without -conf, or, with no variant named, each file one of the
  // emulators would read alone. searched tells whether they were looked for.
  std::vector<std::vector<std::string>> ConfigTries(bool& searched) const {
    const ConfigPlaces places{setup.hostCwd, setup.home, setup.xdgConfigHome};
    std::optional<Variant> named;
    if (setup.variantName) named = ParseVariant(*setup.variantName);
    searched = setup.emulatorConfigs.empty() && setup.searchConfig;
    if (!searched) return {setup.emulatorConfigs};
    if (named) return {DefaultConfigs(named, places)};
    std::vector<std::vector<std::string>> tries;
    for (const std::string& file : ConfigChoices(places)) tries.push_back({file});
    return tries;
  }

  // Reads the first of the tries that counts into config: with no variant named, one that
  // mounts no drive (the file an emulator writes for itself at its first start) is passed
  // over; the emulator named reads its own even so, and has no drive C: then. Refused, with
  // the reason, when a file cannot be read.
  failure::Status ReadConfigTries(EmulatorConfig& config, bool& configured) {
    bool searched = false;
    std::vector<std::string> passedOver;
    for (std::vector<std::string> configs : ConfigTries(searched)) {
      // The emulator named, finding none of its files, writes one of its own with an empty
      // [autoexec] and starts from it.
      const bool ownDefault = configs.empty() && searched && setup.variantName;
      if (configs.empty() && !ownDefault) continue;
      if (failure::Status chosen = ChooseVariant(configs); !chosen) return chosen;
      if (ownDefault) {
        world.noConfig =
            "none found where the emulator looks without -conf: it starts from "
            "one it writes itself, which mounts no drive";
      }
      if (!searched && variant == Variant::Staging) configs = StagingConfigs(configs);
      config = EmulatorConfig();
      if (failure::Status read =
              ReadEmulatorConfig(configs, setup.hostCwd, setup.home, variant, config);
          !read) {
        return read;
      }
      bool mounts = false;
      for (size_t d = 0; d < 26; ++d) {
        mounts = mounts || !config.driveRoots[d].empty() || config.imageDrives[d] ||
                 !config.leftOut[d].empty();
      }
      configured = mounts || !searched || setup.variantName;
      if (configured) return {};
      passedOver.push_back(config.filesRead.front());
    }
    if (failure::Status chosen = ChooseVariant({}); !chosen) return chosen;
    config = EmulatorConfig();
    world.noConfig = setup.searchConfig ? "none found where the emulator looks without -conf"
                                        : "drives given by DOSDRIVE_x";
    if (!passedOver.empty()) {
      world.noConfig = "found ";
      for (const std::string& file : passedOver) {
        world.noConfig += (file == passedOver.front() ? "" : ", ") + file;
      }
      world.noConfig +=
          passedOver.size() == 1 ? ", which mounts no drive" : ", which mount no drive";
    }
    return {};
  }

  // Drives and PATH of the emulator's configuration where the setup gives none of its own.
  // Refused, with the reason, when the configuration cannot be read.
  failure::Status TakeEmulatorConfig(std::array<std::string, 26>& roots, EmulatorConfig& config,
                                     bool& configured) {
    configured = false;
    if (failure::Status read = ReadConfigTries(config, configured); !read) return read;
    if (!configured) return {};
    world.configFiles = config.filesRead;
    world.leftOut = config.leftOut;
    notes = config.notes;
    for (size_t d = 0; d < roots.size(); ++d) {
      if (!roots[d].empty()) {
        world.leftOut[d].clear();
        continue;
      }
      roots[d] = config.driveRoots[d];
      if (config.imageDrives[d]) MountImageDrive(static_cast<uint8_t>(d), config.imageMounts[d]);
    }
    if (!setup.dosPath) setup.dosPath = config.path;
    return {};
  }

  // The current directory as DOS names it, so that a relative name finds exactly this one.
  failure::Status PlaceCurrentDirectory(uint8_t drive, const std::vector<std::string>& hostNames) {
    currentDrive = drive;
    auto names = DosNamesOf(drives.Root(drive), hostNames, variant);
    if (!names && names.fault().kind == failure::Kind::Unreadable) {
      failure::Fault unread = names.TakeFault();
      unread.cause = "cannot be read, so the current directory " + setup.hostCwd +
                     " has no DOS name: " + unread.cause;
      return unread;
    }
    if (!names) {
      return Refused(failure::Kind::NotFound,
                     "the current directory " + setup.hostCwd + " has a name DOS cannot write");
    }
    if (FullNameLength(*names, names->size()) > MaxDirectoryName) {
      return Refused(failure::Kind::TooLong,
                     "the current directory " + setup.hostCwd + " is too long a path for DOS");
    }
    currentDirectories[drive] = std::move(*names);
    return {};
  }

  // The volume the emulator mounts for the imgmount line, or the one line that says why it
  // mounts none, and the drive left out.
  void MountImageDrive(uint8_t drive, const ImageMountLine& line) {
    auto volume = MountImage(line, variant);
    const std::string letter = std::string(1, static_cast<char>('A' + drive)) + ":";
    if (volume) {
      images.Mount(drive, std::move(*volume));
      world.leftOut[drive].clear();
      return;
    }
    const failure::Fault& fault = volume.fault();
    const std::string image = line.files.empty() ? std::string() : line.files.front();
    world.leftOut[drive] = "image " + image + ": " + fault.cause;
    notes.push_back(line.place + ": imgmount " + letter + " " + image + ": " + fault.cause +
                    "; the emulator mounts no drive " + letter + " there");
  }

  Variant variant = Variant::Dosbox074;
  DosWorld world;
};

namespace {

// What DOS answers for a folder that is not one, whatever the lookup met on the way: path not
// found. A folder on the way that could not be read stays that, with the host's cause.
failure::Fault NoFolder(failure::Fault fault) {
  fault.dosCode = ErrPathNotFound;
  if (fault.kind != failure::Kind::Unreadable) fault.kind = failure::Kind::PathNotFound;
  return fault;
}

}  // namespace

Dos::Dos(std::unique_ptr<State> state) : state_(std::move(state)) {}
Dos::~Dos() = default;

failure::Result<std::unique_ptr<Dos>> Dos::Start(const Setup& setup) {
  auto state = std::make_unique<State>();
  state->setup = setup;
  std::array<std::string, 26> roots = setup.driveRoots;
  EmulatorConfig config;
  bool configured = false;
  if (failure::Status taken = state->TakeEmulatorConfig(roots, config, configured); !taken) {
    return taken.TakeFault();
  }
  // Without drives of its own, the directory we were started in is drive C:, as a plain DOS
  // box has it.
  if (!configured && setup.searchConfig) roots[2] = setup.hostCwd;
  if (failure::Status built = state->drives.Build(roots, setup.hostCwd); !built) {
    return built.TakeFault();
  }
  // Z: is the emulator's own drive in all three, whatever the configuration.
  std::array<bool, 26> own = config.ownDrives;
  own[EmulatorDrive] = true;
  state->drives.SetOwn(own);
  bool images = false;
  for (uint8_t d = 0; d < 26; ++d) images = images || state->images.Has(d);
  if (!state->drives.Any() && !images && setup.needsDrive) {
    return Refused(failure::Kind::NotMounted,
                   "no DOS drive is mapped (set DOSDRIVE_C to a directory)");
  }
  const auto cwd = CanonicalHostPath(setup.hostCwd, "");
  std::vector<std::string> hostNames;
  uint8_t cwdDrive = 0;
  if (cwd && state->drives.Locate(*cwd, cwdDrive, hostNames)) {
    if (failure::Status placed = state->PlaceCurrentDirectory(cwdDrive, hostNames); !placed) {
      return placed.TakeFault();
    }
    return std::unique_ptr<Dos>(new Dos(std::move(state)));
  }
  // Where the emulator's own start-up leaves DOS: on its own Z: unless the autoexec changes
  // drive. Without a configuration there is no start-up to follow, and only --drives and
  // --dir go on, from Z:.
  const uint8_t drive = configured ? config.currentDrive.value_or(EmulatorDrive) : EmulatorDrive;
  if (setup.needsDrive && (!configured || !state->DriveValid(drive))) {
    return Refused(failure::Kind::NotMounted,
                   !cwd ? "the current directory cannot be found on the host"
                        : "the current directory " + setup.hostCwd + " lies on no DOS drive" +
                              (configured ? " and the emulator's configuration leaves DOS on a "
                                            "drive that cannot be read here"
                                          : " (map one with DOSDRIVE_C=directory)"));
  }
  state->currentDrive = state->DriveValid(drive) ? drive : EmulatorDrive;
  // A cd to a folder that is not there changes nothing, as in DOS.
  std::unique_ptr<Dos> machine(new Dos(std::move(state)));
  for (const auto& change : config.directoryChanges) {
    (void)machine->ChangeDirectory(std::string(1, static_cast<char>('A' + change.drive)) + ":" +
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
    world.ownDrives[d] = state_->drives.Own(d);
    if (state_->images.Has(d)) {
      world.driveRoots[d] = state_->images.Volume(d).ImagePath();
      world.driveImages[d] = state_->images.Volume(d).Describe();
    }
  }
  world.path = PathVariable();
  world.currentDrive = state_->currentDrive;
  world.currentDirectory = ShownPath(state_->currentDirectories[state_->currentDrive]);
  return world;
}

namespace {

// Why a name a folder lists opens nothing there, if it does not.
DosListed::Why WhyNot(std::string_view dosName, bool reachable, Variant variant) {
  switch (TypedRefusal(dosName, NamesOf(variant))) {
    case Refusal::Device: return DosListed::Device;
    case Refusal::Characters: return DosListed::Characters;
    case Refusal::Dots: return DosListed::Dots;
    case Refusal::None: break;
  }
  return reachable ? DosListed::Opens : DosListed::Twin;
}

}  // namespace

failure::Result<std::vector<DosListed>> Dos::ListFolder(std::string_view name) const {
  auto folder = state_->Resolve(name);
  if (!folder) return NoFolder(folder.TakeFault());
  if (!folder->isDirectory) {
    return NoFolder(RuleFault(failure::Kind::PathNotFound, ErrPathNotFound, "not a directory",
                              folder->hostPath));
  }
  if (state_->drives.Own(folder->drive)) return std::vector<DosListed>{};  // nothing of ours
  std::vector<DosListed> entries;
  if (folder->onImage) {
    auto listed = state_->images.List(*folder, state_->variant);
    if (!listed) return listed.TakeFault();
    for (ImageListed& entry : *listed) {
      const bool isDirectory = (entry.entry.attributes & AttrDirectory) != 0;
      const DosListed::Why why =
          entry.opens ? DosListed::Opens : WhyNot(entry.entry.name, true, state_->variant);
      entries.push_back({std::move(entry.entry.name), {}, isDirectory, why});
    }
    return entries;
  }
  auto view = ReadDirectoryView(folder->hostPath, state_->variant);
  if (!view) return view.TakeFault();
  for (ViewEntry& entry : view->entries) {
    const DosListed::Why why = WhyNot(entry.dosName, entry.reachable, state_->variant);
    entries.push_back({std::move(entry.dosName), std::move(entry.hostName), entry.isDirectory, why,
                       entry.listed});
  }
  return entries;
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
    const auto folder = state_->Resolve(before);
    // An image holds its short names itself: no long name stands behind them.
    if (!folder || !folder->isDirectory || folder->onImage) return std::nullopt;
    const VariantNames& rules = NamesOf(state_->variant);
    if (typed != "." && typed != ".." && typed != CutToShortName(typed, rules)) {
      const auto view = ReadDirectoryView(folder->hostPath, state_->variant);
      if (!view) return std::nullopt;
      for (const ViewEntry& entry : view->entries) {
        std::string shown;
        if (!HostNameBytes(entry.hostName, rules, shown) || cp437::UpperCaseText(shown) != typed) {
          continue;
        }
        return ShortNameSeen{entry.hostName, ShownDosName(folder->drive, folder->matched),
                             entry.dosName};
      }
    }
    start = end;
  }
  return std::nullopt;
}

uint8_t Dos::CurrentDrive() const { return state_->currentDrive; }

bool Dos::SelectDrive(uint8_t drive) {
  if (!state_->DriveValid(drive)) return false;
  state_->currentDrive = drive;
  return true;
}

failure::Result<std::string> Dos::CurrentDirectoryOf(uint8_t which) const {
  if (!state_->DriveValid(which)) {
    return RuleFault(failure::Kind::NotMounted, ErrInvalidDrive, "no such drive");
  }
  return ShownPath(state_->currentDirectories[which]);
}

failure::Status Dos::ChangeDirectory(std::string_view name) {
  auto entry = state_->Resolve(name);
  if (!entry) return NoFolder(entry.TakeFault());
  if (!entry->isDirectory) {
    failure::Fault fault =
        RuleFault(failure::Kind::PathNotFound, ErrPathNotFound, "not a directory", entry->hostPath);
    fault.dosName = std::string(name);
    return fault;
  }
  state_->currentDirectories[entry->drive] = entry->matched;
  return {};
}

failure::Result<uint8_t> Dos::GetAttributes(std::string_view name) const {
  auto entry = state_->Resolve(name);
  if (!entry) return entry.TakeFault();
  if (entry->onImage) return ImageDrives::AttributesOf(*entry);
  if (entry->isDirectory) return AttrDirectory;
  uint8_t attributes = AttrArchive;
  if (!entry->ownerWritable) attributes |= AttrReadOnly;
  if (entry->dotName) attributes |= AttrHidden;
  return attributes;
}

failure::Result<int> Dos::Open(std::string_view name, Access access) {
  auto entry = state_->Resolve(name);
  if (!entry) return entry.TakeFault();
  failure::Result<int> opened =
      RuleFault(failure::Kind::AccessDenied, ErrAccessDenied, "a directory", entry->hostPath);
  if (entry->onImage) {
    opened = state_->images.Open(*entry, access);
  } else if (!entry->isDirectory && !entry->ownerWritable && access == Access::ReadWrite) {
    opened = RuleFault(failure::Kind::ReadOnly, ErrAccessDenied, ReadOnlyCause, entry->hostPath);
  } else if (!entry->isDirectory) {
    opened = state_->files.Open(entry->hostPath, access);
  }
  if (!opened) {
    failure::Fault fault = opened.TakeFault();
    fault.dosName = std::string(name);
    return fault;
  }
  return opened;
}

failure::Result<int> Dos::OpenHostPath(const std::string& hostPath, Access access) {
  return state_->files.Open(hostPath, access);
}

failure::Status Dos::WriteAt(int handle, int64_t offset, const uint8_t* buffer, uint32_t count) {
  if (ImageFiles::Owns(handle))
    return state_->images.Files().WriteAt(handle, offset, buffer, count);
  return state_->files.WriteAt(handle, offset, buffer, count);
}

failure::Status Dos::Lock(int handle) {
  if (ImageFiles::Owns(handle)) return state_->images.Files().Lock(handle);
  return state_->files.Lock(handle);
}

failure::Status Dos::CheckStillNamed(int handle, std::string_view name) {
  const auto entry = state_->Resolve(name);
  if (ImageFiles::Owns(handle)) return state_->images.CheckStillNamed(handle, entry);
  // A name that leads nowhere or to a directory now is as good as another file.
  const std::string hostPath = entry && !entry->isDirectory ? entry->hostPath : "";
  return state_->files.CheckSameFile(handle, hostPath);
}

failure::Status Dos::CheckStillAtHostPath(int handle) {
  // A file of an image is never opened by a host path of its own.
  if (ImageFiles::Owns(handle)) return {};
  return state_->files.CheckSameFile(handle, state_->files.HostPath(handle));
}

bool Dos::IsRunningProgram(int handle) {
  const std::string& program = state_->setup.programHostPath;
  if (program.empty() || ImageFiles::Owns(handle)) return false;
  const failure::Status same = state_->files.CheckSameFile(handle, program);
  return same || same.fault().kind == failure::Kind::ReadOnly;
}

std::string Dos::HostPathOf(int handle) const {
  if (ImageFiles::Owns(handle)) return ShownHostPath(state_->images.Files().Describe(handle));
  return ShownHostPath(state_->files.HostPath(handle));
}

failure::Result<uint32_t> Dos::Read(int handle, uint8_t* buffer, uint32_t count) {
  if (ImageFiles::Owns(handle)) return state_->images.Files().Read(handle, buffer, count);
  return state_->files.Read(handle, buffer, count);
}

failure::Result<uint32_t> Dos::Write(int handle, const uint8_t* buffer, uint32_t count) {
  // A file of an image is written only in place, through WriteAt.
  if (ImageFiles::Owns(handle)) {
    return failure::Fault{failure::Kind::AccessDenied,
                          ErrAccessDenied,
                          failure::HostCall::None,
                          0,
                          "a file of a disk image is written in place only",
                          state_->images.Files().Describe(handle),
                          {}};
  }
  return state_->files.Write(handle, buffer, count);
}

failure::Result<uint32_t> Dos::ReadAt(int handle, int64_t offset, uint8_t* buffer, uint32_t count) {
  if (ImageFiles::Owns(handle)) return state_->images.Files().ReadAt(handle, offset, buffer, count);
  return state_->files.ReadAt(handle, offset, buffer, count);
}

std::unique_ptr<HostFileView> Dos::ViewOf(int handle, int64_t size) {
  if (ImageFiles::Owns(handle)) return nullptr;  // its bytes need not lie in one run
  return state_->files.View(handle, size);
}

failure::Status Dos::Seek(int handle, int64_t offset) {
  if (ImageFiles::Owns(handle)) return state_->images.Files().Seek(handle, offset);
  return state_->files.Seek(handle, offset);
}

failure::Result<int64_t> Dos::FileSize(int handle) {
  if (ImageFiles::Owns(handle)) return state_->images.Files().FileSize(handle);
  return state_->files.FileSize(handle);
}

failure::Result<uint32_t> Dos::GetFileStamp(int handle) {
  if (ImageFiles::Owns(handle)) return state_->images.Files().GetStamp(handle);
  return state_->files.GetStamp(handle);
}

failure::Status Dos::SetFileStamp(int handle, uint32_t packed) {
  if (ImageFiles::Owns(handle)) return state_->images.Files().SetStamp(handle, packed);
  return state_->files.SetStamp(handle, packed);
}

failure::Status Dos::Close(int handle) {
  if (ImageFiles::Owns(handle)) return state_->images.Files().Close(handle);
  return state_->files.Close(handle);
}

Date Dos::Today() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 give January 2024; tm_mday already
  // starts at 1.
  return Date{static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint8_t>(local.tm_mon + 1),
              static_cast<uint8_t>(local.tm_mday)};
}

std::string Dos::PathVariable() const {
  // A set PATH is returned as it stands, even when empty. Otherwise the host's is translated at
  // each call: with /home/u/dos as C:, the entries /usr/bin and /home/u/dos/bin give C:\BIN alone.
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
    // Order is kept and duplicates stay: two host entries leading to one folder give its DOS name
    // twice.
    path += ShownDosName(drive, components);
  }
  return path;
}

std::optional<std::string> Dos::ProgramPath() const {
  uint8_t drive = 0;
  Components components;
  // None when the setup names no program, or when it lies on no drive or under a name DOS cannot
  // see. No length limit is applied here, unlike in PathVariable.
  if (state_->setup.programHostPath.empty() ||
      !state_->DosPlaceOf(state_->setup.programHostPath, drive, components)) {
    return std::nullopt;
  }
  return ShownDosName(drive, components);
}

}  // namespace dos
