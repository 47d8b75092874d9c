#include "platform/dos/cd_image.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/cp437/codepage.h"
#include "platform/dos/cd_disc.h"
#include "platform/dos/cd_rules.h"
#include "platform/dos/cue_sheet.h"
#include "platform/dos/host_file_io.h"
#include "platform/dos/host_listing.h"
#include "platform/dos/host_path.h"
#include "platform/dos/iso_volume.h"

namespace dos {
namespace {

constexpr int64_t MaxSheetBytes = 64 * 1024;

// The first bytes of the file when it can be a sheet: text of 64 KiB at most.
std::optional<std::string> SheetText(CdDisc& disc) {
  const int64_t size = disc.FileSize(0);
  if (size > MaxSheetBytes) return std::nullopt;
  std::string text(static_cast<size_t>(size), '\0');
  if (!disc.ReadRaw(0, 0, reinterpret_cast<uint8_t*>(text.data()), static_cast<uint32_t>(size))) {
    return std::nullopt;
  }
  if (text.find('\0') != std::string::npos) return std::nullopt;
  return text;
}

// How a lone image file holds its sectors: the first layout whose sector 16 is the primary
// volume descriptor, tried in the emulators' order.
bool FindIsoLayout(CdDisc& disc, const CdRules& rules, CdTrack& track) {
  struct Layout {
    uint32_t sectorSize, userOffset;
  };
  static constexpr Layout layouts[] = {{2048, 0}, {2352, 16}, {2336, 24}, {2352, 24}, {2448, 16}};
  for (const Layout& layout : layouts) {
    if (layout.sectorSize == 2448 && !rules.takesMode1Of2448) continue;
    uint8_t head[15];
    if (!disc.ReadRaw(0, 16LL * layout.sectorSize + layout.userOffset, head, sizeof head)) continue;
    const bool iso9660 = head[0] == 1 && std::memcmp(head + 1, "CD001", 5) == 0 && head[6] == 1;
    const bool highSierra = rules.readsHighSierra && head[8] == 1 &&
                            std::memcmp(head + 9, "CDROM", 5) == 0 && head[14] == 1;
    if (!iso9660 && !highSierra) continue;
    // Sector numbers have 32 bits: what an image holds beyond them no drive reaches.
    const int64_t sectors = std::min<int64_t>(disc.FileSize(0) / layout.sectorSize, UINT32_MAX);
    track = {0, static_cast<uint32_t>(sectors), 0, 0, layout.sectorSize, layout.userOffset, true};
    return true;
  }
  return false;
}

// A BIN file named by a sheet, beside the sheet; none for a name that leads elsewhere.
std::optional<std::string> BesideSheet(const std::string& sheetPath, std::string name) {
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  if (name.empty() || IsAbsoluteHostPath(name) || name[0] == '/' ||
      (name.size() > 1 && name[1] == ':')) {
    return std::nullopt;
  }
  for (size_t start = 0; start <= name.size();) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return std::nullopt;
    start = end + 1;
  }
  const size_t slash = LastHostSeparator(sheetPath);
  return slash == std::string::npos ? name : sheetPath.substr(0, slash + 1) + name;
}

// The file of that name in its folder in another letter case, when the file as written is not
// there; the name as written otherwise.
std::string AnyCase(const std::string& path) {
  HostFileInfo info;
  const size_t slash = LastHostSeparator(path);
  if (InfoOfPath(path, info) == 0 || slash == std::string::npos) return path;
  const std::string folder = path.substr(0, slash);
  const std::string name = path.substr(slash + 1);
  auto listed = ListHostFolder(
      folder, [&](std::string_view host) { return cp437::SameAsciiLetters(host, name); });
  if (!listed || listed->empty()) return path;
  return JoinHostPath(folder, listed->front().hostName);
}

failure::Result<std::unique_ptr<ImageVolume>> OpenSheet(const std::string& hostPath,
                                                        const std::string& text, Variant variant) {
  const CdRules rules = CdRulesOf(variant);
  failure::Result<CueSheet> sheet = ParseCueSheet(text, rules);
  if (!sheet) return BadImageFault(sheet.fault().cause, hostPath);
  std::vector<std::string> files;
  for (const CueFile& file : sheet->files) {
    std::optional<std::string> path = BesideSheet(hostPath, file.name);
    if (!path) {
      return BadImageFault("the CUE sheet names a file outside its own folder: " + file.name,
                           hostPath);
    }
    files.push_back(rules.sheetNamesIgnoreCase ? AnyCase(*path) : *path);
  }
  if (sheet->tracks.front().data == false) {
    bool anyData = false;
    for (const CueTrack& track : sheet->tracks) anyData = anyData || track.data;
    return BadImageFault(anyData ? "the CUE sheet's first track is audio, not the data track"
                                 : "the CUE sheet has no data track",
                         hostPath);
  }
  failure::Result<std::unique_ptr<CdDisc>> disc = CdDisc::Open(hostPath, files);
  if (!disc) {
    // The sheet is what the user mounted: the fault names it, and the file it names.
    failure::Fault fault = disc.TakeFault();
    fault.cause = "the CUE sheet names " + fault.hostPath + ": " + fault.cause;
    fault.hostPath = hostPath;
    return fault;
  }
  std::vector<int64_t> sizes;
  for (size_t i = 0; i < files.size(); ++i) sizes.push_back((*disc)->FileSize(i));
  failure::Result<std::vector<CdTrack>> tracks = LayOutTracks(*sheet, sizes);
  if (!tracks) return BadImageFault(tracks.fault().cause, hostPath);
  (*disc)->SetTracks(std::move(*tracks));
  failure::Result<std::unique_ptr<IsoVolume>> volume =
      IsoVolume::Open(hostPath, "ISO 9660 CD-ROM (CUE sheet)", std::move(*disc), variant);
  if (!volume) return volume.TakeFault();
  return std::unique_ptr<ImageVolume>(std::move(*volume));
}

}  // namespace

failure::Result<std::unique_ptr<ImageVolume>> OpenCdImage(const std::string& hostPath,
                                                          Variant variant) {
  failure::Result<std::unique_ptr<CdDisc>> disc = CdDisc::Open(hostPath, {hostPath});
  if (!disc) return disc.TakeFault();
  if (std::optional<std::string> text = SheetText(**disc)) {
    return OpenSheet(hostPath, *text, variant);
  }
  CdTrack track;
  if (!FindIsoLayout(**disc, CdRulesOf(variant), track)) {
    return BadImageFault("no ISO 9660 primary volume descriptor at sector 16", hostPath);
  }
  (*disc)->SetTracks({track});
  failure::Result<std::unique_ptr<IsoVolume>> volume =
      IsoVolume::Open(hostPath, "ISO 9660 CD-ROM", std::move(*disc), variant);
  if (!volume) return volume.TakeFault();
  return std::unique_ptr<ImageVolume>(std::move(*volume));
}

}  // namespace dos
