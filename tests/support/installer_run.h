// A whole installer run against a fixture executable in C:\, for the installers' own tests:
// the block the executable starts with, the keys typed, every message shown on the way (with
// the screen as it stood while the message was up), and the file as the run left it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "dialog/run.h"
#include "tests/support/block_layouts.h"
#include "tests/support/fixture_exe.h"
#include "tests/support/scripted_kit.h"
#include "tests/support/scripted_session.h"
#include "tests/support/target_file.h"
#include "tests/support/temp_dir.h"

namespace testsupport {

using Script = std::vector<textkit::Key>;

// Character keys; '\r' is Enter, '\x1b' is ESC.
inline Script Keys(std::string_view chars) {
  Script script;
  for (char c : chars) script.push_back(textkit::Char(static_cast<uint8_t>(c)));
  return script;
}
inline Script operator+(Script a, const Script& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
inline Script Repeat(const Script& keys, int times) {
  Script script;
  for (int i = 0; i < times; ++i) script = script + keys;
  return script;
}

inline std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

struct ShownMessage {
  std::string text;  // row 23 from column 21, trailing blanks removed
  uint8_t attr;
  std::array<std::string, textkit::ScreenRows> rows;  // the screen meanwhile
};

class InstallerRun {
 public:
  static constexpr size_t ExeSize = TargetFile::ExeSize;
  static constexpr size_t PatchOffset = TargetFile::PatchOffset;
  static constexpr std::time_t OldStamp = TargetFile::OldStamp;

  InstallerRun(const settings::InstallerTable& table, const std::array<uint8_t, 9>& id,
               uint32_t seed = 7)
      : record(MakeRecord(id, table.recordSize, seed)), table_(table) {}

  Bytes record;  // the block the executable holds before the run
  ScriptedSession session;
  std::vector<ShownMessage> messages;

  std::string ExePath() { return session.Host('C', std::string(table_.targetName)); }
  void Type(const Script& keys) {
    for (const textkit::Key& key : keys) session.kit.Type(key);
  }

  // Writes the executable, runs the installer to its end and gives the exit code.
  int Run() {
    target_.Place(ExePath(), record);
    return RunAsPlaced();
  }
  // Runs the installer on whatever stands under the target's name now.
  int RunAsPlaced() {
    session.kit.onTime = [this](const testsupport::ScriptedKit& kit) { Watch(kit); };
    const int code = session.Run(table_);
    session.kit.onTime = nullptr;
    return code;
  }

  Bytes FileAfter() { return ReadFile(ExePath()); }
  Bytes StoredRecord() { return target_.StoredRecord(); }
  // Every byte outside the patch area is as it was.
  void ExpectRestOfFileKept() { target_.ExpectRestKept(); }
  // The file is as it was, bytes and time stamp.
  void ExpectFileUntouched() { target_.ExpectUntouched(); }
  // The stored block is expected, field by field.
  void ExpectStored(const Bytes& expected, const std::vector<FieldSpan>& layout) {
    const Bytes stored = StoredRecord();
    ASSERT_EQ(stored.size(), expected.size());
    for (const FieldSpan& field : layout) {
      for (size_t i = field.offset; i < field.offset + field.size; ++i) {
        if (stored[i] != expected[i]) {
          ADD_FAILURE() << field.name << ": byte " << i << " is " << int(stored[i]) << ", expected "
                        << int(expected[i]);
          break;
        }
      }
    }
    EXPECT_TRUE(stored == expected);
  }

  // As the last message found it: the question's prompt on row (column 3) and nowhere else,
  // its field (column 54, width columns) showing shown.
  void ExpectAskedOnRow(int row, std::string_view prompt, std::string_view shown, size_t width) {
    ASSERT_FALSE(messages.empty());
    const auto& screen = messages.back().rows;
    EXPECT_EQ(screen[row - 1].substr(2, prompt.size()), prompt);
    EXPECT_EQ(TrimRight(screen[row - 1].substr(2 + prompt.size(), width)), shown);
    int rowsWithPrompt = 0;
    for (const std::string& line : screen) {
      if (line.find(prompt) != std::string::npos) ++rowsWithPrompt;
    }
    EXPECT_EQ(rowsWithPrompt, 1) << "the question was asked again on another row";
  }

  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const ShownMessage& m : messages) texts.push_back(m.text);
    return texts;
  }

 private:
  // Every message starts with a beep while its text stands on row 23.
  void Watch(const testsupport::ScriptedKit& kit) {
    const auto& tones = kit.Tones();
    if (tones.size() == tonesSeen_) return;
    tonesSeen_ = tones.size();
    if (tones.back().hz != 200) return;
    const std::string text = TrimRight(kit.TextAt(23, 21, 50));
    if (text.empty()) return;
    ShownMessage shown{text, kit.AttrAt(23, 21), {}};
    for (int row = 1; row <= textkit::ScreenRows; ++row) shown.rows[row - 1] = kit.RowText(row);
    messages.push_back(shown);
  }

  const settings::InstallerTable& table_;
  TargetFile target_;
  size_t tonesSeen_ = 0;
};

// A whole run that must end with 0: the target prepared, the keys typed, and the block stored
// being the one it started with as expect changes it; every key read, exactly the messages
// given shown on the way, nothing else in the file changed.
template <typename RunType>
void ExpectAnswersStored(const std::function<void(RunType&)>& prepare, const Script& keys,
                         const std::function<void(Bytes&)>& expect,
                         const std::vector<std::string>& messages) {
  RunType run;
  prepare(run);
  Bytes expected = run.record;
  expect(expected);
  run.Type(keys);
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.session.kit.KeysLeft(), 0u) << "fewer questions were asked than answered";
  EXPECT_EQ(run.MessageTexts(), messages);
  run.ExpectStored(expected);
  run.ExpectRestOfFileKept();
}

}  // namespace testsupport
