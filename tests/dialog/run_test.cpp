// Whole runs of the run sequence on the scripted kit, with real temporary directories as
// drives and fixture executables, for both installers' tables (without their own questions).
#include "dialog/run.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/bare_installers.h"
#include "tests/support/fixture_exe.h"
#include "tests/support/scripted_session.h"

namespace {

using namespace testsupport;

const settings::InstallerTable& kZov = BareZov;
const settings::InstallerTable& kZok = BareZok;

// ReadOnly has the same contents as Normal. The last three values vary where the id stands, or
// whether it is there, to reach different failures while the block is located and loaded.
enum class Target { Normal, Missing, ReadOnly, NoId, IdAtZero, BlockPastEnd };

struct RunCase {
  const char* what;
  Target target;
  // Left empty where the run has to end before its first question.
  std::string keys;  // typed at the questions
  int exitCode;
  std::string message;  // with "%s" for the target's name; empty for none
};

class RunSequenceTest
    : public ::testing::TestWithParam<std::tuple<const settings::InstallerTable*, RunCase>> {};

// Replaces the first "%s" only and returns a text without one unchanged. The abort text is built
// apart because it names the program, not the target.
std::string Named(std::string text, std::string_view target) {
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, target);
  return text;
}

TEST_P(RunSequenceTest, EndsWithItsMessageAndWritesOnlyOnSuccess) {
  const auto& [table, c] = GetParam();
  ScriptedSession session;
  const std::string exe = session.Host('C', std::string(table->targetName));
  Bytes record = MakeRecord(table->patchId, table->recordSize);
  record[9] = 2;  // a valid BBS type, kept with Enter
  Bytes image;
  switch (c.target) {
    case Target::Missing: break;
    case Target::NoId: image = MakeFiller(20000); break;
    case Target::IdAtZero: image = MakeExe(20000, 0, record); break;
    case Target::BlockPastEnd:
      image = MakeExe(20000, 20000 - 100, Bytes(record.begin(), record.begin() + 100));
      break;
    default: image = MakeExe(20000, 5000, record); break;
  }
  if (c.target != Target::Missing) {
    WriteFile(exe, image);
    SetMtime(exe, 946684800);  // 2000-01-01
    if (c.target == Target::ReadOnly) SetMode(exe, 0444);
  }
  const int64_t mtimeBefore = c.target == Target::Missing ? 0 : MtimeNs(exe);

  std::set<std::pair<std::string, uint8_t>> messages;
  session.kit.onTime = [&](const testsupport::ScriptedKit& k) {
    const std::string row = k.TextAt(23, 21, 50);
    if (row != std::string(50, ' '))
      messages.insert({row.substr(0, row.find_last_not_of(' ') + 1), k.AttrAt(23, 21)});
  };
  session.kit.Type(c.keys);
  EXPECT_EQ(session.Run(*table), c.exitCode) << c.what;

  const std::string expected = c.message == "ABORT"
                                   ? std::string(table->programName) + " aborted, no changes made !"
                                   : Named(c.message, table->targetName);
  if (expected.empty()) {
    EXPECT_TRUE(messages.empty()) << c.what;
    EXPECT_EQ(session.kit.CountTones(200), 0u);
  } else {
    EXPECT_EQ(messages.count({expected, uint8_t{12}}), 1u) << c.what << ": " << expected;
    EXPECT_EQ(session.kit.CountTones(200), 2u) << c.what;
  }
  for (int row = 22; row <= 25; ++row) EXPECT_EQ(session.kit.RowText(row), std::string(80, ' '));
  EXPECT_EQ(session.kit.CursorRow(), 21);
  EXPECT_EQ(session.kit.CursorCol(), 1);
  EXPECT_EQ(session.kit.SignalHoldDepth(), 0);
  if (c.target == Target::Missing) return;
  EXPECT_EQ(ReadFile(exe), image) << c.what;
  if (c.exitCode == 0) {
    EXPECT_GT(MtimeNs(exe), mtimeBefore) << "a written file is stamped at closing";
  } else {
    EXPECT_EQ(MtimeNs(exe), mtimeBefore) << c.what;
  }
}

// No old configuration file is set up, so the first key goes straight to the BBS type and a single
// Enter completes the run.
const RunCase kRunCases[] = {
    {"completed", Target::Normal, "\r", 0, ""},
    {"not found", Target::Missing, "", 16, "%s not found on DOS path"},
    {"read-only", Target::ReadOnly, "", 16, "I/O error on %s or trashed EXE file"},
    {"no id", Target::NoId, "", 16, "I/O error on %s or trashed EXE file"},
    {"id at offset 0", Target::IdAtZero, "", 16, "Object error on %s"},
    {"block past the end", Target::BlockPastEnd, "", 16, "I/O error while reading %s"},
    {"ESC at the BBS type", Target::Normal, "\x1b", 16, "ABORT"},
};

INSTANTIATE_TEST_SUITE_P(Both, RunSequenceTest,
                         ::testing::Combine(::testing::Values(&kZov, &kZok),
                                            ::testing::ValuesIn(kRunCases)));

TEST(RunSequenceStoreTest, StoresExactlyTheRecordAtThePatchOffset) {
  for (const settings::InstallerTable* table : {&kZov, &kZok}) {
    ScriptedSession session;
    const std::string exe = session.Host('C', std::string(table->targetName));
    Bytes record = MakeRecord(table->patchId, table->recordSize);
    record[9] = 2;
    const Bytes image = MakeExe(9000, 7000, record);
    WriteFile(exe, image);
    session.kit.Type("3\r");
    ASSERT_EQ(session.Run(*table), 0);
    Bytes expected = image;
    expected[7000 + 9] = 3;
    EXPECT_EQ(ReadFile(exe), expected) << table->programName;
  }
}

}  // namespace
