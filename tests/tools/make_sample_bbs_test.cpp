// The sample maker run as a program: the targets it makes have their block where the
// installers find it, and every file and directory the answers name is there, so that a run
// on the sample can keep every answer with Enter.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/block_layouts.h"
#include "tests/support/fixture_exe.h"
#include "tests/support/reference_search.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::Bytes;
using testsupport::ShellQuote;

struct Ran {
  int code;
  std::string out, err;
};

// Runs the sample maker with args as a shell would split them.
Ran MakeSample(const testsupport::TempDir& dir, const std::string& args) {
  const std::string out = dir / "out", err = dir / "err";
  const std::string command =
      ShellQuote(MAKE_SAMPLE_BBS) + " " + args + " >" + ShellQuote(out) + " 2>" + ShellQuote(err);
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testsupport::ReadText(out),
          testsupport::ReadText(err)};
}

// The short string at offset, as a host path below root when it names drive C:.
std::string HostPathOf(const Bytes& block, size_t offset, const std::string& root) {
  std::string name(block.begin() + static_cast<long>(offset) + 1,
                   block.begin() + static_cast<long>(offset) + 1 + block.at(offset));
  if (name.rfind("C:\\", 0) != 0) return "";
  std::string path = root + "/" + name.substr(3);
  for (char& c : path) c = c == '\\' ? '/' : c;
  return path;
}

TEST(MakeSampleBbs, TargetsHoldTheirBlockOnceAndItsNamesExist) {
  testsupport::TempDir dir;
  const std::string root = dir / "bbs";
  const Ran ran = MakeSample(dir, ShellQuote(root));
  ASSERT_EQ(ran.code, 0) << ran.err;
  struct Target {
    const char* file;
    std::array<uint8_t, 9> id;
    size_t recordSize;
    std::vector<size_t> namedFiles, namedDirectories;
  };
  const std::vector<Target> targets = {
      {"BBS/ZOV.EXE",
       testsupport::ZovId,
       testsupport::zov::RecordSize,
       {testsupport::zov::AscHelpFile},
       {testsupport::zov::TagPath}},
      {"BBS/ZOK.EXE",
       testsupport::ZokId,
       testsupport::zok::RecordSize,
       {testsupport::zok::AreaFile},
       {}},
  };
  for (const Target& target : targets) {
    SCOPED_TRACE(target.file);
    const Bytes exe = testsupport::ReadFile(root + "/" + target.file);
    ASSERT_GE(exe.size(), 2u);
    EXPECT_EQ(exe[0], 'M');
    EXPECT_EQ(exe[1], 'Z');
    const Bytes id = testsupport::IdBytes(target.id);
    const int64_t at = testsupport::ReferenceSearch(exe, id);
    ASSERT_GT(at, 0) << "the installers refuse a block at offset 0";
    ASSERT_LE(static_cast<size_t>(at) + target.recordSize, exe.size());
    // The id stands nowhere else: a second one would decide which block is found.
    Bytes rest = exe;
    rest[static_cast<size_t>(at)] ^= 0xFF;
    EXPECT_EQ(testsupport::ReferenceSearch(rest, id), -1);
    const Bytes block(exe.begin() + at, exe.begin() + at + static_cast<long>(target.recordSize));
    for (const size_t offset : target.namedFiles) {
      const std::string path = HostPathOf(block, offset, root);
      EXPECT_TRUE(!path.empty() && testsupport::Exists(path))
          << "offset " << offset << ": " << path;
    }
    for (const size_t offset : target.namedDirectories) {
      const std::string path = HostPathOf(block, offset, root);
      EXPECT_TRUE(!path.empty() && testsupport::Exists(path + "/."))
          << "offset " << offset << ": " << path;
    }
  }
  EXPECT_TRUE(testsupport::Exists(root + "/CDROM/FILES/."));
}

TEST(MakeSampleBbs, CommandLine) {
  testsupport::TempDir dir;
  const struct {
    std::string args;
    int code;
    std::string outStart, errStart;
  } cases[] = {
      {"--help", 0, "usage: make_sample_bbs <directory>\n", ""},
      {"--version", 0, "make_sample_bbs ", ""},
      {"", 2, "", "make_sample_bbs: usage: make_sample_bbs <directory>\n"},
      {"a b", 2, "", "make_sample_bbs: usage: "},
      {"--bogus", 2, "", "make_sample_bbs: usage: "},
      {ShellQuote(dir / "file/under"), 1, "", "make_sample_bbs: "},
  };
  testsupport::WriteText(dir / "file", "not a directory");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Ran ran = MakeSample(dir, c.args);
    EXPECT_EQ(ran.code, c.code);
    EXPECT_EQ(ran.out.substr(0, c.outStart.size()), c.outStart);
    EXPECT_EQ(ran.err.substr(0, c.errStart.size()), c.errStart);
    if (c.code != 0) {
      EXPECT_EQ(ran.out, "");
    }
  }
}

}  // namespace
