#include "platform/dos/directory_view.h"

#include "platform/dos/folder_names.h"
#include "platform/dos/host_listing.h"

namespace dos {
namespace {

// One folder read and named as the emulator names it, or those of its entries that a lookup
// needs: the others, whose names cannot share a first byte with the name looked up, are only
// counted where they stand.
struct NamedFolder {
  explicit NamedFolder(const VariantNames& rules) : names(rules) {}
  std::vector<HostListed> entries;  // those named, in the host's order
  FolderNames names;
};

// FNV-1a, 32 bits.
uint32_t ShortHash(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (const char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  return hash;
}

// Whether a host name must be named for a lookup of names that begin with lead: one whose
// DOS name may begin with it, or with '~' (a short name that begins with it is equal to every
// name where the emulator numbers one), or may be a made-up name itself, as anything with a
// '~' may, which the others' plain names could meet.
bool MayLeadWith(std::string_view hostName, const VariantNames& rules, uint8_t lead) {
  const std::optional<uint8_t> byte = LeadByte(hostName, rules);
  return !byte || *byte == lead || *byte == '~' || hostName.find('~') != std::string_view::npos;
}

failure::Status ReadFolder(const std::string& hostDir, const VariantNames& rules,
                           std::optional<uint8_t> lead, NamedFolder& folder) {
  // DOSBox-X looks for a name in its list as read, unsorted, and sorts it once, unstably: where
  // each name lands depends on every other, so it is named whole.
  if (rules.sortsWhenRead) lead.reset();
  // The host's listing, the others in their places among those it lists.
  OtherNames others(rules);
  // In the host's order: the others, and those to name (lead 0) by a hash of the host name,
  // which tells one the host listing left out (a FIFO, a dangling link) from the next.
  struct Read {
    uint32_t hash;
    OtherNames::Other other;
  };
  std::vector<Read> read;
  auto listed = ListHostFolder(hostDir, [&](std::string_view hostName) {
    if (!lead || MayLeadWith(hostName, rules, *lead)) {
      read.push_back({ShortHash(hostName), {0, false}});
      return true;
    }
    read.push_back({0, others.Read(hostName)});  // plain ASCII: its own DOS bytes
    return false;
  });
  if (!listed) return listed.TakeFault();
  // The emulator's list holds the folder's "." and "..", which the host lists first; they
  // take places in its searches.
  for (const char* dots : {".", ".."}) {
    folder.names.Add(dots);
    folder.entries.push_back({dots, true});
  }
  std::string shown;
  auto next = listed->begin();
  for (const Read& item : read) {
    if (item.other.lead != 0) {
      folder.names.AddOther(item.other.lead, item.other.numbered);
      continue;
    }
    if (next == listed->end() || ShortHash(next->hostName) != item.hash) continue;
    if (HostNameBytes(next->hostName, rules, shown)) {
      folder.names.Add(shown);
      folder.entries.push_back(std::move(*next));
    }
    ++next;
  }
  folder.names.Sort();
  return failure::Status();
}

bool IsDots(const std::string& hostName) { return hostName == "." || hostName == ".."; }

ViewEntry EntryOf(const NamedFolder& folder, size_t i, const VariantNames& rules) {
  const HostListed& item = folder.entries[i];
  ViewEntry entry{folder.names.NameOf(i), item.hostName, item.isDirectory};
  const std::optional<size_t> opened = folder.names.Find(entry.dosName);
  entry.reachable = opened == i;
  entry.listed = opened.has_value() && (rules.listsDotNames || item.hostName.front() != '.');
  return entry;
}

}  // namespace

std::vector<std::string> DosNamesInListingOrder(const std::vector<std::string>& shown,
                                                Variant variant) {
  FolderNames names(NamesOf(variant));
  for (const std::string& name : shown) names.Add(name);
  std::vector<std::string> dosNames;
  for (size_t i = 0; i < names.Size(); ++i) dosNames.push_back(names.NameOf(i));
  return dosNames;
}

failure::Result<DirectoryView> ReadDirectoryView(const std::string& hostDir, Variant variant) {
  const VariantNames& rules = NamesOf(variant);
  NamedFolder folder(rules);
  if (auto read = ReadFolder(hostDir, rules, std::nullopt, folder); !read) {
    return read.TakeFault();
  }
  DirectoryView view;
  for (const uint32_t i : folder.names.ListingOrder()) {
    if (!IsDots(folder.entries[i].hostName)) view.entries.push_back(EntryOf(folder, i, rules));
  }
  return view;
}

failure::Result<std::optional<ViewEntry>> FindInDirectory(const std::string& hostDir,
                                                          std::string_view dosName,
                                                          Variant variant) {
  std::optional<ViewEntry> found;
  if (dosName.empty()) return found;
  const VariantNames& rules = NamesOf(variant);
  NamedFolder folder(rules);
  if (auto read = ReadFolder(hostDir, rules, static_cast<uint8_t>(dosName.front()), folder);
      !read) {
    return read.TakeFault();
  }
  if (const auto opened = folder.names.Find(std::string(dosName))) {
    if (!IsDots(folder.entries[*opened].hostName)) found = EntryOf(folder, *opened, rules);
    return found;
  }
  // A name the folder's list does not hold is handed to the host as it is, and opens a host
  // file of exactly that name (C++.TXT in DOSBox-X, which lists it as C__~1.TXT).
  std::string shown;
  for (const HostListed& item : folder.entries) {
    if (HostNameBytes(item.hostName, rules, shown) && shown == dosName) {
      found = ViewEntry{std::string(dosName), item.hostName, item.isDirectory};
      break;
    }
  }
  return found;
}

failure::Result<std::optional<ViewEntry>> FindHostName(const std::string& hostDir,
                                                       const std::string& hostName,
                                                       Variant variant) {
  const VariantNames& rules = NamesOf(variant);
  NamedFolder folder(rules);
  if (auto read = ReadFolder(hostDir, rules, LeadByte(hostName, rules), folder); !read) {
    return read.TakeFault();
  }
  std::optional<ViewEntry> found;
  for (size_t i = 0; i < folder.entries.size(); ++i) {
    if (folder.entries[i].hostName == hostName) {
      found = EntryOf(folder, i, rules);
      break;
    }
  }
  return found;
}

}  // namespace dos
