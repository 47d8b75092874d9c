/*
 * Finds the root folder of a CD-ROM image and serves folder listings and file bytes from its
 * sectors. Open hands out a volume only after FindRoot has set root_ and format_, which every
 * later folder walk relies on. List starts at root_ and goes down one path component at a time,
 * letting Records parse each folder on the way; no folder is kept between calls. Read walks no
 * folders: it needs just the start sector and size that List put into the entry. Whatever would
 * change the image ends in the same refusal.
 */
#include "platform/dos/iso_volume.h"

#include <algorithm>
#include <cstring>

#include "platform/cp437/codepage.h"

namespace dos {
namespace {

constexpr uint32_t FirstDescriptor = 16;
// Ends the scan on an image whose descriptors have no terminator.
constexpr uint32_t LastDescriptor = 255;
constexpr size_t RootRecordOffset = 156;
constexpr uint8_t FlagAssociated = 0x04;
// DOS itself keeps no more entries in a folder than a FAT folder holds; a directory beyond
// that is a lie that would cost memory without end.
constexpr size_t MaxFolderEntries = 65536;

// Type, mark and version must all match: a Joliet descriptor carries the same CD001 mark but is of
// type 2, so it does not pass.
bool IsPrimaryDescriptor(const uint8_t* sector) {
  return sector[0] == 1 && std::memcmp(sector + 1, "CD001", 5) == 0 && sector[6] == 1;
}

// High Sierra's standard descriptor: its fields eight bytes further in, the root record too.
bool IsHighSierraDescriptor(const uint8_t* sector) {
  return sector[8] == 1 && std::memcmp(sector + 9, "CDROM", 5) == 0 && sector[14] == 1;
}
constexpr size_t HighSierraRootOffset = 180;

}  // namespace

failure::Result<std::unique_ptr<IsoVolume>> IsoVolume::Open(std::string imagePath,
                                                            std::string description,
                                                            std::unique_ptr<CdSectors> sectors,
                                                            Variant variant) {
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<IsoVolume> volume(new IsoVolume(std::move(imagePath), std::move(description),
                                                  std::move(sectors), CdRulesOf(variant)));
  if (failure::Status found = volume->FindRoot(); !found) return found.TakeFault();
  return volume;
}

failure::Fault IsoVolume::Bad(std::string cause) const {
  return BadImageFault(std::move(cause), imagePath_);
}

failure::Fault IsoVolume::Refused() const {
  return RuleFault(failure::Kind::AccessDenied, CdWriteRefusal, "a CD-ROM image is read-only",
                   imagePath_);
}

// 0.74 and staging read the descriptor at sector 16 alone; DOSBox-X takes the first primary
// one up to the terminator. A Joliet descriptor (a supplementary one) is never taken.
failure::Status IsoVolume::FindRoot() {
  uint8_t sector[CdSectorBytes];
  const uint32_t last = rules_.scanDescriptors ? LastDescriptor : FirstDescriptor;
  for (uint32_t number = FirstDescriptor; number <= last; ++number) {
    if (failure::Status read = sectors_->ReadSector(number, sector); !read) {
      // A failed read of sector 16 is reported as it is. A later one just ends the scan, and the
      // caller hears that there is no primary descriptor.
      if (number == FirstDescriptor) return read;
      break;
    }
    const bool highSierra =
        rules_.readsHighSierra && !IsPrimaryDescriptor(sector) && IsHighSierraDescriptor(sector);
    if (IsPrimaryDescriptor(sector) || highSierra) {
      format_ = highSierra ? RecordFormat::HighSierra : RecordFormat::Iso9660;
      const size_t at = highSierra ? HighSierraRootOffset : RootRecordOffset;
      // The first descriptor that matches decides: when its root record does not parse or is no
      // folder, the search fails here and does not go on to a later descriptor.
      if (ReadIsoRecord(sector + at, CdSectorBytes - at, root_, format_) == RecordRead::Entry &&
          IsFolder(root_)) {
        return {};
      }
      return Bad("the root folder's record in the volume descriptor lies");
    }
    // FFh is the terminator of the descriptor set. Other types below 20h, such as a boot record
    // (0), are stepped over.
    if (sector[0] == 0xff || sector[0] >= 0x20) break;
  }
  return Bad("no ISO 9660 primary volume descriptor at sector 16");
}

failure::Result<std::vector<IsoRecord>> IsoVolume::Records(const IsoRecord& folder) {
  // The folder's last sector, as the emulators count it: a folder of 0 bytes still has its
  // first sector read.
  const uint64_t end =
      folder.extent + (static_cast<uint64_t>(folder.size) + CdSectorBytes - 1) / CdSectorBytes;
  // end is one past the last sector. With 2048-byte sectors, a folder of 5000 bytes at sector 30
  // gives 33, so sectors 30 to 32 are read. The sum is made in 64 bits, so a large extent cannot
  // wrap round and pass this test.
  if (end > sectors_->SectorCount()) {
    return Bad("the folder at sector " + std::to_string(folder.extent) +
               " runs beyond the end of the image");
  }
  std::vector<IsoRecord> records;
  uint8_t buffer[CdSectorBytes];
  uint64_t sector = folder.extent;
  if (failure::Status read = sectors_->ReadSector(folder.extent, buffer); !read)
    return read.TakeFault();
  size_t pos = 0;
  // Each pass either moves on to the next sector or takes one record. The test below also keeps
  // ReadIsoRecord's precondition that the length byte is above 0.
  for (;;) {
    // A zero length byte, or a record that would run over the sector, ends the sector.
    if (pos >= CdSectorBytes || buffer[pos] == 0 || pos + buffer[pos] > CdSectorBytes) {
      // For a folder of 0 bytes end equals extent, so a test for equality would miss it and read
      // on; >= stops after its one sector.
      if (sector + 1 >= end) break;
      ++sector;
      pos = 0;
      failure::Status read = sectors_->ReadSector(static_cast<uint32_t>(sector), buffer);
      if (!read) return read.TakeFault();
      continue;
    }
    IsoRecord record;
    const RecordRead verdict = ReadIsoRecord(buffer + pos, CdSectorBytes - pos, record, format_);
    if (verdict == RecordRead::Lie) {
      return Bad("a directory record at sector " + std::to_string(sector) +
                 " lies about its length");
    }
    // This ends the whole folder, not just the sector: the records gathered so far are the
    // listing, and no fault is raised.
    if (verdict == RecordRead::End) break;
    // Tested before the record is added, so a folder of exactly 65536 records still passes and the
    // next one fails.
    if (records.size() == MaxFolderEntries) {
      return Bad("a folder of more than 65536 entries at sector " + std::to_string(folder.extent));
    }
    records.push_back(std::move(record));
    pos += records.back().length;
  }
  return records;
}

failure::Result<std::vector<VolumeEntry>> IsoVolume::List(const std::vector<std::string>& folder) {
  IsoRecord current = root_;
  for (const std::string& component : folder) {
    // As the emulators, a trailing dot of a component is dropped before it is looked for.
    std::string_view name = component;
    if (!name.empty() && name.back() == '.') name.remove_suffix(1);
    failure::Result<std::vector<IsoRecord>> records = Records(current);
    if (!records) return records.TakeFault();
    // The first record of that name decides: a file that stands before a folder of the same name
    // makes the path not found.
    const auto match = std::find_if(records->begin(), records->end(), [&](const IsoRecord& r) {
      return !(rules_.skipAssociated && (r.flags & FlagAssociated)) &&
             cp437::SameAsciiLetters(IsoDosName(r, rules_), name);
    });
    if (match == records->end() || !IsFolder(*match)) {
      failure::Fault fault = RuleFault(failure::Kind::PathNotFound, ErrPathNotFound,
                                       "no such folder on the CD-ROM", imagePath_);
      fault.dosName = component;
      return fault;
    }
    // Copied, because the list that match points into is gone at the end of this pass.
    current = *match;
  }
  failure::Result<std::vector<IsoRecord>> records = Records(current);
  if (!records) return records.TakeFault();
  std::vector<VolumeEntry> entries;
  for (const IsoRecord& record : *records) {
    if (IsSelfOrParent(record) || (rules_.skipAssociated && (record.flags & FlagAssociated))) {
      continue;
    }
    // Identifiers that become the same DOS name are all listed; nothing here merges or numbers
    // them.
    std::string name = IsoDosName(record, rules_);
    // The root's find also passes over any name that begins with a dot.
    if (name.empty() || (folder.empty() && name[0] == '.')) continue;
    const bool isFolder = IsFolder(record);
    // The extent goes into the entry as the place where Read starts.
    entries.push_back({std::move(name), IsoAttributes(record, rules_), IsoStamp(record, rules_),
                       isFolder ? 0 : record.size, record.extent});
  }
  return entries;
}

failure::Result<uint64_t> IsoVolume::Read(const VolumeEntry& file, uint64_t offset, uint8_t* buffer,
                                          uint64_t count) {
  // The whole file is checked, whatever part is asked for, so a file cut off by the end of the
  // image fails even for a read of its first bytes.
  if (file.where + (file.size + CdSectorBytes - 1) / CdSectorBytes > sectors_->SectorCount()) {
    return Bad("the file " + file.name + " runs beyond the end of the image");
  }
  // Must come before the subtraction below, which is unsigned and would wrap for an offset beyond
  // the end.
  if (offset >= file.size) return uint64_t{0};
  const uint64_t total = std::min(count, file.size - offset);
  uint8_t sectorData[CdSectorBytes];
  uint64_t done = 0;
  while (done < total) {
    const uint64_t at = offset + done;
    const uint64_t sector = file.where + at / CdSectorBytes;
    const size_t within = at % CdSectorBytes;
    const uint64_t part = std::min<uint64_t>(CdSectorBytes - within, total - done);
    // A whole sector goes straight into the caller's buffer, a partial one through sectorData,
    // since ReadSector fills a full sector. With 2048-byte sectors, 3000 bytes from offset 2000
    // are read as 48, 2048 and 904.
    uint8_t* target = part == CdSectorBytes ? buffer + done : sectorData;
    if (failure::Status read = sectors_->ReadSector(static_cast<uint32_t>(sector), target); !read) {
      // Parts read before the failure are already in the caller's buffer, but their count is not
      // returned.
      return read.TakeFault();
    }
    if (target == sectorData) std::memcpy(buffer + done, sectorData + within, part);
    done += part;
  }
  return done;
}

failure::Status IsoVolume::Write(const VolumeEntry&, uint64_t, const uint8_t*, uint64_t, uint32_t) {
  return Refused();
}

failure::Status IsoVolume::SetStamp(const VolumeEntry&, uint32_t) { return Refused(); }

failure::Status IsoVolume::Lock(bool exclusive) {
  if (exclusive) return Refused();
  return sectors_->LockShared();
}

}  // namespace dos
