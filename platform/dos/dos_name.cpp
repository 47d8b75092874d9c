#include "platform/dos/dos_name.h"

#include "platform/cp437/codepage.h"
#include "platform/dos/dos_codes.h"
#include "platform/dos/host_error.h"
#include "platform/dos/short_name.h"

namespace dos {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// What DOS answers for a name that can name nothing: no such file (the empty name), or no
// such path.
failure::Fault NamesNothing(uint16_t dosCode) {
  return RuleFault(
      dosCode == ErrFileNotFound ? failure::Kind::NotFound : failure::Kind::PathNotFound, dosCode,
      "not found");
}

}  // namespace

failure::Result<ParsedName> ParseDosName(std::string_view name, uint8_t currentDrive,
                                         const std::array<Components, 26>& currentDirectories,
                                         const VariantNames& rules) {
  ParsedName parsed;
  parsed.drive = currentDrive;
  if (name.empty()) return NamesNothing(ErrFileNotFound);
  if (name.size() >= 2 && name[1] == ':') {
    const uint8_t letter = cp437::UpperCase(static_cast<uint8_t>(name[0]));
    if (letter < 'A' || letter > 'Z') return NamesNothing(ErrPathNotFound);
    parsed.drive = static_cast<uint8_t>(letter - 'A');
    name.remove_prefix(2);
  }

  // 0.74 looks at every byte of the name before it cuts anything.
  if (!TypedNameTaken(name, rules)) return NamesNothing(ErrPathNotFound);
  const bool fromRoot = !name.empty() && IsSeparator(name.front());
  if (fromRoot) name.remove_prefix(1);
  // "C:\BBS\" names nothing in DOS, though "C:\" and "\" are the root.
  if (!name.empty() && IsSeparator(name.back())) return NamesNothing(ErrPathNotFound);
  if (!fromRoot) parsed.components = currentDirectories[parsed.drive];

  while (!name.empty()) {
    size_t end = 0;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    std::string_view component = name.substr(0, end);
    name.remove_prefix(end < name.size() ? end + 1 : end);
    // DOS pads names with blanks, so blanks at the end of a component are no part of it.
    const size_t lastByte = component.find_last_not_of(' ');
    component = component.substr(0, lastByte == std::string_view::npos ? 0 : lastByte + 1);
    // Two separators in a row, as in C:\\BBS.
    if (component.empty()) return NamesNothing(ErrPathNotFound);
    if (component == ".") continue;
    if (component == "..") {
      // Never above the root: DOS 5 refuses C:\..\X rather than staying at the root.
      if (parsed.components.empty()) return NamesNothing(ErrPathNotFound);
      parsed.components.pop_back();
      continue;
    }
    std::string cut = CutToShortName(component, rules);
    // staging looks at each component once it is cut.
    if (!TypedComponentTaken(cut, rules)) return NamesNothing(ErrPathNotFound);
    parsed.components.push_back(std::move(cut));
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
    path += component;
  }
  return path;
}

std::string ShownDosName(uint8_t drive, const Components& components) {
  return std::string(1, static_cast<char>('A' + drive)) + ":\\" + ShownPath(components);
}

}  // namespace dos
