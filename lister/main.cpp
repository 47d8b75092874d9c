#include "cli/installer_main.h"
#include "lister/lister_installer.h"

int main(int argc, char** argv) {
  return cli::InstallerMain(lister::ListerInstaller(), argc, argv);
}
