// FAT images made as a user makes them, with Debian's mkfs.fat and mtools: a floppy, a
// partitioned hard disk with FAT16 or FAT32, and the files of a small BBS on them; and what
// those tools say of an image afterwards (mdir, mcopy, fsck.fat -n). POSIX hosts only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

enum class FatKind { Floppy12, Disk16, Disk32, Super16 };

// A hard disk of whole 16-head, 63-sector cylinders, so every emulator finds its geometry.
inline constexpr uint64_t CylinderBytes = 16ull * 63 * 512;

struct FatImage {
  std::string path;
  FatKind kind = FatKind::Floppy12;
  uint64_t volumeStart = 0;  // byte offset of the volume in the image
  bool partitioned = false;
  // "path@@offset": the image as mtools' -i takes it.
  std::string Mtools() const;
};

// The image, formatted, with label BBSDISK; empty path when a tool failed (the reason in
// error). A hard disk is of whole cylinders of 16 heads of 63 sectors, its boot sector giving
// that geometry: staging reads a volume whose boot sector gives another by cylinder, head and
// sector, so a user's DOS would have written that one.
FatImage MakeFatImage(const std::string& path, FatKind kind, std::string& error,
                      uint64_t extraBytes = 0);

// Runs a shell command with MTOOLS_SKIP_CHECK and TZ=UTC set; its exit status, its output in
// output when given.
int RunTool(const std::string& command, std::string* output = nullptr);

// mcopy of a host file into the image under a DOS path ("::/FILES/ZOV.EXE"); mmd; mdel.
bool PutFile(const FatImage& image, const std::string& hostFile, const std::string& dosPath);
bool MakeFolder(const FatImage& image, const std::string& dosPath);
bool DeleteFile(const FatImage& image, const std::string& dosPath);
// The bytes of a file of the image as mtools reads them; empty when it cannot.
std::vector<uint8_t> FileOfImage(const FatImage& image, const std::string& dosPath);
// fsck.fat -n on the volume (copied out of a partitioned image first): 0 when clean, with
// its report in output.
int CheckVolume(const FatImage& image, std::string& output);

// The offset of the 32-byte entry whose 11 name bytes are these ("ZOV     EXE"), searched in
// the image; 0 when there is none.
uint64_t EntryOffset(const std::string& imagePath, const std::string& elevenBytes);

// What is wrong with a store of fileExpected over fileBefore into the file at dosPath of the
// image ("::/BBS/ZOV.EXE", whose entry's name bytes are eleven): "" when mtools reads the new
// bytes, fsck.fat finds the volume clean and, beside the four bytes of the entry's time and
// date, as many bytes of the image changed as of the file.
std::string StoreFaults(const FatImage& image, const std::vector<uint8_t>& imageBefore,
                        const std::vector<uint8_t>& fileBefore,
                        const std::vector<uint8_t>& fileExpected, const std::string& dosPath,
                        const std::string& eleven);

}  // namespace testsupport
