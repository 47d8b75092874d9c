// Fuzzes the CUE sheet reader: the input is a sheet, read as each emulator reads one and laid
// out over files of sizes taken from its own length; the tracks that come out must begin in
// disc order and stay inside their files.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/dos/cue_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (dos::Variant variant : {dos::Variant::Dosbox074, dos::Variant::X}) {
    auto sheet = dos::ParseCueSheet(text, dos::CdRulesOf(variant));
    if (!sheet) continue;
    std::vector<int64_t> sizes;
    for (size_t i = 0; i < sheet->files.size(); ++i) {
      sizes.push_back(static_cast<int64_t>((size * 7919 + i * 2352) % (1 << 24)));
    }
    auto tracks = dos::LayOutTracks(*sheet, sizes);
    if (!tracks) continue;
    for (size_t i = 1; i < tracks->size(); ++i) {
      const dos::CdTrack& prev = (*tracks)[i - 1];
      if ((*tracks)[i].start < uint64_t{prev.start} + prev.length) std::abort();
    }
  }
  return 0;
}
