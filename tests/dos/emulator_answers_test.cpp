// The folders of tests/dos/emulator_answers/, each with what DOSBox 0.74-3, dosbox-staging
// 0.82.2 and DOSBox-X 2026.08.02 answered for it (recorded by tools/compare-emulators.sh, each
// row naming the emulator and release): the names its dir lists, in its order, and the host
// file each DOS name opens. The installers must answer the same, name for name.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/cp437/codepage.h"
#include "platform/dos/dos.h"
#include "tests/support/dos_machine.h"
#include "tests/support/temp_dir.h"

namespace {

// DEL typed as itself or as its glyph, every other byte by its glyph.
std::optional<uint8_t> DosByte(char32_t ch) {
  if (ch == 0x7F || ch == U'\u2302') return 0x7F;
  return cp437::FromUnicode(ch);
}

struct AnswerFile {
  std::vector<std::string> made;  // host names, in the order the host is to list them
  // Per variant: the rows recorded ("list NAME", "open NAME -> HOST").
  std::map<std::string, std::vector<std::string>> rows;
};

AnswerFile ReadAnswers(const std::filesystem::path& file) {
  AnswerFile answers;
  std::ifstream in(file);
  std::string line;
  int section = 0;  // the names to make, the names to open, the rows
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line == "--" || line == "==") {
      section = line == "--" ? 1 : 2;
    } else if (section == 0) {
      answers.made.push_back(line);
    } else if (section == 2) {
      const size_t variantEnd = line.find(' ');
      const size_t releaseEnd = line.find(' ', variantEnd + 1);
      answers.rows[line.substr(0, variantEnd)].push_back(line.substr(releaseEnd + 1));
    }
  }
  return answers;
}

// A folder on tmpfs, which lists a folder newest first on every machine: the names are made
// last first, so that the host lists them in the order the emulator saw.
class ShmFolder {
 public:
  ShmFolder() {
#ifndef _WIN32  // the emulators answered on Linux; Windows lists a folder by name
    char name[] = "/dev/shm/zcfg-answers-XXXXXX";
    if (mkdtemp(name) != nullptr) path = name;
#endif
  }
  ~ShmFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

// What the installers' side answers, in the recorded rows' form.
std::vector<std::string> OurRows(const std::string& variant, const std::string& folder,
                                 const std::vector<std::string>& recorded) {
  dos::Setup setup = testsupport::DosSetup({{'C', folder}}, folder);
  setup.variantName = variant;
  auto machine = testsupport::StartDos(setup);
  std::vector<std::string> rows;
  const auto entries = machine->ListFolder("C:\\");
  EXPECT_TRUE(entries.ok());
  if (!entries) return rows;
  for (const dos::DosListed& entry : *entries) {
    if (entry.listed) rows.push_back("list " + cp437::ToUtf8(entry.dosName));
  }
  for (const std::string& row : recorded) {
    if (row.rfind("open ", 0) != 0) continue;
    const std::string typed = row.substr(5, row.find(" -> ") - 5);
    std::string name;
    EXPECT_TRUE(cp437::FromUtf8(typed, name, DosByte)) << typed;
    std::string opened = "-";
    if (const auto handle = machine->Open("C:\\" + name, dos::Access::ReadOnly)) {
      const std::string hostPath = machine->HostPathOf(*handle);
      opened = hostPath.substr(hostPath.rfind('/') + 1);
      (void)machine->Close(*handle);
    }
    rows.push_back("open " + typed + " -> " + opened);
  }
  return rows;
}

TEST(EmulatorAnswers, EveryNameListsAndOpensAsInTheEmulator) {
  const std::filesystem::path folder =
      std::filesystem::path(ZCFG_SOURCE_DIR) / "tests/dos/emulator_answers";
  size_t files = 0;
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(file.path().filename().string());
    const AnswerFile answers = ReadAnswers(file.path());
    ASSERT_FALSE(answers.made.empty());
    ASSERT_EQ(answers.rows.size(), 3u);  // each of the three emulators
    ShmFolder shm;
    if (shm.path.empty()) GTEST_SKIP() << "no tmpfs at /dev/shm, whose listing order is known";
    for (auto name = answers.made.rbegin(); name != answers.made.rend(); ++name) {
      testsupport::WriteText(shm.path + "/" + *name, *name);
    }
    ASSERT_EQ(testsupport::InListingOrder(shm.path, answers.made), answers.made);
    for (const auto& [variant, rows] : answers.rows) {
      SCOPED_TRACE(variant);
      EXPECT_EQ(OurRows(variant, shm.path, rows), rows);
    }
    ++files;
  }
  EXPECT_GE(files, 6u);
}

}  // namespace
