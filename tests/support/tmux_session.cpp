/*
 * Runs a program in a private tmux server and reads back what its pane shows. The tmux commands of
 * a session go through Run, which builds one shell line, so callers quote what they put in it.
 * Screen text takes two paths: Lines gives plain rows for searching, while Capture keeps the
 * colour sequences and ParseCapture turns them into cells, with SgrState carrying the attributes
 * along. The waits poll these reads until a deadline. The pane must outlive its command for
 * WaitForExit to work, which the config file written by the constructor arranges.
 */
#include "tests/support/tmux_session.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "platform/cp437/codepage.h"

namespace testsupport {
namespace {

// The pane's variables that change how a program draws or which DOS world it sees; unset
// unless a test sets them.
const char* const kNeutralised[] = {"NO_COLOR", "COLORTERM", "LC_ALL",     "LC_CTYPE",
                                    "LANG",     "TMUX",      "DOSBOX_CONF"};

// DOS colour of an ANSI colour number 0-7, and the VGA palette, to read colours back.
constexpr std::array<int, 8> kDosOfAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
// The index is the DOS colour number, which is what NearestVga returns, so the order must stay.
constexpr std::array<uint32_t, 16> kVgaRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Takes the smallest squared distance over red, green and blue; the strict comparison gives a tie
// to the lower number. Pure red 0xFF0000 lies 7225 from 0xAA0000 and 14450 from 0xFF5555, so it
// becomes 4, not 12.
int NearestVga(uint32_t rgb) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    long d = 0;
    for (int shift : {16, 8, 0}) {
      // Signed values, as the difference may be negative before it is squared.
      const long a = (rgb >> shift) & 0xFF, b = (kVgaRgb[i] >> shift) & 0xFF;
      d += (a - b) * (a - b);
    }
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

// The DOS colour of xterm's 256-colour number.
int DosOf256(int n) {
  if (n < 8) return kDosOfAnsi[n];
  if (n < 16) return 8 + kDosOfAnsi[n - 8];
  if (n < 232) {
    const int levels[] = {0, 95, 135, 175, 215, 255};
    // The 6x6x6 cube, red changing slowest. For 208, i is 192, giving levels 255, 135, 0; colours
    // 6 and 12 are then equally near at 9725, and 6 wins.
    const int i = n - 16;
    return NearestVga(
        static_cast<uint32_t>(levels[i / 36] << 16 | levels[(i / 6) % 6] << 8 | levels[i % 6]));
  }
  // The grey ramp runs from 8 (232) to 238 (255); 244 is 128, a little nearer to 0xAA than to
  // 0x55, so it becomes 7.
  const auto grey = static_cast<uint32_t>(8 + 10 * (n - 232));
  return NearestVga(grey << 16 | grey << 8 | grey);
}

// The attributes in force at one point of the capture. Bold and reverse stay apart from the
// colours: bold does not brighten fg, and reverse does not swap fg and bg.
struct SgrState {
  int fg = 7, bg = 0;
  bool blink = false, bold = false, reverse = false;

  void Apply(const std::vector<int>& codes) {
    for (size_t i = 0; i < codes.size(); ++i) {
      const int c = codes[i];
      if (c == 0) {
        *this = SgrState{};
      } else if (c == 1) {
        bold = true;
      } else if (c == 22) {
        bold = false;
      } else if (c == 5) {
        blink = true;
      } else if (c == 25) {
        blink = false;
      } else if (c == 7) {
        reverse = true;
      } else if (c == 27) {
        reverse = false;
      } else if (c >= 30 && c <= 37) {
        fg = kDosOfAnsi[c - 30];
      } else if (c >= 90 && c <= 97) {
        fg = 8 + kDosOfAnsi[c - 90];
      } else if (c == 39) {
        fg = 7;
      } else if (c >= 40 && c <= 47) {
        bg = kDosOfAnsi[c - 40];
      } else if (c >= 100 && c <= 107) {
        // Bright backgrounds fall to their dark colours, because bit 7 of the attribute means
        // blink.
        bg = kDosOfAnsi[c - 100];
      } else if (c == 49) {
        bg = 0;
      } else if ((c == 38 || c == 48) && i + 1 < codes.size()) {
        // The arguments are consumed together with 38 or 48; otherwise the 5 in 38;5;1 would
        // switch blink on and the 1 bold. A form cut short leaves colour at -1 and changes no
        // colour here.
        int colour = -1;
        if (codes[i + 1] == 5 && i + 2 < codes.size()) {
          colour = DosOf256(codes[i + 2]);
          i += 2;
        } else if (codes[i + 1] == 2 && i + 4 < codes.size()) {
          colour = NearestVga(
              static_cast<uint32_t>(codes[i + 2] << 16 | codes[i + 3] << 8 | codes[i + 4]));
          i += 4;
        }
        // A background keeps three bits: 48;5;12 gives DOS colour 9, stored as 1.
        if (colour >= 0) (c == 38 ? fg : bg) = c == 48 ? colour & 7 : colour;
      }
    }
  }
  // Codes 93 and 44 give fg 14 and bg 1, hence 0x1E.
  uint8_t Attr() const { return static_cast<uint8_t>(fg | bg << 4 | (blink ? 0x80 : 0)); }
};

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

}  // namespace

// Each glyph becomes a cell with a copy of the attributes in force when it is met. Starting with
// one row keeps rows.back() valid; an empty capture returns no rows.
std::vector<std::vector<ShownCell>> ParseCapture(const std::string& capture) {
  std::vector<std::vector<ShownCell>> rows(1);
  SgrState sgr;  // capture-pane carries the attributes on from line to line
  size_t i = 0;
  while (i < capture.size()) {
    const char c = capture[i];
    if (c == '\n') {
      rows.emplace_back();
      ++i;
    } else if (c == '\x1b' && i + 1 < capture.size() && capture[i + 1] == '[') {
      size_t j = i + 2;
      // The initial 0 makes a sequence without parameters a reset, as SGR defines it.
      std::vector<int> codes(1, 0);
      while (j < capture.size() && (capture[j] < 0x40 || capture[j] > 0x7E)) {
        const char p = capture[j++];
        if (p == ';' || p == ':') {
          codes.push_back(0);
        } else if (p >= '0' && p <= '9' && codes.back() < 100000) {
          // Digits are dropped once the number reaches 100000, so a long run of them cannot
          // overflow the int.
          codes.back() = codes.back() * 10 + (p - '0');
        }
      }
      // Sequences with another final byte are skipped whole. An unfinished one puts i past the
      // end, which ends the loop.
      if (j < capture.size() && capture[j] == 'm') sgr.Apply(codes);
      i = j + 1;
    } else if (c == '\x1b') {
      i += 2;  // other escapes (character sets) carry nothing a cell shows
    } else {
      char32_t ch;
      int length = cp437::DecodeUtf8(std::string_view(capture).substr(i), ch);
      // A byte that does not decode still becomes a cell of its own, so the loop moves on.
      if (length <= 0) length = 1;
      rows.back().push_back(ShownCell{capture.substr(i, static_cast<size_t>(length)), sgr.Attr(),
                                      sgr.bold, sgr.reverse});
      i += static_cast<size_t>(length);
    }
  }
  // The newline after the last line opened a row that nothing filled.
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

bool TmuxSession::Available() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

TmuxSession::TmuxSession(const std::string& command, int cols, int rows,
                         const std::vector<std::string>& env) {
  static std::atomic<int> counter{0};
  // The process id separates test programs running at once, the counter the sessions within one.
  socket_ = "zcfg-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  configPath_ = "/tmp/" + socket_ + ".conf";
  {
    // The inner scope closes the file before tmux reads it. With the status line off, the pane
    // gets all the rows asked for.
    std::ofstream config(configPath_);
    config << "set -g remain-on-exit on\nset -g status off\nset -g history-limit 100\n";
  }
  std::string envCommand = "env";
  // env unsets before it assigns, so a NAME=value given by the test wins over the unsetting of the
  // same name here.
  for (const char* name : kNeutralised) envCommand += std::string(" -u ") + name;
  for (const std::string& entry : env) {
    envCommand += entry[0] == '-' ? " -u " + ShellQuote(entry.substr(1)) : " " + ShellQuote(entry);
  }
  // Quoted twice: command as the one argument of sh -c, then the whole env line as the one
  // argument tmux receives.
  envCommand += " sh -c " + ShellQuote(command);
  int status = 0;
  const std::string out = Run("new-session -d -s t -x " + std::to_string(cols) + " -y " +
                                  std::to_string(rows) + " " + ShellQuote(envCommand),
                              &status);
  if (status != 0) throw std::runtime_error("tmux new-session failed: " + out);
}

TmuxSession::~TmuxSession() {
  // The server goes first, since Run still names the config file on its command line.
  Run("kill-server");
  std::remove(configPath_.c_str());
}

// Returns standard output and errors mixed, so a failed command yields its message as text. Only a
// caller passing status can tell: it gets the exit code, or -1 when the command did not exit
// normally or the pipe could not be opened.
std::string TmuxSession::Run(const std::string& args, int* status) {
  const std::string command =
      "env -u TMUX tmux -L " + socket_ + " -f " + configPath_ + " " + args + " 2>&1";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int rc = pclose(pipe);
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  } else if (status) {
    *status = -1;
  }
  return out;
}

void TmuxSession::SendKeys(const std::vector<std::string>& names) {
  std::string args = "send-keys -t t";
  for (const std::string& name : names) args += " " + ShellQuote(name);
  Run(args);
}

void TmuxSession::SendText(const std::string& literal) {
  // With -l tmux looks up no key names: "Enter" arrives as five letters.
  Run("send-keys -t t -l " + ShellQuote(literal));
}

void TmuxSession::SendBytes(const std::string& bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string args = "send-keys -t t -H";
  // The byte must be unsigned, or values from 0x80 up could give a negative index into kHex. ESC
  // becomes " 1b".
  for (unsigned char b : bytes) args += std::string(" ") + kHex[b >> 4] + kHex[b & 15];
  Run(args);
}

void TmuxSession::Paste(const std::string& bytes) {
  // A file carries the bytes unchanged, free of shell quoting. Run waits for each command, so the
  // file can be removed once the buffer has been loaded and pasted.
  const std::string file = "/tmp/" + socket_ + ".paste";
  {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
  }
  Run("load-buffer -b paste " + ShellQuote(file));
  Run("paste-buffer -d -r -b paste -t t");
  std::remove(file.c_str());
}

void TmuxSession::Resize(int cols, int rows) {
  Run("resize-window -t t -x " + std::to_string(cols) + " -y " + std::to_string(rows));
}

// Without -N tmux trims trailing spaces, so a text searched for should not rely on them. Empty
// rows inside the output stay as empty strings.
std::vector<std::string> TmuxSession::Lines() {
  std::vector<std::string> lines;
  const std::string out = Run("capture-pane -p -t t");
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    lines.push_back(out.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string TmuxSession::Screen() { return Join(Lines()); }

std::vector<std::vector<ShownCell>> TmuxSession::Cells() { return ParseCapture(Capture()); }

// -N keeps trailing spaces, so coloured blanks at the end of a row reach Cells too.
std::string TmuxSession::Capture() { return Run("capture-pane -p -e -N -t t"); }

bool TmuxSession::WaitForText(const std::string& text, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // The screen is read before the clock, so even a timeout of 0 looks once.
    if (Screen().find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool TmuxSession::WaitForExit(int& status, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const std::string dead = Format("#{pane_dead} #{pane_dead_status}");
    // A living pane does not start with "1 "; one whose command exited with 3 gives "1 3". On a
    // timeout status is left untouched.
    if (dead.rfind("1 ", 0) == 0) {
      status = std::stoi(dead.substr(2));
      return true;
    }
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string TmuxSession::Format(const std::string& format) {
  std::string out = Run("display-message -p -t t " + ShellQuote(format));
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::string TmuxSession::SttyState() {
  std::string out;
  // Reads the pane's terminal from outside by its device name, so nothing is typed into the
  // running program.
  const std::string command = "stty -g < " + ShellQuote(Format("#{pane_tty}")) + " 2>&1";
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace testsupport
