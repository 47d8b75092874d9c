#include "cli/command_line.h"

#include "failure/quoting.h"

namespace shell {
namespace {

bool IsOption(std::string_view argument) { return argument.starts_with("-") && argument != "-"; }

// "--name=value" gives value for the option "--name"; a bare "--name" takes the next argument.
std::optional<std::string_view> OptionValue(std::string_view argument, std::string_view name,
                                            const std::vector<std::string_view>& arguments,
                                            size_t& i) {
  if (argument.size() > name.size() && argument[name.size()] == '=') {
    return argument.substr(name.size() + 1);
  }
  if (i + 1 >= arguments.size()) return std::nullopt;
  return arguments[++i];
}

bool Named(std::string_view argument, std::string_view name) {
  return argument == name || (argument.starts_with(name) && argument.size() > name.size() &&
                              argument[name.size()] == '=');
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string_view>& arguments,
                                            std::string& error) {
  const auto refuse = [&error](std::string why) -> std::optional<CommandLine> {
    error = std::move(why);
    return std::nullopt;
  };
  CommandLine line;
  bool show = false, help = false, version = false, drives = false, dir = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      help = true;
    } else if (argument == "--version") {
      version = true;
    } else if (argument == "--show") {
      show = true;
    } else if (argument == "--drives") {
      drives = true;
    } else if (Named(argument, "--dir")) {
      const auto value = OptionValue(argument, "--dir", arguments, i);
      if (!value || value->empty()) return refuse("--dir wants a DOS folder (C:\\BBS)");
      dir = true;
      line.folder = std::string(*value);
    } else if (argument == "--json") {
      line.json = true;
    } else if (Named(argument, "--target")) {
      const auto value = OptionValue(argument, "--target", arguments, i);
      if (!value || value->empty()) return refuse("--target wants a path");
      line.target = std::string(*value);
    } else if (Named(argument, "--apply")) {
      const auto value = OptionValue(argument, "--apply", arguments, i);
      if (!value || value->empty()) return refuse("--apply wants a file, or - for standard input");
      line.changes.push_back({ChangeSource::File, std::string(*value)});
    } else if (Named(argument, "--set")) {
      const auto value = OptionValue(argument, "--set", arguments, i);
      if (!value || value->find('=') == std::string_view::npos) {
        return refuse("--set wants NAME=VALUE");
      }
      line.changes.push_back({ChangeSource::Assignment, std::string(*value)});
      // More assignments may follow one --set, up to the next option.
      while (i + 1 < arguments.size() && !IsOption(arguments[i + 1])) {
        if (arguments[i + 1].find('=') == std::string_view::npos) {
          return refuse("--set wants NAME=VALUE, not '" +
                        failure::Quoted(arguments[i + 1], failure::ValueLength) + "'");
        }
        line.changes.push_back({ChangeSource::Assignment, std::string(arguments[++i])});
      }
    } else {
      return refuse((IsOption(argument) ? "unknown option '" : "unexpected argument '") +
                    failure::Quoted(argument, failure::ValueLength) + "'");
    }
  }

  if (help || version) {
    // Asked for help, nothing else runs; anything beside it is still checked above.
    line.action = help ? CommandLine::Help : CommandLine::Version;
    return line;
  }
  // What the DOS side sees: no executable is opened, so nothing else goes with it.
  if (drives || dir) {
    if (drives && dir) return refuse("--drives does not go with --dir");
    const char* form = drives ? "--drives" : "--dir";
    if (show || !line.changes.empty() || line.target) {
      return refuse(std::string(form) + " does not go with --show, --set, --apply or --target");
    }
    line.action = drives ? CommandLine::Drives : CommandLine::Dir;
    return line;
  }
  if (line.json && !show) return refuse("--json goes with --show, --drives or --dir");
  if (show && !line.changes.empty()) return refuse("--show does not go with --set or --apply");
  if (show) {
    line.action = CommandLine::Show;
  } else if (!line.changes.empty()) {
    line.action = CommandLine::Change;
  }
  return line;
}

std::string UsageText(std::string_view command, std::string_view target) {
  constexpr std::string_view Forms[] = {
      " [--target PATH]                 the full-screen dialog",
      " --show [--json] [--target PATH]",
      " --set NAME=VALUE... [--apply FILE|-]... [--target PATH]",
      " --apply FILE|- [--target PATH]",
      " --drives [--json] | --dir DOSPATH [--json]",
      " --help | --version",
  };
  std::string text;
  for (const std::string_view form : Forms) {
    text += text.empty() ? "usage: " : "       ";
    text += command;
    text += form;
    text += '\n';
  }
  return text +
         "\n"
         "  --show          print every setting, one 'Name = value' a line\n"
         "  --json          with --show: one JSON object instead\n"
         "  --set N=V       change setting N to V; several may follow one --set\n"
         "  --apply FILE    change the settings FILE gives, in either form --show writes\n"
         "                  ('-': standard input); all are checked before anything is written\n"
         "  --target PATH   the executable: a DOS name (C:\\BBS\\" +
         std::string(target) +
         ") or a host path,\n"
         "                  instead of the one found on the DOS path\n"
         "  --drives        what DOS sees: the configuration read, the emulator's variant, each\n"
         "                  drive and its host folder, the PATH and the current directory\n"
         "  --dir DOSPATH   a DOS folder as the emulator lists it: DOS names and host names\n"
         "  --help          this text\n"
         "  --version       the program's name and version\n";
}

}  // namespace shell
