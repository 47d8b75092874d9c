// Memory that runs out ends the program with a line and 16, never with an uncaught exception
// (134), and the target stays as it was. The program's main runs in a child process whose
// address space is held to what it uses already and a little more, so that reading a file of
// a megabyte to apply cannot get its memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "cli/installer_main.h"
#include "tests/command_line/command_fixture.h"
#include "tests/support/in_child.h"

namespace commandtest {
namespace {

// The address space this process holds now, in bytes.
size_t AddressSpace() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmSize:")) return std::stoul(line.substr(7)) * 1024;
  }
  return 0;
}

TEST(OutOfMemory, EndsWithALineAnd16AndTheTargetAsItWas) {
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer's allocator maps terabytes of shadow memory; under an address-space
  // limit the child hangs inside it instead of seeing an allocation fail.
  GTEST_SKIP() << "not under AddressSanitizer";
#endif
  Target target(true);
  target.Place();
  const std::string drive = target.session.Drive('C');
  const std::string big = drive + "/BIG.TXT";
  testsupport::WriteText(big, "# " + std::string(1 << 20, 'x') + "\nTopRuler = Y\n");
  const std::string errFile = target.session.dir / "err";
  const std::string told = testsupport::InChild([&]() -> std::string {
    if (chdir(drive.c_str()) != 0) return "no chdir";
    setenv("DOSDRIVE_C", drive.c_str(), 1);
    setenv("DOSPATH", "C:\\BBS", 1);
    unsetenv("DOSBOX_CONF");
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err < 0 || dup2(err, STDERR_FILENO) < 0) return "no standard error";
    std::vector<std::string> words = {"zovcfg", "--apply", big};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    const size_t used = AddressSpace();
    if (used == 0) return "no /proc/self/status";
    const rlimit limit{used + 768 * 1024, used + 768 * 1024};
    if (setrlimit(RLIMIT_AS, &limit) != 0) return "no limit";
    const int code = cli::InstallerMain(target.table, static_cast<int>(argv.size()), argv.data());
    return "exit " + std::to_string(code);
  });
  EXPECT_EQ(told, "exit 16");
  EXPECT_EQ(testsupport::ReadText(errFile), "zovcfg: out of memory\n");
  target.ExpectUntouched();
}

}  // namespace
}  // namespace commandtest
