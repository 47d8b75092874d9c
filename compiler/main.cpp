/*
 * Runs the shared installer main on ZOK's table and returns its result.
 */
#include "cli/installer_main.h"
#include "compiler/compiler_installer.h"

int main(int argc, char** argv) {
  return cli::InstallerMain(compiler::CompilerInstaller(), argc, argv);
}
