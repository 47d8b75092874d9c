#include "compiler/compiler_installer.h"
#include "cli/installer_main.h"

int main(int argc, char** argv) { return shell::InstallerMain(compiler::CompilerInstaller(), argc, argv); }
