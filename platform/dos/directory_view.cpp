#include "platform/dos/directory_view.h"

#include <unordered_map>
#include <unordered_set>

#include "platform/cp437/codepage.h"
#include "platform/dos/host_listing.h"
#include "platform/dos/short_name.h"

namespace dos {
namespace {

// How DEL shows, and so how a host name writes it; the byte itself is taken as it stands, as
// the emulator takes it.
constexpr char32_t HouseGlyph = U'\u2302';
constexpr uint8_t Del = 0x7F;

std::string WithoutTrailingDots(std::string name) {
  const size_t end = name.find_last_not_of('.');
  if (end != std::string::npos) name.erase(end + 1);
  return name;
}

// The host's entries as DOS shows their names, in the host's order: those CP437 cannot write
// are not there.
struct Shown {
  std::vector<HostListed> entries;
  std::vector<std::string> names;  // CP437, trailing dots dropped
};

failure::Result<Shown> ListShown(const std::string& hostDir,
                                 const std::function<bool(std::string_view)>& wanted) {
  auto listed = ListHostFolder(hostDir, wanted);
  if (!listed) return listed.TakeFault();
  Shown shown;
  for (HostListed& item : *listed) {
    std::string name;
    if (!HostNameToCp437(item.hostName, name)) continue;
    shown.names.push_back(WithoutTrailingDots(std::move(name)));
    shown.entries.push_back(std::move(item));
  }
  return shown;
}

// Whether the stem of a host name's short name, or the name itself where it is an 8.3 name,
// may start with prefix: the bytes before its first dot, leading dots skipped and blanks and
// other bytes DOS forbids left out, compared upper-cased. A byte that is no ASCII could stand
// for anything, so it lets the name through.
bool StemMayStartWith(std::string_view hostName, std::string_view prefix, Variant variant) {
  size_t at = hostName.find_first_not_of('.');
  for (size_t matched = 0; matched < prefix.size(); ++at) {
    if (at >= hostName.size() || hostName[at] == '.') return false;
    const auto byte = static_cast<uint8_t>(hostName[at]);
    if (byte >= 0x80) return true;
    const uint8_t stemByte = StemByte(byte, variant);
    if (stemByte == 0) continue;
    if (stemByte != static_cast<uint8_t>(prefix[matched++])) return false;
  }
  return true;
}

// The entries of a folder that can share a counter, a name or a twin with names starting with
// prefix: their DOS names come out as in the whole folder, since no other entry changes
// them, and a folder of thousands is not all converted and numbered.
failure::Result<Shown> ListAlike(const std::string& hostDir, std::string_view prefix,
                                 Variant variant) {
  return ListShown(hostDir, [prefix, variant](std::string_view hostName) {
    return StemMayStartWith(hostName, prefix, variant);
  });
}

template <typename Named>
void NameInListingOrder(const std::vector<std::string>& shown, Variant variant, Named named);

failure::Result<DirectoryView> ReadAlike(const std::string& hostDir, std::string_view prefix,
                                         Variant variant) {
  auto listed = ListAlike(hostDir, prefix, variant);
  if (!listed) return listed.TakeFault();
  Shown& shown = *listed;
  DirectoryView view;
  view.entries.resize(shown.names.size());
  NameInListingOrder(shown.names, variant, [&](size_t i, std::string name, bool reachable) {
    view.entries[i] = {std::move(name), std::move(shown.entries[i].hostName),
                       shown.entries[i].isDirectory, reachable};
    return true;
  });
  return view;
}

}  // namespace

bool HostNameToCp437(std::string_view hostName, std::string& name) {
  // Most host names are plain ASCII, which CP437 writes byte for byte.
  bool plain = true;
  for (char c : hostName) plain = plain && c >= ' ' && static_cast<uint8_t>(c) <= Del;
  if (plain) {
    name.assign(hostName);
    return true;
  }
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

// Hands each entry's DOS name to named(index, name, reachable) until it returns false. The 8.3
// names first, so that a made-up name never takes one a host file holds; of case twins, the first
// the host lists. Then the long names and the other twins, in the host's order, one counter
// for each stem whatever the extension: Downloads.txt, downloads.zip, Downloads are
// DOWNLO~1.TXT, DOWNLO~2.ZIP, DOWNLO~3.
template <typename Named>
void NameInListingOrder(const std::vector<std::string>& shown, Variant variant, Named named) {
  std::vector<bool> plain(shown.size());
  std::unordered_set<std::string> taken;
  taken.reserve(shown.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    if (!IsShortName(shown[i], variant)) continue;
    std::string dosName = cp437::UpperCaseText(shown[i]);
    const bool first = taken.insert(dosName).second;
    // DOSBox-X makes no short name for a case twin: it lists it under the same name, which
    // opens the first (README, README, README in dir).
    if (!first && variant != Variant::X) continue;
    plain[i] = true;
    if (!named(i, std::move(dosName), first)) return;
  }
  std::unordered_map<std::string, unsigned> nextNumber;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (plain[i]) continue;
    const ShortStem stem = StemOf(shown[i], variant);
    unsigned& number = nextNumber.try_emplace(stem.base, 1).first->second;
    std::string dosName = NumberedName(stem, number++);
    while (taken.count(dosName) != 0) dosName = NumberedName(stem, number++);
    taken.insert(dosName);
    if (!named(i, std::move(dosName), true)) return;
  }
}

}  // namespace

std::vector<std::string> DosNamesInListingOrder(const std::vector<std::string>& shown,
                                                Variant variant) {
  std::vector<std::string> dosNames(shown.size());
  NameInListingOrder(shown, variant, [&](size_t i, std::string name, bool) {
    dosNames[i] = std::move(name);
    return true;
  });
  return dosNames;
}

failure::Result<DirectoryView> ReadDirectoryView(const std::string& hostDir, Variant variant) {
  return ReadAlike(hostDir, "", variant);
}

failure::Result<std::optional<ViewEntry>> FindHostName(const std::string& hostDir,
                                                       const std::string& hostName,
                                                       Variant variant) {
  // Its counter is shared with the stems that start as its own, and its twins too start so;
  // the first byte is all that is sure to stay in a name with a long number.
  std::string name, prefix;
  if (HostNameToCp437(hostName, name)) prefix = StemOf(name, variant).base.substr(0, 1);
  auto view = ReadAlike(hostDir, prefix, variant);
  if (!view) return view.TakeFault();
  std::optional<ViewEntry> found;
  if (const ViewEntry* entry = view->FindHostName(hostName)) found = *entry;
  return found;
}

failure::Result<std::optional<ViewEntry>> FindInDirectory(const std::string& hostDir,
                                                          std::string_view dosName,
                                                          Variant variant) {
  std::optional<ViewEntry> found;
  // A name the emulator's DOS refuses to take names nothing, whatever the folder lists.
  if (!DosCanOpen(dosName, variant)) return found;
  if (dosName.find('~') != std::string_view::npos) {
    // Only stems that start with what comes before the '~' can give the name, or take a
    // number on the way to it; and numbering stops at the entry that gets it.
    auto listed = ListAlike(hostDir, dosName.substr(0, dosName.find('~')), variant);
    if (!listed) return listed.TakeFault();
    const Shown& shown = *listed;
    NameInListingOrder(
        shown.names, variant, [&](size_t i, const std::string& name, bool reachable) {
          if (name != dosName || !reachable) return true;
          found = ViewEntry{name, shown.entries[i].hostName, shown.entries[i].isDirectory};
          return false;
        });
    return found;
  }
  // Without '~' the name is no generated one: only the host names that are this 8.3 name in
  // some letter case can hold it, and of those the first the host lists. Those are passed over
  // whose name is shorter, since UTF-8 takes at least a byte for each CP437 one, or whose first
  // byte, a plain ASCII one, is another letter.
  const auto first = static_cast<uint8_t>(dosName.empty() ? 0 : dosName.front());
  const auto mayBe = [&](std::string_view hostName) {
    const auto byte = static_cast<uint8_t>(hostName.front());
    return hostName.size() >= dosName.size() &&
           (byte >= 0x80 || first >= 0x80 || cp437::UpperCase(byte) == first);
  };
  auto listed = ListShown(hostDir, mayBe);
  if (!listed) return listed.TakeFault();
  const Shown& shown = *listed;
  for (size_t i = 0; i < shown.names.size(); ++i) {
    if (IsShortName(shown.names[i], variant) && cp437::UpperCaseText(shown.names[i]) == dosName) {
      found =
          ViewEntry{std::string(dosName), shown.entries[i].hostName, shown.entries[i].isDirectory};
      break;
    }
  }
  return found;
}

}  // namespace dos
