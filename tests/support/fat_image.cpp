/*
 * Makes FAT images with command-line tools, changes files in them and checks the result. All tools
 * run through RunTool, which takes a shell command and hands back its status and output.
 * MakeFatImage returns a FatImage whose path and volume offset the other functions use to address
 * the volume, through mtools' "@@" form or by copying the volume out. StoreFaults joins these
 * steps to judge a store, and needs the image's bytes as they were before it.
 */
#include "tests/support/fat_image.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/support/temp_dir.h"

namespace testsupport {
namespace {

// One track of 63 sectors lies before the partition, so the volume starts at byte 32256.
constexpr uint64_t PartitionSector = 63;

void PutLe32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A master boot record with one FAT partition from sector 63 to the end.
bool WritePartitionTable(const std::string& path, uint64_t bytes, bool fat32) {
  std::vector<uint8_t> mbr(512, 0);
  const size_t entry = 446;
  mbr[entry] = 0x80;
  mbr[entry + 4] = fat32 ? 0x0C : 0x06;
  PutLe32(mbr, entry + 8, PartitionSector);
  // Start and length are counted in sectors: 40 cylinders are 40320 sectors, which leaves 40257
  // for the partition. The entry's cylinder, head and sector fields stay zero.
  PutLe32(mbr, entry + 12, static_cast<uint32_t>(bytes / 512 - PartitionSector));
  mbr[510] = 0x55;
  mbr[511] = 0xAA;
  // Opened for reading and writing, so the existing image keeps its length and the rest of its
  // bytes; a file that does not exist makes this fail.
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.write(reinterpret_cast<const char*>(mbr.data()), 512);
  return static_cast<bool>(file);
}

std::string Quoted(const FatImage& image) { return ShellQuote(image.Mtools()); }

}  // namespace

std::string FatImage::Mtools() const {
  return volumeStart == 0 ? path : path + "@@" + std::to_string(volumeStart);
}

// The settings stand before the command and so hold for one simple command, not for a second one
// joined with && or a semicolon. Error messages are mixed into the output. The result is what
// pclose gives, a wait status, so compare it with 0; -1 also means that no shell was started.
int RunTool(const std::string& command, std::string* output) {
  // mkfs.fat and fsck.fat stand in /usr/sbin, which a user's PATH need not hold.
  const std::string full =
      "PATH=\"$PATH:/usr/sbin:/sbin\" MTOOLS_SKIP_CHECK=1 TZ=UTC " + command + " 2>&1";
  FILE* pipe = popen(full.c_str(), "r");
  if (pipe == nullptr) return -1;
  std::string text;
  char buffer[4096];
  // Appended by length, so zero bytes in a file printed by mtype are kept.
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, got);
  const int status = pclose(pipe);
  if (output != nullptr) *output = text;
  return status;
}

FatImage MakeFatImage(const std::string& path, FatKind kind, std::string& error,
                      uint64_t extraBytes) {
  FatImage image{path, kind, 0, false};
  std::string command;
  switch (kind) {
    case FatKind::Floppy12: command = "mkfs.fat -C -n BBSDISK " + ShellQuote(path) + " 1440"; break;
    case FatKind::Super16:
      // 4096 KiB are 8192 sectors; at one sector a cluster that leaves enough clusters for FAT16,
      // which starts at 4085.
      command = "mkfs.fat -C -F 16 -s 1 -n BBSDISK " + ShellQuote(path) + " 4096";
      break;
    case FatKind::Disk16:
    case FatKind::Disk32: {
      const bool fat32 = kind == FatKind::Disk32;
      // The extra bytes lengthen the hard disks; the two unpartitioned kinds ignore them.
      const uint64_t bytes = (fat32 ? 80 : 40) * CylinderBytes + extraBytes;
      image.volumeStart = PartitionSector * 512;
      image.partitioned = true;
      // The file must have its full size before the partition table is written into it, and
      // mkfs.fat then formats from sector 63 on, leaving the table alone.
      if (RunTool("truncate -s " + std::to_string(bytes) + " " + ShellQuote(path)) != 0 ||
          !WritePartitionTable(path, bytes, fat32)) {
        error = "cannot make " + path;
        return {};
      }
      // FAT32 needs at least 65525 clusters, which the 80577 sectors of 80 cylinders give at one
      // sector a cluster. The size at the end is in blocks of 1024 bytes, hence the division by
      // two: 40288.
      command = std::string("mkfs.fat ") + (fat32 ? "-F 32 -s 1" : "-F 16") +
                " -n BBSDISK -g 16/63 -h 63 --offset 63 " + ShellQuote(path) + " " +
                std::to_string((bytes / 512 - PartitionSector) / 2);
      break;
    }
  }
  if (RunTool(command, &error) != 0) return {};
  // The tool's output went into error even when it succeeded, so it is emptied here.
  error.clear();
  return image;
}

bool PutFile(const FatImage& image, const std::string& hostFile, const std::string& dosPath) {
  // With -m the copy keeps the host file's modification time.
  return RunTool("mcopy -m -i " + Quoted(image) + " " + ShellQuote(hostFile) + " " +
                 ShellQuote(dosPath)) == 0;
}

bool MakeFolder(const FatImage& image, const std::string& dosPath) {
  return RunTool("mmd -i " + Quoted(image) + " " + ShellQuote(dosPath)) == 0;
}

bool DeleteFile(const FatImage& image, const std::string& dosPath) {
  return RunTool("mdel -i " + Quoted(image) + " " + ShellQuote(dosPath)) == 0;
}

std::vector<uint8_t> FileOfImage(const FatImage& image, const std::string& dosPath) {
  std::string text;
  // An empty file gives the same empty result as a failure.
  if (RunTool("mtype -i " + Quoted(image) + " " + ShellQuote(dosPath), &text) != 0) return {};
  return std::vector<uint8_t>(text.begin(), text.end());
}

int CheckVolume(const FatImage& image, std::string& output) {
  std::string volume = image.path;
  // fsck.fat expects the volume at byte 0, so a partitioned image has its volume copied to a file
  // beside it, which is removed after the check. If the copy fails, the result is -1 and output is
  // left as it was.
  if (image.volumeStart != 0) {
    volume = image.path + ".volume";
    if (RunTool("dd if=" + ShellQuote(image.path) + " of=" + ShellQuote(volume) +
                " bs=512 skip=" + std::to_string(image.volumeStart / 512) + " status=none") != 0)
      return -1;
  }
  const int status = RunTool("fsck.fat -n " + ShellQuote(volume), &output);
  if (volume != image.path) std::remove(volume.c_str());
  return status;
}

uint64_t EntryOffset(const std::string& imagePath, const std::string& elevenBytes) {
  std::ifstream file(imagePath, std::ios::binary);
  std::vector<char> bytes(1 << 20);
  // The folders of these small images lie in their first few MiB.
  for (uint64_t base = 0; file; base += bytes.size()) {
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const auto got = static_cast<size_t>(file.gcount());
    // Entries are 32 bytes long and aligned to that, as both the volume's start and the 1 MiB
    // pieces are multiples of 32, so none is split between two reads. The last, shorter piece is
    // searched too.
    for (size_t at = 0; at + 32 <= got; at += 32) {
      if (std::string(bytes.data() + at, 11) == elevenBytes) return base + at;
    }
  }
  return 0;
}

std::string StoreFaults(const FatImage& image, const std::vector<uint8_t>& imageBefore,
                        const std::vector<uint8_t>& fileBefore,
                        const std::vector<uint8_t>& fileExpected, const std::string& dosPath,
                        const std::string& eleven) {
  std::string faults;
  if (FileOfImage(image, dosPath) != fileExpected) faults += "the file holds other bytes; ";
  std::string report;
  if (CheckVolume(image, report) != 0) faults += "fsck.fat: " + report + "; ";
  const Bytes after = ReadFile(image.path);
  // The comparison below indexes both images alike, so a change of size ends the check here, with
  // the faults found so far.
  if (after.size() != imageBefore.size()) return faults + "the image changed its size";
  // In a directory entry, bytes 22 to 25 hold the time and date of the last write, which a store
  // may change.
  const uint64_t stamp = EntryOffset(image.path, eleven) + 22;
  size_t inFile = 0, inImage = 0;
  for (size_t i = 0; i < fileBefore.size() && i < fileExpected.size(); ++i)
    inFile += fileBefore[i] != fileExpected[i];
  for (size_t i = 0; i < after.size(); ++i)
    inImage += after[i] != imageBefore[i] && !(i >= stamp && i < stamp + 4);
  // Without this, a store that did nothing would pass, as zero changed bytes match zero.
  if (inFile == 0) faults += "the store changes nothing; ";
  // Compares how many bytes changed, not where: three altered in the file must be three in the
  // image.
  if (inImage != inFile)
    faults += std::to_string(inImage) + " bytes of the image changed for " +
              std::to_string(inFile) + " of the file";
  return faults;
}

}  // namespace testsupport
