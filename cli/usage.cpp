#include "cli/usage.h"

#include "cli/usage_host.h"
#include "failure/exit_codes.h"

namespace cli {
namespace {

// The text after a first column of width, with every further line indented to it, cut at
// blanks so that no line runs past 79 columns.
std::string Column(std::string_view first, size_t width, std::string_view text) {
  std::string out = "  " + std::string(first);
  // "TERM" with its indent is 6 long, so 20 blanks bring it to 26. A first part that already fills
  // the width still gets one blank, and only its own line starts further right.
  out.append(out.size() < width ? width - out.size() : 1, ' ');
  size_t column = out.size();
  while (!text.empty()) {
    size_t cut = text.size();
    if (column + cut > 79) {
      // With column at 26 the search starts at index 53: a blank there still counts, as the 53
      // characters before it end exactly at 79. Without a usable blank the first word goes out
      // whole, even past the edge.
      const size_t blank = text.rfind(' ', 79 - column);
      cut = blank == std::string_view::npos || blank == 0 ? text.find(' ') : blank;
      if (cut == std::string_view::npos) cut = text.size();
    }
    out.append(text.substr(0, cut));
    text.remove_prefix(cut);
    // The blank at the cut gives way to the line break. Dropping it also keeps the loop moving
    // when the cut is 0, at a leading blank.
    if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (!text.empty()) {
      out += '\n';
      out.append(width, ' ');
      column = width;
    }
  }
  return out + '\n';
}

}  // namespace

std::string UsageText(std::string_view command, std::string_view target) {
  constexpr std::string_view Forms[] = {
      " [--target PATH]                 the full-screen dialog",
      " --show [--json] [--target PATH]",
      " --get NAME... [--json] [--target PATH]",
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
  text +=
      "\n"
      "  --show          print every setting, one 'Name = value' a line\n"
      "  --get NAME...   print the value of each named setting, one a line\n"
      "  --json          with --show, --get, --drives or --dir: JSON instead\n"
      "  --set N=V       change setting N to V; several may follow one --set\n"
      "  --apply FILE    change the settings FILE gives, in either form --show writes\n"
      "                  ('-': standard input); all are checked before one is written\n";
  const HostUsage& host = HostUsageText();
  std::string targetText(host.target);
  for (size_t at; (at = targetText.find("TARGET")) != std::string::npos;) {
    targetText.replace(at, 6, target);
  }
  text += Column("--target PATH", 18,
                 "the executable, instead of the one found on the DOS path: " + targetText);
  text +=
      "  --drives        what DOS sees: the configuration read, the emulator, each\n"
      "                  drive's host folder, the PATH and the current directory\n"
      "  --dir DOSPATH   a DOS folder as the emulator lists it, DOS and host names\n"
      "  --help          this text\n"
      "  --version       the program's name and version\n"
      "An option may be shortened to a prefix no other one shares; --opt=VALUE is\n"
      "--opt VALUE; '--' ends the options (what follows may begin with '-').\n"
      "\nEnvironment:\n";
  for (const UsageVariable& variable : host.environment) {
    text += Column(variable.name, 26, variable.meaning);
  }
  text += "\nExit codes:\n";
  for (const failure::ExitCode& exit : failure::ExitCodes) {
    text += Column(std::to_string(exit.code), 9, exit.meaning);
  }
  if (!host.endedCode.empty()) text += Column(host.endedCode, 9, host.endedMeaning);
  return text;
}

}  // namespace cli
