// ZOKCFG: the table that makes the common run sequence configure the lister/compiler ZOK.
#pragma once

#include "dialog/run.h"

namespace compiler {

const settings::InstallerTable& CompilerInstaller();

}  // namespace compiler
