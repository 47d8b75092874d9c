// ZOVCFG: the table that makes the common run sequence configure the lister ZOV.
#pragma once

#include "dialog/run.h"

namespace lister {

const shell::InstallerTable& ListerInstaller();

}  // namespace lister
