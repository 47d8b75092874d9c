#include "settings/dos_path.h"

#include "platform/cp437/codepage.h"
#include "platform/dos/split_list.h"

namespace settings {

bool FileExists(dos::Dos& dos, std::string_view name) {
  if (name.empty()) return false;
  uint8_t attributes = 0;
  if (dos.GetAttributes(name, attributes) != 0) return false;
  return (attributes & (dos::AttrDirectory | dos::AttrVolume)) == 0;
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
  if (programPath[cut] == ':' || programPath[cut - 1] == ':') {
    return std::string(programPath.substr(0, cut + 1));
  }
  return std::string(programPath.substr(0, cut));
}

}  // namespace

bool FindOnDosPath(dos::Dos& dos, std::string_view name, std::string& fullName) {
  if (name.empty()) return false;
  fullName = std::string(name);
  if (FileExists(dos, name)) return true;

  if (dos.GetVersion().major >= 3) {
    if (const auto own = dos.ProgramPath()) {
      const std::string candidate = AppendBackslash(OwnDirectory(*own), name);
      if (FileExists(dos, candidate)) {
        fullName = candidate;
        return true;
      }
    }
  }

  const std::string path = dos.PathVariable();
  for (const std::string_view entry : dos::SplitList(path, ';')) {
    if (entry.empty()) continue;
    const std::string candidate = AppendBackslash(entry, name);
    if (FileExists(dos, candidate)) {
      fullName = candidate;
      return true;
    }
  }
  fullName = std::string(name);
  return false;
}

std::string StripTrailingBackslash(std::string_view path) {
  std::string p(path.substr(0, 79));
  if (p.size() > 1 && p[p.size() - 2] == ':') return p;
  if (p == "\\") return p;
  if (!p.empty() && p.back() == '\\') p.pop_back();
  return p;
}

bool DirectoryExists(dos::Dos& dos, std::string_view name) {
  const uint8_t firstDrive = dos.CurrentDrive();
  std::string firstDirectory;
  dos.GetCurrentDirectory(0, firstDirectory);

  int otherDrive = -1;
  std::string otherDirectory;
  if (name.size() >= 2 && name[1] == ':') {
    const uint8_t letter = cp437::UpperCase(static_cast<uint8_t>(name[0]));
    if (letter != 'A' + firstDrive) {
      if (letter < 'A' || letter > 'Z' || !dos.SelectDrive(static_cast<uint8_t>(letter - 'A'))) {
        return false;
      }
      otherDrive = letter - 'A';
      dos.GetCurrentDirectory(0, otherDirectory);
    }
  }

  // A bare drive is there exactly when it could be selected.
  const bool found =
      name.size() == 2 && name[1] == ':' ? true : dos.ChangeDirectory(name.substr(0, 127)) == 0;

  // Put back both drives' directories, then the drive that was current.
  auto rootOf = [](int drive) { return std::string(1, static_cast<char>('A' + drive)) + ":\\"; };
  if (otherDrive >= 0) dos.ChangeDirectory(rootOf(otherDrive) + otherDirectory);
  dos.ChangeDirectory(rootOf(firstDrive) + firstDirectory);
  dos.SelectDrive(firstDrive);
  return found;
}

}  // namespace settings
