// Fuzzes the patch-area search: each input describes a file (size, filler, ids, partial ids
// and look-alikes placed relative to the window borders) that is written to a temporary
// directory and opened; the offset found and the status must be those of a plain reference
// search.
//
// Input: byte 0-1 size (little endian, modulo 20000), byte 2 filler kind in bits 0-5 and, when
// bit 7 is set, one search block more than bit 6 says added to the size (so that windows cross
// block borders; the other half of the inputs stays small and quick),
// byte 3 id length (0: the 9-byte id), then groups of 4 bytes: what to place, which border,
// offset from it.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "patch/patch_file.h"
#include "platform/dos/dos.h"
#include "tests/support/reference_search.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int64_t kWindow = patch::PatchBufferSize;

struct Place {
  std::string dir;
  std::unique_ptr<dos::Dos> dos;
};

Place& Scratch() {
  static Place* place = [] {
    auto* p = new Place;
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/patch-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) abort();
    p->dir = pattern;
    dos::Setup setup;
    setup.driveRoots[2] = p->dir;
    setup.hostCwd = p->dir;
    setup.dosPath = "";
    auto started = dos::Dos::Start(setup);
    if (!started) abort();
    p->dos = std::move(*started);
    atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Scratch().dir, ec);
    });
    return p;
  }();
  return *place;
}

Bytes MakeId(uint8_t lengthByte) {
  const Bytes zov = {8, 'Z', 'O', 'V', 'P', 'A', 'T', 'C', 'H'};
  if (lengthByte == 0) return zov;
  Bytes id(1 + lengthByte % 24);
  for (size_t i = 0; i < id.size(); ++i) id[i] = zov[i % zov.size()];
  return id;
}

Bytes MakeFiller(size_t size, uint8_t kind, const Bytes& id) {
  Bytes file(size);
  uint32_t state = kind * 2654435761u + 1;
  for (auto& b : file) {
    state = state * 1664525u + 1013904223u;
    const uint8_t r = static_cast<uint8_t>(state >> 24);
    switch (kind % 4) {
      case 0: b = r; break;                  // any byte
      case 1: b = id[r % id.size()]; break;  // only the id's bytes: many near misses
      case 2:
        b = r < 32 ? id[r % id.size()] : 0;  // zeros, a few id bytes
        break;
      default: b = static_cast<uint8_t>(r == 8 ? 9 : r);  // never the id's first byte
    }
  }
  return file;
}

// The window borders of a file, from its end: where each window starts.
std::vector<int64_t> Borders(int64_t size, int64_t length) {
  std::vector<int64_t> borders;
  for (int64_t start = size > kWindow ? size - kWindow : 0; start > 0;
       start = std::max<int64_t>(start - (kWindow - length), 0)) {
    borders.push_back(start);
  }
  borders.push_back(0);
  borders.push_back(size);
  return borders;
}

void Check(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "patch search: %s\n", what);
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const int64_t blocks = data[2] & 0x80 ? 1 + (data[2] >> 6 & 1) : 0;
  const int64_t fileSize =
      (data[0] | data[1] << 8) % 20000 + blocks * int64_t{patch::SearchBlockSize};
  const Bytes id = MakeId(data[3]);
  Bytes file = MakeFiller(static_cast<size_t>(fileSize), static_cast<uint8_t>(data[2] & 0x3F), id);
  const std::vector<int64_t> borders = Borders(fileSize, static_cast<int64_t>(id.size()));

  for (size_t i = 4; i + 4 <= size && i < 4 + 4 * 16; i += 4) {
    const uint8_t what = data[i];
    const int64_t border = borders[data[i + 1] % borders.size()];
    const int16_t delta = static_cast<int16_t>(data[i + 2] | data[i + 3] << 8);
    Bytes piece;
    const size_t cut = 1 + what % (id.size());  // 1..length
    switch (what >> 6) {
      case 0: piece = id; break;                                  // the whole id
      case 1: piece.assign(id.begin(), id.begin() + cut); break;  // a prefix
      case 2: piece.assign(id.end() - cut, id.end()); break;      // a suffix
      default:
        piece = id;
        piece[cut - 1] ^= 0x20;
        break;  // one byte off
    }
    const int64_t at = border + delta % 64;
    if (at < 0 || at + static_cast<int64_t>(piece.size()) > fileSize) continue;
    std::copy(piece.begin(), piece.end(), file.begin() + at);
  }

  Place& place = Scratch();
  const std::string host = place.dir + "/ZOV.EXE";
  {
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    Check(out.good(), "cannot write the file");
  }

  const int64_t expected = testsupport::ReferenceSearch(file, id, kWindow);
  patch::PatchFile patchFile(*place.dos);
  const failure::Status opening = patchFile.OpenPatchFile(
      "C:\\ZOV.EXE", patch::StampSystem, id.data(), static_cast<uint16_t>(id.size()));
  const bool opened = opening.ok();
  Check(opened == (expected >= 0), "found or not found wrongly");
  if (opened) {
    Check(patchFile.PatchAreaOffset() == expected, "offset differs from the reference");
    Bytes back(id.size());
    const failure::Status loaded = patchFile.LoadPatchBlock(
        static_cast<int32_t>(expected), back.data(), static_cast<uint16_t>(back.size()));
    Check(loaded.ok() && back == id, "the id is not at the offset");
    Check(patchFile.ClosePatchFile().ok(), "close failed");
  } else {
    Check(opening.fault().dosCode == patch::StatusIdNotFound, "status after no id");
    Check(patchFile.PatchAreaOffset() == 0, "offset after failure");
  }
  return 0;
}
