#include "platform/dos/dos_name.h"

#include "platform/cp437/codepage.h"
#include "platform/dos/dos.h"

namespace dos {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

ParsedName ParseDosName(std::string_view name, uint8_t currentDrive,
                        const std::array<Components, 26>& currentDirectories) {
  ParsedName parsed;
  parsed.drive = currentDrive;
  if (name.empty()) {
    parsed.error = ErrFileNotFound;
    return parsed;
  }
  if (name.size() >= 2 && name[1] == ':') {
    const uint8_t letter = cp437::UpperCase(static_cast<uint8_t>(name[0]));
    if (letter < 'A' || letter > 'Z') {
      parsed.error = ErrPathNotFound;
      return parsed;
    }
    parsed.drive = static_cast<uint8_t>(letter - 'A');
    name.remove_prefix(2);
  }

  const bool fromRoot = !name.empty() && IsSeparator(name.front());
  if (fromRoot) name.remove_prefix(1);
  // "C:\BBS\" names nothing in DOS, though "C:\" and "\" are the root.
  if (!name.empty() && IsSeparator(name.back())) {
    parsed.error = ErrPathNotFound;
    return parsed;
  }
  if (!fromRoot) parsed.components = currentDirectories[parsed.drive];

  while (!name.empty()) {
    size_t end = 0;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    const std::string_view component = name.substr(0, end);
    name.remove_prefix(end < name.size() ? end + 1 : end);
    if (component.empty()) {  // two separators in a row, as in C:\\BBS
      parsed.error = ErrPathNotFound;
      return parsed;
    }
    if (component == ".") continue;
    if (component == "..") {
      // Never above the root: DOS 5 refuses C:\..\X rather than staying at the root.
      if (parsed.components.empty()) {
        parsed.error = ErrPathNotFound;
        return parsed;
      }
      parsed.components.pop_back();
      continue;
    }
    parsed.components.emplace_back(component);
  }
  return parsed;
}

size_t FullNameLength(const Components& components, size_t count) {
  size_t length = 3;  // "C:\"
  for (size_t i = 0; i < count && i < components.size(); ++i) {
    length += components[i].size() + (i > 0 ? 1 : 0);
  }
  return length;
}

std::string ShownPath(const Components& components) {
  std::string path;
  for (const std::string& component : components) {
    if (!path.empty()) path += '\\';
    for (char c : component) {
      path += static_cast<char>(cp437::UpperCase(static_cast<uint8_t>(c)));
    }
  }
  return path;
}

std::string ShownDosName(uint8_t drive, const Components& components) {
  return std::string(1, static_cast<char>('A' + drive)) + ":\\" + ShownPath(components);
}

}  // namespace dos
