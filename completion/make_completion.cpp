// Writes the bash completion of both programs: the template with the setting names of each
// program's table, which of them are Y/N settings and colours, and the colour names, so that
// the completion offers what the programs take and nothing is written twice.
//
//   make_completion TEMPLATE OUTPUT
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "compiler/compiler_installer.h"
#include "lister/lister_installer.h"
#include "settings/color_names.h"

namespace {

// The names of one program's settings, all and by kind, as bash variables.
std::string Words(const settings::InstallerTable& table) {
  std::string names, yesno, colors;
  for (const settings::Setting& setting : table.settings) {
    const std::string name(setting.name);
    names += (names.empty() ? "" : " ") + name;
    if (setting.kind == settings::SettingKind::YesNo) yesno += (yesno.empty() ? "" : " ") + name;
    if (setting.kind == settings::SettingKind::Color) colors += (colors.empty() ? "" : " ") + name;
  }
  const std::string prefix = "_zcfg_" + std::string(table.commandName);
  return prefix + "_names='" + names + "'\n" + prefix + "_yesno='" + yesno + "'\n" + prefix +
         "_colors='" + colors + "'\n";
}

// The first count of the colour names in attribute order: the sixteen foregrounds, each alone
// standing on Black; the first eight are the backgrounds.
std::string ColorNames(const char* variable, int count) {
  std::string names;
  for (int color = 0; color < count; ++color) {
    const std::string text = settings::ColorText(static_cast<uint8_t>(color));
    names += (names.empty() ? "" : " ") + text.substr(0, text.find(' '));
  }
  return std::string(variable) + "='" + names + "'\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_completion TEMPLATE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t at = text.find("@SETTINGS@\n");
  if (!in || at == std::string::npos) {
    std::cerr << "make_completion: " << argv[1] << ": no template\n";
    return 1;
  }
  const std::string words =
      Words(lister::ListerInstaller()) + Words(compiler::CompilerInstaller()) +
      ColorNames("_zcfg_color_names", 16) + ColorNames("_zcfg_background_names", 8);
  std::ofstream out(argv[2]);
  out << text.substr(0, at) << words << text.substr(at + 11);
  if (!out.flush()) {
    std::cerr << "make_completion: " << argv[2] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
