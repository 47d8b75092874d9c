// Where each emulator looks for its configuration when it is started without -conf, from the
// folder it is started in. Looked up on the host through config_host.h and host_listing.h.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dos/emulator_variant.h"

namespace dos {

struct ConfigPlaces {
  std::string cwd;            // the folder the emulator would be started in
  std::string home;           // $HOME
  std::string xdgConfigHome;  // $XDG_CONFIG_HOME, or empty for ~/.config; %LOCALAPPDATA% on Windows
};

// The files the variant reads without -conf, in the order it reads them, those that exist:
// - 0.74: ./dosbox.conf, else ~/.dosbox/dosbox-0.74-3.conf (the newest version in a name);
// - staging: its primary configuration ($XDG_CONFIG_HOME/dosbox/dosbox-staging.conf), then
//   ./dosbox.conf on top;
// - DOSBox-X: ./dosbox-x.conf, else ./dosbox.conf, else dosbox-x.conf of its folder
//   ($XDG_CONFIG_HOME/dosbox-x/), else the newest dosbox-x-VERSION.conf there.
// Without a variant: the first of ConfigChoices, alone. On Windows the folders are DOSBox in
// %LOCALAPPDATA% (0.74 and staging) and DOSBox-X there (config_host.h). 0.74's own file is
// the newest dosbox-0.74*.conf: dosbox-0.74.conf of 0.74 itself, dosbox-0.74-3.conf of 0.74-3.
std::vector<std::string> DefaultConfigs(std::optional<Variant> variant, const ConfigPlaces& places);

// When no variant is named, the files one of the emulators would read, those that exist, in
// the order they are tried: ./dosbox.conf, ./dosbox-x.conf, staging's primary, 0.74's own
// and DOSBox-X's own.
std::vector<std::string> ConfigChoices(const ConfigPlaces& places);

// Staging's primary configuration file, whether it exists or not.
std::string StagingPrimaryConfig(const ConfigPlaces& places);

}  // namespace dos
