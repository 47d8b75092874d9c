// How many bytes the real installers send to their terminal: the first screen, each typed
// character of a 25-wide path field, each step of a message's moving bar and each step of the
// colour picker (zovcfg), and each move to the next question once the questions scroll, for
// every question of zovcfg and zokcfg, on a terminal that erases in the colour in force
// (xterm) and on ones that do not (tmux, screen). The installers run in a pseudo-terminal on
// the sample BBS and are fed keys as a person types them. What they write is
// counted by the kernel (write calls and bytes in /proc/<pid>/io), read whenever it is back waiting
// for a key or, during the bar, after each of its writes; a reader drains the terminal meanwhile
// and its count must agree. Figures printed, nothing timed.
//
// Usage: terminal_bytes [folder for the sample BBS, default $TMPDIR or /tmp]
#include <signal.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_setup.h"
#include "compiler/compiler_config.h"
#include "compiler/compiler_settings.h"
#include "lister/lister_config.h"
#include "lister/lister_settings.h"
#include "tools/sample_bbs.h"

namespace {

constexpr char kName[] = "terminal_bytes";

// What the kernel has counted of the program's writes so far.
struct Written {
  long calls = 0;
  long bytes = 0;
};

class Program {
 public:
  // Starts the installer on an 80x25 pseudo-terminal of the type term with driveC as drive C:
  // and BBS\ on its path.
  Program(const char* binary, const std::string& driveC, const char* term = "xterm-256color") {
    pid_ = bench::StartOnTerminal(binary, driveC, master_, term);
    if (pid_ < 0) exit(1);
    reader_ = std::thread([this] {
      char buffer[65536];
      ssize_t n;
      while ((n = read(master_, buffer, sizeof buffer)) > 0) received_ += n;
    });
  }

  ~Program() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (reader_.joinable()) reader_.join();
    close(master_);
  }

  void Type(const std::string& keys) {
    if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
      perror("terminal_bytes: typing");
    }
  }

  Written Now() const {
    std::ifstream io("/proc/" + std::to_string(pid_) + "/io");
    Written written;
    std::string key;
    long value;
    while (io >> key >> value) {
      if (key == "syscw:") written.calls = value;
      if (key == "wchar:") written.bytes = value;
    }
    return written;
  }

  // Blocked in the poll of the key wait: the terminal and the signal pipe, no timeout.
  bool WaitingForKey() const {
    std::ifstream file("/proc/" + std::to_string(pid_) + "/syscall");
    long number = -1;
    std::string fds, count, timeout;
    if (!(file >> number >> fds >> count >> timeout)) return false;
#ifdef SYS_poll
    if (number == SYS_poll) return count == "0x2" && timeout == "0xffffffff";
#endif
    return number == SYS_ppoll && count == "0x2" && timeout == "0x0";
  }

  // After what was typed, the program's writes up to its next wait for a key. Each write seen
  // on its own goes into steps; one that came together with the next counts as merged.
  Written UntilKeyWait(const Written& since, std::vector<long>* steps = nullptr,
                       int* merged = nullptr, long typeAfterSteps = 0,
                       const std::string& keys = "") {
    Written last = since;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool typed = false;
    auto quiet = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
      const Written now = Now();
      if (now.calls != last.calls && steps != nullptr) {
        if (now.calls - last.calls == 1) {
          steps->push_back(now.bytes - last.bytes);
        } else {
          ++*merged;
        }
      }
      last = now;
      if (!typed && typeAfterSteps > 0 && steps != nullptr &&
          static_cast<long>(steps->size()) + *merged >= typeAfterSteps) {
        Type(keys);
        typed = true;
      }
      if (WaitingForKey() && Now().calls == now.calls) {
        // A key that changes nothing on the screen is answered without a write.
        if (now.calls > since.calls || std::chrono::steady_clock::now() > quiet) return now;
      } else {
        quiet = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      }
      if (Ended()) break;
    }
    std::ifstream syscall("/proc/" + std::to_string(pid_) + "/syscall");
    std::string line;
    std::getline(syscall, line);
    fprintf(stderr,
            "%s: the installer did not come back to a key wait (%ld writes of %ld bytes; in %s)\n",
            kName, last.calls - since.calls, last.bytes - since.bytes, line.c_str());
    exit(1);
  }

  // The bytes written in answer to one key.
  long Key(const std::string& key) {
    const Written before = Now();
    Type(key);
    return UntilKeyWait(before).bytes - before.bytes;
  }

  bool Ended() {
    if (ended_) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      ended_ = true;
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return ended_;
  }
  int WaitForEnd() {
    while (!Ended()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return exitCode_;
  }
  long Received() const { return received_; }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  std::atomic<long> received_{0};
  std::thread reader_;
  bool ended_ = false;
  int exitCode_ = -1;
};

struct Figures {
  std::vector<long> values;
  long Median() const {
    std::vector<long> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return sorted.empty() ? 0 : sorted[sorted.size() / 2];
  }
  long Max() const { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }
  std::string Text() const {
    std::ostringstream out;
    out << "median " << Median() << ", max " << Max() << " (" << values.size() << ")";
    return out.str();
  }
};

// The terminals the question changes are counted on: one that erases in the colour in force,
// two that erase in their default colours.
constexpr const char* kTerms[] = {"xterm-256color", "tmux-256color", "screen"};
constexpr size_t kTermCount = std::size(kTerms);

// One walk through an installer's questions: what is typed into which question before its
// Enter (the rest keep their sample answers), and the record the sample starts from, to
// know which questions are asked.
struct Walk {
  const char* title;
  const char* binary;
  settings::SettingsTable settings;
  sample::Bytes record;
  std::vector<std::pair<std::string_view, std::string>> typed;
};

// The bytes of each question change from the third question on, per terminal, and of each
// Enter that picks a colour and asks whether it blinks.
struct WalkFigures {
  std::vector<std::string> questions;  // the question each change brings
  std::vector<long> changes[kTermCount];
  Figures chosen[kTermCount];
};

// The asked questions of the walk, in the dialog's order.
std::vector<const settings::Setting*> AskedQuestions(const Walk& walk) {
  std::vector<const settings::Setting*> asked;
  for (const settings::Setting& setting : walk.settings) {
    if (setting.asked == nullptr || setting.asked(walk.record)) asked.push_back(&setting);
  }
  return asked;
}

// Enter through every question on a fresh sample BBS; the last Enter stores and ends the run.
void WalkQuestions(const Walk& walk, const std::string& dir, size_t term, WalkFigures& figures) {
  const std::string bbs = dir + "/" + walk.title + "-" + kTerms[term];
  sample::MakeSampleBbs(bbs);
  const std::vector<const settings::Setting*> asked = AskedQuestions(walk);
  Program program(walk.binary, bbs, kTerms[term]);
  program.UntilKeyWait(Written{});
  for (size_t i = 0; i < asked.size(); ++i) {
    for (const auto& [name, keys] : walk.typed) {
      if (name != asked[i]->name) continue;
      for (const char c : keys) program.Key(std::string(1, c));
    }
    if (asked[i]->kind == settings::SettingKind::Color) {
      figures.chosen[term].values.push_back(program.Key("\r"));
    }
    if (i + 1 == asked.size()) {
      program.Type("\r");
      break;
    }
    const long bytes = program.Key("\r");
    if (i + 1 < 2) continue;  // the first two questions move nothing up
    if (term == 0) figures.questions.emplace_back(asked[i + 1]->name);
    figures.changes[term].push_back(bytes);
  }
  if (program.WaitForEnd() != 0) {
    fprintf(stderr, "%s: %s did not store and end after its last question\n", kName, walk.title);
    exit(1);
  }
}

void PrintWalk(const Walk& walk, const WalkFigures& figures) {
  printf("\n%s: bytes of each question change from the third question on (Enter)\n", walk.title);
  printf("%-28s", "question brought");
  for (const char* term : kTerms) printf(" %15s", term);
  printf("\n");
  for (size_t q = 0; q < figures.questions.size(); ++q) {
    printf("%-28s", figures.questions[q].c_str());
    for (size_t t = 0; t < kTermCount; ++t) printf(" %15ld", figures.changes[t][q]);
    printf("\n");
  }
  for (size_t t = 0; t < kTermCount; ++t) {
    printf("%s, %s: %s\n", walk.title, kTerms[t], Figures{figures.changes[t]}.Text().c_str());
  }
  if (!figures.chosen[0].values.empty()) {
    for (size_t t = 0; t < kTermCount; ++t) {
      printf("%s, %s, a colour chosen (Enter, Blink asked): %s\n", walk.title, kTerms[t],
             figures.chosen[t].Text().c_str());
    }
  }
}

// The sample's block of answers, for an installer's id and record size.
sample::Bytes SampleRecord(const std::array<uint8_t, 9>& id, size_t size,
                           void (*put)(sample::Bytes&)) {
  sample::Bytes record = sample::MakeRecord(id, size);
  put(record);
  return record;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = bench::MakeWorkFolder(
      argc, argv, kName, "Counts the bytes zovcfg sends to a pseudo-terminal.");
  sample::MakeSampleBbs(dir);
  bench::PrintLoad("at start");

  long firstScreen = 0, firstKey = 0;
  Figures typed, bar, picker;
  int merged = 0;
  long written = 0, received = 0;
  int exitCode = -1;
  {
    Program zovcfg(ZOVCFG_BINARY, dir);
    firstScreen = zovcfg.UntilKeyWait(Written{}).bytes;
    zovcfg.Key("\r");  // the BBS type kept
    // The compiled file: the first key replaces the starting value, the others are typed on
    // past the field's 25 columns, so that it scrolls sideways.
    const std::string path = "C:\\BBS\\FILES\\TAGS\\LISTER\\AREAS\\UPLOADS\\NEW.CMP";
    firstKey = zovcfg.Key(path.substr(0, 1));
    for (size_t i = 1; i < path.size(); ++i) typed.values.push_back(zovcfg.Key(path.substr(i, 1)));
    zovcfg.Key("\r");
    // From the third question on, each one moves the questions before it up a line.
    zovcfg.Key("\r");  // the compiled area file kept
    // A help file that is not there: "File does not exist" and its bar, two passes of it,
    // then a key that ends the bar.
    for (const char c : std::string("C:\\NO.ASC")) zovcfg.Key(std::string(1, c));
    const Written beforeBar = zovcfg.Now();
    zovcfg.Type("\r");
    std::vector<long> writes;
    zovcfg.UntilKeyWait(beforeBar, &writes, &merged, 2 + 2 * 19, " ");
    // The first write shows the message and rings, the last clears it and asks again.
    if (writes.size() > 2) bar.values.assign(writes.begin() + 1, writes.end() - 1);
    for (int i = 0; i < 8; ++i) zovcfg.Key("\r");  // the help file kept, then on to the colours
    for (const char c : std::string("NNNNNNNNNNPPPPPTNTNT"))
      picker.values.push_back(zovcfg.Key(std::string(1, c)));
    const Written beforeEnd = zovcfg.Now();
    zovcfg.Type("\x03");  // Ctrl-Break while the picker cycles ends the run, nothing written
    exitCode = zovcfg.WaitForEnd();
    written = beforeEnd.bytes;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    received = zovcfg.Received();
  }
  std::error_code ec;

  printf("bytes zovcfg sends to a pseudo-terminal (TERM=xterm-256color, C.UTF-8, sample BBS)\n");
  printf("%-44s %ld\n", "first screen", firstScreen);
  printf("%-44s %ld\n", "first key of an entry (replaces the value)", firstKey);
  printf("%-44s %s\n", "typed character, 25-wide path field", typed.Text().c_str());
  printf("%-44s %s\n", "message bar step", bar.Text().c_str());
  printf("%-44s %s\n", "colour picker step", picker.Text().c_str());
  printf("bar writes seen only together with the next (left out): %d\n", merged);
  printf("written before Ctrl-Break %ld, received by the terminal in all %ld; exit code %d\n",
         written, received, exitCode);

  sample::Bytes zokType3 =
      SampleRecord(sample::ZokId, compiler::CompilerConfigSize, sample::PutZokSample);
  zokType3[offsetof(compiler::CompilerConfig, BbsType)] = 3;
  const Walk walks[] = {
      {"zovcfg",
       ZOVCFG_BINARY,
       lister::ListerSettings(),
       SampleRecord(sample::ZovId, lister::ListerConfigSize, sample::PutZovSample),
       {}},
      {"zokcfg",
       ZOKCFG_BINARY,
       compiler::CompilerSettings(),
       SampleRecord(sample::ZokId, compiler::CompilerConfigSize, sample::PutZokSample),
       {}},
      // Remote Access 1.xx: the alternate path is asked too.
      {"zokcfg-type-3",
       ZOKCFG_BINARY,
       compiler::CompilerSettings(),
       zokType3,
       {{"BbsType", "3"}, {"AlternateFilesPath", "C:\\CDROM\\FILES"}}},
  };
  for (const Walk& walk : walks) {
    WalkFigures figures;
    for (size_t term = 0; term < kTermCount; ++term) WalkQuestions(walk, dir, term, figures);
    PrintWalk(walk, figures);
  }
  std::filesystem::remove_all(dir, ec);
  bench::PrintLoad("at end");
  return exitCode == 255 && received >= written ? 0 : 1;
}
