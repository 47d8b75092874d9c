#include "cli/command_line.h"

#include <array>
#include <variant>

#include "failure/quoting.h"

namespace cli {
namespace {

// The forms of the options chosen so far, before they are weighed against each other.
struct Chosen {
  bool show = false, get = false, help = false, version = false, drives = false, dir = false,
       json = false;
};

// Which list a plain argument joins: the assignments of a --set, the names of a --get, none.
enum List { NoList, SetList, GetList };

// The parse so far: the line, the forms chosen, the open list and its length before the option
// that opened it.
struct Parse {
  CommandLine line;
  Chosen chosen;
  List list = NoList;
  size_t listed = 0;
};

// Why an argument is refused; nothing when it is taken.
using Refusal = std::optional<std::string>;
using Value = std::optional<std::string_view>;

// How an option takes what follows it: not at all, one value (after '=' or as the next
// argument, whatever it is), or a list of the plain arguments up to the next option (the
// first of them may be given after '=').
enum class Takes { Nothing, OneValue, List };

// An option: the form it chooses, if any, and what it does with what it takes, if anything.
struct Option {
  std::string_view name;
  Takes takes;
  bool Chosen::*chooses = nullptr;
  Refusal (*take)(Parse& parse, Value value) = nullptr;
};

Refusal Needed(Value value, const char* why) {
  if (value && !value->empty()) return std::nullopt;
  return why;
}

Refusal OpenList(Parse& parse, List list, Value first) {
  parse.list = list;
  if (list == GetList) {
    parse.listed = parse.line.names.size();
    if (first) parse.line.names.emplace_back(*first);
    return std::nullopt;
  }
  parse.listed = parse.line.changes.size();
  if (!first) return std::nullopt;
  if (first->find('=') == std::string_view::npos) return "--set wants NAME=VALUE";
  parse.line.changes.push_back({ChangeSource::Assignment, std::string(*first)});
  return std::nullopt;
}

// The long options, each with what it does to the parse. As getopt_long takes them, each may
// be shortened to any prefix that no other one shares (--tar for --target).
constexpr std::array<Option, 10> Options = {{
    {"--show", Takes::Nothing, &Chosen::show},
    {"--get", Takes::List, &Chosen::get, [](Parse& p, Value v) { return OpenList(p, GetList, v); }},
    {"--set", Takes::List, nullptr, [](Parse& p, Value v) { return OpenList(p, SetList, v); }},
    {"--apply", Takes::OneValue, nullptr,
     [](Parse& p, Value v) {
       if (auto why = Needed(v, "--apply wants a file, or - for standard input")) return why;
       p.line.changes.push_back({ChangeSource::File, std::string(*v)});
       return Refusal();
     }},
    {"--target", Takes::OneValue, nullptr,
     [](Parse& p, Value v) {
       if (auto why = Needed(v, "--target wants a path")) return why;
       p.line.target = std::string(*v);
       return Refusal();
     }},
    {"--drives", Takes::Nothing, &Chosen::drives},
    {"--dir", Takes::OneValue, &Chosen::dir,
     [](Parse& p, Value v) {
       if (auto why = Needed(v, "--dir wants a DOS folder (C:\\BBS)")) return why;
       p.line.folder = std::string(*v);
       return Refusal();
     }},
    {"--json", Takes::Nothing, &Chosen::json},
    {"--help", Takes::Nothing, &Chosen::help},
    {"--version", Takes::Nothing, &Chosen::version},
}};

bool IsOption(std::string_view argument) { return argument.starts_with("-") && argument != "-"; }

std::string Quote(std::string_view argument) {
  return "'" + failure::Quoted(argument, failure::ValueLength) + "'";
}

// The option an argument names, by its whole name or by a prefix of one only.
std::variant<const Option*, std::string> FindOption(std::string_view argument) {
  if (argument == "-h") return FindOption("--help");
  const std::string_view name = argument.substr(0, argument.find('='));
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
  return (matches == 0 ? "unknown option " : "ambiguous option ") + Quote(name);
}

// A --set or --get that got nothing before the next option or the end says what it wants.
Refusal EmptyList(const Parse& parse) {
  if (parse.list == SetList && parse.line.changes.size() == parse.listed)
    return "--set wants NAME=VALUE";
  if (parse.list == GetList && parse.line.names.size() == parse.listed)
    return "--get wants the name of a setting";
  return std::nullopt;
}

// A plain argument: the open list's, or none's.
Refusal TakePlain(Parse& parse, std::string_view argument) {
  if (parse.list == GetList) {
    parse.line.names.emplace_back(argument);
  } else if (parse.list != SetList) {
    return "unexpected argument " + Quote(argument);
  } else if (argument.find('=') == std::string_view::npos) {
    return "--set wants NAME=VALUE, not " + Quote(argument);
  } else {
    parse.line.changes.push_back({ChangeSource::Assignment, std::string(argument)});
  }
  return std::nullopt;
}

// The option at arguments[at], with its value; at moves past a value that is the next
// argument.
Refusal TakeOption(Parse& parse, const std::vector<std::string_view>& arguments, size_t& at) {
  const std::string_view argument = arguments[at];
  const auto found = FindOption(argument);
  if (const auto* why = std::get_if<std::string>(&found)) return *why;
  const Option& option = *std::get<const Option*>(found);
  const size_t equals = argument.find('=');
  Value value;
  if (equals != std::string_view::npos) {
    if (option.takes == Takes::Nothing) return std::string(option.name) + " takes no value";
    value = argument.substr(equals + 1);
  } else if (option.takes == Takes::OneValue && at + 1 < arguments.size()) {
    value = arguments[++at];
  }
  if (auto why = EmptyList(parse)) return why;
  parse.list = NoList;
  if (option.chooses != nullptr) parse.chosen.*option.chooses = true;
  return option.take != nullptr ? option.take(parse, value) : Refusal();
}

// What the options chosen ask for together, or why they do not go together.
Refusal Decide(const Chosen& chosen, CommandLine& line) {
  line.json = chosen.json;
  if (chosen.help || chosen.version) {
    // Asked for help, nothing else runs; anything beside it was still checked.
    line.action = chosen.help ? CommandLine::Help : CommandLine::Version;
    return std::nullopt;
  }
  // What the DOS side sees: no executable is opened, so nothing else goes with it.
  if (chosen.drives || chosen.dir) {
    if (chosen.drives && chosen.dir) return "--drives does not go with --dir";
    const std::string form = chosen.drives ? "--drives" : "--dir";
    if (chosen.show || chosen.get || !line.changes.empty() || line.target)
      return form + " does not go with --show, --get, --set, --apply or --target";
    line.action = chosen.drives ? CommandLine::Drives : CommandLine::Dir;
    return std::nullopt;
  }
  if (line.json && !chosen.show && !chosen.get)
    return "--json goes with --show, --get, --drives or --dir";
  if (chosen.show && chosen.get) return "--show does not go with --get";
  if ((chosen.show || chosen.get) && !line.changes.empty())
    return std::string(chosen.show ? "--show" : "--get") + " does not go with --set or --apply";
  if (chosen.show) {
    line.action = CommandLine::Show;
  } else if (chosen.get) {
    line.action = CommandLine::Get;
  } else if (!line.changes.empty()) {
    line.action = CommandLine::Change;
  }
  return std::nullopt;
}

}  // namespace

failure::Result<CommandLine> ParseCommandLine(const std::vector<std::string_view>& arguments) {
  Parse parse;
  Refusal why;
  bool optionsEnded = false;  // after "--" every argument is a plain one
  for (size_t at = 0; at < arguments.size() && !why; ++at) {
    if (optionsEnded || !IsOption(arguments[at])) {
      why = TakePlain(parse, arguments[at]);
    } else if (arguments[at] == "--") {
      optionsEnded = true;
    } else {
      why = TakeOption(parse, arguments, at);
    }
  }
  if (!why) why = EmptyList(parse);
  if (!why) why = Decide(parse.chosen, parse.line);
  if (!why) return std::move(parse.line);
  failure::Fault refused;
  refused.kind = failure::Kind::Usage;
  refused.cause = std::move(*why);
  return refused;
}

}  // namespace cli
