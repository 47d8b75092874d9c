// Fuzzes the reading of an emulator's configuration: the input is one or two configuration
// files (a NUL byte between them), read as each of the three emulators reads them. Whatever
// they hold, the reading ends, the variables stay within DOS's environment, a directory
// change within the shell's command line, and Z: stays the emulator's own.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/emulator_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> texts;
  const size_t split = input.find('\0');
  texts.emplace_back(input.substr(0, split));
  if (split != std::string_view::npos) texts.emplace_back(input.substr(split + 1));
  const std::vector<std::string> names = {"/nonexistent/a.conf", "/nonexistent/b.conf"};
  for (dos::Variant variant : {dos::Variant::Dosbox074, dos::Variant::Staging, dos::Variant::X}) {
    dos::EmulatorConfig config;
    dos::ReadEmulatorConfigTexts(names, texts, "/nonexistent/home", variant, config);
    if (config.path.size() > 32768) std::abort();
    if (!config.ownDrives[dos::EmulatorDrive]) std::abort();
    if (config.currentDrive && *config.currentDrive >= 26) std::abort();
    for (const auto& change : config.directoryChanges) {
      if (change.drive >= 26 || change.directory.size() > 4095) std::abort();
    }
  }
  return 0;
}
