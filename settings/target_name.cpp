#include "settings/target_name.h"

#include <optional>

#include "platform/dos/host_path.h"
#include "settings/dos_path.h"
#include "settings/dos_text.h"

namespace settings {
namespace {

bool BeginsWithDrive(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

// A DOS name typed in the form --show prints it, its bytes as the screen's glyphs in UTF-8
// (C:\HI\ÇÜÉ.EXE), or as its raw bytes: the glyphs' bytes when a file has that name, else the
// name as it came, so that raw bytes which happen to be UTF-8 too still find their file.
std::string DosNameOfTyped(dos::Dos& dos, const std::string& typed) {
  const auto bytes = DosTextFromUtf8(typed);
  if (!bytes || *bytes == typed) return typed;
  const auto exists = FileExists(dos, *bytes);
  if (exists && *exists) return *bytes;
  return typed;
}

// The host file a DOS name leads to, when it leads to one that opens.
std::optional<std::string> HostFileOf(dos::Dos& dos, const std::string& name) {
  const auto exists = FileExists(dos, name);
  if (!exists || !*exists) return std::nullopt;
  const auto handle = dos.Open(name, dos::Access::ReadOnly);
  if (!handle) return std::nullopt;
  const std::string host = dos.HostPathOf(*handle);
  (void)dos.Close(*handle);  // opened for reading only: nothing its close could lose
  const auto canonical = dos::CanonicalHostPath(host, "");
  return canonical ? *canonical : host;
}

}  // namespace

std::variant<TargetName, TwoTargets> ReadTargetName(dos::Dos& dos, const std::string& typed) {
  if (!BeginsWithDrive(typed)) return TargetName{typed, true};
  const TargetName dosName{DosNameOfTyped(dos, typed), false};
  if (!dos::IsAbsoluteHostPath(typed)) return dosName;
  const auto drive = static_cast<size_t>((typed[0] & ~0x20) - 'A');
  if (dos.World().driveRoots[drive].empty()) return TargetName{typed, true};
  const auto onHost = dos::CanonicalHostPath(typed, "");
  if (!onHost) return dosName;
  const auto onDosDrive = HostFileOf(dos, dosName.name);
  if (!onDosDrive) return TargetName{typed, true};
  if (*onDosDrive == *onHost) return dosName;
  return TwoTargets{*onDosDrive, *onHost};
}

}  // namespace settings
