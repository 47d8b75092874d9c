#include "settings/dos_path.h"

#include "platform/cp437/codepage.h"
#include "platform/dos/split_list.h"

namespace settings {

namespace {

// A name not there is no failure of the lookup; a folder that could not be read is.
template <typename T>
failure::Result<bool> Missing(failure::Result<T>& looked) {
  if (looked.fault().kind == failure::Kind::Unreadable) return looked.TakeFault();
  return false;
}

}  // namespace

failure::Result<bool> FileExists(dos::Dos& dos, std::string_view name) {
  if (name.empty()) return false;
  auto attributes = dos.GetAttributes(name);
  if (!attributes) return Missing(attributes);
  return (*attributes & (dos::AttrDirectory | dos::AttrVolume)) == 0;
}

std::string AppendBackslash(std::string_view directory, std::string_view name) {
  std::string joined(directory);
  if (!joined.empty() && joined.back() != ':' && joined.back() != '\\') joined += '\\';
  joined += name;
  return joined;
}

namespace {

// The directory part of the program's own path, cut where DOS programs cut it: at the last
// '\' or ':'. "C:\ZOV.EXE" gives "C:\", "C:\BBS\ZOV.EXE" gives "C:\BBS", "C:ZOV.EXE" gives "C:".
std::string OwnDirectory(std::string_view programPath) {
  const size_t cut = programPath.find_last_of("\\:");
  if (cut == std::string_view::npos) return "";
  if (cut == 0) return std::string(programPath.substr(0, 1));
  // The separator stays when it is the colon itself or the root's backslash: without the
  // backslash, C: would mean the current directory of that drive, not its root.
  if (programPath[cut] == ':' || programPath[cut - 1] == ':') {
    return std::string(programPath.substr(0, cut + 1));
  }
  return std::string(programPath.substr(0, cut));
}

}  // namespace

failure::Result<std::string> FindOnDosPath(dos::Dos& dos, std::string_view name) {
  failure::Fault notFound;
  notFound.kind = failure::Kind::NotFound;
  notFound.dosCode = dos::ErrFileNotFound;
  notFound.cause = "not found";
  notFound.dosName = std::string(name);
  if (name.empty()) return notFound;
  // Every candidate is tried; the first folder that could not be read says why none was
  // found, should none be.
  std::optional<failure::Fault> unread;
  auto found = [&](const std::string& candidate) {
    auto exists = FileExists(dos, candidate);
    if (!exists && !unread) unread = exists.TakeFault();
    return exists && *exists;
  };
  if (found(std::string(name))) return std::string(name);

  if (dos.GetVersion().major >= 3) {
    if (const auto own = dos.ProgramPath()) {
      const std::string candidate = AppendBackslash(OwnDirectory(*own), name);
      if (found(candidate)) return candidate;
    }
  }

  const std::string path = dos.PathVariable();
  for (const std::string_view entry : dos::SplitList(path, ';')) {
    if (entry.empty()) continue;
    const std::string candidate = AppendBackslash(entry, name);
    if (found(candidate)) return candidate;
  }
  if (unread) return std::move(*unread);
  return notFound;
}

std::string StripTrailingBackslash(std::string_view path) {
  std::string p(path.substr(0, 79));
  if (p.size() > 1 && p[p.size() - 2] == ':') return p;
  if (p == "\\") return p;
  if (!p.empty() && p.back() == '\\') p.pop_back();
  return p;
}

failure::Result<bool> DirectoryExists(dos::Dos& dos, std::string_view name) {
  const uint8_t firstDrive = dos.CurrentDrive();
  const auto current = dos.CurrentDirectoryOf(firstDrive);
  const std::string firstDirectory = current ? *current : "";

  int otherDrive = -1;
  std::string otherDirectory;
  if (name.size() >= 2 && name[1] == ':') {
    const uint8_t letter = cp437::UpperCase(static_cast<uint8_t>(name[0]));
    if (letter != 'A' + firstDrive) {
      if (letter < 'A' || letter > 'Z' || !dos.SelectDrive(static_cast<uint8_t>(letter - 'A'))) {
        return false;
      }
      otherDrive = letter - 'A';
      if (auto other = dos.CurrentDirectoryOf(static_cast<uint8_t>(otherDrive))) {
        otherDirectory = std::move(*other);
      }
    }
  }

  // A bare drive is there exactly when it could be selected.
  failure::Status changed;
  if (name.size() != 2 || name[1] != ':') changed = dos.ChangeDirectory(name.substr(0, 127));

  // Put back both drives' directories, then the drive that was current.
  auto rootOf = [](int drive) { return std::string(1, static_cast<char>('A' + drive)) + ":\\"; };
  if (otherDrive >= 0) (void)dos.ChangeDirectory(rootOf(otherDrive) + otherDirectory);
  (void)dos.ChangeDirectory(rootOf(firstDrive) + firstDirectory);
  dos.SelectDrive(firstDrive);
  if (!changed) return Missing(changed);
  return true;
}

}  // namespace settings
