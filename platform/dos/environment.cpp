// Setup::FromEnvironment: the DOS machine as the host's environment describes it.
#include "platform/dos/config_host.h"
#include "platform/dos/dos.h"
#include "platform/dos/environment_host.h"
#include "platform/dos/split_list.h"

namespace dos {

Setup Setup::FromEnvironment() {
  Setup setup;
  setup.hostCwd = HostCurrentDirectory();
  bool anyDrive = false;
  for (size_t d = 0; d < setup.driveRoots.size(); ++d) {
    const std::string variable = std::string("DOSDRIVE_") + static_cast<char>('A' + d);
    const auto value = HostVariable(variable.c_str());
    // A variable set to nothing counts as no drive, so it does not turn off the configuration
    // search below.
    if (value && !value->empty()) {
      setup.driveRoots[d] = *value;
      anyDrive = true;
    }
  }
  if (const auto configs = HostVariable("DOSBOX_CONF")) {
    for (const std::string_view file : SplitList(*configs, HostListSeparator())) {
      // Empty entries are dropped: with ':' as separator, "a.conf::b.conf" names two files and ":"
      // names none.
      if (!file.empty()) setup.emulatorConfigs.emplace_back(file);
    }
  }
  setup.home = HostHome();
  setup.xdgConfigHome = HostConfigHome();
  setup.variantName = HostVariable("DOSBOX_VARIANT");
  // Worked out after both loops because it needs their results: one DOSDRIVE_ variable or one file
  // named in DOSBOX_CONF is enough to turn the search off.
  setup.searchConfig = !anyDrive && setup.emulatorConfigs.empty();
  setup.dosPath = HostVariable("DOSPATH");
  setup.hostPath = HostVariable("PATH").value_or("");
  setup.programHostPath = RunningExecutable();
  return setup;
}

}  // namespace dos
