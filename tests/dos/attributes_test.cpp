// Attributes of host entries as DOS sees them, and what does not exist for DOS at all.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/dos/dos.h"
#include "tests/support/dos_machine.h"
#include "tests/support/step_codes.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;
using testsupport::WriteText;

void MakeSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof(address.sun_path));
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  close(fd);
}

TEST(Attributes, OfEachKindOfHostEntry) {
  TempDir tmp;
  fs::create_directories(tmp / "dir");
  WriteText(tmp / "plain.txt", "p");
  WriteText(tmp / "locked.txt", "r");
  testsupport::SetMode(tmp / "locked.txt", 0444);
  WriteText(tmp / ".hidden", "h");
  WriteText(tmp / ".both", "b");
  testsupport::SetMode(tmp / ".both", 0400);
  WriteText(tmp / "grponly", "g");
  testsupport::SetMode(tmp / "grponly", 0464);  // the owner's bit alone counts
  fs::create_symlink("plain.txt", tmp / "tofile");
  fs::create_symlink("dir", tmp / "todir");
  fs::create_symlink("missing", tmp / "dangling");
  fs::create_symlink("loopb", tmp / "loopa");
  fs::create_symlink("loopa", tmp / "loopb");
  ASSERT_EQ(mkfifo((tmp / "fifo").c_str(), 0644), 0);
  MakeSocket(tmp / "sock");
  // A FIFO under the exact name does not hide a regular file that differs only in case.
  ASSERT_EQ(mkfifo((tmp / "pipe").c_str(), 0644), 0);
  WriteText(tmp / "PIPE", "regular");
  // A link out of the drive is the host administrator's to make, and is followed.
  TempDir outside;
  WriteText(outside / "far.txt", "f");
  fs::create_symlink(outside.path(), tmp / "outside");
  auto machine = testsupport::StartDos(testsupport::DosSetup({{'C', tmp.path()}}, tmp.path()));
  ASSERT_NE(machine, nullptr);

  const struct {
    const char* name;
    uint16_t error;
    uint8_t attributes;
  } cases[] = {
      {"DIR", 0, dos::AttrDirectory},
      {"C:\\", 0, dos::AttrDirectory},
      {"PLAIN.TXT", 0, dos::AttrArchive},
      {"LOCKED.TXT", 0, dos::AttrArchive | dos::AttrReadOnly},
      // A leading dot makes no 8.3 name: the emulator shows the short name, still hidden.
      {"HIDDEN~1", 0, dos::AttrArchive | dos::AttrHidden},
      {"BOTH~1", 0, dos::AttrArchive | dos::AttrHidden | dos::AttrReadOnly},
      {".HIDDEN", dos::ErrFileNotFound, 0},
      {"GRPONLY", 0, dos::AttrArchive | dos::AttrReadOnly},
      {"TOFILE", 0, dos::AttrArchive},
      {"TODIR", 0, dos::AttrDirectory},
      {"TODIR\\..\\PLAIN.TXT", 0, dos::AttrArchive},  // '..' of DOS, not of the link target
      {"DANGLING", dos::ErrFileNotFound, 0},
      {"LOOPA", dos::ErrFileNotFound, 0},
      {"LOOPA\\X", dos::ErrPathNotFound, 0},
      {"FIFO", dos::ErrFileNotFound, 0},
      {"SOCK", dos::ErrFileNotFound, 0},
      {"pipe", 0, dos::AttrArchive},
      {"OUTSIDE\\FAR.TXT", 0, dos::AttrArchive},
      {"OUTSIDE\\..\\PLAIN.TXT", 0, dos::AttrArchive},  // and '..' comes back to the drive
      {"OUTSIDE\\..\\FAR.TXT", dos::ErrFileNotFound, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    uint8_t attributes = 0xFF;
    EXPECT_EQ(testsupport::CodeInto(machine->GetAttributes(c.name), attributes), c.error);
    if (c.error == 0) {
      EXPECT_EQ(attributes, c.attributes);
    }
  }
  EXPECT_EQ(testsupport::Opened(*machine, "pipe"), "regular");
}

}  // namespace
