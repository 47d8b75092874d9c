#include "platform/dos/directory_view.h"

#include <algorithm>
#include <deque>

#include "platform/dos/folder_names.h"
#include "platform/dos/host_listing.h"

namespace dos {
namespace {

// One folder read and named as the emulator names it, or those of its entries that a lookup
// needs: the others, whose names cannot share a first byte with the name looked up, are only
// counted where they stand. The host names are kept end to end in blocks that never move, as
// a folder may hold many.
struct NamedFolder {
  explicit NamedFolder(const VariantNames& rules) : names(rules) {}
  FolderNames names;
  std::deque<std::string> blocks;
  std::deque<std::string_view> hostNames;  // those named, in the host's order
  std::vector<bool> directories;

  void Keep(std::string_view hostName, bool isDirectory) {
    constexpr size_t Block = 64 * 1024;
    if (blocks.empty() || blocks.back().size() + hostName.size() > blocks.back().capacity()) {
      blocks.emplace_back().reserve(std::max(Block, hostName.size()));
    }
    std::string& block = blocks.back();
    const size_t at = block.size();
    block += hostName;  // within its capacity: what is kept does not move
    hostNames.push_back(std::string_view(block).substr(at));
    directories.push_back(isDirectory);
  }
  std::string_view HostName(size_t i) const { return hostNames[i]; }
  size_t Size() const { return directories.size(); }
};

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
  // The emulator's list holds the folder's "." and "..", which the host lists first; they
  // take places in its searches.
  for (const char* dots : {".", ".."}) {
    folder.names.Add(dots);
    folder.Keep(dots, true);
  }
  OtherNames others(rules);
  std::string shown;
  return VisitHostFolder(
      hostDir,
      [&](std::string_view hostName) {
        if (!lead || MayLeadWith(hostName, rules, *lead)) return true;
        const OtherNames::Other other = others.Read(hostName);  // plain ASCII: its own bytes
        folder.names.AddOther(other.lead, other.numbered);
        return false;
      },
      [&](std::string_view hostName, bool isDirectory) {
        if (!HostNameBytes(hostName, rules, shown)) return;
        folder.names.Add(shown);
        folder.Keep(hostName, isDirectory);
      });
}

bool IsDots(std::string_view hostName) { return hostName == "." || hostName == ".."; }

// The entry as the view shows it, and which of the entries of its name that name opens.
ViewEntry EntryOf(const NamedFolder& folder, size_t i, const VariantNames& rules,
                  std::optional<size_t> opened) {
  ViewEntry entry{std::string(folder.names.NameOf(i)), std::string(folder.HostName(i)),
                  folder.directories[i]};
  entry.reachable = opened == i;
  entry.listed = opened.has_value() && (rules.listsDotNames || entry.hostName.front() != '.');
  return entry;
}

ViewEntry EntryOf(const NamedFolder& folder, size_t i, const VariantNames& rules) {
  return EntryOf(folder, i, rules, folder.names.Find(std::string(folder.names.NameOf(i))));
}

}  // namespace

std::vector<std::string> DosNamesInListingOrder(const std::vector<std::string>& shown,
                                                Variant variant) {
  FolderNames names(NamesOf(variant));
  for (const std::string& name : shown) names.Add(name);
  std::vector<std::string> dosNames;
  for (size_t i = 0; i < names.Size(); ++i) dosNames.emplace_back(names.NameOf(i));
  return dosNames;
}

failure::Result<DirectoryView> ReadDirectoryView(const std::string& hostDir, Variant variant) {
  const VariantNames& rules = NamesOf(variant);
  NamedFolder folder(rules);
  if (auto read = ReadFolder(hostDir, rules, std::nullopt, folder); !read) {
    return read.TakeFault();
  }
  DirectoryView view;
  const std::vector<uint32_t> order = folder.names.ListingOrder();
  for (const uint32_t i : order) {
    if (IsDots(folder.HostName(i))) continue;
    const auto opened = folder.names.Find(std::string(folder.names.NameOf(i)), order);
    view.entries.push_back(EntryOf(folder, i, rules, opened));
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
    if (!IsDots(folder.HostName(*opened))) found = EntryOf(folder, *opened, rules, opened);
    return found;
  }
  // A name the folder's list does not hold is handed to the host as it is, and opens a host
  // file of exactly that name (C++.TXT in DOSBox-X, which lists it as C__~1.TXT).
  std::string shown;
  for (size_t i = 0; i < folder.Size(); ++i) {
    if (HostNameBytes(folder.HostName(i), rules, shown) && shown == dosName) {
      found =
          ViewEntry{std::string(dosName), std::string(folder.HostName(i)), folder.directories[i]};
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
  for (size_t i = 0; i < folder.Size(); ++i) {
    if (folder.HostName(i) == hostName) {
      found = EntryOf(folder, i, rules);
      break;
    }
  }
  return found;
}

}  // namespace dos
