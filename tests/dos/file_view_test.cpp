// A view of a file whose bytes go away under it: a look gives false instead of the signal the
// host raises at the access, and a fault that is not a look's still ends the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos/host_file_view.h"
#include "tests/support/in_child.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::Bytes;

constexpr int64_t kSize = 5 * 4096;

Bytes Numbered() {
  Bytes bytes(kSize);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 4096);
  return bytes;
}

struct Look {
  int64_t offset;
  uint32_t count;
  bool had;  // the look gives true, with the file's bytes
};

struct CutCase {
  std::string name;
  off_t cutTo;  // the file's size once the view is made; kSize: left whole
  std::vector<Look> looks;
};

// Every look of a case in one child, with the file cut after the view was made; "" when each
// look went as the row says.
std::string RunLooks(const std::string& path, const CutCase& c) {
  return testsupport::InChild([&] {
    const int fd = open(path.c_str(), O_RDONLY);
    auto view = dos::HostFileView::Of(fd, kSize);
    if (view == nullptr) return std::string("no view");
    if (truncate(path.c_str(), c.cutTo) != 0) return std::string("no truncate");
    const Bytes expected = Numbered();
    std::string report;
    for (const Look& look : c.looks) {
      Bytes seen(look.count);
      const bool had = view->Look(look.offset, look.count, [&](const uint8_t* bytes) {
        std::memcpy(seen.data(), bytes, look.count);
      });
      // Compared only where the look had bytes: the rows beyond the view have none to match.
      const bool same = had && std::equal(seen.begin(), seen.end(), expected.begin() + look.offset);
      if (had != look.had || (had && !same)) {
        report += "look at " + std::to_string(look.offset) + "+" + std::to_string(look.count) +
                  (had ? same ? " had its bytes; " : " had other bytes; " : " had none; ");
      }
    }
    return report;
  });
}

TEST(FileView, ALookAtBytesCutAwayGivesFalseAndTheProgramGoesOn) {
  const std::vector<CutCase> cases = {
      {"WholeFile", kSize, {{0, kSize, true}, {4095, 2, true}, {kSize - 1, 1, true}}},
      // Every page beyond the end faults; a second fault after the first is caught too.
      {"CutToNothing", 0, {{0, 4096, false}, {8192, 10, false}, {0, 1, false}}},
      // Bytes cut within the last page left read as zeros, without a fault: the size tells.
      {"CutInsideAPage", 10000, {{0, 8192, true}, {8192, 100, true}, {9000, 2000, false}}},
      {"FaultThenBytesStillThere", 5000, {{12288, 4096, false}, {0, 5000, true}}},
      {"BeyondTheView", kSize, {{kSize - 10, 11, false}, {-1, 1, false}, {kSize, 0, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir tmp;
    const std::string path = tmp / "big.exe";
    testsupport::WriteFile(path, Numbered());
    EXPECT_EQ(RunLooks(path, c), "");
  }
}

// A program's own bus errors, outside a look, end it as they would without views (or reach
// the handler it had), while a view is open and after it is gone.
TEST(FileView, AFaultOutsideALookIsNotSwallowed) {
  struct FaultCase {
    std::string name;
    bool ownHandler;  // the program handles bus errors itself: its handler leaves a mark
    bool viewGoneFirst;
  };
  const std::vector<FaultCase> cases = {
      {"WithAViewOpen", false, false},
      {"AfterTheViewWentAway", false, true},
      {"TheProgramsOwnHandler", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir tmp;
    testsupport::WriteFile(tmp / "viewed.exe", Numbered());
    testsupport::WriteFile(tmp / "other.bin", Numbered());
    const std::string report = testsupport::InChild([&] {
      if (c.ownHandler) {
        static char mark[4096];
        std::snprintf(mark, sizeof mark, "%s", (tmp / "handled").c_str());
        struct sigaction own = {};
        own.sa_handler = [](int) {
          close(open(mark, O_WRONLY | O_CREAT, 0644));
          _exit(0);
        };
        sigaction(SIGBUS, &own, nullptr);
      } else {
        signal(SIGBUS, SIG_DFL);  // not a sanitizer's report: the plain end
      }
      const int fd = open((tmp / "viewed.exe").c_str(), O_RDONLY);
      auto view = dos::HostFileView::Of(fd, kSize);
      if (view == nullptr) return std::string("no view");
      if (c.viewGoneFirst) view.reset();
      const int other = open((tmp / "other.bin").c_str(), O_RDONLY);
      void* const mapped = mmap(nullptr, kSize, PROT_READ, MAP_SHARED, other, 0);
      if (mapped == MAP_FAILED || truncate((tmp / "other.bin").c_str(), 0) != 0) {
        return std::string("no mapping");
      }
      const volatile uint8_t byte = static_cast<const uint8_t*>(mapped)[100];
      return "read " + std::to_string(byte) + " past the end";
    });
    EXPECT_EQ(report, c.ownHandler ? "" : "died of signal " + std::to_string(SIGBUS));
    EXPECT_EQ(testsupport::Exists(tmp / "handled"), c.ownHandler);
  }
}

}  // namespace
