// Fuzzes the FAT image reader: each input is a whole image, written to a temporary file and
// mounted as a floppy and as a hard disk. Every folder it leads to is listed (three levels
// deep), every file read whole, and each file is stored back with its own bytes and stamp:
// nothing may crash, hang or read past the image, and after the stores the image must be
// byte for byte what it was, so no write ever went outside a file's own clusters.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dos/fat_volume.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint64_t MaxRead = 1 << 16;

// One file for the whole run, removed at its end.
char imagePath[] = "/tmp/fat_image_fuzz.XXXXXX";

const char* ImagePath() {
  static const bool made = [] {
    const int fd = mkstemp(imagePath);
    if (fd < 0) abort();
    close(fd);
    std::atexit([] { std::remove(imagePath); });
    return true;
  }();
  (void)made;
  return imagePath;
}

void Place(const std::string& path, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) abort();
  std::fclose(file);
}

Bytes Contents(const std::string& path) {
  Bytes bytes;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) abort();
  for (int c; (c = std::fgetc(file)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(file);
  return bytes;
}

void Visit(dos::ImageVolume& volume, std::vector<std::string>& folder) {
  auto entries = volume.List(folder);
  if (!entries) {
    if (entries.fault().cause.empty() || entries.fault().hostPath != volume.ImagePath()) abort();
    return;
  }
  for (const dos::VolumeEntry& entry : *entries) {
    if (entry.attributes & 0x10) {
      if (folder.size() < 3) {
        folder.push_back(entry.name);
        Visit(volume, folder);
        folder.pop_back();
      }
      continue;
    }
    const uint64_t count = entry.size < MaxRead ? entry.size : MaxRead;
    Bytes bytes(count);
    auto read = volume.Read(entry, 0, bytes.data(), count);
    if (!read) continue;
    if (*read != count) abort();
    (void)volume.Write(entry, 0, bytes.data(), count, entry.stamp);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = ImagePath();
  Place(path, data, size);
  for (const bool partitioned : {false, true}) {
    dos::FatMount mount;
    mount.partitioned = partitioned;
    auto volume = dos::OpenFatImage(path, mount);
    if (!volume) continue;
    std::vector<std::string> folder;
    Visit(**volume, folder);
  }
  if (Contents(path) != Bytes(data, data + size)) abort();
  return 0;
}
