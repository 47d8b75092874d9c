#include "compiler/compiler_installer.h"

int main() { return shell::InstallerMain(compiler::CompilerInstaller()); }
