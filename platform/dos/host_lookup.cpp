#include "platform/dos/host_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>

#include "platform/cp437/codepage.h"
#include "platform/dos/dos.h"
#include "platform/dos/host_error.h"

namespace dos {
namespace {

struct Candidate {
  std::string hostName;
  std::string cp437Name;
  struct stat info;
};

bool SameLetters(const std::string& a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (cp437::UpperCase(static_cast<uint8_t>(a[i])) !=
        cp437::UpperCase(static_cast<uint8_t>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool HasWildcard(std::string_view name) {
  return name.find('*') != std::string_view::npos || name.find('?') != std::string_view::npos;
}

// The entry of dir that the component names, or none; error set when dir cannot be read.
std::optional<Candidate> MatchEntry(const std::string& dir, const std::string& component,
                                    uint16_t& error) {
  error = 0;
  // DOS searches with '*' and '?'; a name to open or test never matches through them.
  if (HasWildcard(component)) return std::nullopt;
  DIR* stream = opendir(dir.c_str());
  if (stream == nullptr) {
    error = DosErrorFromErrno(errno);
    return std::nullopt;
  }
  const uint8_t upperFirst = cp437::UpperCase(static_cast<uint8_t>(component.front()));
  std::optional<Candidate> best;
  bool bestExact = false;
  std::string cp437Name;
  while (const dirent* entry = readdir(stream)) {
    const std::string_view hostName = entry->d_name;
    // Cheap tests first: UTF-8 is never shorter than its CP437 form, and an ASCII first
    // letter must already match.
    if (hostName.size() < component.size() || hostName == "." || hostName == "..") continue;
    const auto first = static_cast<uint8_t>(hostName.front());
    if (first < 0x80 && cp437::UpperCase(first) != upperFirst) continue;
    if (!cp437::FromUtf8(hostName, cp437Name) || !SameLetters(cp437Name, component)) continue;
    const bool exact = cp437Name == component;
    if (best && (bestExact > exact || (bestExact == exact && best->hostName < hostName))) {
      continue;
    }
    struct stat info;
    const std::string name(hostName);
    if (stat(JoinHostPath(dir, name).c_str(), &info) != 0) continue;  // dangling, looping
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) continue;  // device, FIFO, socket
    best = Candidate{name, cp437Name, info};
    bestExact = exact;
  }
  closedir(stream);
  return best;
}

}  // namespace

std::string JoinHostPath(const std::string& dir, const std::string& name) {
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

HostEntry LookUp(const std::string& hostRoot, const Components& components) {
  HostEntry found;
  found.hostPath = hostRoot;
  found.isDirectory = true;
  if (components.empty()) return found;

  // Past DOS's limits nothing exists, whatever the host holds.
  const size_t count = components.size();
  if (FullNameLength(components, count - 1) > MaxDirectoryName) {
    found.error = ErrPathNotFound;
    return found;
  }
  if (FullNameLength(components, count) > MaxFileName) {
    found.error = ErrFileNotFound;
    return found;
  }

  for (size_t i = 0; i < count; ++i) {
    const bool last = i + 1 == count;
    uint16_t error = 0;
    const auto entry = MatchEntry(found.hostPath, components[i], error);
    if (!entry || (!last && !S_ISDIR(entry->info.st_mode))) {
      found.error = error != 0 ? error : last ? ErrFileNotFound : ErrPathNotFound;
      return found;
    }
    found.hostPath = JoinHostPath(found.hostPath, entry->hostName);
    found.matched.push_back(entry->cp437Name);
    if (last) {
      found.isDirectory = S_ISDIR(entry->info.st_mode);
      found.ownerWritable = (entry->info.st_mode & S_IWUSR) != 0;
      found.dotName = entry->hostName.front() == '.';
    }
  }
  if (found.isDirectory && FullNameLength(components, count) > MaxDirectoryName) {
    found.error = ErrFileNotFound;
  }
  return found;
}

}  // namespace dos
