// ZOVCFG: the table that makes the common run sequence configure the lister ZOV.
#pragma once

#include "dialog/run.h"

namespace lister {

const settings::InstallerTable& ListerInstaller();

}  // namespace lister
