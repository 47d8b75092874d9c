// Floods into a real installer on a pseudo-terminal: zovcfg on the sample BBS, at its first
// question (the one-digit BBS type), gets a paste of 1, 4 and 16 MiB and then ESC. For each
// kind of flood it prints the time from the start of the paste until the abort message shows
// and the program's peak memory, which should not grow with the size of the paste, the
// tones rung meanwhile (a burst that ESC follows at once rings none of its own, so only the
// abort message's beep should count) and the bytes the program wrote. Figures printed, nothing
// timed as a test.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "bench/bench_setup.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads everything the program writes, so that it never blocks, and looks for a text in it.
class Screen {
 public:
  explicit Screen(int master) : master_(master), reader_([this] { Read(); }) {}
  ~Screen() { reader_.join(); }

  // Tones rung (BEL), and bytes written, since the last call.
  long TakeBells() { return bells_.exchange(0); }
  long TakeBytes() { return bytes_.exchange(0); }

  bool WaitFor(const std::string& text, int seconds) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (seen_.find(text) != std::string::npos) {
          seen_.clear();
          return true;
        }
        // Only the end can still hold the start of the text.
        if (seen_.size() > text.size()) seen_.erase(0, seen_.size() - text.size());
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

 private:
  void Read() {
    char buffer[65536];
    ssize_t n;
    while ((n = read(master_, buffer, sizeof buffer)) > 0) {
      std::lock_guard<std::mutex> lock(mutex_);
      seen_.append(buffer, static_cast<size_t>(n));
      for (ssize_t i = 0; i < n; ++i) bells_ += buffer[i] == '\a';
      bytes_ += n;
    }
  }

  int master_;
  std::atomic<long> bells_{0};
  std::atomic<long> bytes_{0};
  std::mutex mutex_;
  std::string seen_;
  std::thread reader_;
};

bool WriteAllTo(int fd, const std::string& bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
    if (n <= 0) return false;
    at += static_cast<size_t>(n);
  }
  return true;
}

// The peak resident memory of the running program since its start (after exec: the fork's
// copy of this program's flood does not count).
long PeakKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

struct Result {
  bool ok = false;
  double seconds = 0;
  long peakKiB = 0;
  long bells = 0;    // BEL bytes until the abort message showed
  long written = 0;  // bytes the program wrote meanwhile
};

Result RunFlood(const std::string& bbs, const std::string& flood) {
  Result result;
  int master = -1;
  const pid_t child = bench::StartOnTerminal(ZOVCFG_BINARY, bbs, master);
  if (child < 0) return result;
  {
    Screen screen(master);
    if (screen.WaitFor("Type of BBS", 10)) {
      screen.TakeBells();
      screen.TakeBytes();
      const auto start = Clock::now();
      if (WriteAllTo(master, flood) && WriteAllTo(master, "\x1b") &&
          screen.WaitFor("aborted, no changes made", 3600)) {
        result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        result.peakKiB = PeakKiB(child);
        result.bells = screen.TakeBells();
        result.written = screen.TakeBytes();
        result.ok = true;
      }
      WriteAllTo(master, " ");  // cuts the message short
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(master);  // ends the reader
  }
  return result;
}

std::string Repeat(const std::string& unit, size_t bytes) {
  std::string all;
  all.reserve(bytes + unit.size());
  while (all.size() < bytes) all += unit;
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = bench::MakeWorkFolder(
      argc, argv, "flood_bench",
      "Floods zovcfg with pastes of 1-16 MiB, then ESC: seconds, peak memory, tones.");
  const std::string bbs = dir + "/bbs";
  const std::string make = std::string(MAKE_SAMPLE_BBS) + " '" + bbs + "' >/dev/null";
  if (std::system(make.c_str()) != 0) {
    std::fprintf(stderr, "flood_bench: cannot make the sample BBS\n");
    return 1;
  }
  const struct {
    const char* what;
    std::string unit;
  } kinds[] = {
      {"letters the field refuses", "x"},
      {"bytes that are no character", "\xff"},
      {"mouse reports", "\x1b[M !!\x1b[<0;10;5M"},
      {"control strings", "\x1b]0;hello\x07\x1bP1$r0m\x1b\\"},
      // Each draws the whole screen again; a paste of them should do so a few times, not once
      // for every read of it.
      {"Ctrl-L", "\x0c"},
  };
  bench::PrintLoad("at start");
  std::printf("zovcfg at the BBS type: a paste, then ESC; time until the abort message shows\n");
  std::printf("  %-30s %5s %9s %9s %6s %11s\n", "flood", "MiB", "seconds", "peak KiB", "tones",
              "written KiB");
  for (const auto& kind : kinds) {
    for (size_t mib : {1, 4, 16}) {
      const Result r = RunFlood(bbs, Repeat(kind.unit, mib << 20));
      if (!r.ok) {
        std::printf("  %-30s %5zu %9s\n", kind.what, mib, "failed");
        continue;
      }
      std::printf("  %-30s %5zu %9.2f %9ld %6ld %11ld\n", kind.what, mib, r.seconds, r.peakKiB,
                  r.bells, r.written / 1024);
    }
  }
  if (std::system(("rm -rf '" + dir + "'").c_str()) != 0)
    std::fprintf(stderr, "flood_bench: %s is left behind\n", dir.c_str());
  bench::PrintLoad("at end");
  return 0;
}
