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
  return std::system(command.c_str()) == 0;
}

Bytes RawSectors(const Bytes& iso, RawMode mode) {
  constexpr size_t Raw = 2352;
  const size_t count = iso.size() / IsoSector;
  Bytes raw(count * Raw, 0);
  for (size_t i = 0; i < count; ++i) {
    uint8_t* sector = raw.data() + i * Raw;
    std::memset(sector + 1, 0xff, 10);  // sync: 00, ten FFh, 00
    // The address in minutes, seconds and frames (BCD), two seconds of lead-in on.
    const size_t frame = i + 150;
    const auto bcd = [](size_t v) { return static_cast<uint8_t>((v / 10) << 4 | (v % 10)); };
    sector[12] = bcd(frame / (60 * 75));
    sector[13] = bcd(frame / 75 % 60);
    sector[14] = bcd(frame % 75);
    sector[15] = mode == RawMode::Mode1 ? 1 : 2;
    const size_t data = mode == RawMode::Mode1 ? 16 : 24;
    std::memcpy(sector + data, iso.data() + i * IsoSector, IsoSector);
  }
  return raw;
}

uint32_t Le32At(const Bytes& bytes, size_t offset) {
  return bytes.at(offset) | bytes.at(offset + 1) << 8 | bytes.at(offset + 2) << 16 |
         static_cast<uint32_t>(bytes.at(offset + 3)) << 24;
}

void PutLe32(Bytes& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t RootExtent(const Bytes& iso) { return Le32At(iso, 16 * IsoSector + 156 + 2); }

size_t RecordOffset(const Bytes& iso, uint32_t folderSector, const std::string& identPrefix) {
  const size_t begin = folderSector * IsoSector;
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
