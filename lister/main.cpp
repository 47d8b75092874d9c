#include "lister/lister_installer.h"
#include "cli/installer_main.h"

int main(int argc, char** argv) { return shell::InstallerMain(lister::ListerInstaller(), argc, argv); }
