#include "platform/dos/emulator_config.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string_view>

#include "platform/dos/split_list.h"

namespace dos {
namespace {

constexpr uint8_t EmulatorDrive = 25;  // Z:, the emulator's own drive, which we do not have

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimmedFront(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

// A drive letter alone or with its colon ("c", "C:"); none for anything else.
std::optional<uint8_t> DriveLetter(std::string_view word) {
  if (word.empty() || word.size() > 2 || (word.size() == 2 && word[1] != ':')) return std::nullopt;
  const char letter = Lower(word.substr(0, 1))[0];
  if (letter < 'a' || letter > 'z') return std::nullopt;
  return static_cast<uint8_t>(letter - 'a');
}

// The words of a command's arguments as the emulator splits them: blanks between, double
// quotes around a word that holds blanks.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, any = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (IsBlank(c) && !quoted) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

// Upper-case ASCII, as the command interpreter keeps the names of its variables.
std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// The arguments of mount and imgmount: -u, -t's type, and the words that are no option.
struct MountArguments {
  bool unmount = false;
  std::string type;
  std::vector<std::string> words;
};

MountArguments ParseMount(std::string_view text) {
  // Options that take a value; every other option is a switch that changes nothing for us.
  static const char* const withValue[] = {"-t", "-label", "-freesize", "-size", "-usecd", "-fs"};
  MountArguments arguments;
  const std::vector<std::string> words = Words(text);
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i].size() < 2 || words[i][0] != '-') {
      arguments.words.push_back(words[i]);
      continue;
    }
    const std::string option = Lower(words[i]);
    if (option == "-u") arguments.unmount = true;
    for (const char* name : withValue) {
      if (option == name && i + 1 < words.size()) {
        if (option == "-t") arguments.type = Lower(words[i + 1]);
        ++i;
        break;
      }
    }
  }
  return arguments;
}

class Reader {
 public:
  Reader(const std::string& home, EmulatorConfig& config) : home_(home), config_(config) {}

  bool File(const std::string& name, std::string& error) {
    std::string text;
    if (!ReadWhole(name, text, error)) return false;
    file_ = name;
    const size_t slash = name.rfind('/');
    folder_ = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
    inAutoexec_ = false;
    size_t number = 0;
    for (std::string_view line : SplitList(text, '\n')) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (!Line(line, number, error)) return false;
    }
    return true;
  }

 private:
  // The whole file. Like every file of the DOS layer it is opened without waiting, so that a
  // FIFO or a device named by mistake is refused instead of hanging the start.
  static bool ReadWhole(const std::string& name, std::string& text, std::string& error) {
    const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    int reason = fd < 0 ? errno : fstat(fd, &info) != 0 ? errno : 0;
    if (reason == 0 && S_ISDIR(info.st_mode)) reason = EISDIR;
    if (reason == 0 && !S_ISREG(info.st_mode)) {
      close(fd);
      error = name + ": not a regular file";
      return false;
    }
    char buffer[4096];
    while (reason == 0) {
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got > 0) {
        text.append(buffer, static_cast<size_t>(got));
      } else if (got == 0) {
        break;
      } else if (errno != EINTR) {
        reason = errno;
      }
    }
    if (fd >= 0) close(fd);
    if (reason != 0) error = name + ": " + std::strerror(reason);
    return reason == 0;
  }

  bool Line(std::string_view line, size_t number, std::string& error) {
    line = TrimmedFront(line);
    if (line.empty() || line.front() == '#' || line.front() == ';') return true;
    if (line.front() == '[') {
      const size_t close = line.find(']');
      if (close != std::string_view::npos) {
        inAutoexec_ = Lower(line.substr(1, close - 1)) == "autoexec";
      }
      return true;
    }
    if (!inAutoexec_) return true;
    if (line.front() == '@') line = TrimmedFront(line.substr(1));  // @ only keeps it from echoing
    // A batch file has its variables replaced before the line is read as a command.
    const std::string expanded = Expanded(line);
    line = expanded;

    size_t end = 0;
    while (end < line.size() && !IsBlank(line[end]) && line[end] != '=' && line[end] != '\\' &&
           line[end] != '.') {
      ++end;
    }
    const std::string command = Lower(line.substr(0, end));
    const std::string_view rest = line.substr(end);
    const auto drive = command.size() == 2 ? DriveLetter(command) : std::nullopt;
    if (drive && TrimmedFront(rest).empty()) {
      SelectDrive(*drive);
    } else if (command == "mount") {
      return Mount(rest, number, error);
    } else if (command == "imgmount") {
      ImageMount(rest);
    } else if (command == "path") {
      SetPath(rest);
    } else if (command == "set") {
      const std::string_view assignment = TrimmedFront(rest);
      const size_t equals = assignment.find('=');
      if (equals != std::string_view::npos) {
        SetVariable(assignment.substr(0, equals), assignment.substr(equals + 1));
      }
    } else if (command == "cd" || command == "chdir") {
      ChangeDirectory(TrimmedFront(rest));
    }
    return true;
  }

  bool Mounted(uint8_t drive) const {
    return drive == EmulatorDrive || !config_.driveRoots[drive].empty() ||
           config_.imageDrives[drive];
  }

  void SelectDrive(uint8_t drive) {
    if (drive == EmulatorDrive) {
      config_.currentDrive.reset();
    } else if (Mounted(drive)) {
      config_.currentDrive = drive;
    }  // else "Invalid drive", and the drive stays
  }

  void Unmount(uint8_t drive) {
    if (drive == EmulatorDrive) return;
    config_.driveRoots[drive].clear();
    config_.imageDrives[drive] = false;
  }

  bool Mount(std::string_view text, size_t number, std::string& error) {
    const MountArguments arguments = ParseMount(text);
    const auto drive = arguments.words.empty() ? std::nullopt : DriveLetter(arguments.words[0]);
    if (!drive) return true;  // a listing, or a usage message
    if (arguments.unmount) {
      Unmount(*drive);
      return true;
    }
    // The emulator refuses a drive that is mounted already; an overlay only lies over one.
    if (arguments.words.size() < 2 || Mounted(*drive) || arguments.type == "overlay") return true;
    const std::string folder = HostFolder(arguments.words[1]);
    struct stat info;
    const int reason = stat(folder.c_str(), &info) != 0 ? errno
                       : !S_ISDIR(info.st_mode)         ? ENOTDIR
                                                        : 0;
    if (reason != 0) {
      error = file_ + ":" + std::to_string(number) + ": mount " +
              static_cast<char>('A' + *drive) + ": " + folder + ": " +
              std::strerror(reason);
      return false;
    }
    config_.driveRoots[*drive] = folder;
    return true;
  }

  void ImageMount(std::string_view text) {
    const MountArguments arguments = ParseMount(text);
    // A number instead of a letter attaches a disk to boot from, which makes no drive.
    const auto drive = arguments.words.empty() ? std::nullopt : DriveLetter(arguments.words[0]);
    if (!drive) return;
    if (arguments.unmount) {
      Unmount(*drive);
    } else if (arguments.words.size() >= 2 && !Mounted(*drive)) {
      config_.imageDrives[*drive] = true;
    }
  }

  void SetPath(std::string_view text) {
    text = TrimmedFront(text);
    if (!text.empty() && text.front() == '=') text.remove_prefix(1);
    if (text.empty()) return;  // PATH alone shows it
    config_.path = text == ";" ? "" : std::string(text);
  }

  // The value of a variable set so far; PATH is the DOS PATH itself.
  std::string Variable(const std::string& name) const {
    if (name == "PATH") return config_.path;
    const auto it = variables_.find(name);
    return it == variables_.end() ? "" : it->second;
  }

  void SetVariable(std::string_view name, std::string_view value) {
    const std::string key = Upper(name);
    if (key == "PATH") {
      config_.path = value;
    } else if (value.empty()) {
      variables_.erase(key);
    } else {
      variables_[key] = value;
    }
  }

  // %NAME% (in any case) replaced by the variable's value, empty when it is not set, and %%
  // by one %, as the command interpreter does in a batch file. A % that closes nothing stays.
  std::string Expanded(std::string_view text) const {
    std::string expanded;
    while (!text.empty()) {
      const size_t open = text.find('%');
      expanded += text.substr(0, open);
      if (open == std::string_view::npos) break;
      text.remove_prefix(open + 1);
      const size_t close = text.find('%');
      if (close == std::string_view::npos) {
        expanded += '%';
        continue;
      }
      expanded += close == 0 ? "%" : Variable(Upper(text.substr(0, close)));
      text.remove_prefix(close + 1);
    }
    return expanded;
  }

  void ChangeDirectory(std::string_view text) {
    std::optional<uint8_t> drive = config_.currentDrive;
    if (text.size() >= 2 && text[1] == ':') {
      drive = DriveLetter(text.substr(0, 2));
      text.remove_prefix(2);
    }
    // CD alone, or with a drive alone, shows the directory; on Z: nothing of ours changes.
    if (!drive || text.empty() || *drive == EmulatorDrive || !Mounted(*drive)) return;
    config_.directoryChanges.push_back({*drive, std::string(text)});
  }

  // A folder as the emulator takes it: ~ the home folder, ~name that user's, and a relative
  // one from the configuration file's folder.
  std::string HostFolder(const std::string& word) const {
    if (word == "~" || word.rfind("~/", 0) == 0) return home_ + word.substr(1);
    if (!word.empty() && word.front() == '~') {
      const size_t slash = word.find('/');
      if (const passwd* user = getpwnam(word.substr(1, slash - 1).c_str())) {
        return user->pw_dir + (slash == std::string::npos ? "" : word.substr(slash));
      }
    }
    if (!word.empty() && word.front() == '/') return word;
    return folder_ + "/" + word;
  }

  const std::string& home_;
  EmulatorConfig& config_;
  std::string file_;
  std::string folder_;
  bool inAutoexec_ = false;
  std::map<std::string, std::string> variables_;  // set so far, but PATH; names upper-cased
};

}  // namespace

bool ReadEmulatorConfig(const std::vector<std::string>& files, const std::string& base,
                        const std::string& home, EmulatorConfig& config, std::string& error) {
  Reader reader(home, config);
  for (const std::string& file : files) {
    if (file.empty()) continue;
    const std::string name = file.front() == '/' ? file : base + "/" + file;
    if (!reader.File(name, error)) return false;
  }
  return true;
}

}  // namespace dos
