#include "platform/dos/directory_view.h"

#include "platform/dos/folder_names.h"
#include "platform/dos/host_listing.h"

namespace dos {
namespace {

// Up to so many entries a folder is named whole for any lookup, so that the emulator's own
// searches are followed step by step; in a larger one only the entries that can share a first
// byte with the name looked up, and those that begin with '~', which the emulator's numbering
// takes as equal to every name.
constexpr size_t WholeFolder = 4096;

// One folder read and named as the emulator names it, or those of its entries that a lookup
// needs.
struct NamedFolder {
  explicit NamedFolder(const VariantNames& rules) : names(rules) {}
  std::vector<HostListed> entries;  // in the host's order, those DOS sees
  FolderNames names;
  size_t before = 0;  // entries left out whose names sort before the one looked up
  size_t total = 0;   // every entry, those left out too
};

bool MayLeadWith(std::string_view hostName, const VariantNames& rules, uint8_t lead,
                 bool& before) {
  const std::optional<uint8_t> byte = LeadByte(hostName, rules);
  before = byte && *byte < lead;
  return !byte || *byte == lead || *byte == '~';
}

uint16_t ReadFolder(const std::string& hostDir, const VariantNames& rules,
                    std::optional<uint8_t> lead, NamedFolder& folder) {
  std::vector<HostListed> listed;
  size_t seen = 0, outside = 0, outsideBefore = 0;
  const uint16_t error = ListHostFolder(
      hostDir,
      [&](std::string_view hostName) {
        if (!lead) return true;
        bool before = false;
        if (MayLeadWith(hostName, rules, *lead, before)) return true;
        ++outside;
        outsideBefore += before ? 1 : 0;
        return ++seen <= WholeFolder;
      },
      listed);
  if (error != 0) return error;
  const bool whole = !lead || seen <= WholeFolder;
  // The emulator's list holds the folder's "." and "..", which the host lists first; they
  // take places in its searches.
  for (const char* dots : {".", ".."}) {
    folder.names.Add(dots);
    folder.entries.push_back({dots, true});
  }
  std::string shown;
  for (HostListed& item : listed) {
    bool before = false;
    if (!whole && !MayLeadWith(item.hostName, rules, *lead, before)) continue;
    if (!HostNameBytes(item.hostName, rules, shown)) continue;
    folder.names.Add(shown);
    folder.entries.push_back(std::move(item));
  }
  folder.names.Sort();
  folder.total = folder.entries.size() + (whole ? 0 : outside);
  folder.before = whole ? 0 : outsideBefore;
  return 0;
}

bool IsDots(const std::string& hostName) { return hostName == "." || hostName == ".."; }

ViewEntry EntryOf(const NamedFolder& folder, size_t i, const VariantNames& rules) {
  const HostListed& item = folder.entries[i];
  ViewEntry entry{folder.names.NameOf(i), item.hostName, item.isDirectory};
  const std::optional<size_t> opened =
      folder.names.Find(entry.dosName, folder.before, folder.total);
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

uint16_t ReadDirectoryView(const std::string& hostDir, Variant variant, DirectoryView& view) {
  view.entries.clear();
  const VariantNames& rules = NamesOf(variant);
  NamedFolder folder(rules);
  const uint16_t error = ReadFolder(hostDir, rules, std::nullopt, folder);
  if (error != 0) return error;
  for (const uint32_t i : folder.names.ListingOrder()) {
    if (!IsDots(folder.entries[i].hostName)) view.entries.push_back(EntryOf(folder, i, rules));
  }
  return 0;
}

uint16_t FindInDirectory(const std::string& hostDir, std::string_view dosName, Variant variant,
                         std::optional<ViewEntry>& found) {
  found.reset();
  if (dosName.empty()) return 0;
  const VariantNames& rules = NamesOf(variant);
  NamedFolder folder(rules);
  const uint16_t error =
      ReadFolder(hostDir, rules, static_cast<uint8_t>(dosName.front()), folder);
  if (error != 0) return error;
  if (const auto opened = folder.names.Find(std::string(dosName), folder.before, folder.total)) {
    if (!IsDots(folder.entries[*opened].hostName)) found = EntryOf(folder, *opened, rules);
    return 0;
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
  return 0;
}

uint16_t FindHostName(const std::string& hostDir, const std::string& hostName, Variant variant,
                      std::optional<ViewEntry>& found) {
  found.reset();
  const VariantNames& rules = NamesOf(variant);
  NamedFolder folder(rules);
  const uint16_t error = ReadFolder(hostDir, rules, LeadByte(hostName, rules), folder);
  if (error != 0) return error;
  for (size_t i = 0; i < folder.entries.size(); ++i) {
    if (folder.entries[i].hostName == hostName) {
      found = EntryOf(folder, i, rules);
      break;
    }
  }
  return 0;
}

}  // namespace dos
