#include "platform/dos/image_files.h"

#include <ctime>

#include "platform/dos/packed_time.h"

namespace dos {
namespace {

failure::Fault Refused(failure::Kind kind, uint16_t code, const char* cause,
                       const std::string& image, const std::string& name) {
  return failure::Fault{kind, code, failure::HostCall::None, 0, cause, image, name};
}

}  // namespace

failure::Result<ImageFiles::Slot*> ImageFiles::Find(int handle) {
  if (!Owns(handle) || !slots_[handle - FirstHandle].volume)
    return Refused(failure::Kind::General, ErrInvalidHandle, "no such handle", {}, {});
  return &slots_[handle - FirstHandle];
}

failure::Result<int> ImageFiles::Open(std::shared_ptr<ImageVolume> volume, const VolumeEntry& entry,
                                      Access access) {
  const bool forWriting = access == Access::ReadWrite;
  if (forWriting && !volume->Writable() && !(entry.attributes & AttrDirectory)) {
    failure::Fault fault = volume->WriteRefusal();
    fault.dosName = entry.name;
    return fault;
  }
  const char* refused = (entry.attributes & AttrDirectory)                ? "a directory"
                        : forWriting && (entry.attributes & AttrReadOnly) ? "read-only"
                                                                          : nullptr;
  if (refused != nullptr)
    return Refused(failure::Kind::AccessDenied, ErrAccessDenied, refused, volume->ImagePath(),
                   entry.name);
  for (int i = 0; i < HandleCount; ++i) {
    if (slots_[i].volume) continue;
    slots_[i] = Slot{std::move(volume), entry, access, 0};
    return FirstHandle + i;
  }
  return Refused(failure::Kind::TooManyOpen, ErrTooManyOpenFiles, "too many open files",
                 volume->ImagePath(), entry.name);
}

failure::Result<uint32_t> ImageFiles::ReadAt(int handle, int64_t offset, uint8_t* buffer,
                                             uint32_t count) {
  auto slot = Find(handle);
  if (!slot) return slot.TakeFault();
  auto read = (*slot)->volume->Read((*slot)->entry, static_cast<uint64_t>(offset), buffer, count);
  if (!read) return read.TakeFault();
  return static_cast<uint32_t>(*read);
}

failure::Result<uint32_t> ImageFiles::Read(int handle, uint8_t* buffer, uint32_t count) {
  auto slot = Find(handle);
  if (!slot) return slot.TakeFault();
  auto read = ReadAt(handle, (*slot)->position, buffer, count);
  if (read) (*slot)->position += *read;
  return read;
}

failure::Status ImageFiles::WriteAt(int handle, int64_t offset, const uint8_t* data,
                                    uint32_t count) {
  auto slot = Find(handle);
  if (!slot) return slot.TakeFault();
  Slot& open = **slot;
  if (open.access != Access::ReadWrite)
    return Refused(failure::Kind::AccessDenied, ErrAccessDenied, "opened for reading only",
                   open.volume->ImagePath(), open.entry.name);
  const uint32_t now = StampFromHostTime(static_cast<int64_t>(std::time(nullptr)));
  return open.volume->Write(open.entry, static_cast<uint64_t>(offset), data, count, now);
}

failure::Status ImageFiles::Seek(int handle, int64_t offset) {
  auto slot = Find(handle);
  if (!slot) return slot.TakeFault();
  (*slot)->position = offset;
  return {};
}

failure::Result<int64_t> ImageFiles::FileSize(int handle) {
  auto slot = Find(handle);
  if (!slot) return slot.TakeFault();
  return static_cast<int64_t>((*slot)->entry.size);
}

failure::Result<uint32_t> ImageFiles::GetStamp(int handle) {
  auto slot = Find(handle);
  if (!slot) return slot.TakeFault();
  return (*slot)->entry.stamp;
}

failure::Status ImageFiles::SetStamp(int handle, uint32_t packed) {
  auto slot = Find(handle);
  if (!slot) return slot.TakeFault();
  if ((*slot)->access != Access::ReadWrite)
    return Refused(failure::Kind::AccessDenied, ErrAccessDenied, "opened for reading only",
                   (*slot)->volume->ImagePath(), (*slot)->entry.name);
  return (*slot)->volume->SetStamp((*slot)->entry, packed);
}

failure::Status ImageFiles::Lock(int handle) {
  auto slot = Find(handle);
  if (!slot) return slot.TakeFault();
  return (*slot)->volume->Lock((*slot)->access == Access::ReadWrite);
}

bool ImageFiles::IsSame(int handle, const ImageVolume& volume, const VolumeEntry& entry) const {
  if (!Owns(handle)) return false;
  const Slot& slot = slots_[handle - FirstHandle];
  return slot.volume.get() == &volume && slot.entry.where == entry.where &&
         slot.entry.name == entry.name && slot.entry.size == entry.size;
}

failure::Status ImageFiles::Close(int handle) {
  auto slot = Find(handle);
  if (!slot) return slot.TakeFault();
  // Every store was flushed as it was made; the lock goes with the volume's own handle on
  // the image, which the drive keeps.
  **slot = Slot{};
  return {};
}

std::string ImageFiles::Describe(int handle) const {
  if (!Owns(handle) || !slots_[handle - FirstHandle].volume) return {};
  return slots_[handle - FirstHandle].volume->ImagePath();
}

}  // namespace dos
