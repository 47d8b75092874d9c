// The host file that holds a disk image: exact reads and writes at byte offsets through the
// host file layer (host_file_io.h), and each failure a fault that names the image. A read
// that would go past the end of the image is a Kind::BadImage fault, never a shorter answer:
// the structures that led there lie.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "failure/fault.h"

namespace dos {

class ImageFile {
 public:
  // Opens the image for reading and writing, or for reading only when the host refuses the
  // write (a file without write permission): Writable() tells which.
  static failure::Result<std::unique_ptr<ImageFile>> Open(const std::string& hostPath);
  ~ImageFile();
  ImageFile(const ImageFile&) = delete;
  ImageFile& operator=(const ImageFile&) = delete;

  const std::string& Path() const { return path_; }
  uint64_t Size() const { return size_; }
  bool Writable() const { return writable_; }

  failure::Status Read(uint64_t offset, uint8_t* buffer, uint64_t count) const;
  failure::Status Write(uint64_t offset, const uint8_t* data, uint64_t count);
  // The bytes written so far, to the disk. FlushAll takes the other way there (the whole file
  // with what the host keeps of it), for putting back what a failed flush may have lost.
  failure::Status Flush();
  failure::Status FlushAll();
  // Without waiting: shared among readers, exclusive for a store; a Kind::Locked fault while
  // another program holds it. Taking it again changes its kind.
  failure::Status Lock(bool exclusive);

  // A Kind::Locked fault while another program has the image open as well (image_holders.h):
  // an emulator that has it mounted.
  failure::Status CheckNoOtherHolder() const;

  // A Kind::BadImage fault naming the image, with what lies.
  failure::Fault Bad(std::string cause) const;
  // A fault of a host call on the image, from its errno.
  failure::Fault HostFault(failure::HostCall call, int error) const;

 private:
  ImageFile(std::string path, int fd, uint64_t size, bool writable);

  std::string path_;
  int fd_;
  uint64_t size_;
  bool writable_;
};

}  // namespace dos
