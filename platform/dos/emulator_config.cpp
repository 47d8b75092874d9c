#include "platform/dos/emulator_config.h"

#include <map>
#include <string_view>

#include "platform/dos/config_host.h"
#include "platform/dos/host_path.h"
#include "platform/dos/split_list.h"

namespace dos {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The emulator's shell ends a command's name at a tab as at a blank, but MOUNT splits its
// own arguments at blanks only: "mount c<TAB>/srv/bbs" names no drive.
bool IsWordBreak(char c) { return c == ' '; }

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

// The words of MOUNT's arguments as the emulator splits them: blanks between (a tab is part of
// a word), double quotes around a word that holds blanks.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, any = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (IsWordBreak(c) && !quoted) {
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
  std::string unmountWord;  // the word after -u, which 0.74 and staging take as the drive
  std::string type;
  std::string size;  // imgmount's -size and -fs, as typed
  std::string fs;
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
    if (option == "-u") {
      arguments.unmount = true;
      if (i + 1 < words.size() && arguments.unmountWord.empty())
        arguments.unmountWord = words[i + 1];
    }
    for (const char* name : withValue) {
      if (option == name && i + 1 < words.size()) {
        if (option == "-t") arguments.type = Lower(words[i + 1]);
        if (option == "-size") arguments.size = words[i + 1];
        if (option == "-fs") arguments.fs = Lower(words[i + 1]);
        ++i;
        break;
      }
    }
  }
  return arguments;
}

// The line as the command sees it once the shell has taken its redirections off, as the shell
// of all three does (DOS_Shell::GetRedirection in src/shell/shell.cpp): "> FILE", ">> FILE"
// and "< FILE" outside double quotes, and everything from '|' on (one command a line). So
// "path > o:\P.TXT" only shows PATH. Blanks that end it are no part of a PATH or a value.
std::string WithoutRedirections(std::string_view line) {
  std::string kept;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') quoted = !quoted;
    if (quoted || (c != '>' && c != '<' && c != '|')) {
      kept += c;
      continue;
    }
    if (c == '|') break;
    if (c == '>' && i + 1 < line.size() && line[i + 1] == '>') ++i;
    ++i;
    while (i < line.size() && IsBlank(line[i])) ++i;
    // The file's name runs to a blank, '<' or '|', and an input's to '>' too.
    while (i < line.size() && line[i] != ' ' && line[i] != '<' && line[i] != '|' &&
           !(c == '<' && line[i] == '>')) {
      ++i;
    }
    --i;
  }
  while (!kept.empty() && IsBlank(kept.back())) kept.pop_back();
  return kept;
}

// The longest line the emulator's command interpreter reads from a batch file, its variables
// replaced: the buffer of CMD_MAXLINE (4096) bytes in its shell (DOS_Shell::RunInternal in
// src/shell/shell.cpp), less the closing NUL. What a replacement would put beyond it is cut.
constexpr size_t CommandLineLimit = 4095;
// DOS's largest environment: a set that would take the variables beyond it changes nothing,
// as DOS answers "Out of environment space".
constexpr size_t EnvironmentLimit = 32768;

// A line of DOSBox-X's own marks ("#DOSBOX-X:mount c /srv/bbs") as DOSBox-X reads it: the
// rest of it. Only at the very start of the line, in these capitals.
std::string_view Unmarked(std::string_view line) {
  for (const std::string_view mark :
       {std::string_view("#DOSBOX-X:"), std::string_view("#DOSBOX-X-ADV:")}) {
    if (line.substr(0, mark.size()) == mark) return line.substr(mark.size());
  }
  return line;
}

// Calls each(file index, section, line) for every line of the files that is no comment, with
// the section it stands in (lower case), blanks around it taken off; with unmarked, a line of
// DOSBox-X's marks as DOSBox-X reads it.
template <typename Each>
void ForEachSettingLine(const std::vector<std::string>& texts, bool unmarked, Each each) {
  for (size_t i = 0; i < texts.size(); ++i) {
    std::string section;
    for (std::string_view line : SplitList(texts[i], '\n')) {
      line = TrimmedFront(unmarked ? Unmarked(line) : line);
      while (!line.empty() && (IsBlank(line.back()) || line.back() == '\r')) line.remove_suffix(1);
      if (line.empty() || line.front() == '#' || line.front() == '%') continue;
      if (line.front() == '[') {
        section = Lower(line.substr(1, line.find(']') - 1));
      } else {
        each(i, section, line);
      }
    }
  }
}

// A "name = value" setting's value when the line sets that name; the last file that sets it
// counts.
std::optional<std::string> SettingValue(std::string_view line, std::string_view name) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::string key = Lower(line.substr(0, equals));
  while (!key.empty() && IsBlank(key.back())) key.pop_back();
  if (key != name) return std::nullopt;
  return Lower(TrimmedFront(line.substr(equals + 1)));
}

// What the settings of all the files decide before any [autoexec] line runs.
struct Before {
  // Staging joins the [autoexec] sections of all its files, unless its [dosbox] setting
  // autoexec_section is "overwrite": then only the last file with an [autoexec] of its own
  // runs. The index of that file, or none when all run.
  std::optional<size_t> onlyAutoexec;
  bool automount = true;  // staging's [dosbox] automount
  // DOSBox-X's [config] "set NAME = VALUE", in order.
  std::vector<std::pair<std::string, std::string>> configSets;
};

Before ScanSettings(const std::vector<std::string>& texts, const VariantRules& rules) {
  Before before;
  bool overwrite = false;
  std::optional<size_t> last;
  ForEachSettingLine(
      texts, rules.readsItsMarkedLines,
      [&](size_t file, const std::string& section, std::string_view line) {
        if (section == "autoexec") last = file;
        if (section == "dosbox") {
          if (const auto value = SettingValue(line, "autoexec_section"))
            overwrite = *value == "overwrite";
          if (const auto value = SettingValue(line, "automount"))
            before.automount = *value != "false";
        }
        if (section == "config" && rules.configSectionSets && Lower(line.substr(0, 4)) == "set ") {
          const std::string_view assignment = line.substr(4);
          const size_t equals = assignment.find('=');
          if (equals == std::string_view::npos) return;
          std::string name(assignment.substr(0, equals));
          while (!name.empty() && IsBlank(name.back())) name.pop_back();
          before.configSets.emplace_back(TrimmedFront(name),
                                         TrimmedFront(assignment.substr(equals + 1)));
        }
      });
  if (overwrite && rules.autoexecSectionSetting) before.onlyAutoexec = last;
  return before;
}

class Reader {
 public:
  Reader(const std::string& home, Variant variant, EmulatorConfig& config)
      : home_(home), rules_(RulesOf(variant)), config_(config) {}

  // DOS as the emulator's shell finds it: its own drives and PATH, and what the settings of
  // its files add before [autoexec].
  void Start(const Before& before) {
    config_.ownDrives[EmulatorDrive] = true;
    config_.path = rules_.path;
    if (rules_.resourceDrive && before.automount) {
      config_.ownDrives[*rules_.resourceDrive] = true;
      config_.path += ";" + std::string(rules_.resourcePath);
    }
    for (const auto& [name, value] : before.configSets) SetVariable(name, value);
  }

  // What the settings of all the files give the lines of [autoexec]: the [dos] ver.
  void Finish() {
    for (ImageMountLine& mount : config_.imageMounts) mount.dosVersion = dosVersion_;
  }

  // The lines of one file; with runAutoexec false its [autoexec] is passed over.
  void File(const std::string& name, const std::string& text, bool runAutoexec) {
    config_.filesRead.push_back(name);
    runAutoexec_ = runAutoexec;
    file_ = name;
    const size_t slash = LastHostSeparator(name);
    folder_ = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
    inAutoexec_ = false;
    size_t number = 0;
    for (std::string_view line : SplitList(text, '\n')) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      Line(line, number);
    }
  }

 private:
  bool KnownSection(const std::string& name) const {
    for (size_t i = 0; i < rules_.sectionCount; ++i) {
      if (name == rules_.sections[i]) return true;
    }
    return false;
  }

  // [dos] ver = 7.1: the DOS version DOSBox-X reports, by which it mounts FAT32 images. The
  // last file that sets it counts, as for every setting: the emulator reads them all before
  // [autoexec] runs.
  void DosSetting(std::string_view line) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;
    std::string_view key = line.substr(0, equals);
    while (!key.empty() && IsBlank(key.back())) key.remove_suffix(1);
    if (Lower(key) != "ver") return;
    std::string_view value = TrimmedFront(line.substr(equals + 1));
    while (!value.empty() && IsBlank(value.back())) value.remove_suffix(1);
    dosVersion_ = std::string(value);
  }

  void Section(std::string_view line) {
    const size_t close = line.find(']');
    if (close == std::string_view::npos) return;
    const std::string name = Lower(line.substr(1, close - 1));
    inDos_ = name == "dos";
    if (name == "autoexec") {
      inAutoexec_ = true;
    } else if (rules_.otherSectionEndsAutoexec || KnownSection(name)) {
      inAutoexec_ = false;
    }
  }

  void Line(std::string_view line, size_t number) {
    if (rules_.readsItsMarkedLines) line = Unmarked(line);
    line = TrimmedFront(line);
    if (line.empty() || line.front() == '#' || line.front() == ';') return;
    // 0.74 and staging take a line that begins with % for a comment, in [autoexec] too.
    if (line.front() == '%' && rules_.percentLineIsComment) return;
    if (line.front() == '[') return Section(line);
    if (inDos_) return DosSetting(line);
    if (!inAutoexec_ || !runAutoexec_) return;
    if (line.front() == '@') line = TrimmedFront(line.substr(1));  // @ only keeps it from echoing
    // A batch file has its variables replaced before the line is read as a command, and the
    // shell takes its redirections off before the command sees it.
    Command(WithoutRedirections(Expanded(line)), number);
  }

  void Command(std::string_view line, size_t number) {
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
      Mount(rest, number);
    } else if (command == "imgmount") {
      ImageMount(rest, number);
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
  }

  bool Mounted(uint8_t drive) const {
    return config_.ownDrives[drive] || !config_.driveRoots[drive].empty() ||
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
    if (drive == EmulatorDrive) return;  // "Drive Z: cannot be unmounted"; staging's Y: can
    config_.ownDrives[drive] = false;
    config_.driveRoots[drive].clear();
    config_.imageDrives[drive] = false;
    config_.imageMounts[drive] = ImageMountLine{};
    config_.leftOut[drive].clear();
  }

  // Whether the arguments unmount, and which drive: DOSBox-X takes -u anywhere with the
  // drive's word, 0.74 and staging only the word after -u (mount c -u mounts a folder "-u").
  std::optional<uint8_t> UnmountedDrive(const MountArguments& arguments) const {
    if (!arguments.unmount) return std::nullopt;
    if (rules_.unmountOptionAnywhere) {
      return arguments.words.empty() ? std::nullopt : DriveLetter(arguments.words[0]);
    }
    if (arguments.unmountWord.empty()) return std::nullopt;
    return DriveLetter(arguments.unmountWord.substr(0, 1));
  }

  std::string Place(size_t number) const { return file_ + ":" + std::to_string(number); }

  void Mount(std::string_view text, size_t number) {
    MountArguments arguments = ParseMount(text);
    if (const auto drive = UnmountedDrive(arguments)) return Unmount(*drive);
    if (arguments.unmount && arguments.unmountWord.empty() && !rules_.unmountOptionAnywhere) {
      arguments.words.push_back("-u");  // a last -u is no option there: it names the folder
    } else if (arguments.unmount) {
      return;
    }
    const auto drive = arguments.words.empty() ? std::nullopt : DriveLetter(arguments.words[0]);
    if (!drive && !arguments.words.empty() && arguments.words[0].find('\t') != std::string::npos) {
      config_.notes.push_back(Place(number) + ": mount " + arguments.words[0] +
                              ": a tab between its words, which the emulator takes as part of "
                              "a word; the emulator mounts no drive there");
    }
    if (!drive) return;  // a listing, or a usage message
    // The emulator refuses a drive that is mounted already; an overlay only lies over one.
    if (arguments.words.size() < 2 || Mounted(*drive) || arguments.type == "overlay") return;
    const std::string letter(1, static_cast<char>('A' + *drive));
    const std::optional<std::string> folder = HostFolder(arguments.words[1]);
    const std::string problem = folder ? FolderProblem(*folder) : "no such user";
    if (!problem.empty()) {
      // The emulator says so and goes on without the drive.
      const std::string shown = folder ? *folder : arguments.words[1];
      config_.leftOut[*drive] = "folder " + shown + ": " + problem;
      config_.notes.push_back(Place(number) + ": mount " + letter + ": " + shown + ": " + problem +
                              "; the emulator mounts no drive " + letter + ": there");
      return;
    }
    config_.driveRoots[*drive] = *folder;
    config_.leftOut[*drive].clear();
  }

  void ImageMount(std::string_view text, size_t number) {
    const MountArguments arguments = ParseMount(text);
    if (arguments.unmount) {
      const std::string& word =
          rules_.unmountOptionAnywhere || arguments.unmountWord.empty()
              ? (arguments.words.empty() ? arguments.unmountWord : arguments.words[0])
              : arguments.unmountWord;
      if (const auto drive = DriveLetter(word.substr(0, 1))) Unmount(*drive);
      return;
    }
    // A number instead of a letter attaches a disk to boot from, which makes no drive.
    const auto drive = arguments.words.empty() ? std::nullopt : DriveLetter(arguments.words[0]);
    if (drive && arguments.words.size() >= 2 && !Mounted(*drive)) {
      config_.imageDrives[*drive] = true;
      ImageMountLine& mount = config_.imageMounts[*drive];
      mount = ImageMountLine{arguments.type, arguments.size, arguments.fs, {}, {}, Place(number)};
      for (size_t i = 1; i < arguments.words.size(); ++i) {
        const std::optional<std::string> file = HostFolder(arguments.words[i]);
        mount.files.push_back(file ? *file : arguments.words[i]);
      }
    }
  }

  void SetPath(std::string_view text) {
    // A tab after PATH is part of the new PATH in all three.
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (!text.empty() && text.front() == '=') text.remove_prefix(1);
    if (text.empty()) return;  // PATH alone shows it
    SetVariable("PATH", text == ";" ? "" : text);
  }

  // The value of a variable set so far; PATH is the DOS PATH itself.
  std::string_view Variable(const std::string& name) const {
    if (name == "PATH") return config_.path;
    const auto it = variables_.find(name);
    return it == variables_.end() ? std::string_view() : std::string_view(it->second);
  }

  size_t EnvironmentSize() const {
    size_t size = config_.path.empty() ? 0 : 6 + config_.path.size();
    for (const auto& [name, value] : variables_) size += name.size() + value.size() + 2;
    return size;
  }

  void SetVariable(std::string_view name, std::string_view value) {
    const std::string key = Upper(name);
    const std::string_view old = Variable(key);
    const size_t grown = value.empty() ? 0 : key.size() + value.size() + 2;
    const size_t shrunk = old.empty() ? 0 : key.size() + old.size() + 2;
    if (grown > shrunk && EnvironmentSize() - shrunk + grown > EnvironmentLimit) return;
    if (key == "PATH") {
      config_.path = value;
    } else if (value.empty()) {
      variables_.erase(key);
    } else {
      variables_[key] = value;
    }
  }

  // %NAME% (in any case) replaced by the variable's value, empty when it is not set, as the
  // command interpreter does in a batch file; %% is % in DOSBox-X, nothing in 0.74 and
  // staging. A % that closes nothing stays. Never longer than the interpreter's line.
  std::string Expanded(std::string_view text) const {
    std::string expanded;
    const auto add = [&expanded](std::string_view part) {
      expanded.append(part.substr(0, CommandLineLimit - expanded.size()));
    };
    while (!text.empty() && expanded.size() < CommandLineLimit) {
      const size_t open = text.find('%');
      add(text.substr(0, open));
      if (open == std::string_view::npos) break;
      text.remove_prefix(open + 1);
      const size_t close = text.find('%');
      if (close == std::string_view::npos) {
        add("%");
        continue;
      }
      if (close == 0) {
        if (rules_.percentPairIsPercent) add("%");
      } else {
        add(Variable(Upper(text.substr(0, close))));
      }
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

  // A folder as the emulator takes it: ~ the home folder, ~name that user's (not in staging),
  // and a relative one from the configuration file's folder. None for a user who is not there.
  std::optional<std::string> HostFolder(const std::string& word) const {
    if (word == "~" || word.rfind("~/", 0) == 0) return home_ + word.substr(1);
    if (!word.empty() && word.front() == '~' && rules_.userHomes) {
      const size_t slash = word.find('/');
      const auto home = HomeOfUser(word.substr(1, slash - 1));
      if (!home) return std::nullopt;
      return *home + (slash == std::string::npos ? "" : word.substr(slash));
    }
    if (IsAbsoluteHostPath(word)) return word;
    return folder_ + "/" + word;
  }

  const std::string& home_;
  VariantRules rules_;
  EmulatorConfig& config_;
  std::string file_;
  std::string folder_;
  bool inAutoexec_ = false;
  bool inDos_ = false;
  std::string dosVersion_;
  bool runAutoexec_ = true;
  std::map<std::string, std::string> variables_;  // set so far, but PATH; names upper-cased
};

}  // namespace

failure::Status ReadEmulatorConfig(const std::vector<std::string>& files, const std::string& base,
                                   const std::string& home, Variant variant,
                                   EmulatorConfig& config) {
  std::vector<std::string> names, texts;
  for (const std::string& file : files) {
    if (file.empty()) continue;
    names.push_back(ConfigPath(file, base));
    auto text = ReadConfigFile(names.back());
    if (!text) return text.TakeFault();
    texts.push_back(std::move(*text));
  }
  ReadEmulatorConfigTexts(names, texts, home, variant, config);
  return {};
}

void ReadEmulatorConfigTexts(const std::vector<std::string>& names,
                             const std::vector<std::string>& texts, const std::string& home,
                             Variant variant, EmulatorConfig& config) {
  const Before before = ScanSettings(texts, RulesOf(variant));
  Reader reader(home, variant, config);
  reader.Start(before);
  for (size_t i = 0; i < names.size() && i < texts.size(); ++i) {
    reader.File(names[i], texts[i], !before.onlyAutoexec || *before.onlyAutoexec == i);
  }
  reader.Finish();
}

std::string ConfigPath(const std::string& file, const std::string& base) {
  return IsAbsoluteHostPath(file) ? file : base + "/" + file;
}

}  // namespace dos
