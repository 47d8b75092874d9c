# A Debian package of both installers and their manual pages: "cpack -G DEB" in the build
# folder (docs/commands.md). The programs go to /usr/bin, the pages to /usr/share/man/man1.
set(CPACK_PACKAGE_NAME "zovcfg-zokcfg")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "installers of the ZOV file lister and the ZOK lister/compiler for DOS BBSes")
set(CPACK_PACKAGE_DESCRIPTION
    "zovcfg and zokcfg configure ZOV.EXE and ZOK.EXE, which keep their settings inside their
own executable, from a Linux terminal: the full-screen dialog of the DOS originals, and
--show, --set and --apply for scripts.")
set(CPACK_PACKAGE_CONTACT "zovcfg-zokcfg maintainers <maintainers@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
# Users get the programs without the build's debugging information.
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
# The C and C++ libraries the programs link, as the build machine's dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_GENERATOR "DEB")
include(CPack)
