// ZOKCFG: the table that makes the common run sequence configure the lister/compiler ZOK.
#pragma once

#include "dialog/run.h"

namespace compiler {

const shell::InstallerTable& CompilerInstaller();

}  // namespace compiler
