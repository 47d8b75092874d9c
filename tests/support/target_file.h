// The target executable as the tests place it in a DOS drive and look at it afterwards: one
// size and patch offset for every scripted, hostile and command-line test, an old stamp that
// a rewrite changes, and one snapshot of what a user could see of the file (bytes, size,
// inode, stamp) taken when it is placed, to tell whether and how a run wrote it.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/fixture_exe.h"
#include "tests/support/temp_dir.h"

namespace testsupport {

// What a user could see of a file: its bytes, size, inode and modification time.
struct FileFacts {
  bool exists = false;
  Bytes bytes;
  int64_t size = 0;
  uint64_t inode = 0;  // the file id on Windows
  int64_t mtimeNs = 0;
};

// Through the host's own calls: target_file_posix.cpp, target_file_windows.cpp.
FileFacts FactsOf(const std::string& path);

// The facts that differ, "" when none does.
inline std::string Differences(const FileFacts& a, const FileFacts& b) {
  std::string differ;
  if (a.exists != b.exists) differ += " existence";
  if (a.bytes != b.bytes) differ += " bytes";
  if (a.size != b.size) differ += " size";
  if (a.inode != b.inode) differ += " inode";
  if (a.mtimeNs != b.mtimeNs) differ += " stamp";
  return differ;
}

class TargetFile {
 public:
  static constexpr size_t ExeSize = 20000;
  static constexpr size_t PatchOffset = 5000;
  static constexpr std::time_t OldStamp = 946684800;  // 2000-01-01: a rewrite shows

  // Writes an executable holding record at the patch offset to path, stamped long ago, and
  // takes the snapshot.
  void Place(const std::string& path, const Bytes& record) {
    Place(path, record, MakeExe(ExeSize, PatchOffset, record));
  }
  // The same with an image of the tests' own making.
  void Place(const std::string& path, const Bytes& record, const Bytes& image) {
    path_ = path;
    record_ = record;
    WriteFile(path_, image);
    SetMtime(path_, OldStamp);
    before_ = FactsOf(path_);
  }

  const FileFacts& Before() const { return before_; }
  Bytes Image() const { return ReadFile(path_); }
  // The block at the patch offset as the file holds it now.
  Bytes StoredRecord() const {
    const Bytes after = Image();
    return Bytes(after.begin() + PatchOffset, after.begin() + PatchOffset + record_.size());
  }
  // The file is as it was placed, bytes and time stamp.
  void ExpectUntouched() const {
    EXPECT_TRUE(Image() == before_.bytes) << "the executable was written";
    EXPECT_EQ(FactsOf(path_).mtimeNs, before_.mtimeNs) << "the executable's stamp changed";
  }
  // Every byte outside the patch area is as it was placed.
  void ExpectRestKept() const {
    Bytes after = Image();
    ASSERT_EQ(after.size(), before_.bytes.size());
    testsupport::Place(after, PatchOffset, record_);
    EXPECT_TRUE(after == before_.bytes) << "bytes outside the patch area changed";
  }

 private:
  std::string path_;
  Bytes record_;
  FileFacts before_;
};

}  // namespace testsupport
