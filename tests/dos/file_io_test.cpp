// Opening, reading, writing, positioning and closing files through DOS handles.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/host_file.h"
#include "tests/support/dos_machine.h"
#include "tests/support/step_codes.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;
using testsupport::CodeOf;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteText;

class FileIo : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteText(tmp / "data.bin", "0123456789");
    machine = testsupport::StartDos(testsupport::DosSetup({{'C', tmp.path()}}, tmp.path()));
    ASSERT_NE(machine, nullptr);
  }
  int OpenOk(const char* name) {
    const auto handle = machine->Open(name);
    EXPECT_EQ(CodeOf(handle), 0) << name;
    return handle ? *handle : -1;
  }
  std::string ReadString(int handle, uint32_t count, uint16_t expectError = 0) {
    std::vector<uint8_t> buffer(count);
    const auto done = machine->Read(handle, buffer.data(), count);
    EXPECT_EQ(CodeOf(done), expectError);
    return std::string(buffer.begin(), buffer.begin() + (done ? *done : 0));
  }
  uint32_t WriteString(int handle, const std::string& text) {
    const auto done = machine->Write(handle, reinterpret_cast<const uint8_t*>(text.data()),
                                     static_cast<uint32_t>(text.size()));
    EXPECT_EQ(CodeOf(done), 0);
    return done ? *done : 0;
  }

  TempDir tmp;
  std::unique_ptr<dos::Dos> machine;
};

// A name DOS opens and the error it gets.
struct OpenCase {
  const char* name;
  uint16_t error;
};

void ExpectRefused(dos::Dos& machine, const std::vector<OpenCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CodeOf(machine.Open(c.name)), c.error);
  }
}

#ifndef _WIN32
// A FIFO and a dangling link, which the Windows tests cannot make.
TEST_F(FileIo, OpenRefusesFifosAndDanglingLinks) {
  ASSERT_EQ(mkfifo((tmp / "fifo").c_str(), 0644), 0);
  fs::create_symlink("gone", tmp / "dangling");
  ExpectRefused(*machine, {
                              {"FIFO", dos::ErrFileNotFound},  // and no wait for a writer
                              {"DANGLING", dos::ErrFileNotFound},
                          });
}
#endif

TEST_F(FileIo, OpenRefusals) {
  WriteText(tmp / "locked.exe", "keep me");
  testsupport::SetMode(tmp / "locked.exe", 0444);
  fs::create_directories(tmp / "dir");
  ExpectRefused(*machine, {
                              {"LOCKED.EXE", dos::ErrAccessDenied},  // even when we run as root
                              {"DIR", dos::ErrAccessDenied},
                              {"C:\\", dos::ErrAccessDenied},
                              {"MISSING.EXE", dos::ErrFileNotFound},
                              {"NODIR\\DATA.BIN", dos::ErrPathNotFound},
                              {"DATA.*", dos::ErrFileNotFound},
                              {"Q:\\DATA.BIN", dos::ErrPathNotFound},
                          });
  EXPECT_EQ(ReadFile(tmp / "locked.exe"), Bytes({'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
}

// What the host could slip in between looking a name up and opening it: the handle layer
// itself must refuse it, and never block.
struct HostOpenCase {
  std::string path;
  uint16_t error;
};

void ExpectHandleTableRefuses(const std::vector<HostOpenCase>& cases) {
  dos::HandleTable files;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(CodeOf(files.Open(c.path)), c.error);
  }
}

TEST(HandleTableOpen, RefusesWhatIsNoWritableRegularFile) {
  TempDir tmp;
  WriteText(tmp / "locked", "r");
  testsupport::SetMode(tmp / "locked", 0444);
  fs::create_directories(tmp / "dir");
  ExpectHandleTableRefuses({
      {tmp / "locked", dos::ErrAccessDenied},
      {tmp / "dir", dos::ErrAccessDenied},
      {tmp / "missing", dos::ErrFileNotFound},
      {tmp / "locked/x", dos::ErrPathNotFound},
  });
}

#ifndef _WIN32
// A FIFO and a device, which are POSIX's, and a file in a folder that is not there, which
// POSIX calls no such file and Windows no such path.
TEST(HandleTableOpen, RefusesFifosAndDevices) {
  TempDir tmp;
  ASSERT_EQ(mkfifo((tmp / "fifo").c_str(), 0644), 0);
  ExpectHandleTableRefuses({
      {tmp / "fifo", dos::ErrFileNotFound},
      {"/dev/null", dos::ErrFileNotFound},
      {tmp / "missing/x", dos::ErrFileNotFound},
  });
}
#endif

TEST_F(FileIo, ReadWriteSeekAndSize) {
  const int handle = OpenOk("DATA.BIN");
  EXPECT_EQ(*machine->FileSize(handle), 10);
  EXPECT_EQ(ReadString(handle, 4), "0123");
  EXPECT_EQ(CodeOf(machine->Seek(handle, 8)), 0);
  EXPECT_EQ(ReadString(handle, 10), "89");  // the end of the file gives a short count
  EXPECT_EQ(ReadString(handle, 10), "");
  EXPECT_EQ(CodeOf(machine->Seek(handle, 2)), 0);
  EXPECT_EQ(WriteString(handle, "AB"), 2u);
  EXPECT_EQ(ReadString(handle, 2), "45");  // writing moved the position on
  EXPECT_NE(CodeOf(machine->Seek(handle, -1)), 0);
  EXPECT_EQ(ReadString(handle, 1), "6");            // a refused seek leaves the position
  EXPECT_EQ(CodeOf(machine->Seek(handle, 12)), 0);  // past the end, as DOS allows
  EXPECT_EQ(WriteString(handle, "Z"), 1u);
  EXPECT_EQ(*machine->FileSize(handle), 13);
  EXPECT_EQ(CodeOf(machine->Close(handle)), 0);
  EXPECT_EQ(ReadFile(tmp / "data.bin"),
            Bytes({'0', '1', 'A', 'B', '4', '5', '6', '7', '8', '9', 0, 0, 'Z'}));
}

// A positioned read gives what a Seek and a Read give there, and leaves the position alone.
TEST_F(FileIo, ReadAtAnOffset) {
  const int handle = OpenOk("DATA.BIN");
  ASSERT_EQ(CodeOf(machine->Seek(handle, 3)), 0);
  const struct {
    int64_t offset;
    uint32_t count;
    uint16_t error;
    std::string text;
  } cases[] =
      {
          {0, 4, 0, "0123"}, {6, 4, 0, "6789"},
          {8, 10, 0, "89"},  // the end of the file gives a short count
          {10, 5, 0, ""},    {1000, 5, 0, ""},
          {0, 0, 0, ""},     {-1, 1, dos::ErrGeneralFailure, ""},
      };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    std::vector<uint8_t> buffer(c.count + 1, '#');
    const auto done = machine->ReadAt(handle, c.offset, buffer.data(), c.count);
    EXPECT_EQ(CodeOf(done), c.error);
    EXPECT_EQ(done ? *done : 0, c.text.size());
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + c.text.size()), c.text);
    EXPECT_EQ(buffer[c.count], '#');
  }
  EXPECT_EQ(ReadString(handle, 2), "34");
  EXPECT_EQ(CodeOf(machine->Close(handle)), 0);
}

TEST_F(FileIo, LargeTransfersComeWhole) {
  Bytes big(3 << 20);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7 + i / 251);
  testsupport::WriteFile(tmp / "big.bin", big);
  const int handle = OpenOk("BIG.BIN");
  Bytes back(big.size() + 100);
  const auto done = machine->Read(handle, back.data(), static_cast<uint32_t>(back.size()));
  ASSERT_EQ(CodeOf(done), 0);
  EXPECT_EQ(*done, big.size());
  back.resize(*done);
  EXPECT_EQ(back, big);
  EXPECT_EQ(CodeOf(machine->Close(handle)), 0);
}

TEST_F(FileIo, OffsetsBeyondFourGigabytes) {
  const int handle = OpenOk("DATA.BIN");
  const int64_t far = (int64_t{5} << 30) + 3;
  ASSERT_EQ(CodeOf(machine->Seek(handle, far)), 0);
  const uint8_t byte = 'X';
  const auto done = machine->Write(handle, &byte, 1);
  if (!done || *done != 1) {
    (void)machine->Close(handle);
    GTEST_SKIP() << "the temporary file system takes no sparse file of 5 GiB";
  }
  EXPECT_EQ(*machine->FileSize(handle), far + 1);
  ASSERT_EQ(CodeOf(machine->Seek(handle, far)), 0);
  EXPECT_EQ(ReadString(handle, 5), "X");
  EXPECT_EQ(CodeOf(machine->Close(handle)), 0);
  fs::resize_file(tmp / "data.bin", 0);
}

#ifndef _WIN32
// The same file opened again and again: Windows gives it to one handle alone.
TEST_F(FileIo, HandlesAreFewAndChecked) {
  std::vector<int> handles;
  for (int i = 0; i < dos::HandleTable::HandleCount; ++i) handles.push_back(OpenOk("DATA.BIN"));
  for (size_t i = 1; i < handles.size(); ++i) EXPECT_NE(handles[i], handles[i - 1]);
  EXPECT_EQ(CodeOf(machine->Open("DATA.BIN")), dos::ErrTooManyOpenFiles);
  EXPECT_EQ(CodeOf(machine->Close(handles[3])), 0);
  const auto handle = machine->Open("DATA.BIN");
  ASSERT_EQ(CodeOf(handle), 0);
  EXPECT_EQ(*handle, handles[3]);  // the freed handle is given again

  const int closed = handles[4];
  EXPECT_EQ(CodeOf(machine->Close(closed)), 0);
  uint8_t buffer[4];
  for (int bad : {closed, -1, 0, 4, 1000}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(CodeOf(machine->Read(bad, buffer, 4)), dos::ErrInvalidHandle);
    EXPECT_EQ(CodeOf(machine->ReadAt(bad, 0, buffer, 4)), dos::ErrInvalidHandle);
    EXPECT_EQ(CodeOf(machine->Write(bad, buffer, 4)), dos::ErrInvalidHandle);
    EXPECT_EQ(CodeOf(machine->Seek(bad, 0)), dos::ErrInvalidHandle);
    EXPECT_EQ(CodeOf(machine->FileSize(bad)), dos::ErrInvalidHandle);
    EXPECT_EQ(CodeOf(machine->GetFileStamp(bad)), dos::ErrInvalidHandle);
    EXPECT_EQ(CodeOf(machine->SetFileStamp(bad, 0x586F6DAF)), dos::ErrInvalidHandle);
    EXPECT_EQ(CodeOf(machine->Close(bad)), dos::ErrInvalidHandle);
  }
}
#endif

#ifndef _WIN32
// The descriptors counted in /proc, which Windows has not.
size_t OpenDescriptors() {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

TEST_F(FileIo, EndingTheMachineClosesItsFiles) {
  if (!fs::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc/self/fd to count descriptors";
  const size_t before = OpenDescriptors();
  for (int i = 0; i < 3; ++i) OpenOk("DATA.BIN");
  EXPECT_EQ(OpenDescriptors(), before + 3);
  machine.reset();
  EXPECT_EQ(OpenDescriptors(), before);
}
#endif

TEST_F(FileIo, WrittenDataIsOnTheHostAfterClose) {
  const int handle = OpenOk("DATA.BIN");
  EXPECT_EQ(WriteString(handle, "written"), 7u);
  EXPECT_EQ(CodeOf(machine->Close(handle)), 0);
  EXPECT_EQ(CodeOf(machine->Close(handle)), dos::ErrInvalidHandle);
  EXPECT_EQ(ReadFile(tmp / "data.bin"), Bytes({'w', 'r', 'i', 't', 't', 'e', 'n', '7', '8', '9'}));
}

}  // namespace
