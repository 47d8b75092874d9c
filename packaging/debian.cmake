# A Debian package of both installers, their manual pages and bash completion: "cpack -G DEB"
# in the build folder (docs/commands.md). The programs go to /usr/bin, the pages to
# /usr/share/man/man1, the licence and changelog to /usr/share/doc/zovcfg-zokcfg, as lintian
# wants them.
include(${CMAKE_SOURCE_DIR}/cmake/gzip.cmake)

set(CPACK_PACKAGE_NAME "zovcfg-zokcfg")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
# The first packaging of release 1.10; its changelog is packaging/changelog.Debian.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "installers of the ZOV and ZOK file listers for DOS BBSes")
# Lines of at most 80 characters: dpkg shows them as they stand.
set(CPACK_PACKAGE_DESCRIPTION
    "zovcfg and zokcfg configure ZOV.EXE and ZOK.EXE, which keep their settings
inside their own executable, from a Linux terminal: the full-screen dialog of
the DOS originals, and --show, --get, --set and --apply for scripts.")
# No person's address: the project's name at a domain kept for examples.
set(CPACK_PACKAGE_CONTACT "The ZOVCFG/ZOKCFG developers <zovcfg-zokcfg@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The C and C++ libraries the programs link, as the build machine's dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Stripped by our own script, which also drops the compiler's notes that cpack's strip keeps,
# and adds the files that only the package has.
set(CPACK_STRIP_FILES FALSE)
set(CPACK_ZCFG_STRIP "${CMAKE_STRIP}")
set(CPACK_ZCFG_CHANGELOG "${CMAKE_BINARY_DIR}/changelog.Debian.gz")
set(CPACK_ZCFG_OVERRIDES "${CMAKE_SOURCE_DIR}/packaging/lintian-overrides")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/packaging/stage_package.cmake)
set(CPACK_GENERATOR "DEB")
include(CPack)

# The machine-readable copyright file carries the licence text, each line indented by one
# blank and each empty line written as " .".
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
string(FIND "${licence}" "Permission" body)  # after the title and copyright line, said above
string(SUBSTRING "${licence}" ${body} -1 licence)
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " LICENSE_PARAGRAPHS " ${licence}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/copyright @ONLY)

zcfg_gzip(${CMAKE_SOURCE_DIR}/packaging/changelog.Debian ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION share/doc/zovcfg-zokcfg)
