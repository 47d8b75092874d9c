#include "lister/lister_installer.h"

int main() { return shell::InstallerMain(lister::ListerInstaller()); }
