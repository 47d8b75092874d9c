#include "platform/dos/fat_table.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace dos {
namespace {

constexpr uint64_t BlockBytes = 4096;
// An even count of entries, so that a FAT12 block starts at a whole byte.
constexpr uint32_t ScanEntries = 16384;

// Where the entry of a cluster starts in the FAT, in bytes.
uint64_t EntryOffset(FatType type, uint32_t cluster) {
  switch (type) {
    case FatType::Fat12: return uint64_t{cluster} + cluster / 2;
    case FatType::Fat16: return uint64_t{cluster} * 2;
    case FatType::Fat32: return uint64_t{cluster} * 4;
  }
  return 0;
}

uint32_t EntryBytes(FatType type) { return type == FatType::Fat32 ? 4 : 2; }

// The value of a cluster's entry whose bytes start at p.
uint32_t Decode(FatType type, uint32_t cluster, const uint8_t* p) {
  const uint32_t low = uint32_t{p[0]} | uint32_t{p[1]} << 8;
  switch (type) {
    case FatType::Fat12: return cluster & 1 ? low >> 4 : low & 0xFFF;
    case FatType::Fat16: return low;
    case FatType::Fat32: return (low | (uint32_t{p[2]} | uint32_t{p[3]} << 8) << 16) & 0x0FFFFFFF;
  }
  return 0;
}

uint32_t BadMark(FatType type) {
  return type == FatType::Fat12 ? 0xFF7 : type == FatType::Fat16 ? 0xFFF7 : 0x0FFFFFF7;
}

}  // namespace

bool FatTable::IsEnd(uint32_t value) const { return value > BadMark(layout_.type); }

failure::Result<uint32_t> FatTable::ValueOf(uint32_t cluster) {
  const uint64_t at = EntryOffset(layout_.type, cluster);
  const uint32_t width = EntryBytes(layout_.type);
  if (block_.empty() || at < blockStart_ || at + width > blockStart_ + block_.size()) {
    // The FAT12 entry of an odd cluster can straddle two sectors: the block starts at the
    // entry and holds it whole.
    blockStart_ = at / BlockBytes * BlockBytes;
    if (at + width > blockStart_ + BlockBytes) blockStart_ = at;
    const uint64_t length = std::min<uint64_t>(BlockBytes, layout_.fatBytes - blockStart_);
    block_.assign(length, 0);
    if (auto read = image_.Read(layout_.fatStart + blockStart_, block_.data(), length); !read) {
      block_.clear();
      return read.TakeFault();
    }
  }
  return Decode(layout_.type, cluster, block_.data() + (at - blockStart_));
}

failure::Result<uint32_t> FatTable::Follow(uint32_t cluster) {
  auto value = ValueOf(cluster);
  if (!value) return value;
  if (IsEnd(*value)) return uint32_t{0};
  if (layout_.ValidCluster(*value)) return value;
  const std::string what = *value == 0                       ? "a free cluster"
                           : *value == BadMark(layout_.type) ? "a cluster marked bad"
                                                             : "cluster " + std::to_string(*value);
  return image_.Bad("the chain through cluster " + std::to_string(cluster) + " leads to " + what +
                    ", outside any chain");
}

failure::Result<std::vector<uint32_t>> FatTable::Clusters(uint32_t first, uint64_t count) {
  std::vector<uint32_t> chain;
  if (count == 0) return chain;
  // More clusters than the volume has cannot be one chain: the size that asks for them lies.
  if (count > layout_.clusterCount || !layout_.ValidCluster(first))
    return image_.Bad("a chain from cluster " + std::to_string(first) + " cannot hold " +
                      std::to_string(count) + " clusters");
  chain.reserve(count);
  for (uint32_t cluster = first; chain.size() < count;) {
    chain.push_back(cluster);
    if (chain.size() == count) break;
    auto next = Follow(cluster);
    if (!next) return next.TakeFault();
    if (*next == 0)
      return image_.Bad("the chain from cluster " + std::to_string(first) + " ends after " +
                        std::to_string(chain.size()) + " of its " + std::to_string(count) +
                        " clusters");
    cluster = *next;
  }
  std::vector<uint32_t> sorted = chain;
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
    return image_.Bad("the chain from cluster " + std::to_string(first) + " loops");
  return chain;
}

failure::Status FatTable::CheckNotJoined(const std::vector<uint32_t>& chain) {
  // Each cluster of the chain and the one that leads to it within the chain (none for the
  // first).
  std::unordered_map<uint32_t, uint32_t> before;
  for (size_t i = 0; i < chain.size(); ++i) before[chain[i]] = i == 0 ? 0 : chain[i - 1];
  std::vector<uint8_t> bytes;
  const uint32_t last = layout_.clusterCount + 1;
  for (uint32_t from = 0; from <= last; from += ScanEntries) {
    const auto upTo =
        static_cast<uint32_t>(std::min<uint64_t>(uint64_t{from} + ScanEntries, uint64_t{last} + 1));
    const uint64_t start = EntryOffset(layout_.type, from);
    const uint64_t end = std::min(EntryOffset(layout_.type, upTo) + 1, layout_.fatBytes);
    bytes.assign(end - start + 1, 0);
    if (auto read = image_.Read(layout_.fatStart + start, bytes.data(), end - start); !read)
      return read;
    for (uint32_t cluster = std::max<uint32_t>(from, 2); cluster < upTo; ++cluster) {
      const uint32_t value =
          Decode(layout_.type, cluster, bytes.data() + EntryOffset(layout_.type, cluster) - start);
      const auto found = before.find(value);
      if (found != before.end() && found->second != cluster)
        return image_.Bad("cluster " + std::to_string(cluster) +
                          " leads into the chain of cluster " + std::to_string(chain.front()) +
                          " (cross-linked)");
    }
  }
  return {};
}

}  // namespace dos
