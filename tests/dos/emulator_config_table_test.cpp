// The configurations of emulator_configs.txt, each as the three emulators started from it:
// the DOS machine made from the same files must end with the drives, PATH and current
// directory the row of that emulator records (measured on it; tools/compare-configs.py runs
// them through the emulators again).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "tests/support/dos_machine.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;

// One configuration file of a case. The text is gathered line by line after its "file:" line, each
// line unescaped and ended with a newline, and still holds @ where the case's root folder belongs.
struct ConfigFile {
  std::string name;
  bool given = false;  // with -conf (DOSBOX_CONF)
  std::string text;
};

// The answer is kept as the table writes it, escapes included; it is unescaped only when compared
// with the machine's.
struct Row {
  std::string variant;
  std::string measuredOn;
  std::string answer;  // "DRIVES | PATH | CURRENT"
};

struct Case {
  std::string title;
  std::vector<ConfigFile> files;
  std::vector<Row> rows;
};

std::string Unescaped(std::string line) {
  for (size_t at = line.find("\\t"); at != std::string::npos; at = line.find("\\t", at + 1)) {
    line.replace(at, 2, "\t");
  }
  if (line.rfind("\\ufeff", 0) == 0) line.replace(0, 6, "\xEF\xBB\xBF");
  return line;
}

// The flag inFile decides what a line means: outside a file's text, blank lines and # lines are
// the table's own and are skipped, but within one they belong to the configuration and are kept. A
// "case:", "file:" or row line ends the text before it.
std::vector<Case> ReadTable(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in.is_open()) << path;
  const std::regex row(R"(^(0\.74|staging|x) \(([^)]*)\): (.*)$)");
  std::vector<Case> cases;
  bool inFile = false;
  for (std::string line; std::getline(in, line);) {
    std::smatch match;
    if (line.rfind("case: ", 0) == 0) {
      cases.push_back({line.substr(6), {}, {}});
      inFile = false;
    } else if (cases.empty() || (!inFile && (line.empty() || line[0] == '#'))) {
      continue;
    } else if (line.rfind("file: ", 0) == 0) {
      const bool given = line.rfind("file: -conf ", 0) == 0;
      cases.back().files.push_back({line.substr(given ? 12 : 6), given, ""});
      inFile = true;
    } else if (std::regex_match(line, match, row)) {
      cases.back().rows.push_back({match[1], match[2], match[3]});
      inFile = false;
    } else if (inFile) {
      cases.back().files.back().text += Unescaped(line) + "\n";
    }
  }
  return cases;
}

// The machine's world written as a row writes it.
std::string Answer(const dos::DosWorld& world, const std::string& root) {
  std::string drives;
  for (size_t d = 0; d < 26; ++d) {
    const std::string letter(1, static_cast<char>('A' + d));
    const std::string& folder = world.driveRoots[d];
    if (!folder.empty()) {
      drives += letter + "=" +
                (folder.rfind(root + "/", 0) == 0 ? folder.substr(root.size() + 1) : folder) + " ";
    }
    if (world.ownDrives[d]) drives += letter + " ";
  }
  if (!drives.empty()) drives.pop_back();
  return drives + " | " + world.path + " | " + static_cast<char>('A' + world.currentDrive) + ":\\" +
         world.currentDirectory;
}

TEST(EmulatorConfigTable, EveryConfigurationEndsAsInTheEmulator) {
  const std::vector<Case> cases = ReadTable(ZCFG_SOURCE_DIR "/tests/dos/emulator_configs.txt");
  ASSERT_GE(cases.size(), 20u);
  for (const Case& c : cases) {
    EXPECT_EQ(c.rows.size(), 3u) << c.title << ": a row for each emulator";
    for (const Row& row : c.rows) {
      SCOPED_TRACE(c.title + ", as " + row.measuredOn + " has it");
      TempDir tmp;
      const std::string root = std::filesystem::canonical(tmp.path()).string();
      for (const char* folder : {"bbs/sub", "util", "dos files", "outside", "home"}) {
        testsupport::MakeDirs(root + "/" + folder);
      }
      dos::Setup setup = testsupport::DosSetup({}, root + "/outside");
      for (const ConfigFile& file : c.files) {
        std::string text = file.text;
        for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at)) {
          text.replace(at, 1, root);
        }
        // Files given with -conf go to the folder the machine starts in; the others go where their
        // name says below root, to be found by the search.
        const std::string path = root + (file.given ? "/outside/" : "/") + file.name;
        testsupport::WriteText(path, text);
        if (file.given) setup.emulatorConfigs.push_back(path);
      }
      setup.home = root + "/home";
      setup.variantName = row.variant;
      setup.searchConfig = setup.emulatorConfigs.empty();
      // Some configurations may leave no drive, and that answer must be compared too, not refused
      // at the start.
      setup.needsDrive = false;
      const auto machine = dos::Dos::Start(setup);
      ASSERT_TRUE(machine.ok()) << machine.fault().cause;
      EXPECT_EQ(Answer((*machine)->World(), root), Unescaped(row.answer));
    }
  }
}

}  // namespace
