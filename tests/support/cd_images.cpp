/*
 * Builds CD images for tests and finds or changes numbers in them. MakeIso has an external tool
 * write a folder into an image file, while HandMadeIso lays out a whole image in memory through
 * PutRecord and PutFolderHead. RawSectors wraps the 2048-byte sectors of such an image in raw ones
 * of 2352. To reach a file's record in the root, RootExtent gives the sector that RecordOffset
 * then searches, and PutLe32 can overwrite a number there. No state is kept between calls.
 */
#include "tests/support/cd_images.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace testsupport {

const char* IsoMakerName(IsoMaker maker) {
  return maker == IsoMaker::Xorriso ? "xorriso" : "genisoimage";
}

bool MakeIso(IsoMaker maker, const std::string& source, const std::string& image,
             const std::vector<std::string>& hidden) {
  std::string command = "TZ=UTC ";
  command += maker == IsoMaker::Xorriso ? "xorriso -as mkisofs" : "genisoimage";
  command += " -quiet -J -R";
  for (const std::string& name : hidden) command += " -hidden " + ShellQuote(name);
  command += " -o " + ShellQuote(image) + " " + ShellQuote(source) + " >/dev/null 2>&1";
  // The tool's messages are thrown away, so the shell's status is all that tells success from
  // failure.
  return std::system(command.c_str()) == 0;
}

Bytes RawSectors(const Bytes& iso, RawMode mode) {
  constexpr size_t Raw = 2352;
  // Whole sectors count; a shorter rest at the end of iso is dropped.
  const size_t count = iso.size() / IsoSector;
  Bytes raw(count * Raw, 0);
  for (size_t i = 0; i < count; ++i) {
    uint8_t* sector = raw.data() + i * Raw;
    std::memset(sector + 1, 0xff, 10);  // sync: 00, ten FFh, 00
    // The address in minutes, seconds and frames (BCD), two seconds of lead-in on.
    const size_t frame = i + 150;
    // Packs a number below 100 as two decimal digits: sector 1000 is frame 1150, that is 0
    // minutes, 15 seconds and 25 frames, stored as 00h 15h 25h.
    const auto bcd = [](size_t v) { return static_cast<uint8_t>((v / 10) << 4 | (v % 10)); };
    sector[12] = bcd(frame / (60 * 75));
    sector[13] = bcd(frame / 75 % 60);
    sector[14] = bcd(frame % 75);
    sector[15] = mode == RawMode::Mode1 ? 1 : 2;
    // Mode 2 data starts eight bytes later, behind the subheader, which stays zero.
    const size_t data = mode == RawMode::Mode1 ? 16 : 24;
    std::memcpy(sector + data, iso.data() + i * IsoSector, IsoSector);
  }
  return raw;
}

uint32_t Le32At(const Bytes& bytes, size_t offset) {
  // The top byte is made unsigned before its shift, since as an int a value from 80h up would run
  // into the sign bit.
  return bytes.at(offset) | bytes.at(offset + 1) << 8 | bytes.at(offset + 2) << 16 |
         static_cast<uint32_t>(bytes.at(offset + 3)) << 24;
}

void PutLe32(Bytes& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
}

namespace {

// Writes the number twice, low byte first and then high byte first, as ISO 9660 records its 32-bit
// numbers.
void PutBoth32(Bytes& bytes, size_t offset, uint32_t value) {
  PutLe32(bytes, offset, value);
  for (int i = 0; i < 4; ++i)
    bytes.at(offset + 4 + i) = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// A directory record at pos; its length.
size_t PutRecord(Bytes& iso, size_t pos, const std::string& ident, uint32_t extent, uint32_t size,
                 bool folder, bool highSierra = false) {
  // Records have an even length: 33 bytes and the 12 of "README.TXT;1" make 45, so one zero byte
  // is added for 46.
  const size_t length = 33 + ident.size() + (ident.size() % 2 == 0 ? 1 : 0);
  iso.at(pos) = static_cast<uint8_t>(length);
  PutBoth32(iso, pos + 2, extent);
  PutBoth32(iso, pos + 10, size);
  // The year counts from 1900, so 101 is 2001.
  const uint8_t recorded[7] = {101, 2, 3, 4, 5, 6, 0};
  std::memcpy(iso.data() + pos + 18, recorded, sizeof recorded);
  // Must follow the copy of the date: its seventh byte lands on offset 24, where High Sierra has
  // the flags, and would clear the folder bit.
  iso.at(pos + (highSierra ? 24 : 25)) = folder ? 0x02 : 0x00;
  iso.at(pos + 28) = 1;  // volume sequence number, both ways
  iso.at(pos + 31) = 1;
  iso.at(pos + 32) = static_cast<uint8_t>(ident.size());
  std::memcpy(iso.data() + pos + 33, ident.data(), ident.size());
  return length;
}

// Writes the folder's own record and its parent's, named by the single bytes 0 and 1, and returns
// the position behind them: 68 bytes in, as each takes 34.
size_t PutFolderHead(Bytes& iso, uint32_t sector, uint32_t parent, bool highSierra) {
  const size_t pos = sector * IsoSector;
  const size_t self =
      PutRecord(iso, pos, std::string(1, '\0'), sector, IsoSector, true, highSierra);
  return pos + self +
         PutRecord(iso, pos + self, std::string(1, '\1'), parent, IsoSector, true, highSierra);
}

}  // namespace

Bytes HandMadeIso(const std::vector<HandFile>& files, bool highSierra) {
  // Sectors 0 to 15 stay zero, 16 and 17 hold the descriptors, and files start at 20. Root and
  // folder have one sector each, which their records must fit.
  constexpr uint32_t Root = 18, Folder = 19;
  uint32_t next = 20;
  std::vector<uint32_t> extents;
  for (const HandFile& file : files) {
    extents.push_back(next);
    // Rounds up to whole sectors: 2049 bytes take two. An empty file takes none, so the next file
    // gets the same extent.
    next += static_cast<uint32_t>((file.bytes.size() + IsoSector - 1) / IsoSector);
  }
  Bytes iso(size_t{next} * IsoSector, 0);
  // High Sierra's descriptor has its fields eight bytes further in.
  const size_t shift = highSierra ? 8 : 0;
  uint8_t* pvd = iso.data() + 16 * IsoSector + shift;
  pvd[0] = 1;
  std::memcpy(pvd + 1, highSierra ? "CDROM" : "CD001", 5);
  pvd[6] = 1;
  PutBoth32(iso, 16 * IsoSector + shift + 80, next);  // the volume's size in sectors
  // High Sierra's root record stands 24 bytes further in, at 180, not eight like the fields before
  // it.
  PutRecord(iso, 16 * IsoSector + 156 + 3 * shift, std::string(1, '\0'), Root, IsoSector, true,
            highSierra);
  uint8_t* end = iso.data() + 17 * IsoSector + shift;
  end[0] = 0xff;
  std::memcpy(end + 1, highSierra ? "CDROM" : "CD001", 5);
  end[6] = 1;
  // The root is its own parent. Both positions then move on with each record added, so records
  // stand in the order of files, unsorted.
  size_t rootPos = PutFolderHead(iso, Root, Root, highSierra);
  size_t folderPos = PutFolderHead(iso, Folder, Root, highSierra);
  rootPos += PutRecord(iso, rootPos, "CDFILES", Folder, IsoSector, true, highSierra);
  for (size_t i = 0; i < files.size(); ++i) {
    size_t& pos = files[i].inFolder ? folderPos : rootPos;
    pos += PutRecord(iso, pos, files[i].ident, extents[i],
                     static_cast<uint32_t>(files[i].bytes.size()), false, highSierra);
    std::memcpy(iso.data() + size_t{extents[i]} * IsoSector, files[i].bytes.data(),
                files[i].bytes.size());
  }
  return iso;
}

// Reads the record at offset 156, the ISO 9660 place, not High Sierra's 180.
uint32_t RootExtent(const Bytes& iso) { return Le32At(iso, 16 * IsoSector + 156 + 2); }

size_t RecordOffset(const Bytes& iso, uint32_t folderSector, const std::string& identPrefix) {
  const size_t begin = folderSector * IsoSector;
  // A record's first byte is its length and leads to the next one; a zero length ends the list.
  // The first match wins, so a short prefix may find an earlier name.
  for (size_t pos = begin; pos < begin + IsoSector && iso.at(pos) != 0; pos += iso[pos]) {
    if (iso.at(pos + 32) >= identPrefix.size() &&
        std::memcmp(iso.data() + pos + 33, identPrefix.data(), identPrefix.size()) == 0) {
      return pos;
    }
  }
  throw std::runtime_error("no record " + identPrefix + " in sector " +
                           std::to_string(folderSector));
}

}  // namespace testsupport
