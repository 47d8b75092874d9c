/*
 * Reads the folders of a FAT image into decoded entries, each with its byte offset in the image.
 * Walk calls Read once per name to go down a path, and CheckNoOtherEntryIn calls it for each
 * folder it reaches from the root. Cluster 0 stands for the root throughout, whatever the FAT
 * type. Faults of the image and the table are passed up as they come.
 */
#include "platform/dos/fat_folder.h"

#include <deque>
#include <unordered_set>

#include "platform/dos/dos_codes.h"

namespace dos {

// False means the end entry was met, true that the bytes ran out first and the folder may go on in
// its next cluster. Deleted, long-name and label entries are kept, so callers must look at the
// kind. With at 4000h, the third entry is placed at 4040h.
bool FatFolders::Take(const std::vector<uint8_t>& bytes, uint64_t at,
                      std::vector<PlacedEntry>& entries) {
  for (size_t offset = 0; offset + FatEntryBytes <= bytes.size(); offset += FatEntryBytes) {
    FatEntry entry = DecodeFatEntry(bytes.data() + offset, layout_.type == FatType::Fat32);
    if (entry.kind == FatEntryKind::End) return false;
    entries.push_back({std::move(entry), at + offset});
  }
  return true;
}

failure::Result<std::vector<PlacedEntry>> FatFolders::Read(uint32_t cluster) {
  std::vector<PlacedEntry> entries;
  std::vector<uint8_t> bytes;
  // The FAT12 and FAT16 root is one fixed area with no chain to follow: 512 root entries make
  // 16384 bytes, read at once.
  if (cluster == 0 && layout_.type != FatType::Fat32) {
    bytes.resize(uint64_t{layout_.rootEntries} * FatEntryBytes);
    if (auto read = image_.Read(layout_.rootStart, bytes.data(), bytes.size()); !read)
      return read.TakeFault();
    Take(bytes, layout_.rootStart, entries);
    return entries;
  }
  bytes.resize(layout_.ClusterBytes());
  const uint64_t perCluster = layout_.ClusterBytes() / FatEntryBytes;
  uint64_t seen = 0;
  for (uint32_t at = cluster == 0 ? layout_.rootCluster : cluster; at != 0;) {
    // Counts whole clusters before reading them, 128 entries for one of 4096 bytes, so a chain
    // that loops back ends in a fault instead of growing entries forever.
    seen += perCluster;
    if (seen > MaxFolderEntries)
      return image_.Bad("the folder at cluster " + std::to_string(cluster) +
                        " never ends: more than " + std::to_string(MaxFolderEntries) + " entries");
    if (auto read = image_.Read(layout_.ClusterOffset(at), bytes.data(), bytes.size()); !read)
      return read.TakeFault();
    // The end entry closes the folder even where its chain has more clusters.
    if (!Take(bytes, layout_.ClusterOffset(at), entries)) break;
    auto next = table_.Follow(at);
    if (!next) return next.TakeFault();
    at = *next;
  }
  return entries;
}

// An empty list gives 0, the root. Names are compared exactly, so they must be spelled as
// DecodeFatEntry builds them.
failure::Result<uint32_t> FatFolders::Walk(const std::vector<std::string>& names) {
  uint32_t cluster = 0;
  for (const std::string& name : names) {
    auto entries = Read(cluster);
    if (!entries) return entries.TakeFault();
    // Points into entries, which lives for this round only; the cluster is copied out before it
    // goes.
    const PlacedEntry* folder = nullptr;
    for (const PlacedEntry& placed : *entries) {
      if (placed.entry.kind == FatEntryKind::File && (placed.entry.attributes & AttrDirectory) &&
          placed.entry.name == name) {
        folder = &placed;
        break;
      }
    }
    if (folder == nullptr) {
      return failure::Fault{failure::Kind::PathNotFound,
                            ErrPathNotFound,
                            failure::HostCall::None,
                            0,
                            "no such folder in the image",
                            image_.Path(),
                            name};
    }
    if (!layout_.ValidCluster(folder->entry.firstCluster))
      return image_.Bad("its folder " + name + " starts at cluster " +
                        std::to_string(folder->entry.firstCluster) + ", outside its clusters");
    cluster = folder->entry.firstCluster;
  }
  return cluster;
}

// Goes through the tree breadth first. where is the offset of the file's own entry, which rightly
// starts in clusters and is left out. With clusters 5, 6 and 9, another entry starting at 6 is a
// fault.
failure::Status FatFolders::CheckNoOtherEntryIn(const std::vector<uint32_t>& clusters,
                                                uint64_t where) {
  const std::unordered_set<uint32_t> taken(clusters.begin(), clusters.end());
  std::unordered_set<uint32_t> visited{0};
  std::deque<uint32_t> folders{0};
  while (!folders.empty()) {
    auto entries = Read(folders.front());
    folders.pop_front();
    if (!entries) return entries.TakeFault();
    for (const PlacedEntry& placed : *entries) {
      const FatEntry& entry = placed.entry;
      // Deleted entries can still hold old cluster numbers, and dot entries lead back to folders
      // already known.
      if (entry.kind != FatEntryKind::File) continue;
      if (placed.where != where && taken.count(entry.firstCluster) != 0)
        return image_.Bad(entry.name + " starts at cluster " + std::to_string(entry.firstCluster) +
                          ", inside the chain of the file stored into (cross-linked)");
      // insert succeeds once per cluster, so folders that point at each other are queued once and
      // the search ends. Unlike in Walk, a folder with an invalid cluster is passed over.
      if ((entry.attributes & AttrDirectory) && layout_.ValidCluster(entry.firstCluster) &&
          visited.insert(entry.firstCluster).second)
        folders.push_back(entry.firstCluster);
    }
  }
  return {};
}

}  // namespace dos
