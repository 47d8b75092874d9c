#include "platform/dos/directory_view.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <unordered_map>
#include <unordered_set>

#include "platform/cp437/codepage.h"
#include "platform/dos/host_error.h"
#include "platform/dos/short_name.h"

namespace dos {
namespace {

// How DEL shows, and so how a host name writes it; the byte itself is taken as it stands, as
// the emulator takes it.
constexpr char32_t HouseGlyph = U'\u2302';
constexpr uint8_t Del = 0x7F;

struct Listed {
  std::string hostName;
  std::string shown;  // CP437, trailing dots dropped
  bool isDirectory;
};

// Only regular files and directories exist for DOS. d_type spares a stat for most entries;
// links and file systems that do not fill it in are asked.
bool Exists(const std::string& dir, const dirent& entry, bool& isDirectory) {
  if (entry.d_type == DT_REG || entry.d_type == DT_DIR) {
    isDirectory = entry.d_type == DT_DIR;
    return true;
  }
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat info;
  if (stat(JoinHostPath(dir, entry.d_name).c_str(), &info) != 0) return false;  // dangling
  isDirectory = S_ISDIR(info.st_mode);
  return S_ISDIR(info.st_mode) || S_ISREG(info.st_mode);
}

std::string WithoutTrailingDots(std::string name) {
  const size_t end = name.find_last_not_of('.');
  if (end != std::string::npos) name.erase(end + 1);
  return name;
}

}  // namespace

std::string JoinHostPath(const std::string& dir, const std::string& name) {
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

bool HostNameToCp437(std::string_view hostName, std::string& name) {
  return cp437::FromUtf8(hostName, name, [](char32_t ch) -> std::optional<uint8_t> {
    if (ch == HouseGlyph || ch == Del) return Del;
    return cp437::FromUnicode(ch);
  });
}

const ViewEntry* DirectoryView::FindDosName(std::string_view dosName) const {
  for (const ViewEntry& entry : entries) {
    if (entry.dosName == dosName) return &entry;
  }
  return nullptr;
}

const ViewEntry* DirectoryView::FindHostName(std::string_view hostName) const {
  for (const ViewEntry& entry : entries) {
    if (entry.hostName == hostName) return &entry;
  }
  return nullptr;
}

namespace {

// The entries DOS can see, in the host's listing order, of those whose host name wanted lets
// through; 0, or the DOS error of a directory that cannot be listed.
template <typename Wanted>
uint16_t ListDirectory(const std::string& hostDir, Wanted wanted, std::vector<Listed>& listed) {
  DIR* stream = opendir(hostDir.c_str());
  if (stream == nullptr) return DosErrorFromErrno(errno);
  while (const dirent* entry = readdir(stream)) {
    const std::string_view hostName = entry->d_name;
    if (hostName == "." || hostName == ".." || !wanted(hostName)) continue;
    Listed item{std::string(hostName), "", false};
    std::string cp437Name;
    if (!HostNameToCp437(hostName, cp437Name) || !Exists(hostDir, *entry, item.isDirectory)) {
      continue;
    }
    item.shown = WithoutTrailingDots(cp437Name);
    listed.push_back(std::move(item));
  }
  closedir(stream);
  return 0;
}

}  // namespace

uint16_t ReadDirectoryView(const std::string& hostDir, DirectoryView& view) {
  view.entries.clear();
  std::vector<Listed> listed;
  const uint16_t error = ListDirectory(hostDir, [](std::string_view) { return true; }, listed);
  if (error != 0) return error;
  // Sorted through pointers: moving the entries themselves would copy their short strings.
  std::vector<const Listed*> order;
  order.reserve(listed.size());
  for (const Listed& item : listed) order.push_back(&item);
  std::sort(order.begin(), order.end(),
            [](const Listed* a, const Listed* b) { return a->hostName < b->hostName; });

  // 8.3 names first: of each group of case twins, the one in capitals, else the first.
  std::unordered_map<std::string, size_t> owner;  // DOS name -> index into order
  for (size_t i = 0; i < order.size(); ++i) {
    if (!IsShortName(order[i]->shown)) continue;
    std::string dosName = UpperCased(order[i]->shown);
    const bool exact = order[i]->shown == dosName;
    const auto [it, fresh] = owner.emplace(std::move(dosName), i);
    if (!fresh && exact && order[it->second]->shown != it->first) it->second = i;
  }
  std::vector<std::string> dosNames(order.size());
  std::unordered_set<std::string> taken;
  for (const auto& [dosName, index] : owner) {
    dosNames[index] = dosName;
    taken.insert(dosName);
  }
  // Then the long names and the other twins, numbered in byte order of their host names.
  std::unordered_map<std::string, unsigned> nextNumber;  // by base and extension
  for (size_t i = 0; i < order.size(); ++i) {
    if (!dosNames[i].empty()) continue;
    const ShortStem stem = StemOf(order[i]->shown);
    unsigned& number = nextNumber.try_emplace(stem.base + "." + stem.extension, 1).first->second;
    while (taken.count(NumberedName(stem, number)) != 0) ++number;
    dosNames[i] = NumberedName(stem, number++);
    taken.insert(dosNames[i]);
  }
  view.entries.reserve(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    view.entries.push_back({std::move(dosNames[i]), order[i]->hostName, order[i]->isDirectory});
  }
  return 0;
}

uint16_t FindInDirectory(const std::string& hostDir, std::string_view dosName,
                         std::optional<ViewEntry>& found) {
  found.reset();
  if (dosName.find('~') != std::string_view::npos) {
    DirectoryView view;
    const uint16_t error = ReadDirectoryView(hostDir, view);
    if (error == 0) {
      if (const ViewEntry* entry = view.FindDosName(dosName)) found = *entry;
    }
    return error;
  }
  // Without '~' the name is no generated one: only the host names that are this 8.3 name in
  // some letter case can hold it. Those are passed over whose name is shorter, since UTF-8
  // takes at least a byte for each CP437 one, or whose first byte, a plain ASCII one, is
  // another letter.
  const auto first = static_cast<uint8_t>(dosName.empty() ? 0 : dosName.front());
  const auto mayBe = [&](std::string_view hostName) {
    const auto byte = static_cast<uint8_t>(hostName.front());
    return hostName.size() >= dosName.size() &&
           (byte >= 0x80 || first >= 0x80 || cp437::UpperCase(byte) == first);
  };
  std::vector<Listed> listed;
  const uint16_t error = ListDirectory(hostDir, mayBe, listed);
  if (error != 0) return error;
  // Of case twins, as in the whole view: the one in capitals, else the first in byte order.
  const Listed* owner = nullptr;
  for (const Listed& item : listed) {
    if (!IsShortName(item.shown) || UpperCased(item.shown) != dosName) continue;
    const bool exact = item.shown == dosName;
    const bool ownerExact = owner != nullptr && owner->shown == dosName;
    if (owner == nullptr || (exact && !ownerExact) ||
        (exact == ownerExact && item.hostName < owner->hostName)) {
      owner = &item;
    }
  }
  if (owner != nullptr) found = ViewEntry{std::string(dosName), owner->hostName, owner->isDirectory};
  return 0;
}

}  // namespace dos
