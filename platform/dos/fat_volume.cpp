/*
 * Opens a FAT image as a drive and serves the listing, reads and in-place stores of its files.
 * OpenFatImage finds the volume, has its boot sector checked and hands the image to a FatVolume. A
 * file is known by the place of its entry in the image, so a read or store first reads that entry
 * again and compares it with the listed one, then turns the byte range into pieces through the FAT
 * chain. A store of data is planned in full, old bytes included, before its first write, so that a
 * failure midway can be undone.
 */
#include "platform/dos/fat_volume.h"

#include <algorithm>
#include <cstring>

#include "platform/dos/dos_codes.h"
#include "platform/dos/fat_entry.h"
#include "platform/dos/fat_folder.h"
#include "platform/dos/fat_layout.h"
#include "platform/dos/fat_partition.h"
#include "platform/dos/fat_table.h"
#include "platform/dos/image_file.h"

namespace dos {
namespace {

using failure::Fault;
using failure::Kind;

// A stretch of a file in the image: where it lies, and where in the file it starts.
struct Piece {
  uint64_t imageOffset;
  uint64_t fileOffset;
  // A piece ends at the latest where its cluster does, so it is one unbroken run in the image.
  uint64_t length;
};

// A packed stamp as an entry keeps it: the time, then the date.
void PutStamp(uint8_t (&p)[4], uint32_t stamp) {
  // Low byte first, whatever the byte order of the host: 0x5A216C00 is stored as 00 6C 21 5A.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(stamp >> (8 * i));
}

// Between calls it keeps just the image, the layout and the mount options. Each call that needs
// the FAT builds its own FatTable, so the FAT block cached there is never older than the call.
class FatVolume final : public ImageVolume {
 public:
  FatVolume(std::unique_ptr<ImageFile> image, const FatLayout& layout, const FatMount& mount)
      : image_(std::move(image)), layout_(layout), mount_(mount) {}

  const std::string& ImagePath() const override { return image_->Path(); }
  std::string Describe() const override {
    return std::string(FatTypeName(layout_.type)) + (mount_.partitioned ? " hard disk" : " floppy");
  }
  bool Writable() const override { return image_->Writable(); }
  failure::Result<std::vector<VolumeEntry>> List(const std::vector<std::string>& folder) override;
  failure::Result<uint64_t> Read(const VolumeEntry& file, uint64_t offset, uint8_t* buffer,
                                 uint64_t count) override;
  failure::Status Write(const VolumeEntry& file, uint64_t offset, const uint8_t* data,
                        uint64_t count, uint32_t stamp) override;
  failure::Status SetStamp(const VolumeEntry& file, uint32_t stamp) override;
  // A store waits for no emulator that has the image mounted: see CheckNoOtherHolder.
  failure::Status Lock(bool exclusive) override {
    if (auto locked = image_->Lock(exclusive); !locked) return locked;
    return exclusive ? image_->CheckNoOtherHolder() : failure::Status{};
  }

 private:
  // The entry at file.where as it stands now; a Kind::Changed fault when it is no longer the
  // file that was listed there.
  failure::Result<FatEntry> Current(const VolumeEntry& file) const;
  // Where the bytes [offset, offset + count) of the file lie, its whole chain checked
  // against its size first.
  failure::Result<std::vector<Piece>> PiecesOf(const FatEntry& entry, FatTable& table,
                                               uint64_t offset, uint64_t count) const;
  // A store's pieces, with the bytes and the stamp that stand there before it.
  struct Store {
    std::vector<Piece> pieces;
    // One run in file order: the byte at file offset x stands at x minus the offset of the first
    // piece.
    std::vector<uint8_t> old;
    uint64_t stampAt;
    uint8_t oldStamp[4];
  };
  // The entry, when the image may be written at all.
  failure::Result<FatEntry> WritableEntry(const VolumeEntry& file) const;
  // A fault when another chain or entry leads into the file's clusters.
  failure::Status CheckOwnClusters(const FatEntry& entry, FatTable& table, uint64_t where);
  // Everything a store checks and reads before its first write.
  failure::Result<Store> PlanStore(const VolumeEntry& file, uint64_t offset, uint64_t count);
  // Puts the old bytes and the old stamp back and flushes; the fault of what failed then.
  failure::Status Undo(const Store& store);
  // List and Current both build their entries here, so a listed entry and the same one read again
  // are compared on equal terms.
  VolumeEntry Listed(const PlacedEntry& placed) const;

  std::unique_ptr<ImageFile> image_;
  // The FatTable and FatFolders of a call hold references to this copy and to the image, so they
  // must not outlive the volume.
  FatLayout layout_;
  FatMount mount_;
};

VolumeEntry FatVolume::Listed(const PlacedEntry& placed) const {
  const FatEntry& entry = placed.entry;
  VolumeEntry listed;
  listed.name = entry.name;
  listed.attributes = entry.attributes;
  listed.stamp = mount_.showsCreationStamp ? entry.created : entry.modified;
  // The size field of a folder is not passed on: it lists as 0 whatever the entry holds.
  listed.size = (entry.attributes & AttrDirectory) ? 0 : entry.size;
  listed.where = placed.where;
  return listed;
}

failure::Result<std::vector<VolumeEntry>> FatVolume::List(const std::vector<std::string>& folder) {
  FatTable table(layout_, *image_);
  FatFolders folders(layout_, *image_, table);
  auto cluster = folders.Walk(folder);
  if (!cluster) return cluster.TakeFault();
  // Walk gives 0 for the root and Read takes 0 as the root, so an empty list of names needs no
  // case of its own.
  auto entries = folders.Read(*cluster);
  if (!entries) return entries.TakeFault();
  std::vector<VolumeEntry> listed;
  for (const PlacedEntry& placed : *entries) {
    // Read also hands over deleted and long-name entries; they are dropped here.
    if (placed.entry.kind == FatEntryKind::File) listed.push_back(Listed(placed));
  }
  return listed;
}

failure::Result<FatEntry> FatVolume::Current(const VolumeEntry& file) const {
  uint8_t bytes[FatEntryBytes];
  if (auto read = image_->Read(file.where, bytes, sizeof bytes); !read) return read.TakeFault();
  FatEntry entry = DecodeFatEntry(bytes, layout_.type == FatType::Fat32);
  const VolumeEntry now = Listed({entry, file.where});
  // Catches a slot that was deleted or reused. The stamp is left out, so a file that was merely
  // restamped still counts as the same; the caller goes on with the entry just read, not with the
  // listed one.
  if (entry.kind != FatEntryKind::File || now.name != file.name ||
      now.attributes != file.attributes || now.size != file.size) {
    return Fault{Kind::Changed,
                 ErrFileNotFound,
                 failure::HostCall::None,
                 0,
                 "its entry in the image changed since it was read",
                 image_->Path(),
                 file.name};
  }
  return entry;
}

failure::Result<std::vector<Piece>> FatVolume::PiecesOf(const FatEntry& entry, FatTable& table,
                                                        uint64_t offset, uint64_t count) const {
  const uint64_t clusterBytes = layout_.ClusterBytes();
  // Rounded up to whole clusters: 5000 bytes in clusters of 2048 need 7047 / 2048 = 3. An empty
  // file asks for 0, and Clusters then returns an empty chain without looking at the first
  // cluster.
  auto chain = table.Clusters(entry.firstCluster, (entry.size + clusterBytes - 1) / clusterBytes);
  if (!chain) {
    Fault fault = chain.TakeFault();
    // The table knows a chain by its clusters alone; the name and size tell the user which file it
    // belongs to.
    fault.cause = entry.name + ", " + std::to_string(entry.size) + " bytes: " + fault.cause;
    return fault;
  }
  std::vector<Piece> pieces;
  // With clusters of 2048, 2000 bytes from offset 3000 give 1096 bytes at 952 within chain[1],
  // then 904 at the start of chain[2]. The range must end within entry.size, or the index would
  // run past the chain; both callers see to that first.
  for (uint64_t at = offset; at < offset + count;) {
    const uint64_t within = at % clusterBytes;
    const uint64_t length = std::min(clusterBytes - within, offset + count - at);
    pieces.push_back({layout_.ClusterOffset((*chain)[at / clusterBytes]) + within, at, length});
    at += length;
  }
  return pieces;
}

failure::Result<uint64_t> FatVolume::Read(const VolumeEntry& file, uint64_t offset, uint8_t* buffer,
                                          uint64_t count) {
  auto entry = Current(file);
  if (!entry) return entry.TakeFault();
  // Reading at or past the end is no fault but 0 bytes, and the subtraction below cannot wrap.
  if (offset >= entry->size) return uint64_t{0};
  count = std::min<uint64_t>(count, entry->size - offset);
  FatTable table(layout_, *image_);
  auto pieces = PiecesOf(*entry, table, offset, count);
  if (!pieces) return pieces.TakeFault();
  for (const Piece& piece : *pieces) {
    // A fault here can leave the earlier pieces already in the buffer.
    auto read = image_->Read(piece.imageOffset, buffer + (piece.fileOffset - offset), piece.length);
    if (!read) return read.TakeFault();
  }
  return count;
}

failure::Status FatVolume::Undo(const Store& store) {
  failure::Status back;
  const uint64_t first = store.pieces.front().fileOffset;
  // The store does not say how far it came, so every piece goes back; one it never reached gets
  // the bytes it already has.
  for (const Piece& piece : store.pieces) {
    auto written = image_->Write(piece.imageOffset, store.old.data() + (piece.fileOffset - first),
                                 piece.length);
    // The first fault is kept and the loop goes on, so that one bad piece does not keep the others
    // from being restored.
    if (back && !written) back = std::move(written);
  }
  auto stamp = image_->Write(store.stampAt, store.oldStamp, sizeof store.oldStamp);
  if (back && !stamp) back = std::move(stamp);
  // The store's own flush may be what failed: the old bytes go the other way.
  auto flushed = image_->FlushAll();
  if (back && !flushed) back = std::move(flushed);
  return back;
}

failure::Result<FatEntry> FatVolume::WritableEntry(const VolumeEntry& file) const {
  if (!image_->Writable())
    return Fault{Kind::AccessDenied,
                 ErrAccessDenied,
                 failure::HostCall::Open,
                 0,
                 "the image may not be written on the host",
                 image_->Path(),
                 file.name};
  return Current(file);
}

failure::Status FatVolume::CheckOwnClusters(const FatEntry& entry, FatTable& table,
                                            uint64_t where) {
  const uint64_t clusterBytes = layout_.ClusterBytes();
  // The whole chain, however few bytes the store covers. The file's own entry starts in it by
  // right, which is why where is passed on to be left out of the search.
  auto chain = table.Clusters(entry.firstCluster, (entry.size + clusterBytes - 1) / clusterBytes);
  if (!chain) return chain.TakeFault();
  if (auto joined = table.CheckNotJoined(*chain); !joined) return joined;
  FatFolders folders(layout_, *image_, table);
  return folders.CheckNoOtherEntryIn(*chain, where);
}

failure::Result<FatVolume::Store> FatVolume::PlanStore(const VolumeEntry& file, uint64_t offset,
                                                       uint64_t count) {
  auto entry = WritableEntry(file);
  if (!entry) return entry.TakeFault();
  // An emulator may have mounted the image since it was locked.
  if (auto held = image_->CheckNoOtherHolder(); !held) return held.TakeFault();
  // Compared by subtraction, since offset + count could wrap: 20 bytes at 4990 of a 5000-byte file
  // are refused, as 20 > 10. This must come before PiecesOf, which indexes the chain by these
  // offsets.
  if (offset > entry->size || count > entry->size - offset)
    return Fault{Kind::AccessDenied,
                 ErrAccessDenied,
                 failure::HostCall::None,
                 0,
                 "a store in an image stays within the file's length",
                 image_->Path(),
                 file.name};
  FatTable table(layout_, *image_);
  auto pieces = PiecesOf(*entry, table, offset, count);
  if (!pieces) return pieces.TakeFault();
  // Nothing outside the file's own clusters may change: no other chain and no other entry
  // may lead into them.
  if (auto own = CheckOwnClusters(*entry, table, file.where); !own) return own.TakeFault();
  // The pieces are moved out of the result, so from here on they are reached through store.pieces;
  // the old bytes start as count zeros and are filled below.
  Store store{
      std::move(*pieces), std::vector<uint8_t>(count), file.where + FatEntryStampOffset, {}};
  for (const Piece& piece : store.pieces) {
    auto read = image_->Read(piece.imageOffset, store.old.data() + (piece.fileOffset - offset),
                             piece.length);
    if (!read) return read.TakeFault();
  }
  // Taken raw from the image rather than from the decoded entry, so Undo puts back exactly what
  // stood there.
  auto read = image_->Read(store.stampAt, store.oldStamp, sizeof store.oldStamp);
  if (!read) return read.TakeFault();
  return store;
}

failure::Status FatVolume::Write(const VolumeEntry& file, uint64_t offset, const uint8_t* data,
                                 uint64_t count, uint32_t stamp) {
  auto store = PlanStore(file, offset, count);
  if (!store) {
    // PlanStore only reads, so this holds for every fault it gives.
    Fault fault = store.TakeFault();
    fault.cause += "; nothing written";
    return fault;
  }
  uint8_t newStamp[4];
  PutStamp(newStamp, stamp);
  failure::Status done;
  // The data goes first, then the stamp, then the flush: a break leaves the fault in done, which
  // skips both later steps, and the entry gets its new stamp only after all its pieces were
  // written.
  for (const Piece& piece : store->pieces) {
    done = image_->Write(piece.imageOffset, data + (piece.fileOffset - offset), piece.length);
    if (!done) break;
  }
  if (done) done = image_->Write(store->stampAt, newStamp, sizeof newStamp);
  if (done) done = image_->Flush();
  if (done) return done;
  Fault fault = done.TakeFault();
  // The fault of the failed write stays the one reported, with its kind and code; how the undo
  // went is only added to its text.
  if (auto undone = Undo(*store)) {
    fault.cause += "; the old bytes are back";
  } else {
    fault.cause += "; writing the old bytes back failed too (" + undone.fault().cause + "): the " +
                   std::to_string(count) + " bytes at offset " + std::to_string(offset) + " of " +
                   file.name + " may be damaged";
  }
  return fault;
}

// Only four bytes of the file's own entry change, so no chain is read and no cluster checked, as a
// store of data needs.
failure::Status FatVolume::SetStamp(const VolumeEntry& file, uint32_t stamp) {
  auto entry = WritableEntry(file);
  if (!entry) return entry.TakeFault();
  uint8_t bytes[4];
  PutStamp(bytes, stamp);
  if (auto written = image_->Write(file.where + FatEntryStampOffset, bytes, sizeof bytes); !written)
    return written;
  return image_->Flush();
}

}  // namespace

failure::Result<std::unique_ptr<ImageVolume>> OpenFatImage(const std::string& hostPath,
                                                           const FatMount& mount) {
  auto image = ImageFile::Open(hostPath);
  if (!image) return image.TakeFault();
  uint8_t sector[512];
  uint64_t volumeStart = 0;
  if (mount.partitioned) {
    if (auto read = (*image)->Read(0, sector, sizeof sector); !read) return read.TakeFault();
    // The buffer held the boot record and is filled again below with the volume's own boot sector.
    // For a floppy the start stays 0; a partition at sector 63 starts at byte 32256.
    volumeStart = PartitionStart(sector);
  }
  if (auto read = (*image)->Read(volumeStart, sector, sizeof sector); !read)
    return read.TakeFault();
  auto layout = ReadFatLayout(sector, volumeStart, **image);
  if (!layout) return layout.TakeFault();
  // The type follows from the count of clusters, so FAT32 can be refused only once the layout is
  // worked out.
  if (layout->type == FatType::Fat32 && !mount.mountsFat32)
    return Fault{Kind::NotMounted,
                 ErrGeneralFailure,
                 failure::HostCall::None,
                 0,
                 "this emulator does not mount FAT32 images",
                 hostPath,
                 {}};
  // The volume takes over the image and a copy of the layout; on each return above, the image is
  // still owned here and goes with this function.
  return std::unique_ptr<ImageVolume>(
      std::make_unique<FatVolume>(std::move(*image), *layout, mount));
}

}  // namespace dos
