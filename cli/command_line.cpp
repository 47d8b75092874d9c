#include "cli/command_line.h"

#include <array>

#include "failure/quoting.h"

namespace cli {
namespace {

// The long options. As getopt_long takes them, each may be shortened to any prefix that no
// other one shares (--tar for --target), and one that takes a value has it after '=' or as
// the next argument.
struct Option {
  std::string_view name;
  bool takesValue;
};
constexpr std::array<Option, 10> Options = {{
    {"--show", false},
    {"--get", false},  // its names follow it, up to the next option
    {"--set", false},  // so do its assignments
    {"--apply", true},
    {"--target", true},
    {"--drives", false},
    {"--dir", true},
    {"--json", false},
    {"--help", false},
    {"--version", false},
}};

bool IsOption(std::string_view argument) { return argument.starts_with("-") && argument != "-"; }

// The option an argument names, by its whole name or a prefix of one only; null when it names
// none or several. error says which.
const Option* FindOption(std::string_view argument, std::string& error) {
  const std::string_view name = argument.substr(0, argument.find('='));
  if (argument == "-h") return FindOption("--help", error);
  const Option* found = nullptr;
  int matches = 0;
  for (const Option& option : Options) {
    if (option.name == name) return &option;
    if (name.size() > 2 && option.name.starts_with(name)) {
      found = &option;
      ++matches;
    }
  }
  if (matches == 1) return found;
  error = std::string(matches == 0 ? "unknown option '" : "ambiguous option '") +
          failure::Quoted(name, failure::ValueLength) + "'";
  return nullptr;
}

enum List { NoList, SetList, GetList };

// A --set or --get that got nothing before the next option or the end says what it wants.
std::optional<std::string> EmptyList(List list, size_t listed, const CommandLine& line) {
  if (list == SetList && line.changes.size() == listed) return "--set wants NAME=VALUE";
  if (list == GetList && line.names.size() == listed) return "--get wants the name of a setting";
  return std::nullopt;
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string_view>& arguments,
                                            std::string& error) {
  const auto refuse = [&error](std::string why) -> std::optional<CommandLine> {
    error = std::move(why);
    return std::nullopt;
  };
  CommandLine line;
  bool show = false, get = false, help = false, version = false, drives = false, dir = false;
  // Which list a plain argument joins: the assignments of a --set, the names of a --get, none.
  List list = NoList;
  size_t listed = 0;          // the length of that list before the option that opened it
  bool optionsEnded = false;  // after "--" every argument is a plain one
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (optionsEnded || !IsOption(argument)) {
      if (list == SetList) {
        if (argument.find('=') == std::string_view::npos) {
          return refuse("--set wants NAME=VALUE, not '" +
                        failure::Quoted(argument, failure::ValueLength) + "'");
        }
        line.changes.push_back({ChangeSource::Assignment, std::string(argument)});
      } else if (list == GetList) {
        line.names.emplace_back(argument);
      } else {
        return refuse("unexpected argument '" + failure::Quoted(argument, failure::ValueLength) +
                      "'");
      }
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    const Option* option = FindOption(argument, error);
    if (!option) return std::nullopt;
    const size_t equals = argument.find('=');
    const bool opensList = option->name == "--set" || option->name == "--get";
    if (!option->takesValue && !opensList && equals != std::string_view::npos) {
      return refuse(std::string(option->name) + " takes no value");
    }
    // The value of --apply and --target: after '=', or the next argument, whatever it is.
    std::optional<std::string_view> value;
    if (equals != std::string_view::npos) {
      value = argument.substr(equals + 1);
    } else if (option->takesValue && i + 1 < arguments.size()) {
      value = arguments[++i];
    }
    if (const auto empty = EmptyList(list, listed, line)) return refuse(*empty);
    list = NoList;
    const std::string_view name = option->name;
    if (name == "--help") {
      help = true;
    } else if (name == "--version") {
      version = true;
    } else if (name == "--show") {
      show = true;
    } else if (name == "--json") {
      line.json = true;
    } else if (name == "--drives") {
      drives = true;
    } else if (name == "--dir") {
      if (!value || value->empty()) return refuse("--dir wants a DOS folder (C:\\BBS)");
      dir = true;
      line.folder = std::string(*value);
    } else if (name == "--target") {
      if (!value || value->empty()) return refuse("--target wants a path");
      line.target = std::string(*value);
    } else if (name == "--apply") {
      if (!value || value->empty()) return refuse("--apply wants a file, or - for standard input");
      line.changes.push_back({ChangeSource::File, std::string(*value)});
    } else if (name == "--get") {
      // "--get=NAME" is the first name; more may follow, up to the next option.
      get = true;
      list = GetList;
      listed = line.names.size();
      if (value) line.names.emplace_back(*value);
    } else if (name == "--set") {
      // So with "--set=NAME=VALUE" and the assignments.
      list = SetList;
      listed = line.changes.size();
      if (value) {
        if (value->find('=') == std::string_view::npos) return refuse("--set wants NAME=VALUE");
        line.changes.push_back({ChangeSource::Assignment, std::string(*value)});
      }
    }
  }
  if (const auto empty = EmptyList(list, listed, line)) return refuse(*empty);

  if (help || version) {
    // Asked for help, nothing else runs; anything beside it is still checked above.
    line.action = help ? CommandLine::Help : CommandLine::Version;
    return line;
  }
  // What the DOS side sees: no executable is opened, so nothing else goes with it.
  if (drives || dir) {
    if (drives && dir) return refuse("--drives does not go with --dir");
    const char* form = drives ? "--drives" : "--dir";
    if (show || get || !line.changes.empty() || line.target) {
      return refuse(std::string(form) +
                    " does not go with --show, --get, --set, --apply or --target");
    }
    line.action = drives ? CommandLine::Drives : CommandLine::Dir;
    return line;
  }
  if (line.json && !show && !get)
    return refuse("--json goes with --show, --get, --drives or --dir");
  if (show && get) return refuse("--show does not go with --get");
  if ((show || get) && !line.changes.empty()) {
    return refuse(std::string(show ? "--show" : "--get") + " does not go with --set or --apply");
  }
  if (show) {
    line.action = CommandLine::Show;
  } else if (get) {
    line.action = CommandLine::Get;
  } else if (!line.changes.empty()) {
    line.action = CommandLine::Change;
  }
  return line;
}

}  // namespace cli
